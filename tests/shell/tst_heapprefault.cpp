#include "harness/TestRegistry.h"
#include "shell/HeapPrefault.h"

#include <QSysInfo>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// MADV_POPULATE_WRITE came with Linux 5.14.
bool kernelMapsPagesAhead()
{
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return major > 5 || (major == 5 && minor >= 14);
}

} // namespace

// The start sets aside free heap and maps its pages in on a worker thread while the main
// thread already allocates from it.
class TestHeapPrefault : public QObject
{
    Q_OBJECT

private slots:
    void laterAllocationsComeFromTheStretchAndKeepTheirBytes()
    {
        constexpr std::size_t wanted = 4 * 1024 * 1024;
        constexpr int blockCount = 2000;
        const HeapPrefault stretch = HeapPrefault::reserve(wanted);
        if (stretch.isEmpty())
            QSKIP("this allocator does not lay heap blocks out one after the other (a sanitizer's)");
        QVERIFY(stretch.size() > wanted * 9 / 10);
        QVERIFY(stretch.size() <= wanted);
        // The stretch stays with the allocator, free, rather than going back to the system.
        QVERIFY(mallinfo2().fordblks >= stretch.size());

        // Blocks allocated and written while the pages are mapped in keep their bytes.
        auto mapping = QtConcurrent::run([stretch] { return stretch.populate(); });
        std::vector<unsigned char *> blocks;
        for (int i = 0; i < blockCount; ++i) {
            auto *block = static_cast<unsigned char *>(std::malloc(512));
            std::memset(block, i % 251, 512);
            blocks.push_back(block);
        }
        QCOMPARE(mapping.result(), kernelMapsPagesAhead());
        int fromStretch = 0;
        for (int i = 0; i < blockCount; ++i) {
            const auto expected = static_cast<unsigned char>(i % 251);
            QCOMPARE(blocks[i][0], expected);
            QCOMPARE(blocks[i][511], expected);
            fromStretch += stretch.contains(blocks[i]) ? 1 : 0;
        }
        for (unsigned char *block : blocks)
            std::free(block);
        QVERIFY2(fromStretch > blockCount / 2, qPrintable(QString::number(fromStretch)));
    }
};

PELLORA_TEST_QUICK_MAIN(TestHeapPrefault)
#include "tst_heapprefault.moc"

/*
 * Compares the fonts offered after FontConfiguration::load with those of a separately loaded
 * system configuration. The system list is taken first and gives the number of web copies. The
 * lists after the load come from fontconfig's current configuration, and the full one must be
 * shorter by exactly that number.
 */
#include "harness/TestRegistry.h"
#include "ui/FontConfiguration.h"
#include "ui/Symbols.h"

#include <QStringList>
#include <QTest>

#include <algorithm>

#include <fontconfig/fontconfig.h>

namespace {

// The closing slash keeps a folder whose name merely begins the same from matching.
const QString iconWebFonts = QStringLiteral("/usr/share/fonts/woff/material-design-icons-iconfont/");

// The files of every font `config` offers, of one family or of all.
QStringList fontFiles(FcConfig *config, const char *family = nullptr)
{
    FcPattern *pattern = family ? FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr) : FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(config, pattern, objects);
    QStringList files;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        // The string belongs to the pattern, so it is copied into a QString before the set is
        // destroyed below.
        FcChar8 *file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.append(QString::fromUtf8(reinterpret_cast<const char *>(file)));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

bool isIconWebFont(const QString &file) { return file.startsWith(iconWebFonts); }

} // namespace

class TestFontConfiguration : public QObject
{
    Q_OBJECT

private slots:
    // The icon font's family is offered by its TrueType file alone, and every other font the
    // system's own configuration offers is still there.
    void theIconFontIsItsTrueTypeFileAndNothingElseIsLeftOut()
    {
        FcConfig *system = FcInitLoadConfigAndFonts();
        QVERIFY(system);
        const QStringList systemFiles = fontFiles(system);
        FcConfigDestroy(system);
        const auto webCopies = std::count_if(systemFiles.cbegin(), systemFiles.cend(), isIconWebFont);
        // Without web copies the expected difference is zero, and the count below could not show
        // that load leaves them out.
        if (webCopies == 0)
            QSKIP("The icon font's web copies are not installed here");

        FontConfiguration::load();

        // A null config means fontconfig's current one, not the private one read above.
        const QStringList iconFiles = fontFiles(nullptr, "Material Icons");
        QCOMPARE(iconFiles, QStringList{Symbols::fontPath()});
        QCOMPARE(fontFiles(nullptr).size(), systemFiles.size() - webCopies);
    }
};

PELLORA_TEST_MAIN(TestFontConfiguration)
#include "tst_fontconfiguration.moc"

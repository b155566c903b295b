/*
 * Compares the validator's outcome with an expected error, where an empty optional means that the
 * file is accepted. validate() is tried alone on a size and an extension, readCheckedNow() on
 * paths created for each row, and readChecked() through await. Every row of realFiles has its own
 * temporary folder, so nothing is left over from the row before.
 */
#include "harness/Await.h"
#include "harness/TestRegistry.h"
#include "resumes/ResumeFileValidator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The resume file check on real files: what may be uploaded, the four refusals in their
// order (size before type), and the things that are not ordinary files, each refused
// without blocking. The read returns exactly the file's bytes.


namespace {

using Error = ResumeFileValidationError;

// resize() fills the file with zero bytes: it has the wanted size but no PDF content, so the
// accepted row in realFiles rests on size and name. A failed QVERIFY leaves only this helper, and
// the calling test goes on.
void writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
}

} // namespace

class TestResumeFileValidator : public QObject
{
    Q_OBJECT
private slots:
    void sizeAndName_data()
    {
        QTest::addColumn<std::optional<qint64>>("size");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<std::optional<Error>>("error");
        QTest::newRow("no size") << std::optional<qint64>() << "pdf" << std::optional(Error::Unreadable);
        // Two reasons for refusal meet here and the size is judged first, so Empty wins over
        // NotPDF. In the next row TooLarge wins in the same way.
        QTest::newRow("0 bytes, txt") << std::optional<qint64>(0) << "txt" << std::optional(Error::Empty);
        QTest::newRow("20 MB txt") << std::optional<qint64>(20'000'000) << "txt" << std::optional(Error::TooLarge);
        QTest::newRow("PDF in capitals") << std::optional<qint64>(10) << "PDF" << std::optional<Error>();
        QTest::newRow("no extension") << std::optional<qint64>(10) << "" << std::optional(Error::NotPDF);
    }
    void sizeAndName()
    {
        QFETCH(std::optional<qint64>, size);
        QFETCH(QString, extension);
        QFETCH(std::optional<Error>, error);
        QCOMPARE(ResumeFileValidator::validate(size, extension), error);
    }

    void realFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<Error>>("error");
        // The limit is inclusive: exactly maximumFileSize bytes pass, one more does not.
        QTest::newRow("10 MiB resume.PDF") << "limit" << "resume.PDF" << std::optional<Error>();
        QTest::newRow("one byte more") << "over" << "resume.pdf" << std::optional(Error::TooLarge);
        QTest::newRow("empty") << "empty" << "resume.pdf" << std::optional(Error::Empty);
        QTest::newRow("missing") << "missing" << "resume.pdf" << std::optional(Error::Unreadable);
        QTest::newRow("link to a valid PDF") << "symlink" << "link.pdf" << std::optional(Error::Unreadable);
        QTest::newRow("directory cv.pdf") << "directory" << "cv.pdf" << std::optional(Error::Unreadable);
        QTest::newRow("FIFO cv.pdf") << "fifo" << "cv.pdf" << std::optional(Error::Unreadable);
        // Only the part after the last dot counts, here txt.
        QTest::newRow("resume.pdf.txt") << "small" << "resume.pdf.txt" << std::optional(Error::NotPDF);
        QTest::newRow("resume without extension") << "small" << "resume" << std::optional(Error::NotPDF);
    }
    void realFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(std::optional<Error>, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The kind "missing" matches no branch, so nothing is created at its path.
        if (kind == "limit")
            writeFile(path, ResumeFileValidator::maximumFileSize);
        else if (kind == "over")
            writeFile(path, ResumeFileValidator::maximumFileSize + 1);
        else if (kind == "empty")
            writeFile(path, 0);
        else if (kind == "small")
            writeFile(path, 100);
        else if (kind == "symlink") {
            // The target would be accepted by its name and size, so the link itself must be the
            // reason for the refusal.
            writeFile(dir.filePath("real.pdf"), 100);
            QVERIFY(QFile::link(dir.filePath("real.pdf"), path));
        } else if (kind == "directory")
            QVERIFY(QDir(dir.path()).mkdir(name));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // No writer ever opens the FIFO: a check that blocked on it would hang here.
        const auto read = ResumeFileValidator::readCheckedNow(path);
        QCOMPARE(read.ok() ? std::nullopt : std::optional(read.error()), error);
        // "limit" is the only kind that is accepted, which is why one fixed size is enough.
        if (read.ok())
            QCOMPARE(read.value().size(), ResumeFileValidator::maximumFileSize);
    }

    void readsExactlyTheBytesOffTheCallingThread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("cv.pdf");
        // The 9-byte header and 5,000 generated bytes make 5,009. Zero bytes and line feeds are
        // among them, so a read that stops at a zero or converts line ends would show.
        QByteArray bytes("%PDF-1.4\n");
        for (int i = 0; i < 5000; ++i)
            bytes.append(char(i * 7));
        {
            // The file is closed at the end of this inner block, which flushes its bytes before
            // the check reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const auto read = await(ResumeFileValidator::readChecked(path));
        QVERIFY(read.ok());
        QCOMPARE(read.value(), bytes);
    }

    void messages()
    {
        QCOMPARE(userMessage(Error::Unreadable), "Couldn't read the file. Pick your resume PDF again.");
        QCOMPARE(userMessage(Error::Empty), "That file looks empty. Pick your resume PDF again.");
        QCOMPARE(userMessage(Error::TooLarge), "That PDF is too large (max 10 MB). Pick a smaller file.");
        QCOMPARE(userMessage(Error::NotPDF), "Please pick a PDF resume.");
    }
};

PELLORA_TEST_GUILESS_MAIN(TestResumeFileValidator)
#include "tst_resumefilevalidator.moc"

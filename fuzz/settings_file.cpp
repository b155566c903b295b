// The settings file. Beyond not crashing: a file that loads survives a save and a reload
// with the same values, and saving again writes the same bytes; a file that cannot be read
// is moved aside unchanged rather than overwritten.
#include "core/UserDefaults.h"
#include "fuzz/FuzzInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir *workDirectory = nullptr;

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FuzzInput::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

// Every entry, as the store hands it out.
QVariantMap snapshot(const UserDefaults &store)
{
    QVariantMap values;
    for (const QString &key : store.keys())
        values.insert(key, store.value(key));
    return values;
}

// A save of everything the store holds, as the first change after a launch causes.
void forceSave(UserDefaults &store)
{
    store.setValue(QStringLiteral("fuzz.probe"), true);
    store.remove(QStringLiteral("fuzz.probe"));
    store.flush();
}

void checkSetAside(const QString &path, const QByteArray &original)
{
    const QStringList aside = QDir(workDirectory->path()).entryList({QStringLiteral("settings.json.unreadable-*")});
    FuzzInput::check(aside.size() == 1);
    const QString kept = workDirectory->filePath(aside.first());
    FuzzInput::check(readAll(kept) == original);
    QFile::remove(kept);
    QFile::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(quietMessages);
    workDirectory = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = workDirectory->filePath(QStringLiteral("settings.json"));
    const QByteArray original = FuzzInput::bytes(data, size);
    writeAll(path, original);

    QVariantMap loaded;
    {
        UserDefaults store(path);
        if (!QFile::exists(path)) {
            checkSetAside(path, original);
            return 0;
        }
        loaded = snapshot(store);
        forceSave(store);
    }
    const QByteArray saved = readAll(path);
    {
        UserDefaults reloaded(path);
        FuzzInput::check(QFile::exists(path) && snapshot(reloaded) == loaded);
        forceSave(reloaded);
    }
    FuzzInput::check(readAll(path) == saved);
    QFile::remove(path);
    return 0;
}

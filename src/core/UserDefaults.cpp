/*
 * Keeps each setting twice under one mutex: as a value for readers and in its stored JSON form for
 * comparing and writing. Loading fills both, and a change updates both, marks the store dirty and
 * queues a single flush on the event loop. The flush writes the stored form as a whole, which
 * carries along entries that have no readable value. A separate mutex guards the list of
 * file-backed stores that `flushAll` walks.
 */
#include "core/UserDefaults.h"

#include "core/Logging.h"
#include "core/StoredValueCodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

UserDefaults *&standardStore()
{
    static UserDefaults *store = nullptr;
    return store;
}

// The file-backed stores alive now, for flushAll.
QMutex liveStoresMutex;
QList<UserDefaults *> &liveStores()
{
    static QList<UserDefaults *> stores;
    return stores;
}

} // namespace

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : QObject(parent), m_path(filePath)
{
    // An in-memory store stops here: it loads nothing, has no quit hook and is not listed for
    // `flushAll`.
    if (m_path.isEmpty())
        return;
    load();
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &UserDefaults::flush);
    QMutexLocker lock(&liveStoresMutex);
    liveStores().append(this);
}

UserDefaults::~UserDefaults()
{
    // Clears the shared pointer so that `standard` cannot return a destroyed store.
    if (standardStore() == this)
        standardStore() = nullptr;
    if (m_path.isEmpty())
        return;
    {
        // Leaving the list comes first, so `flushAll` can no longer reach this store while it is
        // being destroyed.
        QMutexLocker lock(&liveStoresMutex);
        liveStores().removeOne(this);
    }
    flush();
}

UserDefaults *UserDefaults::inMemory(QObject *parent) { return new UserDefaults(QString(), parent); }

QString UserDefaults::pathForSuite(const QString &suite)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(dir).filePath(suite + QStringLiteral(".json"));
}

UserDefaults &UserDefaults::standard()
{
    if (!standardStore()) {
        // Built only when no store is installed, so a test that calls `setStandard` first keeps
        // the real settings file from being opened here.
        static UserDefaults store(pathForSuite(QStringLiteral("defaults")));
        standardStore() = &store;
    }
    return *standardStore();
}

// Takes no ownership. After a null pointer, the next `standard` call falls back to the file-backed
// store.
void UserDefaults::setStandard(UserDefaults *store) { standardStore() = store; }

QVariant UserDefaults::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    // Unreadable entries are kept out of `m_values`, so this, `contains` and `keys` treat them as
    // missing.
    return m_values.value(key);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

QStringList UserDefaults::keys() const
{
    QMutexLocker lock(&m_mutex);
    return m_values.keys();
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    // Must come before the lock is taken, because `remove` locks the same non-recursive mutex.
    if (!value.isValid()) {
        remove(key);
        return;
    }
    const QJsonValue stored = StoredValueCodec::encode(value);
    {
        QMutexLocker lock(&m_mutex);
        // The stored forms are compared, not the variants: an int 5 and a qint64 5 both encode as
        // "5", so replacing one with the other neither writes nor signals.
        if (m_stored.value(key) == stored)
            return;
        m_values.insert(key, value);
        m_stored.insert(key, stored);
        markChanged();
    }
    // Emitted after the lock is released, so a directly connected slot can read or change the
    // store without deadlock.
    emit valueChanged(key);
}

void UserDefaults::remove(const QString &key)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_stored.contains(key))
            return;
        m_stored.remove(key);
        markChanged();
        // An entry this build could not read goes without a signal: nobody saw it.
        if (m_values.remove(key) == 0)
            return;
    }
    emit valueChanged(key);
}

bool UserDefaults::boolValue(const QString &key, bool fallback) const
{
    const QVariant v = value(key);
    return v.metaType().id() == QMetaType::Bool ? v.toBool() : fallback;
}

qint64 UserDefaults::integerValue(const QString &key, qint64 fallback) const
{
    const QVariant v = value(key);
    switch (v.metaType().id()) {
    // An int set in this run is still an Int, but after a reload it is a LongLong, so both must be
    // accepted.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    default:
        return fallback;
    }
}

double UserDefaults::doubleValue(const QString &key, double fallback) const
{
    const QVariant v = value(key);
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toDouble();
    default:
        return fallback;
    }
}

QString UserDefaults::stringValue(const QString &key, const QString &fallback) const
{
    const QVariant v = value(key);
    return v.metaType().id() == QMetaType::QString ? v.toString() : fallback;
}

QByteArray UserDefaults::dataValue(const QString &key) const
{
    const QVariant v = value(key);
    return v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QString UserDefaults::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

void UserDefaults::flush()
{
    QMutexLocker lock(&m_mutex);
    // Reset under the lock, so a change made after this flush queues a new one.
    m_flushQueued = false;
    if (!m_dirty)
        return;
    // Cleared before writing because `write` sets it again on failure.
    m_dirty = false;
    write();
}

void UserDefaults::flushAll()
{
    QMutexLocker lock(&liveStoresMutex);
    // The lock order is list first, then store. Code that holds a store's mutex must not take the
    // list mutex.
    for (UserDefaults *store : std::as_const(liveStores()))
        store->flush();
}

void UserDefaults::load()
{
    QFile file(m_path);
    if (!file.exists())
        return; // a first run has no file yet
    if (!file.open(QIODevice::ReadOnly)) {
        // Writing would replace a file we could not read.
        m_writesBlocked = true;
        m_lastError = file.errorString();
        qCWarning(lcStore) << "Could not read settings; changes stay in memory:" << m_lastError;
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Closed before `setAside` may rename it, since some platforms refuse to rename an open file.
    file.close();
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        setAside(error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not an object"));
        return;
    }
    const QJsonObject root = document.object();
    // Filled locally and handed over only after every entry has decoded, so a file that is set
    // aside leaves the store empty rather than half loaded.
    QVariantMap values;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::optional<QVariant> value = StoredValueCodec::decode(it.value());
        if (!value) {
            setAside(QStringLiteral("nested too deep"));
            return;
        }
        if (!StoredValueCodec::isOpaque(*value))
            values.insert(it.key(), *value);
    }
    m_values = std::move(values);
    m_stored = root;
}

// Moves an unreadable file out of the way so that the next write cannot destroy it.
void UserDefaults::setAside(const QString &reason)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = m_path + QStringLiteral(".unreadable-") + stamp;
    // The stamp counts whole seconds, so a second file within the same second gets "-2", the next
    // "-3".
    for (int n = 2; QFile::exists(target); ++n)
        target = m_path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_path, target)) {
        // The file is still in place, so later changes must never be written over it.
        m_writesBlocked = true;
        m_lastError = QStringLiteral("Could not move aside an unreadable settings file");
        qCCritical(lcStore).noquote() << "Settings file" << m_path << "could not be read (" << reason
                                      << ") nor moved aside; changes stay in memory";
        return;
    }
    qCWarning(lcStore).noquote() << "Settings file" << m_path << "could not be read (" << reason
                                 << "); kept as" << target << "and starting empty";
}

// Called with the mutex held: one write after this turn of the event loop.
void UserDefaults::markChanged()
{
    // Such a store never becomes dirty, which makes each later `flush` do nothing.
    if (m_path.isEmpty() || m_writesBlocked)
        return;
    m_dirty = true;
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    // Queued because `flush` takes the mutex the caller still holds. If the store is destroyed
    // first, the call is dropped and the destructor flushes instead.
    QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

// Called with the mutex held.
void UserDefaults::write()
{
    const QByteArray bytes = QJsonDocument(m_stored).toJson(QJsonDocument::Compact);
    if (bytes == m_lastWritten)
        return; // changed and changed back within the turn
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    // QSaveFile writes to a temporary file and replaces the real one only on commit, so a failure
    // at any of these steps leaves the old settings intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit()) {
        m_lastError = file.errorString();
        m_dirty = true; // tried again at the next flush
        qCWarning(lcStore) << "Could not save settings:" << m_lastError;
        return;
    }
    m_lastWritten = bytes;
    m_lastError.clear();
}

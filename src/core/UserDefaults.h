#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

// A typed key-value store for small flags and drafts, one per suite name, in place of the
// platform's user defaults. Values keep their types across restarts: Boolean, integer,
// double, text, data (QByteArray), date, list (QVariantList) and dictionary (QVariantMap),
// nested freely. Values live in memory; the changes of one event-loop turn are written
// together, atomically, to <config dir>/<suite>.json (a crash loses at most that turn), and
// setting a value it already holds writes nothing. An in-memory store serves tests.
// A file that cannot be read is moved aside, never overwritten.
class UserDefaults : public QObject
{
    Q_OBJECT
public:
    // The store backed by `filePath`; loads it now. An empty path keeps values in memory.
    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    static UserDefaults *inMemory(QObject *parent = nullptr);
    // The file of `suite` under the application's configuration directory.
    static QString pathForSuite(const QString &suite);
    // The application's standard store. Tests may install another with setStandard.
    static UserDefaults &standard();
    static void setStandard(UserDefaults *store);

    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    QStringList keys() const;

    // Typed reads: the fallback when the key is missing or holds another type.
    bool boolValue(const QString &key, bool fallback = false) const;
    qint64 integerValue(const QString &key, qint64 fallback = 0) const;
    double doubleValue(const QString &key, double fallback = 0) const;
    QString stringValue(const QString &key, const QString &fallback = {}) const;
    QByteArray dataValue(const QString &key) const;

    QString filePath() const { return m_path; }
    // The last load or write error, empty when the last write succeeded.
    QString lastError() const;

    // Writes pending changes now. Done by itself after the turn that made them, at quit
    // and on destruction.
    void flush();
    // Flushes every live store: before the process hands over to another copy and exits.
    static void flushAll();

signals:
    void valueChanged(const QString &key);

private:
    void load();
    void setAside(const QString &reason);
    void markChanged();
    void write();

    QString m_path;
    mutable QMutex m_mutex;
    QVariantMap m_values;
    // The file's form of every entry, including those this build cannot read.
    QJsonObject m_stored;
    QByteArray m_lastWritten;
    QString m_lastError;
    bool m_dirty = false;
    bool m_flushQueued = false;
    bool m_writesBlocked = false;
};

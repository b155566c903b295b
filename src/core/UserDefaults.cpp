#include "core/UserDefaults.h"

#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Each value is stored as {"t": type, "v": value} so that types survive the round trip
// through JSON (a double 1.0 stays a double, data stays data).
QJsonValue encode(const QVariant &value)
{
    QJsonObject out;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        out = {{"t", "bool"}, {"v", value.toBool()}};
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Text keeps all 64 bits.
        out = {{"t", "int"}, {"v", QString::number(value.toLongLong())}};
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        out = {{"t", "double"}, {"v", value.toDouble()}};
        break;
    case QMetaType::QByteArray:
        out = {{"t", "data"}, {"v", QString::fromLatin1(value.toByteArray().toBase64())}};
        break;
    case QMetaType::QDateTime:
        out = {{"t", "date"}, {"v", value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
        break;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray items;
        for (const QVariant &item : value.toList())
            items.append(encode(item));
        out = {{"t", "list"}, {"v", items}};
        break;
    }
    case QMetaType::QVariantMap: {
        QJsonObject entries;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            entries.insert(it.key(), encode(it.value()));
        out = {{"t", "dict"}, {"v", entries}};
        break;
    }
    default:
        out = {{"t", "string"}, {"v", value.toString()}};
        break;
    }
    return out;
}

QVariant decode(const QJsonValue &stored)
{
    const QJsonObject object = stored.toObject();
    const QString type = object.value("t").toString();
    const QJsonValue v = object.value("v");
    if (type == u"bool")
        return v.toBool();
    if (type == u"int")
        return v.toString().toLongLong();
    if (type == u"double")
        return v.toDouble();
    if (type == u"data")
        return QByteArray::fromBase64(v.toString().toLatin1());
    if (type == u"date")
        return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (type == u"list") {
        QVariantList items;
        for (const QJsonValue &item : v.toArray())
            items.append(decode(item));
        return items;
    }
    if (type == u"dict") {
        QVariantMap map;
        const QJsonObject entries = v.toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            map.insert(it.key(), decode(it.value()));
        return map;
    }
    if (type == u"string")
        return v.toString();
    return {};
}

UserDefaults *&standardStore()
{
    static UserDefaults *store = nullptr;
    return store;
}

} // namespace

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : QObject(parent), m_path(filePath)
{
    load();
}

UserDefaults::~UserDefaults()
{
    if (standardStore() == this)
        standardStore() = nullptr;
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
        static UserDefaults store(pathForSuite(QStringLiteral("defaults")));
        standardStore() = &store;
    }
    return *standardStore();
}

void UserDefaults::setStandard(UserDefaults *store) { standardStore() = store; }

QVariant UserDefaults::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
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
    if (!value.isValid()) {
        remove(key);
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, value);
        save();
    }
    emit valueChanged(key);
}

void UserDefaults::remove(const QString &key)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_values.remove(key) == 0)
            return;
        save();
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

void UserDefaults::load()
{
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return; // a first run has no file yet
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QVariant value = decode(it.value());
        if (value.isValid())
            m_values.insert(it.key(), value);
    }
}

// Called with the mutex held.
void UserDefaults::save()
{
    if (m_path.isEmpty())
        return;
    QJsonObject root;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        root.insert(it.key(), encode(it.value()));
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        m_lastError = file.errorString();
        qCWarning(lcStore) << "Could not save settings:" << m_lastError;
        return;
    }
    m_lastError.clear();
}

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// The values of one server object under the names its keys convert to (see ServerKeys),
// built in one pass over the keys so that each field is then found without searching the
// object again. Where two keys convert to the same name, the later in the object wins,
// as in the converted object.
class ServerKeyIndex
{
public:
    ServerKeyIndex() = default;
    explicit ServerKeyIndex(const QJsonObject &object);

    // The value the field reaches; undefined when none.
    QJsonValue value(QStringView field) const;

private:
    struct Entry
    {
        QString name;
        QJsonValue value;
    };
    // Server objects rarely have more than a few dozen keys.
    QVarLengthArray<Entry, 32> m_entries;
};

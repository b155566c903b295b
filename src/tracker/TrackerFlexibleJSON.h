#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Any JSON value of an event's free-form details, kept with its own kinds: an integer that
// fits 64 bits stays an integer, a boolean is never a number, a string of digits stays a
// string. Dictionary keys are kept exactly as sent, in the order read.
class TrackerFlexibleJSON
{
public:
    enum Kind { Dictionary, Array, String, Int, Double, Bool, Null };

    // Nothing only for a value JSON cannot hold (an undefined value).
    static std::optional<TrackerFlexibleJSON> fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    Kind kind() const { return m_kind; }
    const std::vector<std::pair<QString, TrackerFlexibleJSON>> &dictionary() const { return m_dictionary; }
    const std::vector<TrackerFlexibleJSON> &array() const { return m_array; }
    const QString &string() const { return m_string; }
    qint64 integer() const { return m_integer; }
    double number() const { return m_double; }
    bool boolean() const { return m_bool; }

private:
    Kind m_kind = Null;
    std::vector<std::pair<QString, TrackerFlexibleJSON>> m_dictionary;
    std::vector<TrackerFlexibleJSON> m_array;
    QString m_string;
    qint64 m_integer = 0;
    double m_double = 0;
    bool m_bool = false;
};

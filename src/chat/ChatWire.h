#pragma once

#include "core/Json.h"

#include <QChar>
#include <QJsonObject>
#include <QString>
#include <QStringView>

#include <optional>

// Words and rules of the chat endpoints' contract.
namespace ChatWire {

// The "source" of every turn: the server knows the desktop client by this word, whatever
// system it runs on.
inline QString source() { return QStringLiteral("macos"); }

// Chat records read snake_case keys as camelCase fields ("job_id" reaches `jobId`, as does
// "jobId" itself).
inline Json::ObjectReader reader(const QJsonObject &object)
{
    return Json::ObjectReader(object, Json::KeyStyle::Server);
}

// The value a reader filled, or nothing when any of its fields failed.
template<typename T>
std::optional<T> ifRead(const Json::ObjectReader &reader, T value)
{
    if (!reader.ok())
        return std::nullopt;
    return value;
}

// Spaces, tabs and the other space separators; never line breaks.
inline bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

inline QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace ChatWire

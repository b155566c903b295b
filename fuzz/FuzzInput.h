#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

// The fuzzer's bytes as the forms the targets read them in.
namespace FuzzInput {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QString text(const uint8_t *data, size_t size) { return QString::fromUtf8(bytes(data, size)); }

// The JSON object the bytes hold, if they hold one.
inline std::optional<QJsonObject> object(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes(data, size));
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// The same object as the compact text another sender would produce.
inline QByteArray compact(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// A broken property: abort so that libFuzzer keeps the input.
inline void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace FuzzInput

#pragma once

#include <QString>

#include <optional>

// A decoded answer with the request id under which the server handled it.
template<typename T>
struct APIResponseWithMetadata
{
    T value;
    std::optional<QString> requestId;
};

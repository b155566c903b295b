#pragma once

#include "preferences/DiscoveryPreferenceSaveResponse.h"
#include "net/APIError.h"

#include <variant>

// Why a revision-checked preference save failed: the server refused it because the
// preferences changed elsewhere (carrying its own copy), or the call failed as any
// backend call can.
class DiscoveryPreferenceSaveError
{
public:
    DiscoveryPreferenceSaveError(DiscoveryPreferenceConflict conflict) : m_error(std::move(conflict)) {}
    DiscoveryPreferenceSaveError(APIError error) : m_error(std::move(error)) {}

    // The refusal with the server's copy; null for any other failure.
    const DiscoveryPreferenceConflict *conflict() const { return std::get_if<DiscoveryPreferenceConflict>(&m_error); }
    // The failure of the call; null for a refusal.
    const APIError *apiError() const { return std::get_if<APIError>(&m_error); }

    QString errorDescription() const { return conflict() ? conflict()->message : apiError()->errorDescription(); }

private:
    std::variant<DiscoveryPreferenceConflict, APIError> m_error;
};

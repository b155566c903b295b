#pragma once

// Why a keychain read failed: a status the store reported, or an item whose data is not text.
struct KeychainError
{
    enum class Kind { UnexpectedStatus, InvalidData };

    static KeychainError unexpectedStatus(int status) { return {Kind::UnexpectedStatus, status}; }
    static KeychainError invalidData() { return {Kind::InvalidData, 0}; }

    Kind kind;
    int status;

    bool operator==(const KeychainError &) const = default;
};

/*
 * Turns a wire record into the form the screens hold and hashes that form field by field.
 */
#include "network/HiringManager.h"

#include "core/DateParsing.h"
#include "core/FieldHasher.h"

// Only the creation time is converted; a text that cannot be read leaves it empty and the manager
// is still returned.
HiringManager HiringManager::fromWire(const APIHiringManager &wire)
{
    return HiringManager{wire.id,
                         wire.name,
                         wire.title,
                         wire.linkedinUrl,
                         wire.email,
                         wire.emailConfidence,
                         wire.linkedinPostUrl,
                         wire.outreachStatus,
                         wire.createdAt ? DateParsing::parse(*wire.createdAt) : std::nullopt};
}

// Covers the same nine fields that `operator==` compares.
size_t qHash(const HiringManager &m, size_t seed)
{
    FieldHasher h(seed);
    h << m.id << m.name << m.title << m.linkedinUrl << m.email << m.emailConfidence << m.linkedinPostUrl
      << m.outreachStatus << m.createdAt;
    return h.result();
}

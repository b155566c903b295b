#pragma once

// Tests reach loopback only. Every test executable carries its own getaddrinfo, which
// answers localhost and numeric addresses as the system does and refuses every other name
// at once: a test that would have waited on a real resolver (seconds, on a machine without
// one) fails on the spot, naming the host, instead of passing or failing by the network it
// ran on.
namespace OfflineGuard {

// The lookups refused so far in this process.
int refusedLookups();

} // namespace OfflineGuard

#include "harness/OfflineGuard.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <netdb.h>
#include <strings.h>

namespace {

std::atomic_int refused{0};

// A name the resolver answers without asking anyone: none (a service alone), localhost, or
// a numeric address (the voice tests' ICE candidates are parsed this way).
bool answeredLocally(const char *node)
{
    if (!node || strcasecmp(node, "localhost") == 0 || strcasecmp(node, "localhost.") == 0)
        return true;
    char address[sizeof(in6_addr)];
    char text[INET6_ADDRSTRLEN + 1] = {};
    std::strncpy(text, node, INET6_ADDRSTRLEN);
    if (char *scope = std::strchr(text, '%'))
        *scope = '\0';
    return inet_pton(AF_INET, text, address) == 1 || inet_pton(AF_INET6, text, address) == 1;
}

using Lookup = int (*)(const char *, const char *, const addrinfo *, addrinfo **);

} // namespace

int OfflineGuard::refusedLookups() { return refused.load(); }

// Found before the C library's by every library of the process (the executable comes first).
extern "C" int getaddrinfo(const char *node, const char *service, const addrinfo *hints, addrinfo **result)
{
    if (!answeredLocally(node)) {
        refused.fetch_add(1);
        std::fprintf(stderr, "FAIL!  : a test looked up \"%s\": tests reach loopback only\n", node);
        return EAI_NONAME;
    }
    static const auto system = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return system(node, service, hints, result);
}

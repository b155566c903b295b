#pragma once

#include "auth/AuthResponse.h"
#include "net/SharedAuthPersistenceSnapshot.h"

// The reply of the browser sign-in's code exchange and the snapshot it was made under;
// handed back to the install, which installs only if that snapshot still holds.
struct DesktopAuthorizationCodeExchange
{
    AuthResponse response;
    SharedAuthPersistenceSnapshot persistenceSnapshot;
};

#pragma once

#include "net/APIError.h"
#include "push/InstallationIdentityError.h"
#include "push/SignedAPNSEnvironmentError.h"

#include <variant>

// Why a device token could not be registered: the backend's answer, or a registration
// context that could not be built (identity or push environment).
using DeviceTokenRegistrationError = std::variant<APIError, InstallationIdentityError, SignedAPNSEnvironmentError>;

#pragma once

#include "services/APIError.h"
#include "services/push/InstallationIdentityError.h"
#include "services/push/SignedAPNSEnvironmentError.h"

#include <variant>

// Why a device token could not be registered: the backend's answer, or a registration
// context that could not be built (identity or push environment).
using DeviceTokenRegistrationError = std::variant<APIError, InstallationIdentityError, SignedAPNSEnvironmentError>;

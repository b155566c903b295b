#include "auth/WebAuthenticationErrorDisposition.h"

WebAuthenticationErrorDisposition WebAuthenticationErrorDisposition::classify(const WebAuthenticationError &error)
{
    if (error.domain == WebAuthenticationError::sessionDomain() && error.code == WebAuthenticationError::canceledLogin)
        return {canceled, {}};
    return {failed, error.localizedDescription};
}

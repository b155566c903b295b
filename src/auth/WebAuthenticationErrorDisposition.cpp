/*
 * Matches domain and code together, so code 1 from another domain remains a failure and keeps its
 * description, while the two recognised endings carry no message.
 */
#include "auth/WebAuthenticationErrorDisposition.h"

WebAuthenticationErrorDisposition WebAuthenticationErrorDisposition::classify(const WebAuthenticationError &error)
{
    const bool ofTheSession = error.domain == WebAuthenticationError::sessionDomain();
    if (ofTheSession && error.code == WebAuthenticationError::canceledLogin)
        return {canceled, {}};
    if (ofTheSession && error.code == WebAuthenticationError::browserUnavailable)
        return {notOpened, {}};
    return {failed, error.localizedDescription};
}

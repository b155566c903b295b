/*
 * Supplies the two errors that belong to the session's own domain; callers recognise them by
 * domain and code together, not by the text.
 */
#include "auth/WebAuthenticationError.h"

QString WebAuthenticationError::sessionDomain()
{
    return QStringLiteral("WebAuthenticationSessionErrorDomain");
}

WebAuthenticationError WebAuthenticationError::canceled()
{
    return {sessionDomain(), canceledLogin, QStringLiteral("The sign-in was canceled.")};
}

WebAuthenticationError WebAuthenticationError::browserNotOpened()
{
    return {sessionDomain(), browserUnavailable, QStringLiteral("No browser could be opened.")};
}

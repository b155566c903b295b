/*
 * Serves three constant page addresses, each parsed on its first request and kept for later calls;
 * a malformed one ends the program.
 */
#include "ui/PelloraPublicURLs.h"

namespace {

QUrl fixedUrl(const char *text)
{
    // Strict mode rejects a malformed literal, where the default tolerant mode would try to repair
    // it.
    const QUrl url(QString::fromLatin1(text), QUrl::StrictMode);
    if (!url.isValid())
        qFatal("Invalid public address %s", text); // a programming error, never user input
    return url;
}

} // namespace

QUrl PelloraPublicURLs::privacy()
{
    static const QUrl url = fixedUrl("https://pellora.app/privacy");
    return url;
}

QUrl PelloraPublicURLs::terms()
{
    static const QUrl url = fixedUrl("https://pellora.app/terms");
    return url;
}

QUrl PelloraPublicURLs::support()
{
    static const QUrl url = fixedUrl("https://pellora.app/support");
    return url;
}

#include "core/LinkGate.h"

#include "core/Logging.h"

#include <QDesktopServices>

namespace {
LinkGate::Opener &opener()
{
    static LinkGate::Opener current;
    return current;
}
} // namespace

bool LinkGate::isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    // A new e-mail in the mail client (sharing a job): no host, no user.
    if (scheme == u"mailto")
        return url.host().isEmpty() && url.userName().isEmpty() && url.password().isEmpty();
    if (scheme != u"http" && scheme != u"https")
        return false;
    return !url.host().isEmpty() && url.userName().isEmpty() && url.password().isEmpty();
}

bool LinkGate::open(const QUrl &url)
{
    if (!isAllowed(url)) {
        qCWarning(lcUi) << "Refused to open a link that is not a plain web address";
        return false;
    }
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void LinkGate::setOpener(Opener replacement) { opener() = std::move(replacement); }

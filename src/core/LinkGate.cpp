#include "core/LinkGate.h"

#include "core/AppEvents.h"
#include "core/Logging.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QRegularExpression>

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
    if (scheme != u"http" && scheme != u"https")
        return false;
    return !url.host().isEmpty() && url.userName().isEmpty() && url.password().isEmpty();
}

bool LinkGate::allowsAddress(const QString &address)
{
    return isAllowed(QUrl(address, QUrl::StrictMode));
}

bool LinkGate::open(const QUrl &url)
{
    if (!isAllowed(url)) {
        qCWarning(lcUi) << "Refused to open a link that is not a plain web address";
        tellRefused(url);
        return false;
    }
    return hand(url);
}

QString LinkGate::refusedMessage()
{
    return QCoreApplication::translate("LinkGate", "That link isn't a plain web address, so it wasn't opened.");
}

// A press on a link that opens nothing would look like a dead button: the main window says
// why. An empty address is no link anybody pressed.
void LinkGate::tellRefused(const QUrl &url)
{
    if (url.isEmpty())
        return;
    AppEvents::shared().pelloraInfoToast({{QStringLiteral("message"), refusedMessage()}});
}

QUrl LinkGate::mailDraft(const QString &subject, const QString &body)
{
    const QByteArray encoded = "mailto:?subject=" + QUrl::toPercentEncoding(subject)
        + "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

bool LinkGate::openMailDraft(const QString &subject, const QString &body)
{
    return hand(mailDraft(subject, body));
}

QUrl LinkGate::mailDraftTo(const QString &recipient, const QString &subject, const QString &body)
{
    static const QRegularExpression plainAddress(
        QStringLiteral(R"re(^[^\s@,;:?&#/<>"'%()\[\]\\]+@[^\s@,;:?&#/<>"'%()\[\]\\]+$)re"));
    if (!plainAddress.match(recipient).hasMatch())
        return {};
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(recipient, "@") + "?subject="
        + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

bool LinkGate::openMailDraftTo(const QString &recipient, const QString &subject, const QString &body)
{
    const QUrl draft = mailDraftTo(recipient, subject, body);
    if (!draft.isValid()) {
        qCWarning(lcUi) << "Refused a mail link whose recipient is not one plain address";
        return false;
    }
    return hand(draft);
}

bool LinkGate::hand(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void LinkGate::setOpener(Opener replacement) { opener() = std::move(replacement); }

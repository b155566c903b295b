#include "core/LinkGate.h"

#include "core/Logging.h"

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

bool LinkGate::open(const QUrl &url)
{
    if (!isAllowed(url)) {
        qCWarning(lcUi) << "Refused to open a link that is not a plain web address";
        return false;
    }
    return hand(url);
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

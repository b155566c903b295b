// The private invitation link. Beyond not crashing: every accepted link carries a token
// or a sign-up intent, and the canonical link built from what was read reads back the same.
#include "auth/PelloraInvitationLink.h"
#include "fuzz/FuzzInput.h"

#include <QUrlQuery>

namespace {

QString encodedValue(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QUrl canonicalLink(const PelloraInvitationLink &link)
{
    QStringList items;
    if (link.invitation)
        items.append(QStringLiteral("token=") + encodedValue(*link.invitation));
    if (link.signupIntent)
        items.append(QStringLiteral("signupIntent=") + encodedValue(*link.signupIntent));
    QUrl url(QStringLiteral("https://pellora.app/invite"));
    url.setFragment(items.join(u'&'), QUrl::StrictMode);
    return url;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzInput::text(data, size);
    for (const QUrl &url : {QUrl(text), QUrl(text, QUrl::StrictMode)}) {
        const auto link = PelloraInvitationLink::parse(url);
        if (!link)
            continue;
        FuzzInput::check(link->invitation || link->signupIntent);
        FuzzInput::check(PelloraInvitationLink::parse(canonicalLink(*link)) == link);
    }
    return 0;
}

#include "settings/TestPushOutcome.h"

#include "core/ClientPlatform.h"

namespace TestPushOutcome {

QString platformLabel(const TestPushResponse &answer)
{
    QString label = answer.platform.value_or(ClientPlatform::platform());
    // The service's word for the desktop client, whatever system it runs on: the push went
    // to the desktop app's registrations on the account, not to a Mac, and (remote push
    // reaching no Linux desktop) not to this computer either.
    if (label == ClientPlatform::platform())
        return QStringLiteral("DESKTOP");
    return label.replace(u'_', u'-').toUpper();
}

bool isDelivered(const TestPushResponse &answer)
{
    return answer.success.value_or(false) || answer.sent.value_or(0) > 0;
}

Message describe(const TestPushResponse &answer)
{
    const QString label = platformLabel(answer);
    if (!isDelivered(answer)) {
        const QString text = answer.error ? *answer.error
                             : answer.message ? *answer.message
                                              : QStringLiteral("Failed to send %1 test push.").arg(label);
        return {text, true};
    }
    if (!answer.sent || !answer.failed) {
        const QString text = answer.message ? *answer.message : QStringLiteral("Test push targeted %1.").arg(label);
        return {text, false};
    }
    const QString counts = answer.tokenCount
        ? QStringLiteral("tokens: %1, sent: %2, failed: %3").arg(*answer.tokenCount).arg(*answer.sent).arg(*answer.failed)
        : QStringLiteral("sent: %1, failed: %2").arg(*answer.sent).arg(*answer.failed);
    return {QStringLiteral("Test push targeted %1 (%2).").arg(label, counts), false};
}

Message failure() { return {QStringLiteral("Failed to send test push."), true}; }

} // namespace TestPushOutcome

#include "settings/TestPushOutcome.h"

#include "core/ClientPlatform.h"

namespace TestPushOutcome {

QString platformLabel(const TestPushResponse &answer)
{
    QString label = answer.platform.value_or(ClientPlatform::platform());
    // The service knows this desktop client by its fixed platform word, whatever system it
    // runs on; a person reading the result is told the system the push was sent to.
    if (label == ClientPlatform::platform())
        return QStringLiteral("LINUX");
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

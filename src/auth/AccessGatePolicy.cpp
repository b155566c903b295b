/*
 * Decides how an access-gate code, an early-access address or a request status is treated, using
 * only its arguments and fixed tables. A refusal code is used twice, once to choose the text for
 * the user and once to decide whether the held signup intent is still of use. The two tables are
 * separate, so a new code may need an entry in both.
 */
#include "auth/AccessGatePolicy.h"

#include "net/PelloraAccessCode.h"

#include <QHash>
#include <QRegularExpression>

namespace AccessGatePolicy {

const QSet<QString> &terminalSignupIntentCodes()
{
    // ACCESS_BATCH_FULL has a recovery text below but is left out here, so a full batch does not
    // discard the intent.
    static const QSet<QString> codes{QStringLiteral("INVITATION_REQUIRED"), QStringLiteral("INVITATION_INVALID"),
                                     QStringLiteral("INVITATION_REDEEMED"), QStringLiteral("SIGNUP_INTENT_EXPIRED")};
    return codes;
}

bool shouldDiscardSignupIntent(QStringView code)
{
    return terminalSignupIntentCodes().contains(PelloraAccessCode::normalized(code));
}

QString accessRecoveryCopy(QStringView code)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("INVITATION_REQUIRED"),
         QStringLiteral("Pellora is in a limited rollout. Open a private invite or request access for a future batch.")},
        {QStringLiteral("INVITATION_INVALID"),
         QStringLiteral("This invitation is invalid or was revoked. Check the complete private link or try another code.")},
        {QStringLiteral("INVITATION_REDEEMED"),
         QStringLiteral("This invitation has already been used. Sign in with the account that redeemed it or request access.")},
        {QStringLiteral("SIGNUP_INTENT_EXPIRED"),
         QStringLiteral("This invite session expired. Open the original private invitation again.")},
        {QStringLiteral("ACCESS_BATCH_FULL"),
         QStringLiteral("This access batch is full. Request access to hear about the next controlled batch.")},
    };
    // An unlisted code gets this general text, so the result is never empty.
    return texts.value(code.toString().toUpper(),
                       QStringLiteral("Pellora could not verify access right now. Your invitation was not redeemed; "
                                      "please try again."));
}

bool authenticationFailureMatchesCurrentIntent(const std::optional<QString> &boundSignupIntent,
                                               const std::optional<QString> &currentSignupIntent)
{
    // Two absent intents are equal, but an absent intent and an empty string are not.
    return boundSignupIntent == currentSignupIntent;
}

QString normalizedAccessEmail(QStringView email)
{
    return email.trimmed().toString().toLower();
}

bool isValidAccessEmail(QStringView email)
{
    static const QRegularExpression shape(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    const QString address = normalizedAccessEmail(email);
    return address.size() <= 254 && shape.match(address).hasMatch();
}

std::optional<PelloraAccessRequestResult> accessRequestResult(QStringView status)
{
    // For example, "Already-Requested" becomes "already_requested" before the comparison, so the
    // literals below must be lower case with underscores.
    const QString normalized = status.toString().replace(u'-', u'_').toLower();
    if (normalized == u"already_requested" || normalized == u"duplicate")
        return PelloraAccessRequestResult::alreadyRequested;
    if (normalized == u"pending" || normalized == u"submitted")
        return PelloraAccessRequestResult::submitted;
    return std::nullopt;
}

} // namespace AccessGatePolicy

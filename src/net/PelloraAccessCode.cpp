/*
 * Looks a code up in a fixed set once its spelling is normalised.
 */
#include "net/PelloraAccessCode.h"

namespace PelloraAccessCode {

const QSet<QString> &knownCodes()
{
    // An entry not in normalised form could never match.
    static const QSet<QString> codes{
        QStringLiteral("INVITATION_REQUIRED"),   QStringLiteral("INVITATION_INVALID"),
        QStringLiteral("INVITATION_REDEEMED"),   QStringLiteral("SIGNUP_INTENT_EXPIRED"),
        QStringLiteral("ACCESS_BATCH_FULL"),     QStringLiteral("ACCESS_CHECK_UNAVAILABLE"),
        QStringLiteral("ALREADY_REQUESTED"),
    };
    return codes;
}

QString normalized(QStringView code)
{
    // invitation-required becomes INVITATION_REQUIRED; surrounding spaces stay, so a padded code
    // is unknown.
    return code.toString().replace(u'-', u'_').toUpper();
}

bool contains(QStringView code)
{
    return knownCodes().contains(normalized(code));
}

} // namespace PelloraAccessCode

/*
 * Keeps one unfinished completion as compact JSON under a single settings key, so a second keep
 * replaces the first, whichever account it was for.
 */
#include "state/PendingVoiceCompletion.h"

#include "core/UserDefaults.h"

#include <QJsonDocument>

#include <algorithm>

namespace PendingVoiceCompletion {

QString key()
{
    return QStringLiteral("pellora_voice_onboarding_pending_completion");
}

void keep(UserDefaults &defaults, qint64 accountId, const QJsonObject &body, int failedResends)
{
    const QJsonObject kept{{"accountId", accountId}, {"body", body}, {"failedResends", failedResends}};
    defaults.setValue(key(), QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)));
}

std::optional<Kept> read(const UserDefaults &defaults)
{
    const QJsonObject kept = QJsonDocument::fromJson(defaults.stringValue(key()).toUtf8()).object();
    // Missing or unreadable JSON gives an empty object, so the id becomes -1 and the next test
    // rejects it.
    const qint64 accountId = kept.value(u"accountId").toInteger(-1);
    if (accountId < 0 || !kept.value(u"body").isObject())
        return std::nullopt;
    // A missing or negative count reads as 0.
    return Kept{accountId, kept.value(u"body").toObject(), std::max(0, kept.value(u"failedResends").toInt(0))};
}

void drop(UserDefaults &defaults)
{
    defaults.remove(key());
}

} // namespace PendingVoiceCompletion

#include "settings/SettingsNavigation.h"

#include <QQmlEngine>

SettingsNavigation &SettingsNavigation::shared()
{
    static auto *navigation = new SettingsNavigation; // lives as long as the process
    return *navigation;
}

SettingsNavigation *SettingsNavigation::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void SettingsNavigation::showCard(const QString &card)
{
    if (m_requestedCard == card)
        return;
    m_requestedCard = card;
    emit requestedCardChanged();
}

QString SettingsNavigation::takeRequestedCard()
{
    const QString card = m_requestedCard;
    if (!card.isEmpty()) {
        m_requestedCard.clear();
        emit requestedCardChanged();
    }
    return card;
}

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

void SettingsNavigation::showCard(const QString &card, QWindow *window)
{
    if (m_requestedCard == card && m_window == window)
        return;
    m_requestedCard = card;
    m_window = window;
    emit requestedCardChanged();
}

QString SettingsNavigation::takeRequestedCard(QWindow *window)
{
    // A window that has gone since it asked no longer holds the request back.
    if (m_requestedCard.isEmpty() || (m_window && m_window != window))
        return {};
    const QString card = std::exchange(m_requestedCard, QString());
    m_window = nullptr;
    emit requestedCardChanged();
    return card;
}

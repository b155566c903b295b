#pragma once

#include <QString>
#include <QUrl>

// What the analytics client is set up with: the project key it posts under and the host it
// posts to. The client captures nothing on its own (no screen views, no lifecycle events),
// so there is nothing else to switch.
struct AnalyticsClientConfiguration
{
    QString apiKey;
    QUrl host;
};

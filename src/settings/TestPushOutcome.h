#pragma once

#include "push/TestPushResponse.h"

#include <QString>

// What the notification card says after asking the backend for a test push.
namespace TestPushOutcome {

struct Message
{
    QString text;
    bool isError = false;

    bool operator==(const Message &) const = default;
};

// The answer's platform, each "_" made "-", in capitals; the platform word of this client
// (also meant when the answer names none) names the desktop app, not a system: DESKTOP.
QString platformLabel(const TestPushResponse &answer);
// Delivered when the backend says so or reports at least one push sent, even with
// `success` false: the counts are the stronger report.
bool isDelivered(const TestPushResponse &answer);
Message describe(const TestPushResponse &answer);
// The request itself failed.
Message failure();

} // namespace TestPushOutcome

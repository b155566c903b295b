#pragma once

#include <QLoggingCategory>

// The realtime voice call: connect steps, peer reports, failures. Never the credential.
Q_DECLARE_LOGGING_CATEGORY(lcVoiceRtc)

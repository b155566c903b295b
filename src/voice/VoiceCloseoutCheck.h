#pragma once

#include <QList>
#include <QString>

// Whether the agent has spoken the closing recap an onboarding call must end with: the
// companies (named, or that there are none), that the call summary is saved, that it is
// used for new jobs, and a closing phrase.
namespace VoiceCloseoutCheck {

struct Line
{
    QString role;
    QString text;
};

bool isPresent(const QList<Line> &transcript);

} // namespace VoiceCloseoutCheck

#pragma once

#include "FakeReply.h"
#include "RecordedRequest.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

// The sample user's own data besides resumes: preference writes with the revision check
// (a stale revision is answered 409 with the server's copy), both versions of the
// application profile (the synced one also refuses a stale revision with 409), and the
// voice service (a loopback credential, the close, the post-call summary and the beacons).
class SampleCandidate
{
public:
    SampleCandidate();

    // The reply for these endpoints; nothing for other paths. The sample credential points
    // back at this server.
    std::optional<FakeReply> answer(const RecordedRequest &request);

    static QJsonObject voiceSummary();
    static QJsonObject profileSchema();

private:
    FakeReply savePreferences(const RecordedRequest &request);
    FakeReply saveProfile(const RecordedRequest &request);
    FakeReply profileV2() const;
    FakeReply patchProfileV2(const RecordedRequest &request);
    FakeReply mintCredential(const RecordedRequest &request);

    QJsonObject m_preferences;
    qint64 m_preferenceRevision = 12;
    QJsonObject m_profile;
    qint64 m_nextEducationId = 312;
    QJsonObject m_profileV2Fields;
    QJsonArray m_profileV2Education;
    qint64 m_profileV2Revision = 5;
    bool m_sensitiveConsent = true;
    qint64 m_nextVoiceSession = 5501;
};

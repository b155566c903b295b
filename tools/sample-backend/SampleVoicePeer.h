#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class QObject;

// The sample backend's own realtime speech service: the aiortc peer of tools/voice-peer,
// started beside it when python3 with aiortc is installed, so that a voice call in a
// developer run connects on loopback. Sample credentials point at it once it runs.
namespace SampleVoicePeer {

// Starts the peer (it lives as long as `parent`); its answer address, or nothing when it
// cannot run.
std::optional<QUrl> start(QObject *parent);

// The answer address the sample credentials carry, when a peer runs.
std::optional<QUrl> &address();

} // namespace SampleVoicePeer

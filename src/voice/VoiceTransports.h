#pragma once

#include "voice/VoicePeer.h"

#include <QCoroTask>

// The process's peer-connection maker: GStreamer's webrtcbin. A test host replaces it
// before any voice call starts, so that no test reaches a microphone or a speaker.
namespace VoiceTransports {

VoiceTransport &standard();
// Nothing restores the GStreamer transport.
void setStandardForProcess(VoiceTransport *transport);
// The microphone check a call's start waits on, as `transport` answers it (at once: nothing
// is opened to find out).
QCoro::Task<bool> microphoneAccess(VoiceTransport *transport);

} // namespace VoiceTransports

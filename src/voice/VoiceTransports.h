#pragma once

#include "voice/VoicePeer.h"

// The process's peer-connection maker: GStreamer's webrtcbin. A test host replaces it
// before any voice call starts, so that no test reaches a microphone or a speaker.
namespace VoiceTransports {

VoiceTransport &standard();
// Nothing restores the GStreamer transport.
void setStandardForProcess(VoiceTransport *transport);

} // namespace VoiceTransports

#pragma once

#include "voice/VoicePeer.h"

// The process's peer-connection maker: GStreamer's webrtcbin when the build has it.
namespace VoiceTransports {

VoiceTransport &standard();

} // namespace VoiceTransports

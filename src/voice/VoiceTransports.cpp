#include "voice/VoiceTransports.h"

#include "voice/GStreamerVoiceTransport.h"

namespace VoiceTransports {

VoiceTransport &standard()
{
    static GStreamerVoiceTransport transport;
    return transport;
}

} // namespace VoiceTransports

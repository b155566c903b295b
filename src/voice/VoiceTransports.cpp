#include "voice/VoiceTransports.h"

#include "voice/GStreamerVoiceTransport.h"

namespace VoiceTransports {

namespace {

VoiceTransport *&replacement()
{
    static VoiceTransport *transport = nullptr;
    return transport;
}

} // namespace

VoiceTransport &standard()
{
    if (VoiceTransport *transport = replacement())
        return *transport;
    static GStreamerVoiceTransport transport;
    return transport;
}

void setStandardForProcess(VoiceTransport *transport)
{
    replacement() = transport;
}

} // namespace VoiceTransports

#include "voice/GStreamerVoiceTransport.h"

#include "core/Clock.h"
#include "voice/GStreamerVoicePeer.h"

#pragma push_macro("signals")
#undef signals
#include <gst/gst.h>
#pragma pop_macro("signals")

namespace {

void ensureInitialised()
{
    static const bool initialised = [] {
        gst_init(nullptr, nullptr);
        return true;
    }();
    Q_UNUSED(initialised);
}

bool hasElement(const char *name)
{
    GstElementFactory *factory = gst_element_factory_find(name);
    if (!factory)
        return false;
    gst_object_unref(factory);
    return true;
}

} // namespace

GStreamerVoiceTransport::GStreamerVoiceTransport(VoiceMediaSettings media, Clock *clock)
    : m_media(std::move(media))
    , m_clock(clock ? clock : &Clock::shared())
{
}

bool GStreamerVoiceTransport::isUsable()
{
    ensureInitialised();
    for (const char *name : {"webrtcbin", "opusenc", "opusdec", "rtpopuspay", "nicesrc", "decodebin"})
        if (!hasElement(name))
            return false;
    return true;
}

VoicePeer *GStreamerVoiceTransport::createPeer(const VoicePeerSettings &settings, QObject *parent)
{
    if (!isUsable())
        return nullptr;
    VoiceMediaSettings media = m_media;
    if (media.echoCancellation && !(hasElement("webrtcdsp") && hasElement("webrtcechoprobe")))
        media.echoCancellation = false;
    auto *peer = new GStreamerVoicePeer(settings, media, *m_clock, parent);
    if (!peer->isValid()) {
        delete peer;
        return nullptr;
    }
    return peer;
}

bool GStreamerVoiceTransport::microphoneAvailable()
{
    ensureInitialised();
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
    bool any = false;
    if (gst_device_monitor_start(monitor)) {
        GList *devices = gst_device_monitor_get_devices(monitor);
        any = devices != nullptr;
        g_list_free_full(devices, gst_object_unref);
        gst_device_monitor_stop(monitor);
    }
    gst_object_unref(monitor);
    return any;
}

#include "voice/GStreamerVoiceTransport.h"

#include "core/Clock.h"
#include "voice/GStreamerLibrary.h"
#include "voice/GStreamerVoicePeer.h"
#include "voice/VoiceLogging.h"

namespace {

// False, with the reason, when the libraries did not load.
bool ensureInitialised(const GStreamerLibrary &gst)
{
    if (!gst.isLoaded())
        return false;
    static const bool initialised = [&gst] {
        gst.gst_init(nullptr, nullptr);
        return true;
    }();
    Q_UNUSED(initialised);
    return true;
}

bool hasElement(const GStreamerLibrary &gst, const char *name)
{
    GstElementFactory *factory = gst.gst_element_factory_find(name);
    if (!factory)
        return false;
    gst.gst_object_unref(factory);
    return true;
}

QString missingElement(const GStreamerLibrary &gst)
{
    for (const char *name : {"webrtcbin", "opusenc", "opusdec", "rtpopuspay", "nicesrc", "decodebin"})
        if (!hasElement(gst, name))
            return QStringLiteral("GStreamer has no %1 element").arg(QLatin1StringView(name));
    return {};
}

} // namespace

GStreamerVoiceTransport::GStreamerVoiceTransport(VoiceMediaSettings media, Clock *clock, const GStreamerLibrary *library)
    : m_media(std::move(media))
    , m_clock(clock ? clock : &Clock::shared())
    , m_library(library)
{
}

const GStreamerLibrary &GStreamerVoiceTransport::library() const
{
    return m_library ? *m_library : GStreamerLibrary::standard();
}

bool GStreamerVoiceTransport::isUsable()
{
    return GStreamerVoiceTransport().unavailableReason().isEmpty();
}

QString GStreamerVoiceTransport::unavailableReason() const
{
    const GStreamerLibrary &gst = library();
    if (!ensureInitialised(gst))
        return gst.error();
    return missingElement(gst);
}

VoicePeer *GStreamerVoiceTransport::createPeer(const VoicePeerSettings &settings, QObject *parent)
{
    if (const QString reason = unavailableReason(); !reason.isEmpty()) {
        qCWarning(lcVoiceRtc, "no voice call: %s", qUtf8Printable(reason));
        return nullptr;
    }
    const GStreamerLibrary &gst = library();
    VoiceMediaSettings media = m_media;
    if (media.echoCancellation && !(hasElement(gst, "webrtcdsp") && hasElement(gst, "webrtcechoprobe")))
        media.echoCancellation = false;
    auto *peer = new GStreamerVoicePeer(settings, media, *m_clock, gst, parent);
    if (!peer->isValid()) {
        delete peer;
        return nullptr;
    }
    return peer;
}

bool GStreamerVoiceTransport::microphoneAvailable()
{
    const GStreamerLibrary &gst = library();
    if (!ensureInitialised(gst)) {
        qCWarning(lcVoiceRtc, "no microphone: %s", qUtf8Printable(gst.error()));
        return false;
    }
    GstDeviceMonitor *monitor = gst.gst_device_monitor_new();
    gst.gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
    bool any = false;
    if (gst.gst_device_monitor_start(monitor)) {
        GList *devices = gst.gst_device_monitor_get_devices(monitor);
        any = devices != nullptr;
        g_list_free_full(devices, gst.gst_object_unref);
        gst.gst_device_monitor_stop(monitor);
    }
    gst.gst_object_unref(monitor);
    return any;
}

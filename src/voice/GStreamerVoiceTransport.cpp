#include "voice/GStreamerVoiceTransport.h"

#include "core/Clock.h"
#include "voice/GStreamerLibrary.h"
#include "voice/GStreamerVoicePeer.h"
#include "voice/VoiceLogging.h"

#include <optional>
#include <span>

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

// An element a call makes and the GStreamer plugin that brings it, as a person would look
// for it to install it.
struct NeededElement
{
    const char *name;
    const char *plugin;
};

// The pipeline's own elements, and those webrtcbin makes only once a connection starts (its
// ICE, DTLS, SRTP, SCTP and RTP parts) and decodebin picks for the agent's audio: without
// this list a missing one failed the call late, after the backend had opened its session.
constexpr NeededElement neededElements[] = {
    {"webrtcbin", "WebRTC"},
    {"nicesrc", "libnice"}, {"nicesink", "libnice"},
    {"dtlssrtpenc", "DTLS"}, {"dtlssrtpdec", "DTLS"},
    {"srtpenc", "SRTP"}, {"srtpdec", "SRTP"},
    {"sctpenc", "SCTP"}, {"sctpdec", "SCTP"},
    {"rtpbin", "RTP manager"},
    {"opusenc", "Opus"}, {"opusdec", "Opus"},
    {"rtpopuspay", "RTP"}, {"rtpopusdepay", "RTP"},
    {"decodebin", "playback"},
    {"audioconvert", "audio convert"}, {"audioresample", "audio resample"}, {"volume", "volume"},
};

// The plugin of the default microphone and speaker, when the media settings name them.
constexpr NeededElement mediaElements[] = {{"autoaudiosrc", "autodetect"}, {"autoaudiosink", "autodetect"}};

struct MissingElement
{
    QString name;
    // "GStreamer's libnice plugin (nicesrc)"
    QString inWords;
};

MissingElement missingNamed(const QString &name)
{
    using Table = std::span<const NeededElement>;
    for (const Table table : {Table(neededElements), Table(mediaElements)})
        for (const NeededElement &known : table)
            if (name == QLatin1StringView(known.name))
                return {name, QStringLiteral("GStreamer's %1 plugin (%2)").arg(QLatin1StringView(known.plugin), name)};
    return {name, QStringLiteral("GStreamer's %1 element").arg(name)};
}

// The element a gst-launch fragment starts with ("autoaudiosrc" of "autoaudiosrc ! ...").
QString firstElement(const QString &description)
{
    return description.section(u' ', 0, 0, QString::SectionSkipEmpty);
}

// The first element a call over `media` needs that this GStreamer lacks.
std::optional<MissingElement> firstMissing(const GStreamerLibrary &gst, const VoiceMediaSettings &media)
{
    for (const NeededElement &needed : neededElements)
        if (!hasElement(gst, needed.name))
            return missingNamed(QLatin1StringView(needed.name));
    // The microphone's and the speaker's, whatever the media settings name.
    for (const QString &description : {media.sourceDescription, media.sinkDescription}) {
        const QString name = firstElement(description);
        if (!name.isEmpty() && !hasElement(gst, name.toUtf8().constData()))
            return missingNamed(name);
    }
    return std::nullopt;
}

QString libraryInWords(GStreamerLibrary::Part part)
{
    switch (part) {
    case GStreamerLibrary::Part::Sdp: return QStringLiteral("GStreamer's SDP library");
    case GStreamerLibrary::Part::WebRtc: return QStringLiteral("GStreamer's WebRTC library");
    default: return QStringLiteral("GStreamer");
    }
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

std::optional<GStreamerVoiceTransport::MissingSupport> GStreamerVoiceTransport::missingSupport() const
{
    const GStreamerLibrary &gst = library();
    if (!ensureInitialised(gst))
        return MissingSupport{gst.error(), libraryInWords(gst.failedPart())};
    if (const auto missing = firstMissing(gst, m_media))
        return MissingSupport{QStringLiteral("GStreamer has no %1 element").arg(missing->name), missing->inWords};
    return std::nullopt;
}

QString GStreamerVoiceTransport::unavailableReason() const
{
    const auto missing = missingSupport();
    return missing ? missing->reason : QString();
}

QString GStreamerVoiceTransport::missingCallSupport()
{
    const auto missing = missingSupport();
    if (!missing)
        return {};
    qCWarning(lcVoiceRtc, "no voice call: %s", qUtf8Printable(missing->reason));
    return missing->inWords;
}

VoicePeer *GStreamerVoiceTransport::createPeer(const VoicePeerSettings &settings, QObject *parent)
{
    if (!missingCallSupport().isEmpty())
        return nullptr;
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

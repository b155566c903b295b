/*
 * Runs one voice call through a GStreamer pipeline built from text: captured sound is encoded as
 * Opus for webrtcbin, and remote audio is decoded and played. GStreamer calls back on its own
 * threads, so the callbacks copy what they need and queue it to the main thread, where the peer's
 * state changes and its signals are emitted. Offers and descriptions are coroutines that wait for
 * a promise's answer. A call creates an offer, sets it as the local description, then applies the
 * remote answer. close() ends the waits, stops the pipeline and frees the shared context last.
 */
#include "voice/GStreamerVoicePeer.h"

#include "core/Clock.h"
#include "voice/GStreamerLibrary.h"
#include "voice/VoiceLogging.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <atomic>
#include <cmath>

namespace {

// Pace and limit of the polling in setLocalDescription(): 3000 / 50 gives at most 60 pauses.
constexpr int gatheringWaitStepMs = 50;
constexpr int gatheringWaitLimitMs = 3000;

// webrtcdsp finds its echo probe by name across the whole process, so peers alive at the same time
// need different names: the first gets voiceprobe0, the next voiceprobe1.
std::atomic<int> nextProbe{0};

// Runs `work` on the main thread with the peer, unless the peer closed meanwhile.
template<typename F>
void post(GStreamerVoicePeer::CallbackContext *context, F work)
{
    // The bridge is copied out of the context here, because close() may delete the context before
    // the queued work runs.
    std::weak_ptr<GStreamerVoicePeer::Bridge> bridge = context->bridge;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [bridge, work = std::move(work)]() mutable {
            if (const auto alive = bridge.lock(); alive && alive->peer)
                work(*alive->peer);
        },
        Qt::QueuedConnection);
}

// Translated by name, so the two enums need not share numbers. A value without a case comes back
// as 100 plus itself: 7 becomes 107.
int signalingState(int gst)
{
    switch (gst) {
    case GST_WEBRTC_SIGNALING_STATE_STABLE: return VoicePeer::SigStable;
    case GST_WEBRTC_SIGNALING_STATE_CLOSED: return VoicePeer::SigClosed;
    case GST_WEBRTC_SIGNALING_STATE_HAVE_LOCAL_OFFER: return VoicePeer::SigHaveLocalOffer;
    case GST_WEBRTC_SIGNALING_STATE_HAVE_REMOTE_OFFER: return VoicePeer::SigHaveRemoteOffer;
    case GST_WEBRTC_SIGNALING_STATE_HAVE_LOCAL_PRANSWER: return VoicePeer::SigHaveLocalPrAnswer;
    case GST_WEBRTC_SIGNALING_STATE_HAVE_REMOTE_PRANSWER: return VoicePeer::SigHaveRemotePrAnswer;
    default: return 100 + gst;
    }
}

int intProperty(GObject *object, const char *name)
{
    // GObject hands enum properties over as plain ints. The zero stays if the property does not
    // exist.
    gint value = 0;
    g_object_get(object, name, &value, nullptr);
    return value;
}

// A promise's waiter, held weakly so that a late answer finds nothing.
struct WaiterContext
{
    std::weak_ptr<VoiceOutcomeWaiter> waiter;
    std::weak_ptr<GStreamerVoicePeer::Bridge> bridge;
    const GStreamerLibrary *gst;
};

void resolveLater(WaiterContext *context, VoicePeer::Outcome outcome)
{
    // The waiter is copied before queuing, since the context is deleted once the promise loses its
    // last reference.
    std::weak_ptr<VoiceOutcomeWaiter> waiter = context->waiter;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [waiter, outcome = std::move(outcome)]() mutable {
            if (auto w = waiter.lock())
                w->resolve(std::move(outcome));
        },
        Qt::QueuedConnection);
}

// Returns empty text when there is no reply or the reply carries no error. Callers store the
// result as the outcome's error, so an error with an empty message becomes "WebRTC error" and does
// not pass for success.
QString replyError(const GStreamerLibrary &gst, const GstStructure *reply)
{
    if (!reply || !gst.gst_structure_has_field(reply, "error"))
        return {};
    GError *error = nullptr;
    gst.gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("WebRTC error");
    if (error)
        g_error_free(error);
    return text.isEmpty() ? QStringLiteral("WebRTC error") : text;
}

void onOfferCreated(GstPromise *promise, gpointer data)
{
    auto *context = static_cast<WaiterContext *>(data);
    const GStreamerLibrary &gst = *context->gst;
    VoicePeer::Outcome outcome;
    // The promise has already changed state when this callback runs, so the wait returns at once
    // and tells a reply from an interrupted or expired promise.
    if (gst.gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED) {
        outcome.error = QStringLiteral("offer was not created");
    } else {
        const GstStructure *reply = gst.gst_promise_get_reply(promise);
        outcome.error = replyError(gst, reply);
        GstWebRTCSessionDescription *offer = nullptr;
        if (outcome.ok() && reply)
            gst.gst_structure_get(reply, "offer", gst.gst_webrtc_session_description_get_type(), &offer, nullptr);
        // The structure gave out a copy of the description, and the SDP text is newly allocated,
        // so both are freed here.
        if (offer) {
            gchar *text = gst.gst_sdp_message_as_text(offer->sdp);
            outcome.value = QString::fromUtf8(text);
            g_free(text);
            gst.gst_webrtc_session_description_free(offer);
        }
    }
    // The context belongs to the promise: it is read before the promise is let go.
    resolveLater(context, std::move(outcome));
    // Dropping the last reference also deletes the context, through freeWaiterContext(). The
    // header's own unref helper would call gst_mini_object_unref by its linked name, so the
    // resolved pointer is used.
    gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(promise));
}

void onDescriptionSet(GstPromise *promise, gpointer data)
{
    auto *context = static_cast<WaiterContext *>(data);
    const GStreamerLibrary &gst = *context->gst;
    VoicePeer::Outcome outcome;
    if (gst.gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED)
        outcome.error = QStringLiteral("description was not applied");
    else
        outcome.error = replyError(gst, gst.gst_promise_get_reply(promise));
    // As above: the context is read before the promise is let go.
    resolveLater(context, std::move(outcome));
    gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(promise));
}

void freeWaiterContext(gpointer data) { delete static_cast<WaiterContext *>(data); }

void freeCallbackContext(gpointer data) { delete static_cast<GStreamerVoicePeer::CallbackContext *>(data); }

// Which side of the call an error came from: the element that posted it, or one of its
// parents, is the capture or the playback bin.
int mediaFailureOf(const GStreamerLibrary &gst, GstObject *source)
{
    // Climbs from the posting element towards the pipeline, holding one reference at a time. For a
    // sink inside playback, the first round finds no match and moves to the playback bin; the
    // second sets PlaybackFailed and still moves on to the parent, whose reference is released
    // after the loop. An error from outside both bins runs out of parents and stays
    // PipelineFailed.
    int failure = VoicePeer::PipelineFailed;
    auto *object = source ? static_cast<GstObject *>(gst.gst_object_ref(source)) : nullptr;
    while (object && failure == VoicePeer::PipelineFailed) {
        if (g_strcmp0(GST_OBJECT_NAME(object), "capture") == 0)
            failure = VoicePeer::CaptureFailed;
        else if (g_strcmp0(GST_OBJECT_NAME(object), "playback") == 0)
            failure = VoicePeer::PlaybackFailed;
        GstObject *parent = gst.gst_object_get_parent(object);
        gst.gst_object_unref(object);
        object = parent;
    }
    if (object)
        gst.gst_object_unref(object);
    return failure;
}

// GStreamer's checked casts name its type functions, which are reached through the library.
GstBin *asBin(const GStreamerLibrary &gst, GstElement *element)
{
    return G_TYPE_CHECK_INSTANCE_CAST(element, gst.gst_bin_get_type(), GstBin);
}

// The parent comes with a reference that the caller must release, or is null when the element has
// none.
GstElement *parentElement(const GStreamerLibrary &gst, GstElement *child)
{
    return G_TYPE_CHECK_INSTANCE_CAST(gst.gst_object_get_parent(GST_OBJECT_CAST(child)), gst.gst_element_get_type(),
                                      GstElement);
}

} // namespace

// GStreamer's callbacks, on its threads: each captures what it needs and posts it.
struct GStreamerVoicePeerCallbacks
{
    using Context = GStreamerVoicePeer::CallbackContext;

    static void onIceState(GObject *webrtc, GParamSpec *, gpointer data)
    {
        // The number is passed on as it is, unlike the signalling state, so the signal carries
        // GStreamer's numbering.
        const int state = intProperty(webrtc, "ice-connection-state");
        post(static_cast<Context *>(data), [state](GStreamerVoicePeer &p) { emit p.iceConnectionStateChanged(state); });
    }
    static void onConnectionState(GObject *webrtc, GParamSpec *, gpointer data)
    {
        const int state = intProperty(webrtc, "connection-state");
        post(static_cast<Context *>(data), [state](GStreamerVoicePeer &p) { emit p.peerConnectionStateChanged(state); });
    }
    static void onSignalingState(GObject *webrtc, GParamSpec *, gpointer data)
    {
        const int state = signalingState(intProperty(webrtc, "signaling-state"));
        post(static_cast<Context *>(data), [state](GStreamerVoicePeer &p) { emit p.signalingStateChanged(state); });
    }
    static void onGatheringState(GObject *webrtc, GParamSpec *, gpointer data)
    {
        // Also passed on unconverted: setLocalDescription() compares it with GatherComplete, so
        // that constant has to equal GStreamer's value for completed gathering.
        const int state = intProperty(webrtc, "ice-gathering-state");
        post(static_cast<Context *>(data), [state](GStreamerVoicePeer &p) { p.setGatheringState(state); });
    }
    static void onIceCandidate(GstElement *, guint, gchar *candidate, gpointer data)
    {
        // The string belongs to the emitter and may be gone once the handler returns, so it is
        // copied before the hop.
        const QString text = QString::fromUtf8(candidate);
        post(static_cast<Context *>(data), [text](GStreamerVoicePeer &p) { emit p.localCandidate(text); });
    }
    static void onDataChannel(GstElement *, GstWebRTCDataChannel *channel, gpointer data)
    {
        auto *context = static_cast<Context *>(data);
        const GStreamerLibrary *gst = context->gst;
        // The reference taken here goes with the posted work, which releases it whether it
        // runs or not: a channel announced while the peer closes is not kept alive.
        gst->gst_object_ref(channel);
        const std::shared_ptr<GstWebRTCDataChannel> held(channel,
                                                         [gst](GstWebRTCDataChannel *c) { gst->gst_object_unref(c); });
        post(context, [held](GStreamerVoicePeer &p) { p.acceptChannel(held.get(), true); });
    }
    static void onChannelOpen(GstWebRTCDataChannel *channel, gpointer data)
    {
        // The pointer's value is the channel's id, matching the key in m_channels. It is not
        // dereferenced later, so this report needs no reference.
        const quintptr id = quintptr(channel);
        post(static_cast<Context *>(data), [id](GStreamerVoicePeer &p) { p.channelStateChanged(id, VoicePeer::ChannelOpen); });
    }
    static void onChannelClose(GstWebRTCDataChannel *channel, gpointer data)
    {
        const quintptr id = quintptr(channel);
        post(static_cast<Context *>(data), [id](GStreamerVoicePeer &p) { p.channelStateChanged(id, VoicePeer::ChannelClosed); });
    }
    static void onChannelText(GstWebRTCDataChannel *channel, gchar *text, gpointer data)
    {
        // The receipt time is taken here, before the hop to the main thread.
        const QDateTime receivedAt = QDateTime::currentDateTimeUtc();
        // Stateless decoding makes a character cut off at the end count as an error; otherwise the
        // decoder would keep it for a next call. A message with invalid UTF-8 is dropped whole,
        // and a null text is read as an empty message.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString message = decoder.decode(QByteArrayView(text ? text : ""));
        if (decoder.hasError())
            return;
        const quintptr id = quintptr(channel);
        post(static_cast<Context *>(data),
             [id, message, receivedAt](GStreamerVoicePeer &p) { emit p.messageReceived(id, message, receivedAt); });
    }
    static void onDecodedPad(GstElement *decodebin, GstPad *pad, gpointer data)
    {
        const GStreamerLibrary &gst = *static_cast<Context *>(data)->gst;
        // A new pad may have no fixed caps yet. The query then gives the formats it could carry,
        // and the first of them decides whether it is audio.
        GstCaps *caps = gst.gst_pad_get_current_caps(pad);
        if (!caps)
            caps = gst.gst_pad_query_caps(pad, nullptr);
        const bool audio =
            caps && g_str_has_prefix(gst.gst_structure_get_name(gst.gst_caps_get_structure(caps, 0)), "audio/");
        if (caps)
            gst.gst_mini_object_unref(GST_MINI_OBJECT_CAST(caps));
        if (!audio)
            return;
        // onRemotePad() puts the decodebin directly into the pipeline, so its parent is the bin
        // that holds rx.
        GstElement *pipeline = parentElement(gst, decodebin);
        if (!pipeline)
            return;
        GstElement *rx = gst.gst_bin_get_by_name(asBin(gst, pipeline), "rx");
        if (rx) {
            GstPad *sink = gst.gst_element_get_static_pad(rx, "sink");
            // rx has a single sink pad: the first audio pad takes it, and later ones stay
            // unlinked.
            if (sink && !gst.gst_pad_is_linked(sink))
                gst.gst_pad_link(pad, sink);
            if (sink)
                gst.gst_object_unref(sink);
            gst.gst_object_unref(rx);
        }
        gst.gst_object_unref(pipeline);
    }
    static void onRemotePad(GstElement *webrtc, GstPad *pad, gpointer data)
    {
        // webrtcbin also has sink pads, for the media being sent; its source pads carry received
        // media.
        if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
            return;
        const GStreamerLibrary &gst = *static_cast<Context *>(data)->gst;
        GstElement *pipeline = parentElement(gst, webrtc);
        if (!pipeline)
            return;
        GstElement *decodebin = gst.gst_element_factory_make("decodebin", nullptr);
        // Connected before the decoder starts, so that none of its pads goes unseen. The handler
        // gets the peer's shared context, which therefore has to outlive the pipeline.
        g_signal_connect(decodebin, "pad-added", G_CALLBACK(onDecodedPad), data);
        gst.gst_bin_add(asBin(gst, pipeline), decodebin);
        // A bin does not bring a late element up to its own state, so the decoder is started by
        // hand, before the link lets data in.
        gst.gst_element_sync_state_with_parent(decodebin);
        GstPad *sink = gst.gst_element_get_static_pad(decodebin, "sink");
        gst.gst_pad_link(pad, sink);
        gst.gst_object_unref(sink);
        gst.gst_object_unref(pipeline);
    }
    // Every message of the pipeline's bus passes here, on the thread that posts it. Only
    // errors matter; every message is dropped after, as nothing else reads this bus.
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR)
            return GST_BUS_DROP;
        auto *context = static_cast<Context *>(data);
        const GStreamerLibrary &gst = *context->gst;
        GError *error = nullptr;
        gchar *debug = nullptr;
        gst.gst_message_parse_error(message, &error, &debug);
        const QString detail = error && error->message ? QString::fromUtf8(error->message) : QStringLiteral("media error");
        if (error)
            g_error_free(error);
        g_free(debug);
        // The source is examined here, while the message still holds it; a number and a text are
        // what travel to the main thread.
        const int failure = mediaFailureOf(gst, GST_MESSAGE_SRC(message));
        post(context, [failure, detail](GStreamerVoicePeer &p) { p.reportMediaFailure(failure, detail); });
        return GST_BUS_DROP;
    }
    static GstPadProbeReturn onPlayedBuffer(GstPad *, GstPadProbeInfo *info, gpointer data)
    {
        const GStreamerLibrary &gst = *static_cast<Context *>(data)->gst;
        GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        GstMapInfo map;
        // The probe just listens: a buffer that is missing or cannot be mapped plays on and gives
        // no level.
        if (!buffer || !gst.gst_buffer_map(buffer, &map, GST_MAP_READ))
            return GST_PAD_PROBE_OK;
        const auto *samples = reinterpret_cast<const gint16 *>(map.data);
        // The caps ahead of rxout fix signed 16-bit mono, so two bytes are one sample, and an odd
        // last byte is ignored.
        const gsize count = map.size / sizeof(gint16);
        double sum = 0;
        for (gsize i = 0; i < count; ++i)
            sum += double(samples[i]) * double(samples[i]);
        gst.gst_buffer_unmap(buffer, &map);
        // Root mean square, scaled to the range 0 to 1: samples 16384 and -16384 have a mean
        // square of 268435456, whose root 16384 divided by 32768 gives 0.5. An empty buffer gives
        // 0 and avoids a division by zero.
        const double rms = count ? std::sqrt(sum / double(count)) / 32768.0 : 0.0;
        post(static_cast<Context *>(data), [rms](GStreamerVoicePeer &p) { p.deliverLevel(rms); });
        return GST_PAD_PROBE_OK;
    }
};

GStreamerVoicePeer::GStreamerVoicePeer(const VoicePeerSettings &settings, const VoiceMediaSettings &media, Clock &clock,
                                       const GStreamerLibrary &gst, QObject *parent)
    : VoicePeer(parent)
    , m_media(media)
    , m_clock(clock)
    , m_gst(gst)
    , m_bridge(std::make_shared<Bridge>())
{
    // Set up before any callback is connected, since the callbacks are handed this context. If the
    // pipeline text fails to parse, the destructor's close() still frees it.
    m_bridge->peer = this;
    m_context = new CallbackContext{m_bridge, &m_gst};
    const QString probe = QStringLiteral("voiceprobe%1").arg(nextProbe++);
    const QString dsp = media.echoCancellation
        ? QStringLiteral("webrtcdsp name=dsp probe=%1 ! ").arg(probe)
        : QString();
    const QString echoProbe = media.echoCancellation ? QStringLiteral("webrtcechoprobe name=%1 ! ").arg(probe) : QString();
    // The names in this text are looked up elsewhere, so a rename must be made in both places:
    // capture and playback in mediaFailureOf(), mic in setMicMuted(), rx in onDecodedPad(), webrtc
    // and rxout below. With echo cancellation, dsp works on the microphone while its probe sits in
    // the playback chain to hear what is played. One arg() call fills all five gaps, so a percent
    // sign inside an inserted description is not taken for a placeholder.
    const QString description =
        QStringLiteral("webrtcbin name=webrtc bundle-policy=max-bundle %1 "
                       "( name=capture %2 ) ! audioconvert ! audioresample ! "
                       "audio/x-raw,format=S16LE,rate=48000,channels=1 ! %3"
                       "volume name=mic ! audioconvert ! opusenc ! rtpopuspay pt=111 ! "
                       "application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000 ! webrtc. "
                       "audioconvert name=rx ! audioresample ! audio/x-raw,format=S16LE,rate=48000,channels=1 ! %4"
                       "audioconvert name=rxout ! ( name=playback %5 )")
            .arg(settings.stunServer.isEmpty() ? QString() : QStringLiteral("stun-server=") + settings.stunServer,
                 media.sourceDescription, dsp, echoProbe, media.sinkDescription);
    GError *error = nullptr;
    GstElement *pipeline = m_gst.gst_parse_launch(description.toUtf8().constData(), &error);
    // The parser can return a pipeline together with an error, so a partial one is released.
    // m_pipeline and m_webrtc then stay null: createDataChannel() returns false and setMicMuted()
    // does nothing.
    if (error) {
        qCWarning(lcVoiceRtc, "voice pipeline: %s", error->message);
        g_error_free(error);
        if (pipeline)
            m_gst.gst_object_unref(pipeline);
        return;
    }
    m_pipeline = pipeline;
    // The bus keeps its own context, freed with the bus, since a message may be on its way
    // through the handler while the peer closes.
    if (GstBus *bus = m_gst.gst_element_get_bus(pipeline)) {
        m_gst.gst_bus_set_sync_handler(bus, GStreamerVoicePeerCallbacks::onBusMessage,
                                       new CallbackContext{m_bridge, &m_gst}, freeCallbackContext);
        m_gst.gst_object_unref(bus);
    }
    // The reference from this lookup is kept until close().
    m_webrtc = m_gst.gst_bin_get_by_name(asBin(m_gst, pipeline), "webrtc");
    g_signal_connect(m_webrtc, "notify::ice-connection-state", G_CALLBACK(GStreamerVoicePeerCallbacks::onIceState), m_context);
    g_signal_connect(m_webrtc, "notify::connection-state", G_CALLBACK(GStreamerVoicePeerCallbacks::onConnectionState), m_context);
    g_signal_connect(m_webrtc, "notify::signaling-state", G_CALLBACK(GStreamerVoicePeerCallbacks::onSignalingState), m_context);
    g_signal_connect(m_webrtc, "notify::ice-gathering-state", G_CALLBACK(GStreamerVoicePeerCallbacks::onGatheringState), m_context);
    g_signal_connect(m_webrtc, "on-ice-candidate", G_CALLBACK(GStreamerVoicePeerCallbacks::onIceCandidate), m_context);
    g_signal_connect(m_webrtc, "on-data-channel", G_CALLBACK(GStreamerVoicePeerCallbacks::onDataChannel), m_context);
    g_signal_connect(m_webrtc, "pad-added", G_CALLBACK(GStreamerVoicePeerCallbacks::onRemotePad), m_context);
    if (GstElement *rxout = m_gst.gst_bin_get_by_name(asBin(m_gst, pipeline), "rxout")) {
        GstPad *pad = m_gst.gst_element_get_static_pad(rxout, "sink");
        // Measured at the entrance of the last converter, where the sound still has the fixed
        // format that onPlayedBuffer() reads.
        m_gst.gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, GStreamerVoicePeerCallbacks::onPlayedBuffer, m_context, nullptr);
        m_gst.gst_object_unref(pad);
        m_gst.gst_object_unref(rxout);
    }
    // The transceiver of the microphone also receives the agent's audio.
    GArray *transceivers = nullptr;
    // Linking the microphone chain to webrtcbin has already created the transceiver, so its
    // direction can be set here, before an offer states it.
    g_signal_emit_by_name(m_webrtc, "get-transceivers", &transceivers);
    if (transceivers) {
        for (guint i = 0; i < transceivers->len; ++i)
            g_object_set(g_array_index(transceivers, GstWebRTCRTPTransceiver *, i), "direction",
                         GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV, nullptr);
        g_array_unref(transceivers);
    }
    // A pipeline that refuses to start leaves a closed peer, and later requests are answered with
    // the closed error.
    if (m_gst.gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        qCWarning(lcVoiceRtc, "voice pipeline did not start");
        close();
    }
}

GStreamerVoicePeer::~GStreamerVoicePeer()
{
    close();
}

// A closed peer gives back a waiter that already has its result, so callers check the result
// before asking GStreamer for anything. Otherwise the peer notes the waiter for close(), while the
// caller's pointer keeps it alive.
std::shared_ptr<VoiceOutcomeWaiter> GStreamerVoicePeer::newWaiter()
{
    auto waiter = std::make_shared<VoiceOutcomeWaiter>();
    if (m_closed)
        waiter->resolve(Outcome{std::nullopt, QStringLiteral("peer connection closed")});
    else
        m_waiters.append(waiter);
    return waiter;
}

bool GStreamerVoicePeer::createDataChannel(const QString &label)
{
    if (!m_webrtc || m_closed)
        return false;
    GstWebRTCDataChannel *channel = nullptr;
    // The channel comes back with a reference for the caller. acceptChannel() takes its own, so
    // this one is released afterwards.
    g_signal_emit_by_name(m_webrtc, "create-data-channel", label.toUtf8().constData(), nullptr, &channel);
    if (!channel)
        return false;
    acceptChannel(channel, false);
    m_gst.gst_object_unref(channel);
    return m_localChannel != nullptr;
}

void GStreamerVoicePeer::acceptChannel(GstWebRTCDataChannel *channel, bool remote)
{
    if (m_closed)
        return;
    const quintptr id = quintptr(channel);
    // A known channel is left alone, or its handlers would be connected twice and an extra
    // reference would never be released.
    if (m_channels.contains(id))
        return;
    m_gst.gst_object_ref(channel);
    m_channels.insert(id, channel);
    m_channelStates.insert(id, ChannelConnecting);
    g_signal_connect(channel, "on-open", G_CALLBACK(GStreamerVoicePeerCallbacks::onChannelOpen), m_context);
    g_signal_connect(channel, "on-close", G_CALLBACK(GStreamerVoicePeerCallbacks::onChannelClose), m_context);
    g_signal_connect(channel, "on-message-string", G_CALLBACK(GStreamerVoicePeerCallbacks::onChannelText), m_context);
    // m_localChannel has no reference of its own; the one held through m_channels keeps it valid,
    // and close() clears both.
    if (!remote)
        m_localChannel = channel;
    else
        emit remoteDataChannelOpened(id);
    // The channel can have opened before on-open was connected, so its state is read after
    // connecting. If it opens between the two steps, the open state is reported twice.
    GstWebRTCDataChannelState ready = GST_WEBRTC_DATA_CHANNEL_STATE_CONNECTING;
    g_object_get(channel, "ready-state", &ready, nullptr);
    if (ready == GST_WEBRTC_DATA_CHANNEL_STATE_OPEN)
        channelStateChanged(id, ChannelOpen);
}

void GStreamerVoicePeer::channelStateChanged(quintptr channel, int state)
{
    if (m_closed || !m_channels.contains(channel))
        return;
    // A channel that closed stays in m_channels, marked closed, until close() releases it.
    m_channelStates.insert(channel, state);
    emit dataChannelStateChanged(channel, state);
}

bool GStreamerVoicePeer::channelIsOpen(quintptr channel) const
{
    // An id that was never accepted counts as closed.
    return !m_closed && m_channelStates.value(channel, ChannelClosed) == ChannelOpen;
}

bool GStreamerVoicePeer::sendText(quintptr channel, const QString &text)
{
    if (!channelIsOpen(channel))
        return false;
    GError *error = nullptr;
    // The full variant reports a refusal instead of dropping the message.
    const gboolean sent = m_gst.gst_webrtc_data_channel_send_string_full(m_channels.value(channel), text.toUtf8().constData(), &error);
    if (error)
        g_error_free(error);
    return sent;
}

QCoro::Task<VoicePeer::Outcome> GStreamerVoicePeer::createOffer()
{
    auto waiter = newWaiter();
    if (!waiter->result) {
        GstPromise *promise = m_gst.gst_promise_new_with_change_func(
            onOfferCreated, new WaiterContext{waiter, m_bridge, &m_gst}, freeWaiterContext);
        g_signal_emit_by_name(m_webrtc, "create-offer", nullptr, promise);
    }
    auto waiting = VoiceOutcomeWaiter::wait(waiter);
    // No member is used after this wait, so the peer may be destroyed meanwhile; close() resolves
    // the waiter in that case.
    co_return co_await waiting;
}

// The text is taken by value because a coroutine keeps its parameters in its own frame, past the
// caller's return.
QCoro::Task<VoicePeer::Outcome> GStreamerVoicePeer::setLocalDescription(QString sdp)
{
    // The peer may be destroyed during any co_await below, so self is tested after each one before
    // a member is read.
    QPointer<GStreamerVoicePeer> self(this);
    auto waiter = newWaiter();
    if (!waiter->result) {
        GstSDPMessage *message = nullptr;
        m_gst.gst_sdp_message_new_from_text(sdp.toUtf8().constData(), &message);
        GstWebRTCSessionDescription *description = m_gst.gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_OFFER, message);
        GstPromise *promise = m_gst.gst_promise_new_with_change_func(
            onDescriptionSet, new WaiterContext{waiter, m_bridge, &m_gst}, freeWaiterContext);
        g_signal_emit_by_name(m_webrtc, "set-local-description", description, promise);
        m_gst.gst_webrtc_session_description_free(description);
    }
    auto waiting = VoiceOutcomeWaiter::wait(waiter);
    Outcome outcome = co_await waiting;
    if (!self || !outcome.ok())
        co_return outcome;
    // Without trickle the offer must carry its candidates: wait briefly for gathering.
    for (int waited = 0; self && !m_closed && m_gatheringState != GatherComplete && waited < gatheringWaitLimitMs;
         waited += gatheringWaitStepMs) {
        auto pause = m_clock.sleep(std::chrono::milliseconds(gatheringWaitStepMs));
        co_await pause;
    }
    if (!self || m_closed)
        co_return Outcome{std::nullopt, QStringLiteral("peer connection closed")};
    GstWebRTCSessionDescription *local = nullptr;
    // Read back because webrtcbin adds gathered candidates to its own description, not to the text
    // passed in. This fuller text becomes the outcome's value.
    g_object_get(m_webrtc, "local-description", &local, nullptr);
    if (local) {
        gchar *text = m_gst.gst_sdp_message_as_text(local->sdp);
        outcome.value = QString::fromUtf8(text);
        g_free(text);
        m_gst.gst_webrtc_session_description_free(local);
    }
    co_return outcome;
}

QCoro::Task<VoicePeer::Outcome> GStreamerVoicePeer::setRemoteAnswer(QString sdp)
{
    auto waiter = newWaiter();
    if (!waiter->result) {
        GstSDPMessage *message = nullptr;
        // Text that does not parse resolves the waiter on the spot, and webrtcbin is not asked.
        if (m_gst.gst_sdp_message_new_from_text(sdp.toUtf8().constData(), &message) != GST_SDP_OK || !message) {
            waiter->resolve(Outcome{std::nullopt, QStringLiteral("the answer is not SDP")});
        } else {
            // The description takes over the parsed message, so freeing the description after the
            // signal frees both.
            GstWebRTCSessionDescription *description =
                m_gst.gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_ANSWER, message);
            GstPromise *promise = m_gst.gst_promise_new_with_change_func(
                onDescriptionSet, new WaiterContext{waiter, m_bridge, &m_gst}, freeWaiterContext);
            g_signal_emit_by_name(m_webrtc, "set-remote-description", description, promise);
            m_gst.gst_webrtc_session_description_free(description);
        }
    }
    auto waiting = VoiceOutcomeWaiter::wait(waiter);
    co_return co_await waiting;
}

void GStreamerVoicePeer::setMicMuted(bool muted)
{
    if (!m_pipeline)
        return;
    // Muting makes the volume element put out silence while capture, encoder and connection keep
    // running, so unmuting needs no new offer.
    if (GstElement *mic = m_gst.gst_bin_get_by_name(asBin(m_gst, m_pipeline), "mic")) {
        g_object_set(mic, "mute", gboolean(muted), nullptr);
        m_gst.gst_object_unref(mic);
    }
}

void GStreamerVoicePeer::setGatheringState(int state)
{
    // Stored for the loop in setLocalDescription(), which polls it.
    m_gatheringState = state;
    emit iceGatheringStateChanged(state);
}

void GStreamerVoicePeer::reportMediaFailure(int failure, const QString &detail)
{
    // One error brings others behind it (a failed source stops the stream after it): the
    // first says what happened.
    if (m_closed || m_mediaFailed)
        return;
    // Never reset, so a peer reports at most one media failure. The peer does not close itself
    // here.
    m_mediaFailed = true;
    qCWarning(lcVoiceRtc, "voice media failed (%d): %s", failure, qUtf8Printable(detail));
    emit mediaFailed(failure, detail);
}

void GStreamerVoicePeer::deliverLevel(double rms)
{
    // The callback is optional. It runs on the main thread, once for each played buffer that could
    // be measured.
    if (m_media.onPlayedLevel)
        m_media.onPlayedLevel(rms);
}

void GStreamerVoicePeer::close()
{
    if (m_closed)
        return;
    // Set first, so that anything the steps below set off finds the peer closed, and a second call
    // returns at once.
    m_closed = true;
    // Reports still on their way find no peer.
    m_bridge.reset();
    // Moved out before the walk, so nothing that resolving sets off can change the list under the
    // loop.
    const auto waiters = std::exchange(m_waiters, {});
    for (const auto &weak : waiters)
        if (auto waiter = weak.lock())
            waiter->resolve(Outcome{std::nullopt, QStringLiteral("peer connection closed")});
    for (GstWebRTCDataChannel *channel : std::as_const(m_channels)) {
        // Disconnected before closing, so that the peer's own close does not come back as an
        // on-close report.
        g_signal_handlers_disconnect_by_data(channel, m_context);
        m_gst.gst_webrtc_data_channel_close(channel);
    }
    // Going to NULL deactivates the pads and ends streaming, so the level probe is done with
    // m_context before it is deleted.
    if (m_pipeline)
        m_gst.gst_element_set_state(m_pipeline, GST_STATE_NULL);
    // Gives back the references taken in acceptChannel().
    for (GstWebRTCDataChannel *channel : std::as_const(m_channels))
        m_gst.gst_object_unref(channel);
    m_channels.clear();
    m_localChannel = nullptr;
    if (m_webrtc) {
        g_signal_handlers_disconnect_by_data(m_webrtc, m_context);
        m_gst.gst_object_unref(m_webrtc);
        m_webrtc = nullptr;
    }
    if (m_pipeline) {
        m_gst.gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
    // Deleted last, because the signal handlers, the level probe and each decodebin carry this raw
    // pointer. The bus handler has a context of its own and does not depend on it.
    delete m_context;
    m_context = nullptr;
}

#pragma once

#include <QString>

#pragma push_macro("signals")
#undef signals
#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>
#pragma pop_macro("signals")

// Every GStreamer function a call uses, with the library it comes from. GLib's and
// GObject's own functions are not here: Qt and the keychain load those anyway.
#define PELLORA_GSTREAMER_FUNCTIONS(X)                                                                                  \
    X(core, gst_init)                                                                                                   \
    X(core, gst_bin_add)                                                                                                \
    X(core, gst_bin_get_by_name)                                                                                        \
    X(core, gst_bin_get_type)                                                                                           \
    X(core, gst_buffer_map)                                                                                             \
    X(core, gst_buffer_unmap)                                                                                           \
    X(core, gst_bus_set_sync_handler)                                                                                   \
    X(core, gst_caps_get_structure)                                                                                     \
    X(core, gst_device_monitor_add_filter)                                                                              \
    X(core, gst_device_monitor_get_devices)                                                                             \
    X(core, gst_device_monitor_new)                                                                                     \
    X(core, gst_device_monitor_start)                                                                                   \
    X(core, gst_device_monitor_stop)                                                                                    \
    X(core, gst_element_factory_find)                                                                                   \
    X(core, gst_element_factory_make)                                                                                   \
    X(core, gst_element_get_bus)                                                                                        \
    X(core, gst_element_get_static_pad)                                                                                 \
    X(core, gst_element_get_type)                                                                                       \
    X(core, gst_element_set_state)                                                                                      \
    X(core, gst_element_sync_state_with_parent)                                                                         \
    X(core, gst_message_parse_error)                                                                                    \
    X(core, gst_mini_object_unref)                                                                                      \
    X(core, gst_object_get_parent)                                                                                      \
    X(core, gst_object_ref)                                                                                             \
    X(core, gst_object_unref)                                                                                           \
    X(core, gst_pad_add_probe)                                                                                          \
    X(core, gst_pad_get_current_caps)                                                                                   \
    X(core, gst_pad_is_linked)                                                                                          \
    X(core, gst_pad_link)                                                                                               \
    X(core, gst_pad_query_caps)                                                                                         \
    X(core, gst_parse_launch)                                                                                           \
    X(core, gst_promise_get_reply)                                                                                      \
    X(core, gst_promise_new_with_change_func)                                                                           \
    X(core, gst_promise_wait)                                                                                           \
    X(core, gst_structure_get)                                                                                          \
    X(core, gst_structure_get_name)                                                                                     \
    X(core, gst_structure_has_field)                                                                                    \
    X(sdp, gst_sdp_message_as_text)                                                                                     \
    X(sdp, gst_sdp_message_new_from_text)                                                                               \
    X(webrtc, gst_webrtc_data_channel_close)                                                                            \
    X(webrtc, gst_webrtc_data_channel_send_string_full)                                                                 \
    X(webrtc, gst_webrtc_session_description_free)                                                                      \
    X(webrtc, gst_webrtc_session_description_get_type)                                                                  \
    X(webrtc, gst_webrtc_session_description_new)

// GStreamer's core, SDP and WebRTC libraries, opened the first time a call needs them
// rather than with the process: they and theirs are about fifteen libraries that most
// sessions never use, and loading them with the binary delayed every start. Each function
// is resolved once, when the libraries are opened; calls go through these pointers.
//
// The libraries stay open for the life of the process: GStreamer registers types and
// threads that cannot be taken back.
class GStreamerLibrary
{
public:
    // The library file names, as the dynamic loader looks them up.
    struct Names
    {
        QString core = QStringLiteral("libgstreamer-1.0.so.0");
        QString sdp = QStringLiteral("libgstsdp-1.0.so.0");
        QString webrtc = QStringLiteral("libgstwebrtc-1.0.so.0");
    };

    // Opens the libraries named and resolves every function; on failure isLoaded() is
    // false, error() says which library or function, and every pointer is null.
    explicit GStreamerLibrary(const Names &names);

    // The process's copy, opened on the first call (from any thread).
    static const GStreamerLibrary &standard();

    // Which library did not open or lacked a function (None when loaded).
    enum class Part { None, Core, Sdp, WebRtc };

    bool isLoaded() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    Part failedPart() const { return m_failedPart; }

#define PELLORA_GSTREAMER_POINTER(library, name) decltype(&::name) name = nullptr;
    PELLORA_GSTREAMER_FUNCTIONS(PELLORA_GSTREAMER_POINTER)
#undef PELLORA_GSTREAMER_POINTER

private:
    void clear();

    QString m_error;
    Part m_failedPart = Part::None;
};

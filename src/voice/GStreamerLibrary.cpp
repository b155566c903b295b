/*
 * Opens three GStreamer libraries in turn and looks up the listed functions in them. The
 * constructor either fills every pointer or, at the first failure, records the error and the
 * failed part and sets all pointers back to null. standard() does this once per process and keeps
 * the result, a failure included.
 */
#include "voice/GStreamerLibrary.h"

#include <dlfcn.h>

#include <string_view>

namespace {

// The loader's own words for the last failure, which name the file and the reason.
QString loaderError()
{
    // Reading dlerror() also clears it, so it is read once, right after the failed call.
    const char *text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

void *open(const QString &name, QString *error)
{
    void *handle = dlopen(name.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        *error = QStringLiteral("GStreamer could not be loaded: %1").arg(loaderError());
    return handle;
}

template<typename Pointer>
bool resolve(void *handle, const char *symbol, const QString &library, Pointer &out, QString *error)
{
    out = reinterpret_cast<Pointer>(dlsym(handle, symbol));
    if (!out)
        *error = QStringLiteral("GStreamer could not be loaded: %1 has no %2").arg(library, QLatin1StringView(symbol));
    return out != nullptr;
}

GStreamerLibrary::Part partNamed(std::string_view key)
{
    using Part = GStreamerLibrary::Part;
    return key == "core" ? Part::Core : key == "sdp" ? Part::Sdp : Part::WebRtc;
}

} // namespace

GStreamerLibrary::GStreamerLibrary(const Names &names)
{
    void *const core = open(names.core, &m_error);
    // Each library is tried only if the one before it opened, so m_error keeps the first failure.
    void *const sdp = core ? open(names.sdp, &m_error) : nullptr;
    void *const webrtc = sdp ? open(names.webrtc, &m_error) : nullptr;
    if (!webrtc) {
        m_failedPart = !core ? Part::Core : !sdp ? Part::Sdp : Part::WebRtc;
        clear();
        return;
    }
    const auto lacking = [this](Part part) {
        m_failedPart = part;
        return false;
    };
    // The list expands into one && chain, which stops at the first missing function; lacking()
    // notes its library and returns false.
    const bool resolved = true
#define PELLORA_GSTREAMER_RESOLVE(library, name)                                                                        \
    && (resolve(library, #name, names.library, this->name, &m_error) || lacking(partNamed(#library)))
        PELLORA_GSTREAMER_FUNCTIONS(PELLORA_GSTREAMER_RESOLVE)
#undef PELLORA_GSTREAMER_RESOLVE
        ;
    // Functions found before the missing one are already set, so they are cleared too.
    if (!resolved)
        clear();
}

const GStreamerLibrary &GStreamerLibrary::standard()
{
    static const GStreamerLibrary library{Names{}};
    return library;
}

void GStreamerLibrary::clear()
{
#define PELLORA_GSTREAMER_CLEAR(library, name) name = nullptr;
    PELLORA_GSTREAMER_FUNCTIONS(PELLORA_GSTREAMER_CLEAR)
#undef PELLORA_GSTREAMER_CLEAR
}

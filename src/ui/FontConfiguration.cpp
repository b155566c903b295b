#include "ui/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace {

// Debian's fonts-material-design-icons-iconfont installs the web copies here; Symbols
// names its TrueType file.
const char *const rejectIconWebFonts = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont><rejectfont>
    <glob>/usr/share/fonts/woff/material-design-icons-iconfont/*</glob>
  </rejectfont></selectfont>
</fontconfig>
)";

} // namespace

void FontConfiguration::load()
{
    static std::once_flag once;
    std::call_once(once, [] {
        FcConfig *config = FcInitLoadConfig();
        if (!config)
            return;
        // A configuration that cannot take the rule is still the system's: fonts load as
        // before, the web copies included.
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(rejectIconWebFonts), FcFalse);
        if (FcConfigBuildFonts(config))
            FcConfigSetCurrent(config);
        FcConfigDestroy(config);
    });
}

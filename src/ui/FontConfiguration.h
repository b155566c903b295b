#pragma once

// The system's font configuration (fontconfig), loaded as the application wants it.
namespace FontConfiguration {

// Loads the system's configuration and font caches as the process's current one, with the
// icon font's web copies (.woff, .woff2) left out: they carry the same family as its
// TrueType file, and when Qt picked one of them every first start paid for decompressing
// it (brotli) where the TrueType file is read as it lies. Must run before anything else
// in the process asks fontconfig for fonts; later calls do nothing.
void load();

} // namespace FontConfiguration

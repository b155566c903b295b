#pragma once

#include <QThread>

#include <array>
#include <memory>

// Work the first window will need, done on threads of their own while the main thread
// waits for the first screen's QML to load: the system's fonts (fontconfig's configuration
// and caches, Qt's list of families), the TLS library with its default configuration
// (the first request asks for it) and the pages of the heap the first screens grow into
// (HeapPrefault). Each is guarded by its library, so a main thread that comes
// to it first simply waits or does it itself. Nothing of GLib is done here: its type
// system can deadlock when a type is first registered on two threads at once (the main
// thread reads the keychain and GSettings at the same time). The destructor waits for the
// threads: it must run before the application object is destroyed.
class StartupWarmup
{
public:
    // Needs the application object.
    StartupWarmup();
    ~StartupWarmup();

    StartupWarmup(const StartupWarmup &) = delete;
    StartupWarmup &operator=(const StartupWarmup &) = delete;

private:
    std::array<std::unique_ptr<QThread>, 3> m_threads;
};

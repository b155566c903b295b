#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <functional>
#include <memory>

class FakeBackend;
class KeychainStore;

// The real main window over a loopback backend (the sample data), signed in to the sample
// account, for the idle test and the benchmarks of what a person feels: set up as the
// end-to-end test does (the address, an in-memory settings store and keychain before any
// shared service exists), the tour invitation dismissed and the window active. Items are
// found by their accessibility identifiers (object names). One per process.
class SignedInMainWindow
{
public:
    // Offscreen under the software renderer, where every frame is painted by the CPU; call
    // once, before the QGuiApplication exists (benchmarks).
    static void prepareProcess();
    // The window of the bare baseline: the same size, the same renderer.
    static constexpr int width = 1200;
    static constexpr int height = 800;

    // Loads the main window against `backend` and signs in; false (with a message on
    // stderr) when the main shell does not come up.
    bool start(FakeBackend &backend);
    // start() in two halves: the main window loaded and shown, signed out; then signed in.
    // The sign-in is kept in `keychain`, or in memory as a keyring that lasts would.
    bool load(FakeBackend &backend, std::shared_ptr<KeychainStore> keychain = nullptr);
    // Signs in; the tour's invitation is dismissed unless `keepInvitation`.
    bool signIn(bool keepInvitation = false);
    // Serves the sample data on `backend`, starts it, then start(backend).
    bool startOverSampleData(FakeBackend &backend);

    QQuickWindow *window() const { return m_window; }
    // Every QML warning since start().
    const QStringList &warnings() const { return m_warnings; }
    QObject *sidebar() const;

    QQuickItem *shownItem(const std::function<bool(QQuickItem *)> &matches) const;
    QQuickItem *shownItemNamed(const QString &name) const;
    // The topmost shown item inside the window whose name begins with `prefix`.
    QQuickItem *shownItemWithPrefix(const QString &prefix) const;
    // A loading placeholder is on screen.
    bool showsPlaceholder() const;

    // Runs the event loop until `done` holds or `timeoutMs` passed; whether it held.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000);
    static void idle(int ms);
    void click(QQuickItem *item) const;
    // Clicks the topmost shown row whose identifier begins with `prefix` once it is laid out
    // and faded in; the row, null when none comes.
    QQuickItem *clickFirstRow(const QString &prefix) const;
    // Shows a sidebar section and waits until its content has loaded.
    bool showSection(const QString &section);
    // The tour window, opened as the Help menu's "Replay Pellora Tour" does, shown and active;
    // null (with a message on stderr) when it does not come up.
    QQuickWindow *openFeatureTour() const;
    // Waits for the window's entrances to settle, then whether a whole stretch passes
    // without a frame before the deadline, in the main window and in `others` (a window it
    // opened); `report` tells what was drawn when not.
    bool idlesWithoutFrames(QString *report, const QList<QQuickWindow *> &others = {}) const;

    static double processCpuSeconds();
    static double residentMegabytes();

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QStringList m_warnings;
};

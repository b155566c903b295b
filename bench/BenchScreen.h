#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWindow>

// The screen every window benchmark runs on. Offscreen, Qt's own default screen is
// 800 × 800, and the main window's size rule cuts the window to fit it, while a window of a
// build without that rule keeps its 1200 × 800: figures from the two were not like for
// like. The benchmarks run on the test desktop's screens instead (tests/offscreen-desktop.json,
// a 1920 × 1200 screen first), where every build opens its window at its own size, and
// print the screen and window they measured.
namespace BenchScreen {

// Call before the application is made. An explicit QT_QPA_PLATFORM stays as it is.
inline void useStatedScreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PELLORA_BENCH_SCREENS);
}

// "screen large 1920 × 1200, window 1200 × 800", for the output's head.
inline QString describe(const QWindow *window = nullptr)
{
    const QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    QString text = QStringLiteral("screen %1 %2 × %3 (%4)")
                       .arg(screen ? screen->name() : QStringLiteral("none"))
                       .arg(screen ? screen->size().width() : 0)
                       .arg(screen ? screen->size().height() : 0)
                       .arg(QGuiApplication::platformName());
    if (window)
        text += QStringLiteral(", window %1 × %2").arg(window->width()).arg(window->height());
    return text;
}

} // namespace BenchScreen

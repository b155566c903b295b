/*
 * Answers the window coordinator from QGuiApplication through one stateless object made on first
 * use; the window list is fetched anew on each call.
 */
#include "shell/MainWindowApplication.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

class RunningApplication final : public MainWindowApplication
{
public:
    QList<QWindow *> windows() const override { return QGuiApplication::topLevelWindows(); }
    void activateApplication() override {}
};

} // namespace

MainWindowApplication &MainWindowApplication::running()
{
    static RunningApplication application;
    return application;
}

#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FakeBackend;
class QQmlEngine;

// The shared main of the Qt Quick test runners: settings and keychain in memory, no audio
// device, the statically linked Pellora modules importable, one world of real objects handed
// to every engine under `contextName`, and any engine warning (a TypeError, a binding loop,
// a failed import …) failing the run even where the tests' own checks hold. The process's
// shared client talks to a loopback backend of the runner's own, which answers nothing (404),
// and pictures load from loopback only. The runner's
// main imports the QML plugins and sets the source path; `makeWorld` builds the world once
// the application exists.
class QuickTestMain : public QObject
{
    Q_OBJECT
public:
    using WorldFactory = std::function<QObject *(QObject *parent)>;

    QuickTestMain(QString contextName, WorldFactory makeWorld);
    ~QuickTestMain() override;

    static int run(int argc, char **argv, const char *name, QString contextName, WorldFactory makeWorld);

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    QString m_contextName;
    WorldFactory m_makeWorld;
    std::unique_ptr<FakeBackend> m_sharedBackend;
    QObject *m_world = nullptr;
    int m_warnings = 0;
};

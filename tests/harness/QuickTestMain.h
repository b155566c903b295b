#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QQmlEngine;

// The shared main of the Qt Quick test runners: settings and keychain in memory, no audio
// device, the statically linked Pellora modules importable, one world of real objects handed
// to every engine under `contextName`, and any engine warning (a TypeError, a binding loop,
// a failed import …) failing the run even where the tests' own checks hold. The runner's
// main imports the QML plugins and sets the source path; `makeWorld` builds the world once
// the application exists.
class QuickTestMain : public QObject
{
    Q_OBJECT
public:
    using WorldFactory = std::function<QObject *(QObject *parent)>;

    QuickTestMain(QString contextName, WorldFactory makeWorld);

    static int run(int argc, char **argv, const char *name, QString contextName, WorldFactory makeWorld);

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    QString m_contextName;
    WorldFactory m_makeWorld;
    QObject *m_world = nullptr;
    int m_warnings = 0;
};

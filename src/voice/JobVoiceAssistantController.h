#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The per-job voice assistant of one main window. The main window ends the call whenever
// its context changes (another job, section, mode or company, the co-pilot closing, the
// window going to the background).
class JobVoiceAssistantController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_PROPERTY(bool isInCall READ isInCall NOTIFY isInCallChanged)

public:
    explicit JobVoiceAssistantController(std::chrono::milliseconds closeTimeout, QObject *parent = nullptr);

    std::chrono::milliseconds closeTimeout() const { return m_closeTimeout; }
    bool isInCall() const { return m_isInCall; }
    // Ends the running call, if any; harmless without one.
    Q_INVOKABLE void endCall();

signals:
    void isInCallChanged();
    // Every request to end a call, with or without one running.
    void endCallRequested();

private:
    std::chrono::milliseconds m_closeTimeout;
    bool m_isInCall = false;
};

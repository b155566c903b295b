#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class APIClient;

// Whether the account may open the synced application profile: the schema read answered
// with success. A screen asks when it is shown and offers its way into the profile only
// then; while the read is on its way the answer stays what it was (at first: no), and a
// failed read means no, without a word. Main thread only.
class ApplicationAgentProfileAvailability : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY isAvailableChanged FINAL)

public:
    struct Dependencies
    {
        // None: the shared client.
        APIClient *api = nullptr;
    };

    explicit ApplicationAgentProfileAvailability(QObject *parent = nullptr);
    explicit ApplicationAgentProfileAvailability(Dependencies dependencies, QObject *parent = nullptr);

    bool isAvailable() const { return m_isAvailable; }

    // Reads the schema once; the answer follows the reply's success flag.
    QCoro::Task<> check();
    Q_INVOKABLE void startCheck();

signals:
    void isAvailableChanged();

private:
    APIClient &api() const;
    void setAvailable(bool available);

    Dependencies m_deps;
    bool m_isAvailable = false;
};

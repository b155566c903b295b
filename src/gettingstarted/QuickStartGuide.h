#pragma once

#include "state/AppState.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The "First 60 Seconds" card's three steps (load the inbox, open a job, triage one with the
// keyboard) and the one action it offers next, read from the store's first-run flags on every
// read. It writes nothing: the store's records complete the steps, and the store hides the
// card for good once the third one is done.
class QuickStartGuide : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(AppState *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    // [{text, isComplete}] in their fixed order.
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed FINAL)
    Q_PROPERTY(int completedSteps READ completedSteps NOTIFY changed FINAL)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    // "refresh", "openFirstJob", "takeFirstAction", or empty once all three are done.
    Q_PROPERTY(QString nextAction READ nextActionValue NOTIFY changed FINAL)
    Q_PROPERTY(QString nextActionTitle READ nextActionTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString nextActionIcon READ nextActionIcon NOTIFY changed FINAL)

public:
    enum class NextAction { None, Refresh, OpenFirstJob, TakeFirstAction };

    struct Flags
    {
        bool seenInboxJobs = false;
        bool openedJobDetail = false;
        bool tookFirstAction = false;
    };

    explicit QuickStartGuide(QObject *parent = nullptr);

    // The flags are tested in step order and the first open one wins, so while the inbox
    // has not loaded the offer is to refresh, whatever else is done.
    static NextAction nextAction(Flags flags);
    static QString title(NextAction action);
    static QString icon(NextAction action);
    static QString value(NextAction action);
    static QStringList stepTexts();

    AppState *store() const { return m_store; }
    void setStore(AppState *store);
    QVariantList steps() const;
    int completedSteps() const;
    int stepCount() const { return 3; }
    double progress() const { return double(completedSteps()) / double(stepCount()); }
    QString nextActionValue() const { return value(nextAction(flags())); }
    QString nextActionTitle() const { return title(nextAction(flags())); }
    QString nextActionIcon() const { return icon(nextAction(flags())); }

signals:
    void storeChanged();
    void changed();

private:
    Flags flags() const;

    QPointer<AppState> m_store;
    QList<QMetaObject::Connection> m_storeConnections;
};

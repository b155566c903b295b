#pragma once

#include "core/Clock.h"
#include "core/KeyedListModel.h"
#include "tracker/TrackerReminder.h"
#include "tracker/TrackerViewModel.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The reminders of one tracked job: each marked overdue, due within a day or later, with
// done, snooze and cancel; and a form that creates one. The form keeps what was typed
// until the server has accepted it: an open form is a draft of its job, kept while another
// job is shown and brought back, with the refusal of a create answered meanwhile, when its
// job opens again. A request in flight disables the control that sent it
// until the reminders are reloaded after its answer, also after its job was left and opened
// again, so nothing is created or changed twice.
class TrackerRemindersEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tracker detail pane")
    Q_PROPERTY(RowListModel *reminders READ remindersModel CONSTANT FINAL)
    Q_PROPERTY(bool isFormOpen READ isFormOpen NOTIFY formChanged FINAL)
    Q_PROPERTY(QString newTitle READ newTitle WRITE setNewTitle NOTIFY formChanged FINAL)
    Q_PROPERTY(QDateTime newDueDate READ newDueDate WRITE setNewDueDate NOTIFY formChanged FINAL)
    Q_PROPERTY(QDateTime earliestDueDate READ earliestDueDate NOTIFY formChanged FINAL)
    // The due picker's fields, in local time: the day (a Julian day number), hour and minute.
    Q_PROPERTY(int newDueDay READ newDueDay WRITE setNewDueDay NOTIFY formChanged FINAL)
    Q_PROPERTY(int newDueHour READ newDueHour WRITE setNewDueHour NOTIFY formChanged FINAL)
    Q_PROPERTY(int newDueMinute READ newDueMinute WRITE setNewDueMinute NOTIFY formChanged FINAL)
    Q_PROPERTY(int earliestDueDay READ earliestDueDay NOTIFY formChanged FINAL)
    Q_PROPERTY(bool isCreating READ isCreating NOTIFY formChanged FINAL)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY failureMessageChanged FINAL)

public:
    using Refresh = std::function<QCoro::Task<>()>;

    TrackerRemindersEditor(TrackerViewModel &viewModel, Clock &clock, Refresh refresh, QObject *parent = nullptr);

    static constexpr qint64 daySeconds = 86'400;

    void setJobId(qint64 jobId);
    void setReminders(QList<TrackerReminder> reminders);
    const QList<TrackerReminder> &reminders() const { return m_reminders; }
    // The rows the pane draws, changed row by row so a row under the pointer keeps its state.
    RowListModel *remindersModel() const { return m_reminderRows; }
    QList<QVariantMap> reminderRows() const;
    bool isFormOpen() const { return m_isFormOpen; }
    QString newTitle() const { return m_newTitle; }
    void setNewTitle(const QString &title);
    QDateTime newDueDate() const { return m_newDueDate; }
    void setNewDueDate(const QDateTime &due);
    QDateTime earliestDueDate() const { return m_clock.now(); }
    int newDueDay() const { return int(m_newDueDate.toLocalTime().date().toJulianDay()); }
    int newDueHour() const { return m_newDueDate.toLocalTime().time().hour(); }
    int newDueMinute() const { return m_newDueDate.toLocalTime().time().minute(); }
    int earliestDueDay() const { return int(m_clock.now().toLocalTime().date().toJulianDay()); }
    // Each keeps the other fields' local values (a day keeps the time of day, across a
    // daylight-saving change too) and drops the seconds; never before the present.
    void setNewDueDay(int julianDay);
    void setNewDueHour(int hour);
    void setNewDueMinute(int minute);
    bool isCreating() const { return m_creatingJobIds.contains(m_jobId); }
    QString failureMessage() const { return m_failureMessage; }
    // Forgets the shown reminders and the message when another job opens; the open form
    // stays as the draft of the job it was typed for, and the requests on their way stay.
    void reset();

    // Opens the form with the due time picked before it was cancelled, else a day from now
    // (the present moves on while it is shut).
    Q_INVOKABLE void openForm();
    Q_INVOKABLE void cancelForm();
    // The day field's text for a Julian day, and the day a typed text names (-1 when it
    // names none): the shown form with or without its weekday, "May 4 2026", "4 May 2026"
    // or "2026-05-04".
    Q_INVOKABLE QString dueDayText(int julianDay) const;
    Q_INVOKABLE int dueDayFromText(const QString &text) const;
    // Sends the form; a due time the clock has overtaken since it was picked becomes now.
    Q_INVOKABLE void create();
    Q_INVOKABLE void markDone(qint64 reminderId);
    // 1, 3 or 7 days from now.
    Q_INVOKABLE void snooze(qint64 reminderId, int days);
    Q_INVOKABLE void cancelReminder(qint64 reminderId);

    // Ascending by due instant where both parse, else by the due text; stable.
    static QList<TrackerReminder> sortedByDue(QList<TrackerReminder> reminders);

signals:
    void remindersChanged();
    void formChanged();
    void failureMessageChanged();

private:
    QCoro::Task<> send(qint64 reminderId, TrackerReminderAction action, std::optional<QDateTime> snoozedUntil);
    void setNewDueParts(QDate day, int hour, int minute);
    QCoro::Task<> sendCreate(qint64 jobId, QDateTime due, std::optional<QString> title);
    void setFailure(const QString &message);
    // The create sent for `jobId` was accepted: its kept form goes unless changed since.
    void dropSentDraft(qint64 jobId, const QString &sentTitle);

    struct FormDraft
    {
        QString title;
        QDateTime due;
        bool duePicked = false;
        // A create refused while its job was not shown.
        QString failureMessage;
    };

    TrackerViewModel &m_viewModel;
    Clock &m_clock;
    Refresh m_refresh;
    qint64 m_jobId = -1;
    QList<TrackerReminder> m_reminders;
    bool m_isFormOpen = false;
    QString m_newTitle;
    QDateTime m_newDueDate;
    // The user set the due time since the form was last sent or the job changed.
    bool m_dueDatePicked = false;
    // The jobs whose new reminder is on its way, and the reminders being changed.
    QSet<qint64> m_creatingJobIds;
    QSet<qint64> m_busyReminderIds;
    QString m_failureMessage;
    // The open forms of the jobs not shown now.
    QHash<qint64, FormDraft> m_formDrafts;
    KeyedListModel<QVariantMap, qint64> *m_reminderRows = nullptr;
};

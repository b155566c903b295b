/*
 * Holds the shown job's reminders and the form for a new one, and sends creations and changes
 * through the view model. A form left open is filed by job id on a job switch and restored on
 * return, together with a refusal that arrived meanwhile. Requests are coroutines that mark their
 * job or reminder busy before the first wait and compare the job id afterwards, so a late answer
 * does not alter another job's form. Due times are raised to the clock's present when they are
 * set, restored and sent, because time passes while the form is open.
 */
#include "tracker/TrackerRemindersEditor.h"

#include "core/DateParsing.h"
#include "tracker/TrackerReminderPresentation.h"

#include <QLocale>

#include <algorithm>

namespace {

// How the due picker's day field shows a day: the weekday helps with "next Tuesday".
const QString reminderDueDayFormat = QStringLiteral("ddd, MMM d, yyyy");

} // namespace

TrackerRemindersEditor::TrackerRemindersEditor(TrackerViewModel &viewModel, Clock &clock, Refresh refresh,
                                               QObject *parent)
    : QObject(parent)
    , m_viewModel(viewModel)
    , m_clock(clock)
    , m_refresh(std::move(refresh))
    , m_newDueDate(clock.now().addSecs(daySeconds))
    , m_reminderRows(new KeyedListModel<QVariantMap, qint64>(
          [](const QVariantMap &row) { return row.value(QStringLiteral("reminderId")).toLongLong(); },
          [](const QVariantMap &row) { return QVariant(row); }, this))
{
    // Busy marks are part of the rows, so code that changes them emits remindersChanged to have
    // the rows rebuilt.
    connect(this, &TrackerRemindersEditor::remindersChanged, this,
            [this] { m_reminderRows->setRows(reminderRows()); });
}

// A reminder without a due time compares as empty text and so comes before one that has a due
// text; two without one keep their order.
QList<TrackerReminder> TrackerRemindersEditor::sortedByDue(QList<TrackerReminder> reminders)
{
    std::stable_sort(reminders.begin(), reminders.end(), [](const TrackerReminder &a, const TrackerReminder &b) {
        const auto left = a.dueAt ? DateParsing::parse(*a.dueAt) : std::nullopt;
        const auto right = b.dueAt ? DateParsing::parse(*b.dueAt) : std::nullopt;
        if (left && right)
            return *left < *right;
        return a.dueAt.value_or(QString()) < b.dueAt.value_or(QString());
    });
    return reminders;
}

void TrackerRemindersEditor::setReminders(QList<TrackerReminder> reminders)
{
    m_reminders = std::move(reminders);
    emit remindersChanged();
}

QList<QVariantMap> TrackerRemindersEditor::reminderRows() const
{
    namespace P = TrackerReminderPresentation;
    // One reading of the clock serves all rows, so phrases and colours agree with each other.
    const QDateTime now = m_clock.now();
    QList<QVariantMap> rows;
    for (const TrackerReminder &reminder : m_reminders) {
        const QString due = reminder.dueAt.value_or(QString());
        rows.append(QVariantMap{{QStringLiteral("reminderId"), reminder.id},
                                {QStringLiteral("title"), reminder.title.value_or(QString())},
                                {QStringLiteral("hasDue"), reminder.dueAt.has_value()},
                                {QStringLiteral("dueText"), reminder.dueAt ? P::dueText(due, now) : QString()},
                                {QStringLiteral("dueColor"), P::dueColorName(due, reminder.status, now)},
                                {QStringLiteral("iconName"), P::statusIconName(reminder)},
                                {QStringLiteral("iconColor"), P::statusColorName(reminder, now)},
                                {QStringLiteral("offersActions"), P::offersActions(reminder)},
                                {QStringLiteral("busy"), m_busyReminderIds.contains(reminder.id)}});
    }
    return rows;
}

void TrackerRemindersEditor::setNewTitle(const QString &title)
{
    if (m_newTitle == title)
        return;
    m_newTitle = title;
    emit formChanged();
}

void TrackerRemindersEditor::setNewDueDate(const QDateTime &due)
{
    // Set even when the value does not change: confirming the proposed time counts as a pick, and
    // openForm() will then keep it.
    m_dueDatePicked = true;
    // The picker offers nothing before the present.
    const QDateTime bounded = std::max(due, m_clock.now());
    // If the stored time and the clock are both at 10:00 and 9:00 is picked, the bound gives 10:00
    // and nothing changes, yet the signal below still goes out because 9:00 was refused.
    const bool changed = m_newDueDate != bounded;
    m_newDueDate = bounded;
    // A refused time is told too, so a field that showed it shows the bound again.
    if (changed || bounded != due)
        emit formChanged();
}

// The day, hour and minute setters all end here, each passing the current local values of the
// other two fields.
void TrackerRemindersEditor::setNewDueParts(QDate day, int hour, int minute)
{
    // Out-of-range input, such as hour 24, leaves the time alone; the signal makes the field read
    // the stored value again.
    if (!day.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        emit formChanged();
        return;
    }
    // Seconds become zero before the bound is applied: 14:30:45 with the hour set to 15 gives
    // 15:30:00, but if the clock already reads 15:30:20 the result is 15:30:20.
    setNewDueDate(QDateTime(day, QTime(hour, minute), Qt::LocalTime));
}

void TrackerRemindersEditor::setNewDueDay(int julianDay)
{
    setNewDueParts(QDate::fromJulianDay(julianDay), newDueHour(), newDueMinute());
}

void TrackerRemindersEditor::setNewDueHour(int hour)
{
    setNewDueParts(m_newDueDate.toLocalTime().date(), hour, newDueMinute());
}

void TrackerRemindersEditor::setNewDueMinute(int minute)
{
    setNewDueParts(m_newDueDate.toLocalTime().date(), newDueHour(), minute);
}

QString TrackerRemindersEditor::dueDayText(int julianDay) const
{
    return QLocale().toString(QDate::fromJulianDay(julianDay), reminderDueDayFormat);
}

int TrackerRemindersEditor::dueDayFromText(const QString &text) const
{
    // Trims the ends and collapses inner runs of spaces, so extra blanks do not prevent a match.
    const QString typed = text.simplified();
    static const QStringList formats{reminderDueDayFormat,        QStringLiteral("ddd MMM d yyyy"),
                                     QStringLiteral("MMM d, yyyy"), QStringLiteral("MMM d yyyy"),
                                     QStringLiteral("d MMM yyyy"),  QStringLiteral("yyyy-MM-dd")};
    // The first format that yields a valid day wins, with names read in the default locale.
    // "2026-05-04" fits only the last one and returns 2461165.
    for (const QString &format : formats) {
        const QDate day = QLocale().toDate(typed, format);
        if (day.isValid())
            return int(day.toJulianDay());
    }
    // Callers must test for -1 before passing the result on: QDate accepts it as a day in the
    // distant past, so setNewDueDay() would not reject it but move the due time to now.
    return -1;
}

// Files the open form under the old job id, then restores the new job's form or sets up a closed,
// empty one.
void TrackerRemindersEditor::setJobId(qint64 jobId)
{
    if (m_jobId == jobId)
        return;
    // A closed form is not filed, so its picked time is dropped with the job switch. The filed
    // message starts out empty; sendCreate() fills it if a refusal arrives while the job is away.
    if (m_isFormOpen)
        m_formDrafts.insert(m_jobId, {m_newTitle, m_newDueDate, m_dueDatePicked, QString()});
    m_jobId = jobId;
    const auto draft = m_formDrafts.constFind(jobId);
    m_isFormOpen = draft != m_formDrafts.cend();
    if (m_isFormOpen) {
        m_newTitle = draft->title;
        // The filed time may have passed while the other job was shown.
        m_newDueDate = std::max(draft->due, m_clock.now());
        m_dueDatePicked = draft->duePicked;
        setFailure(draft->failureMessage);
        // Removed last, because the lines above still read through this iterator.
        m_formDrafts.erase(draft);
    } else {
        m_newTitle.clear();
        m_newDueDate = m_clock.now().addSecs(daySeconds);
        m_dueDatePicked = false;
    }
    // The new job may have a reminder on its way from an earlier visit.
    emit formChanged();
}

// The title decides: after "Call back" was sent, a filed form still titled "Call back" goes, and
// one retitled "Call back Monday" stays.
void TrackerRemindersEditor::dropSentDraft(qint64 jobId, const QString &sentTitle)
{
    const auto draft = m_formDrafts.constFind(jobId);
    if (draft != m_formDrafts.cend() && draft->title == sentTitle)
        m_formDrafts.erase(draft);
}

void TrackerRemindersEditor::reset()
{
    m_reminders.clear();
    m_failureMessage.clear();
    emit remindersChanged();
    emit formChanged();
    emit failureMessageChanged();
}

void TrackerRemindersEditor::setFailure(const QString &message)
{
    if (m_failureMessage == message)
        return;
    m_failureMessage = message;
    emit failureMessageChanged();
}

void TrackerRemindersEditor::openForm()
{
    // Calling this on a form that is already open leaves its due time alone.
    if (!m_isFormOpen) {
        // A time the user picked before cancelling comes back; the present may have passed it.
        const QDateTime now = m_clock.now();
        // A time picked as 14:00 and reopened at 15:00 the same day becomes 15:00. Without a pick
        // it is tomorrow at the same local time, as addDays keeps the time of day across a
        // daylight-saving change.
        m_newDueDate = m_dueDatePicked ? std::max(m_newDueDate, now) : now.toLocalTime().addDays(1);
    }
    m_isFormOpen = true;
    emit formChanged();
}

void TrackerRemindersEditor::cancelForm()
{
    // The picked due time stays for the next opening; only the title goes.
    m_isFormOpen = false;
    m_newTitle.clear();
    emit formChanged();
}

void TrackerRemindersEditor::create()
{
    if (isCreating())
        return;
    // Only the value that is sent gets raised; the form keeps its own time in case the request is
    // refused.
    const QDateTime due = std::max(m_newDueDate, m_clock.now());
    // An empty title is sent as no title; other text goes out as typed, without trimming.
    sendCreate(m_jobId, due, m_newTitle.isEmpty() ? std::nullopt : std::optional(m_newTitle));
}

// The parameters are copies kept by the coroutine, so what was sent can still be compared with the
// form after the wait.
QCoro::Task<> TrackerRemindersEditor::sendCreate(qint64 jobId, QDateTime due, std::optional<QString> title)
{
    QPointer<TrackerRemindersEditor> self(this);
    // Marked before the first wait, so a second create() for this job returns early while the
    // request is out.
    m_creatingJobIds.insert(jobId);
    emit formChanged();
    setFailure(QString());
    auto sent = m_viewModel.createReminder(jobId, due, title);
    const bool accepted = co_await sent;
    if (!self)
        co_return;
    // Cleared whichever job is shown, or the job that sent it could not create another reminder.
    m_creatingJobIds.remove(jobId);
    if (m_jobId != jobId) {
        // Its form was kept when the job was left: an accepted reminder takes it away, a
        // refused one is said when the job opens again.
        if (accepted)
            dropSentDraft(jobId, title.value_or(QString()));
        else if (const auto draft = m_formDrafts.find(jobId); draft != m_formDrafts.end())
            draft->failureMessage = m_viewModel.errorMessageText();
        co_return;
    }
    // A refused reminder stays in the open form, as typed. An accepted one closes the form,
    // unless the form holds another reminder by now (typed while this one was on its way,
    // or after the job was left and opened again).
    if (accepted && m_isFormOpen && m_newTitle == title.value_or(QString())) {
        // The title check uses value_or to turn the missing title back into the empty text the
        // form holds.
        m_isFormOpen = false;
        m_newTitle.clear();
        m_newDueDate = m_clock.now().addSecs(daySeconds);
        // The proposed time is not a pick, so the next opening works out a fresh one.
        m_dueDatePicked = false;
    } else if (!accepted) {
        setFailure(m_viewModel.errorMessageText());
    }
    // Needed after a refusal too, since isCreating has changed and notifies through this signal.
    emit formChanged();
    auto refresh = m_refresh();
    co_await refresh;
}

void TrackerRemindersEditor::markDone(qint64 reminderId)
{
    if (!m_busyReminderIds.contains(reminderId))
        send(reminderId, TrackerReminderAction::Done, std::nullopt);
}

void TrackerRemindersEditor::snooze(qint64 reminderId, int days)
{
    // Counted in local time: 3 days from 09:00 is 09:00 again, even across a daylight-saving
    // change. The number of days is not checked here.
    if (!m_busyReminderIds.contains(reminderId))
        send(reminderId, TrackerReminderAction::Snooze, m_clock.now().toLocalTime().addDays(days));
}

void TrackerRemindersEditor::cancelReminder(qint64 reminderId)
{
    if (!m_busyReminderIds.contains(reminderId))
        send(reminderId, TrackerReminderAction::Cancel, std::nullopt);
}

// Common path of done, snooze and cancel; the callers have already checked that the reminder is
// not busy.
QCoro::Task<> TrackerRemindersEditor::send(qint64 reminderId, TrackerReminderAction action,
                                           std::optional<QDateTime> snoozedUntil)
{
    QPointer<TrackerRemindersEditor> self(this);
    // Kept for comparison after the wait, when m_jobId may name another job.
    const qint64 jobId = m_jobId;
    m_busyReminderIds.insert(reminderId);
    emit remindersChanged();
    setFailure(QString());
    auto sent = m_viewModel.updateReminder(reminderId, action, snoozedUntil);
    const bool accepted = co_await sent;
    if (!self)
        co_return;
    if (m_jobId == jobId) {
        if (!accepted)
            setFailure(m_viewModel.errorMessageText());
        // The row shows the reminder as it was until the reload brings it back changed:
        // its buttons stay off until then, or a second click would send the change again.
        auto refresh = m_refresh();
        co_await refresh;
        // The editor may also be destroyed during the reload, so the pointer is checked after this
        // wait as well.
        if (!self)
            co_return;
    }
    // Reached after the reload, or directly after the answer when another job is shown by then.
    m_busyReminderIds.remove(reminderId);
    emit remindersChanged();
}

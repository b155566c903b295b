/*
 * Checks the pure functions that turn reminders, timeline events and dates into icon names, colour
 * names and phrases. The current time is passed in rather than read, so the tests fix one instant
 * and write due dates as offsets from it, which gives exact results at boundaries such as one
 * second overdue. Most cases are table rows: the _data slot fills the columns and the slot of the
 * same name fetches them and compares. The order of reminders has a test of its own.
 */
#include "harness/TestRegistry.h"
#include "tracker/RelativeDateText.h"
#include "tracker/TrackerEventPresentation.h"
#include "tracker/TrackerReminderPresentation.h"
#include "tracker/TrackerRemindersEditor.h"

#include <QTest>

namespace {

// Noon in UTC, so neither the machine's time zone nor a daylight saving change can move a result.
const QDateTime presentNow(QDate(2024, 6, 15), QTime(12, 0), QTimeZone::utc());

// Returns the offset instant as ISO text, the form in which a reminder holds its due date: -60
// gives "2024-06-15T11:59:00Z".
QString presentAt(qint64 secondsFromNow)
{
    return presentNow.addSecs(secondsFromNow).toString(Qt::ISODate);
}

} // namespace

class TestTrackerPresentation : public QObject
{
    Q_OBJECT

private slots:
    void reminderClasses_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("dueAt"); // empty: none
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("iconColor");
        QTest::addColumn<QString>("dueColor");
        QTest::addColumn<bool>("actions");
        // Done wins over the date: a due time one minute past is not shown as overdue.
        QTest::newRow("done") << "done" << presentAt(-60) << "checkmark.circle.fill" << "success" << "textMuted" << false;
        // Being cancelled takes away the actions but not the colours, which still come from the
        // date. Only "done" changes both.
        QTest::newRow("cancelled still coloured by date") << "cancelled" << presentAt(-60) << "bell.fill" << "danger" << "danger" << false;
        // The boundaries are exact. An offset of 0 is due and not yet overdue, -1 is overdue, and
        // a full 86400 seconds ahead already counts as later.
        QTest::newRow("due now is due") << "pending" << presentAt(0) << "bell.fill" << "warning" << "warning" << true;
        QTest::newRow("a day ahead is later") << "pending" << presentAt(86400) << "bell.fill" << "textMuted" << "textSecondary" << true;
        QTest::newRow("a second ago is overdue") << "pending" << presentAt(-1) << "bell.fill" << "danger" << "danger" << true;
        QTest::newRow("no due date") << "pending" << QString() << "bell.fill" << "textMuted" << "textMuted" << true;
        // A day without a time is not treated as an instant. Midnight of the 16th is only 12 hours
        // ahead, yet the colours are those of a reminder without a date and the text is shown
        // unchanged.
        QTest::newRow("bare day is verbatim") << "pending" << "2024-06-16" << "bell.fill" << "textMuted" << "textMuted" << true;
    }
    void reminderClasses()
    {
        QFETCH(QString, status);
        QFETCH(QString, dueAt);
        QFETCH(QString, icon);
        QFETCH(QString, iconColor);
        QFETCH(QString, dueColor);
        QFETCH(bool, actions);
        TrackerReminder reminder;
        reminder.status = status;
        // The reminder keeps an unset due date for an empty column, while dueColorName further
        // down receives the empty string itself. Both forms must count as no date.
        if (!dueAt.isEmpty())
            reminder.dueAt = dueAt;
        namespace P = TrackerReminderPresentation;
        QCOMPARE(P::statusIconName(reminder), icon);
        QCOMPARE(P::statusColorName(reminder, presentNow), iconColor);
        QCOMPARE(P::dueColorName(dueAt, status, presentNow), dueColor);
        QCOMPARE(P::offersActions(reminder), actions);
        if (dueAt == u"2024-06-16")
            QCOMPARE(P::dueText(dueAt, presentNow), dueAt);
    }

    void reminderOrder()
    {
        const auto reminder = [](qint64 id, std::optional<QString> due) {
            TrackerReminder r;
            r.id = id;
            r.status = QStringLiteral("pending");
            r.dueAt = due;
            return r;
        };
        // Parsed instants beat text order; a missing due sorts as the empty text; ties keep order.
        const QList<TrackerReminder> sorted = TrackerRemindersEditor::sortedByDue(
            {reminder(1, QStringLiteral("2024-06-15T12:00:00+02:00")), reminder(2, QStringLiteral("2024-06-15T11:00:00Z")),
             reminder(3, std::nullopt), reminder(4, QStringLiteral("x")), reminder(5, QStringLiteral("x"))});
        QList<qint64> ids;
        for (const TrackerReminder &r : sorted)
            ids.append(r.id);
        QCOMPARE(ids, (QList<qint64>{3, 1, 2, 4, 5}));
    }

    void eventDescriptions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::optional<QString>>("from");
        QTest::addColumn<std::optional<QString>>("to");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("color");
        using S = std::optional<QString>;
        // An absent value is replaced by a word, and by a different one on each side: "none" for
        // from, "unknown" for to.
        QTest::newRow("stage without values") << "stage_change" << S() << S() << "Stage changed: none -> unknown"
                                              << "arrow.triangle.branch" << "success";
        // S("") is a value that is present but empty. It is printed as it is, leaving nothing
        // after the arrow, and does not get the word used for an absent one.
        QTest::newRow("status with empty to") << "status_change" << S("new") << S("") << "Status: new -> "
                                              << "arrow.right.circle" << "accent";
        QTest::newRow("note") << "note_created" << S() << S() << "Note added" << "note.text" << "textSecondary";
        QTest::newRow("reminder") << "reminder_created" << S() << S() << "Reminder created" << "bell" << "warning";
        // The from value "x" has no part in the text; without a to value the phrase ends in
        // "updated".
        QTest::newRow("auto apply without value") << "auto_apply_update" << S("x") << S() << "Auto-apply: updated"
                                                  << "bolt.fill" << "accent";
        // A kind with no entry of its own is turned into capitalised words and gets the neutral
        // icon and colour.
        QTest::newRow("unknown words") << "follow_up" << S() << S() << "Follow Up" << "circle.fill" << "textMuted";
        // Kinds are matched with case. "STAGE_CHANGE" still yields readable words, but it loses
        // the arrow text, the icon and the colour of "stage_change".
        QTest::newRow("capitals are not known") << "STAGE_CHANGE" << S() << S() << "Stage Change" << "circle.fill"
                                                << "textMuted";
    }
    void eventDescriptions()
    {
        QFETCH(QString, kind);
        QFETCH(std::optional<QString>, from);
        QFETCH(std::optional<QString>, to);
        QFETCH(QString, description);
        QFETCH(QString, icon);
        QFETCH(QString, color);
        TrackerTimelineEvent event;
        event.id = QStringLiteral("e");
        event.eventKind = kind;
        event.fromValue = from;
        event.toValue = to;
        QCOMPARE(TrackerEventPresentation::description(event), description);
        QCOMPARE(TrackerEventPresentation::iconName(kind), icon);
        QCOMPARE(TrackerEventPresentation::colorName(kind), color);
    }

    void relativePhrases_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("abbreviated");
        QTest::addColumn<QString>("shortStyle");
        QTest::newRow("now") << qint64(0) << "now" << "now";
        QTest::newRow("minutes ago") << qint64(-300) << "5 min ago" << "5m ago";
        // The 59 extra seconds are rounded away, so 10859 seconds read as 3 hours.
        QTest::newRow("hours ahead") << qint64(3 * 3600 + 59) << "in 3 hr" << "in 3h";
        QTest::newRow("one day") << qint64(-86400) << "1 day ago" << "1d ago";
        QTest::newRow("days ahead") << qint64(3 * 86400) << "in 3 days" << "in 3d";
        // Rounds to the nearest unit instead of cutting off: 259198 seconds would otherwise read
        // as 2 days.
        QTest::newRow("three days less a moment") << qint64(3 * 86400 - 2) << "in 3 days" << "in 3d";
        // The unit is chosen with the rounding in mind, so 86398 seconds become 1 day and not 24
        // hours. In the same way 3598 seconds become 1 hour and not 60 minutes.
        QTest::newRow("a day less a moment") << qint64(86400 - 2) << "in 1 day" << "in 1d";
        QTest::newRow("an hour less a moment") << qint64(-(3600 - 2)) << "1 hr ago" << "1h ago";
        // 216000 seconds are exactly 2.5 days, and the half is rounded up to 3. The next row is
        // about 2.2 days and goes down to 2.
        QTest::newRow("two and a half days") << qint64(5 * 43200) << "in 3 days" << "in 3d";
        QTest::newRow("two days and a few hours") << qint64(2 * 86400 + 5 * 3600) << "in 2 days" << "in 2d";
    }
    void relativePhrases()
    {
        QFETCH(qint64, offset);
        QFETCH(QString, abbreviated);
        QFETCH(QString, shortStyle);
        QCOMPARE(RelativeDateText::abbreviated(presentNow.addSecs(offset), presentNow), abbreviated);
        QCOMPARE(RelativeDateText::shortStyle(presentNow.addSecs(offset), presentNow), shortStyle);
        // Independent of the row: text that is no date comes back unchanged instead of being
        // dropped.
        QCOMPARE(RelativeDateText::abbreviatedOrVerbatim(QStringLiteral("soon"), presentNow), QStringLiteral("soon"));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestTrackerPresentation)
#include "tst_trackerpresentation.moc"

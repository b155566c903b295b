/*
 * Checks how JobTimelineComposer turns a job and an optional service timeline into display rows.
 * Each table row supplies JSON and plain strings; the helpers decode these into a JobPosting and a
 * JobLifecycle, the composer runs against a fixed clock, and the result is flattened to strings so
 * that a single list comparison covers order, ids, labels, dates and tones. A second, smaller
 * table covers the accessibility text of one row.
 */
#include "harness/TestRegistry.h"
#include "core/Json.h"
#include "jobs/APIJobPosting.h"
#include "jobs/JobPosting.h"
#include "tracker/JobTimelineComposer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// A fixed instant and zone keep the expected labels stable: dates in 2024 print without a year,
// while 2023-11-02 prints as "Nov 2, 2023". It must stay above composerContext, which is
// initialised from it.
const QDateTime composerNow(QDate(2024, 6, 15), QTime(12, 0), QTimeZone::utc());
const JobTimelineContext composerContext{composerNow, QTimeZone::utc()};

JobPosting composerJob(const QByteArray &json, const QString &status, const QString &statusUpdatedAt,
                       const QString &appliedConfirmedAt)
{
    // Goes through the real decoder, so the fixtures use the field names of the service's JSON.
    auto decoded = Json::decode<APIJobPosting>(json);
    // qFatal ends the whole run, so a broken fixture can't pass for a composer failure. QVERIFY is
    // no option here, because it returns without a value.
    if (!decoded)
        qFatal("job did not decode: %s", json.constData());
    JobPosting job(decoded.value(), composerNow);
    job.setUserStatus(JobUserStatuses::fromRawValue(status));
    // An empty string leaves the date unset, which is how the undated "saved" row below comes
    // about.
    if (!statusUpdatedAt.isEmpty())
        job.setStatusUpdatedAt(DateParsing::parse(statusUpdatedAt));
    if (!appliedConfirmedAt.isEmpty())
        job.setAppliedConfirmedAt(DateParsing::parse(appliedConfirmedAt));
    return job;
}

std::optional<JobLifecycle> composerLifecycle(const QByteArray &entries)
{
    // Empty bytes mean no lifecycle at all, whereas "[]" gets past this check and gives a
    // lifecycle without milestones. The table covers both.
    if (entries.isEmpty())
        return std::nullopt;
    // Wraps the entries in the reply's envelope so that the response decoder is used as well. The
    // text must be a valid JSON array: for anything else array() returns an empty one, which would
    // act like "[]".
    const QJsonObject reply{{"success", true}, {"displayTimeline", QJsonDocument::fromJson(entries).array()}};
    const auto decoded = TrackerTimelineResponse::fromJson(reply);
    if (!decoded)
        qFatal("timeline did not decode: %s", entries.constData());
    return JobLifecycle(*decoded);
}

QString toneWord(JobTimelineRow::Tone tone)
{
    // There is no default case, so compilers that check enum switches can point out a new tone.
    // Neutral leaves the switch for the final return.
    switch (tone) {
    case JobTimelineRow::Tone::Accent:
        return QStringLiteral("accent");
    case JobTimelineRow::Tone::Success:
        return QStringLiteral("success");
    case JobTimelineRow::Tone::Warning:
        return QStringLiteral("warning");
    case JobTimelineRow::Tone::Neutral:
        break;
    }
    return QStringLiteral("neutral");
}

// Flattens a row to id|label|date|tone. A missing date becomes "-", while a present but empty one
// would leave the field blank, so the two can be told apart.
QStringList describedRows(const QList<JobTimelineRow> &rows)
{
    QStringList out;
    for (const JobTimelineRow &row : rows)
        out.append(row.id + u'|' + row.label + u'|' + row.dateLabel.value_or(QStringLiteral("-")) + u'|'
                   + toneWord(row.tone));
    return out;
}

} // namespace

// Qt Test runs each test slot once per row of the slot with the same name plus _data.
class TestJobTimelineComposer : public QObject
{
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<QByteArray>("entries"); // empty: no lifecycle
        QTest::addColumn<QByteArray>("job");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("statusUpdatedAt");
        QTest::addColumn<QString>("appliedConfirmedAt");
        QTest::addColumn<QStringList>("expected");

        // postedJob brings its own source date. bareJob has none, so its rows can come just from
        // the entries or the user's status.
        const QByteArray postedJob = R"({"id":1,"postedAt":"2024-03-05T10:00:00Z"})";
        const QByteArray bareJob = R"({"id":1})";
        const QByteArray postedOnDay = R"({"kind":"posted","label":"Posted","date":"2024-03-05","precision":"date"})";

        // Rows built from the job itself carry plain ids such as "posted" and "saved"; rows from
        // service entries have a date or label added to the id.
        QTest::newRow("no lifecycle: posted then saved")
            << QByteArray() << postedJob << "check_later" << "2024-03-07T09:30:00Z" << QString()
            << QStringList{"posted|Posted|Mar 5, 10:00 AM|neutral", "saved|Saved for later|Mar 7, 9:30 AM|accent"};
        QTest::newRow("no lifecycle: not interested") << QByteArray() << postedJob << "not_interested" << QString()
                                                      << QString() << QStringList{};
        QTest::newRow("no lifecycle: no status") << QByteArray() << postedJob << QString() << QString() << QString()
                                                 << QStringList{};
        QTest::newRow("empty milestones fall back") << QByteArray("[]") << postedJob << "applied_confirmed" << QString()
                                                    << "2024-03-08T16:45:00Z"
                                                    << QStringList{"posted|Posted|Mar 5, 10:00 AM|neutral",
                                                                   "applied|You applied|Mar 8, 4:45 PM|success"};
        // Both entries are dropped, the second despite the spaces around its label, yet the
        // timeline doesn't count as empty. The fallback would give no rows for not_interested, as
        // above; here the posted date still shows.
        QTest::newRow("only omitted milestones still merge source dates")
            << QByteArray(R"([{"kind":"found","timestamp":"2024-03-04T00:00:00Z"},
                              {"kind":"other","label":" Original posting date unavailable "}])")
            << postedJob << "not_interested" << QString() << QString()
            << QStringList{"posted|Posted|Mar 5, 10:00 AM|neutral"};
        // The first row keeps the bare id and the second gets "-1", so ids stay unique within the
        // list.
        QTest::newRow("repeated identities are numbered")
            << "[" + postedOnDay + "," + postedOnDay + "]" << bareJob << QString() << QString() << QString()
            << QStringList{"posted-2024-03-05|Posted|Mar 5|neutral", "posted-2024-03-05-1|Posted|Mar 5|neutral"};
        // The service reports Mar 6 and the job's own confirmation says Mar 9; one row remains,
        // with the service's time. In the id the timestamp is lower-cased and its colons become
        // dashes.
        QTest::newRow("reported application is not repeated")
            << QByteArray(R"([{"kind":"applied","timestamp":"2024-03-06T15:00:00Z","precision":"minute"}])") << bareJob
            << "applied_confirmed" << QString() << "2024-03-09T10:00:00Z"
            << QStringList{"applied-2024-03-06t15-00-00z|You applied|Mar 6, 3:00 PM|success"};
        QTest::newRow("service tone, trimmed and folded")
            << QByteArray(R"([{"kind":"posted","label":"Posted","date":"2024-03-05","precision":"date","tone":" Warning "}])")
            << bareJob << QString() << QString() << QString() << QStringList{"posted-2024-03-05|Posted|Mar 5|warning"};
        QTest::newRow("unknown tone keeps the default")
            << QByteArray(R"([{"kind":"posted","label":"Posted","date":"2024-03-05","precision":"date","tone":"blue"}])")
            << bareJob << QString() << QString() << QString() << QStringList{"posted-2024-03-05|Posted|Mar 5|neutral"};
        QTest::newRow("no longer listed")
            << QByteArray(R"([{"kind":"no_longer_available","date":"2024-04-01","precision":"date"}])") << bareJob
            << QString() << QString() << QString()
            << QStringList{"no_longer_available-2024-04-01|No longer listed as of|Apr 1|warning"};
        // Without a precision the entry shows no date, but its timestamp still sorts it after Mar
        // 5 although it is listed first. The QByteArray wrapper is needed because two string
        // literals can't be joined with +.
        QTest::newRow("unspecified precision orders without a label")
            << "[" + QByteArray(R"({"kind":"check_later","timestamp":"2024-03-09T00:00:00Z"})") + "," + postedOnDay + "]"
            << bareJob << QString() << QString() << QString()
            << QStringList{"posted-2024-03-05|Posted|Mar 5|neutral", "check_later-2024-03-09t00-00-00z|Saved for later|-|accent"};
        QTest::newRow("first-seen posted date leaves the service's date")
            << "[" + postedOnDay + "]" << QByteArray(R"({"id":1,"firstSeenAt":"2024-06-01T00:00:00Z"})") << QString()
            << QString() << QString() << QStringList{"posted-2024-03-05|Posted|Mar 5|neutral"};
        // The service row keeps its id and label, and just its shown date changes, from Mar 5 to
        // the original day Mar 4. The repost date in June is not used.
        QTest::newRow("source calendar day refines the posted row")
            << QByteArray(R"([{"kind":"posted","label":"Posted on board","date":"2024-03-05","precision":"date"}])")
            << QByteArray(R"({"id":1,"postedAt":"2024-06-14T12:00:00Z","displayDateKind":"reposted",
                             "sourceDateMeta":{"original":{"precision":"day","calendarDay":"2024-03-04"}}})")
            << QString() << QString() << QString() << QStringList{"posted-2024-03-05|Posted on board|Mar 4|neutral"};
        QTest::newRow("unmatched source row is appended")
            << QByteArray(R"([{"kind":"interview","label":"Interview","date":"2024-03-10","precision":"date"}])")
            << postedJob << QString() << QString() << QString()
            << QStringList{"posted|Posted|Mar 5, 10:00 AM|neutral", "interview-2024-03-10|Interview|Mar 10|neutral"};
        // By date alone the order would be Feb 20, Mar 1, Mar 5. Applied is expected after posted
        // even though its date is earlier, while the saved row keeps its place by date.
        QTest::newRow("anchors read posted then applied")
            << "[" + postedOnDay + ","
                   + R"({"kind":"applied","date":"2024-03-01","precision":"date"},
                        {"kind":"check_later","date":"2024-02-20","precision":"date"}])"
            << bareJob << QString() << QString() << QString()
            << QStringList{"check_later-2024-02-20|Saved for later|Feb 20|accent", "posted-2024-03-05|Posted|Mar 5|neutral",
                           "applied-2024-03-01|You applied|Mar 1|success"};
        // Reading the day-only date as midnight would put posted ahead of 8:00 PM. With no time to
        // compare, the order of the entries decides.
        QTest::newRow("day-only posted keeps source order on its day")
            << "[" + QByteArray(R"({"kind":"check_later","timestamp":"2024-03-05T20:00:00Z","precision":"minute"})") + ","
                   + postedOnDay + "]"
            << bareJob << QString() << QString() << QString()
            << QStringList{"check_later-2024-03-05t20-00-00z|Saved for later|Mar 5, 8:00 PM|accent",
                           "posted-2024-03-05|Posted|Mar 5|neutral"};
        // With no date to use, the interview's id is built from its label, hence
        // "interview-interview". The saved row, undated as well, follows the service's row.
        QTest::newRow("undated rows come last in source order")
            << "[" + QByteArray(R"({"kind":"interview","label":"Interview"})") + "," + postedOnDay + "]" << bareJob
            << "check_later" << QString() << QString()
            << QStringList{"posted-2024-03-05|Posted|Mar 5|neutral", "interview-interview|Interview|-|neutral",
                           "saved|Saved for later|-|accent"};
        QTest::newRow("earlier year shows the year")
            << QByteArray(R"([{"kind":"posted","label":"Posted","date":"2023-11-02","precision":"date"}])") << bareJob
            << QString() << QString() << QString() << QStringList{"posted-2023-11-02|Posted|Nov 2, 2023|neutral"};
        // The kind is lower-cased in the id, and a general label stands in for the missing one.
        // Minute precision adds no time when the entry has just a date.
        QTest::newRow("unlabelled unknown kind")
            << QByteArray(R"([{"kind":"Follow_Up","date":"2024-03-12","precision":"minute"}])") << bareJob << QString()
            << QString() << QString() << QStringList{"follow_up-2024-03-12|Timeline update|Mar 12|neutral"};
    }
    void rows()
    {
        // Each name and type fetched must match a column declared in rows_data, or the test
        // aborts.
        QFETCH(QByteArray, entries);
        QFETCH(QByteArray, job);
        QFETCH(QString, status);
        QFETCH(QString, statusUpdatedAt);
        QFETCH(QString, appliedConfirmedAt);
        QFETCH(QStringList, expected);
        const JobPosting posting = composerJob(job, status, statusUpdatedAt, appliedConfirmedAt);
        QCOMPARE(describedRows(JobTimelineComposer::rows(posting, composerLifecycle(entries), composerContext)),
                 expected);
    }

    void accessibilityLabel_data()
    {
        QTest::addColumn<std::optional<QString>>("dateLabel");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dated") << std::optional<QString>(QStringLiteral("Mar 5")) << "You applied, Mar 5";
        // A date that is present but empty must read like no date, without a trailing comma.
        QTest::newRow("empty date") << std::optional<QString>(QString()) << "You applied";
        QTest::newRow("no date") << std::optional<QString>() << "You applied";
    }
    void accessibilityLabel()
    {
        QFETCH(std::optional<QString>, dateLabel);
        QFETCH(QString, expected);
        // Aggregate initialisation: the values follow the field order id, label, date label, tone.
        const JobTimelineRow row{QStringLiteral("applied"), QStringLiteral("You applied"), dateLabel,
                                 JobTimelineRow::Tone::Success};
        QCOMPARE(row.accessibilityLabel(), expected);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJobTimelineComposer)
#include "tst_jobtimelinecomposer.moc"

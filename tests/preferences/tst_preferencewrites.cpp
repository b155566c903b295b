/*
 * Tests the request bodies built by PreferenceEndpoints and the outcome of the update calls that
 * send them by PUT. Body tests use the builders with no client at all. Reply tests create a
 * ClientFixture, register the backend's answer and await one write; where counts matter, a
 * CountsInvalidationProbe is attached to the client before the write, so that it sees the
 * invalidation. The calls judge a 200 reply with success false differently, and the tables record
 * which of them treat it as a failure.
 */
#include "harness/CountsInvalidationProbe.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "preferences/PreferenceEndpoints.h"

#include <QTest>

// Every write to the preferences resource: the exact keys each body carries, which replies
// count as saved, and which writes clear the cached counts (only writes that change what
// the feed holds, and only once the server took them).

namespace {

const QString preferencesPath = QStringLiteral("/api/roleseek/preferences");

// Sorted so that the result can be compared with withKeys(); comparing two QStringLists depends on
// order.
QStringList sortedKeys(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// The eleven keys every full body starts with, and the three that are always added.
const QStringList baseKeys{"caProvinces",           "expectedPreferenceRevision", "favoritesDailyDigest",
                           "internshipLevels",      "jobModality",                "locationFilter",
                           "needsSponsorship",      "notificationFrequency",      "notificationsFavoritesOnly",
                           "usStates",              "wantedJobFunctions",         "wantsPM",
                           "wantsPartnerships",     "wantsStrategyOps"};

// The list is passed by value, so baseKeys stays as it is. The extra keys have to be sorted in:
// experienceRange belongs right after expectedPreferenceRevision, not at the end. A key already in
// the list would appear twice and fail the comparison.
QStringList withKeys(QStringList keys, const QStringList &more)
{
    keys += more;
    keys.sort();
    return keys;
}

JobPreferences preferencesWhere(const std::function<void(JobPreferences &)> &change)
{
    JobPreferences p;
    change(p);
    return p;
}

// An undefined error leaves the key out while a null one is inserted, so reply(false) and
// reply(false, QJsonValue::Null) are two different answers.
QJsonObject reply(bool success, const QJsonValue &error = QJsonValue::Undefined)
{
    QJsonObject out{{"success", success}};
    if (!error.isUndefined())
        out.insert("error", error);
    return out;
}

} // namespace

class TestPreferenceWrites : public QObject
{
    Q_OBJECT
private slots:
    void fullBodyKeySets_data()
    {
        QTest::addColumn<JobPreferences>("preferences");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QJsonObject>("values"); // a few of the values that matter

        // The padded, capitalised name goes out as operations and still sets the strategy flag.
        QTest::newRow("operations without strategy")
            << preferencesWhere([](JobPreferences &p) { p.wantedJobFunctions = {" Operations "}; })
            << withKeys(baseKeys, {"experienceRange"})
            << QJsonObject{{"wantsStrategyOps", true}, {"wantedJobFunctions", QJsonArray{"operations"}}};
        // Europe is neither the US nor Canada, so both stored lists go out as empty arrays; their
        // keys stay in the body.
        QTest::newRow("states outside the US region")
            << preferencesWhere([](JobPreferences &p) {
                   p.setLocationFilterValue(u"europe");
                   p.usStateFilters = {"CA", "NY"};
                   p.caProvinceFilters = {"ON"};
               })
            << withKeys(baseKeys, {"experienceRange"})
            << QJsonObject{{"usStates", QJsonArray()}, {"caProvinces", QJsonArray()}};
        // The stored TwoToFour range is dropped together with its key. This row passes baseKeys
        // without withKeys(), so that list has to be written in sorted order.
        QTest::newRow("internship without experienceRange")
            << preferencesWhere([](JobPreferences &p) {
                   p.jobModality = JobModality::Internship;
                   p.experienceRanges = {ExperienceRange::TwoToFour};
                   p.internshipLevels = {"mba", "bachelors"};
               })
            << baseKeys << QJsonObject{{"internshipLevels", QJsonArray{"bachelors", "mba"}}};
        // Version 1 adds three keys to the body, even when the years are refused: 61 becomes null
        // and the active flag false.
        QTest::newRow("61 years: null and inactive")
            << preferencesWhere([](JobPreferences &p) {
                   p.experienceFilterVersion = 1;
                   p.candidateExperienceYears = 61;
                   p.experienceFilterActive = true;
               })
            << withKeys(baseKeys, {"experienceRange", "candidateExperienceYears", "experienceFilterActive",
                                   "experienceFilterVersion"})
            << QJsonObject{{"candidateExperienceYears", QJsonValue::Null},
                           {"experienceFilterActive", false},
                           {"experienceFilterVersion", 1}};
        QTest::newRow("negative revision sent as 0")
            << preferencesWhere([](JobPreferences &p) { p.discoveryPreferenceRevision = -3; })
            << withKeys(baseKeys, {"experienceRange"}) << QJsonObject{{"expectedPreferenceRevision", 0}};
    }
    void fullBodyKeySets()
    {
        QFETCH(JobPreferences, preferences);
        QFETCH(QStringList, keys);
        QFETCH(QJsonObject, values);
        const QJsonObject body = PreferenceEndpoints::makePreferencesUpdateBody(preferences);
        // The whole key set is compared, so an extra key fails as well as a lost one; values are
        // checked just for the keys the row names.
        QCOMPARE(sortedKeys(body), keys);
        for (auto it = values.begin(); it != values.end(); ++it)
            QCOMPARE(body.value(it.key()), it.value());
    }

    void narrowBodies_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("notifications") << PreferenceEndpoints::makeNotificationPreferencesBody("daily", true, false)
                                       << QJsonObject{{"notificationFrequency", "daily"},
                                                      {"notificationsFavoritesOnly", true},
                                                      {"favoritesDailyDigest", false}};
        // The version is 1 in each expected body, with or without years; the active flag says
        // whether the years were accepted.
        const auto experience = [](std::optional<int> years, const QJsonValue &sent, bool active) {
            return QJsonObject{{"candidateExperienceYears", sent},
                               {"experienceFilterVersion", 1},
                               {"experienceFilterActive", active}};
        };
        QTest::newRow("no years") << PreferenceEndpoints::makeCandidateExperiencePreferencesBody(std::nullopt)
                                  << experience(std::nullopt, QJsonValue::Null, false);
        // 60 is the highest number of years accepted; 61 in the next row is sent as null.
        QTest::newRow("60 years") << PreferenceEndpoints::makeCandidateExperiencePreferencesBody(60)
                                  << experience(60, 60, true);
        QTest::newRow("61 years") << PreferenceEndpoints::makeCandidateExperiencePreferencesBody(61)
                                  << experience(61, QJsonValue::Null, false);
        QTest::newRow("negative") << PreferenceEndpoints::makeCandidateExperiencePreferencesBody(-1)
                                  << experience(-1, QJsonValue::Null, false);
        // Zero is an answer, not the lack of one: it is sent as 0 with the filter active, while
        // nullopt gives null and an inactive filter.
        QTest::newRow("zero") << PreferenceEndpoints::makeCandidateExperiencePreferencesBody(0)
                              << experience(0, 0, true);
    }
    void narrowBodies()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QJsonObject, expected);
        QCOMPARE(body, expected);
    }

    void successCheck_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("accepted") << reply(true) << QString();
        QTest::newRow("padded error") << reply(false, " Locked \n") << "Locked";
        // Nothing is left after trimming, so the fixed text is used, as it is for an absent or
        // null error.
        QTest::newRow("blank error") << reply(false, "  ") << "Experience was not saved.";
        QTest::newRow("no error") << reply(false) << "Experience was not saved.";
        QTest::newRow("null error") << reply(false, QJsonValue::Null) << "Experience was not saved.";
    }
    void successCheck()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, message);
        ClientFixture fx;
        CountsInvalidationProbe probe(*fx.client);
        fx.backend.on("PUT", preferencesPath, FakeReply::json(200, answer));
        const auto written = await(PreferenceEndpoints::updateCandidateExperience(*fx.client, 5));
        QCOMPARE(written.ok(), message.isEmpty());
        // A refusal must leave the cached counts alone: one invalidation for the accepted row,
        // none for the four refused ones.
        QCOMPARE(probe.count(), message.isEmpty() ? 1 : 0);
        if (written.ok())
            return;
        // The request itself went through, so the refusal reports status 200 rather than an error
        // status.
        QCOMPARE(written.error().statusCode(), 200);
        QCOMPARE(written.error().errorDescription(), message);
    }

    // Which writes clear the counts, and how often.
    void countsInvalidation_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("invalidations");
        // Decoding a save needs a preference source in the reply, hence the empty preferences
        // object; the onboarding rows get by with success alone.
        const FakeReply saved = FakeReply::json(200, QJsonObject{{"success", true}, {"preferences", QJsonObject{}}});
        const FakeReply refused = FakeReply::json(200, reply(false, "nope"));
        const FakeReply failed = FakeReply::json(500, QJsonObject{{"error", "boom"}});
        QTest::newRow("save accepted") << "save" << saved << true << 1;
        QTest::newRow("save refused") << "save" << FakeReply::json(200, QJsonObject{{"success", false}, {"preferences", QJsonObject{}}})
                                      << false << 0;
        // The 409 carries preferences and so reads as a conflict, which is neither ok nor a reason
        // to clear the counts.
        QTest::newRow("save conflict") << "save" << FakeReply::json(409, QJsonObject{{"preferences", QJsonObject{}}})
                                       << false << 0;
        QTest::newRow("save failed") << "save" << failed << false << 0;
        QTest::newRow("onboarding accepted") << "onboarding" << FakeReply::json(200, reply(true)) << true << 1;
        // This call does not fail on success false: the same 200 reply that makes a notification
        // write fail is ok here and clears the counts.
        QTest::newRow("onboarding refused") << "onboarding" << refused << true << 1;
        QTest::newRow("onboarding failed") << "onboarding" << failed << false << 0;
        QTest::newRow("plain refused") << "plain" << refused << true << 1;
        // Accepted, yet without an invalidation, since notification settings do not change what
        // the feed holds.
        QTest::newRow("notifications accepted") << "notifications" << FakeReply::json(200, reply(true)) << true << 0;
        QTest::newRow("notifications refused") << "notifications" << refused << false << 0;
        // Accepted and refused experience writes are counted in successCheck().
        QTest::newRow("experience failed") << "experience" << failed << false << 0;
    }
    void countsInvalidation()
    {
        QFETCH(QString, write);
        QFETCH(FakeReply, answer);
        QFETCH(bool, ok);
        QFETCH(int, invalidations);
        ClientFixture fx;
        CountsInvalidationProbe probe(*fx.client);
        fx.backend.on("PUT", preferencesPath, answer);
        bool succeeded = false;
        // The word in the row picks the call. The last branch takes experience and also any word
        // not listed, so a misspelt row would silently test the experience write.
        if (write == u"save")
            succeeded = await(PreferenceEndpoints::updateDiscoveryPreferences(*fx.client, JobPreferences())).ok();
        else if (write == u"onboarding")
            succeeded = await(PreferenceEndpoints::updatePreferencesWithMetadata(*fx.client, JobPreferences(), "s")).ok();
        else if (write == u"plain")
            succeeded = await(PreferenceEndpoints::updatePreferences(*fx.client, JobPreferences())).ok();
        else if (write == u"notifications")
            succeeded = await(PreferenceEndpoints::updateNotificationPreferencesOnly(*fx.client, "weekly", false, true)).ok();
        else
            succeeded = await(PreferenceEndpoints::updateCandidateExperience(*fx.client, 3)).ok();
        QCOMPARE(succeeded, ok);
        QCOMPARE(probe.count(), invalidations);
        // Failed writes must not be sent a second time either.
        QCOMPARE(fx.backend.requestCount("PUT", preferencesPath), 1);
    }

    // reply(false) has no error text, so a fixed sentence is used, and it is a different one from
    // that of the experience write.
    void notificationRefusalCarriesTheFixedText()
    {
        ClientFixture fx;
        fx.backend.on("PUT", preferencesPath, FakeReply::json(200, reply(false)));
        const auto written = await(PreferenceEndpoints::updateNotificationPreferencesOnly(*fx.client, "daily", true, true));
        QCOMPARE(written.error().errorDescription(), QStringLiteral("Notification preferences were not saved."));
        // The frequency and the two flags, with none of the other preferences.
        QCOMPARE(fx.backend.lastRequest().jsonObject().size(), 3);
    }

    void plainUploadSendsNoSessionHeader()
    {
        ClientFixture fx;
        fx.backend.on("PUT", preferencesPath, FakeReply::json(200, reply(false, "Later")).withHeader("X-Request-Id", "r1"));
        const auto written = await(PreferenceEndpoints::updatePreferences(*fx.client, JobPreferences()));
        // The reply says success false, but the plain upload passes the answer on as a value, and
        // the caller finds Later in its error field.
        QVERIFY(written.ok());
        QCOMPARE(written.value().error, std::optional<QString>("Later"));
        QVERIFY(!fx.backend.lastRequest().hasHeader("X-Pellora-Onboarding-Session-Id"));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestPreferenceWrites)
#include "tst_preferencewrites.moc"

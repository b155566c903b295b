/*
 * Pins down how the tracker timeline reply is decoded from JSON and written back. The helpers wrap
 * a fragment in a minimal valid reply and decode the whole, so entries and payloads are tested
 * along the same path as a full response. The tables show where a wrong type rejects the entire
 * reply and where it only leads to a fallback value. The last test encodes a decoded reply and
 * decodes it again, and both results must agree.
 */
#include "harness/TestRegistry.h"
#include "core/Json.h"
#include "tracker/TrackerTimelineResponse.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// A decoding failure becomes nullopt and the error itself is dropped, so callers learn only
// whether the text was accepted.
std::optional<TrackerTimelineResponse> timelineReply(const QByteArray &json)
{
    const auto decoded = Json::decode<TrackerTimelineResponse>(json);
    return decoded.ok() ? std::optional(decoded.value()) : std::nullopt;
}

// The argument must be the text of a single JSON object, since it is pasted into a one-element
// list.
TrackerDisplayTimelineEntry onlyEntry(const QByteArray &entry)
{
    const auto reply = timelineReply(R"({"success":true,"displayTimeline":[)" + entry + "]}");
    // QVERIFY ends its function with a plain return, which does not fit one that returns a value,
    // so a bad fixture stops the whole run here and prints the fragment.
    if (!reply || !reply->displayTimeline || reply->displayTimeline->size() != 1)
        qFatal("entry did not decode: %s", entry.constData());
    return reply->displayTimeline->first();
}

// Wraps the payload in one event with the required id and kind; without those two the event, and
// with it the reply, would be rejected.
TrackerFlexibleJSON onlyPayload(const QByteArray &payload)
{
    const auto reply = timelineReply(R"({"success":true,"events":[{"id":"e","eventKind":"k","payload":)" + payload + "}]}");
    if (!reply || !reply->events->first().payload)
        qFatal("payload did not decode: %s", payload.constData());
    return *reply->events->first().payload;
}

} // namespace

class TestTrackerTimelineWire : public QObject
{
    Q_OBJECT

private slots:
    // The envelope and the events are strict; availability and milestones only need objects.
    void strictAndLenientParts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("success only") << QByteArray(R"({"success":true})") << true;
        QTest::newRow("success false with error") << QByteArray(R"({"success":false,"error":"nope"})") << true;
        // success is the one member the envelope cannot do without, and it must be a real boolean:
        // the number 1 is refused in the next row.
        QTest::newRow("no success") << QByteArray(R"({"events":[]})") << false;
        QTest::newRow("success as number") << QByteArray(R"({"success":1})") << false;
        QTest::newRow("job id as text") << QByteArray(R"({"success":true,"job_id":"7"})") << false;
        QTest::newRow("availability as text") << QByteArray(R"({"success":true,"availability":"active"})") << false;
        // The object is enough. Members of the wrong type inside it are dropped instead of failing
        // the reply, whereas plain text in place of the object fails it.
        QTest::newRow("availability with odd members") << QByteArray(R"({"success":true,"availability":{"state":3,"observed_at":false,"precision":[]}})") << true;
        QTest::newRow("milestones not a list") << QByteArray(R"({"success":true,"displayTimeline":{}})") << false;
        // Leniency ends at the list items: one that is not an object rejects the whole reply and
        // is not skipped.
        QTest::newRow("milestone null") << QByteArray(R"({"success":true,"displayTimeline":[null]})") << false;
        QTest::newRow("milestone number") << QByteArray(R"({"success":true,"displayTimeline":[3]})") << false;
        // This row also uses the key display_timeline; both spellings reach the same field.
        QTest::newRow("milestone with odd members") << QByteArray(R"({"success":true,"display_timeline":[{"kind":1,"label":2,"date":3,"tone":4}]})") << true;
        // The availability is valid here, so the numeric id alone is the cause of the failure. One
        // bad event costs the entire reply.
        QTest::newRow("event id number") << QByteArray(R"({"success":true,"availability":{"state":"active"},"events":[{"id":7,"eventKind":"k"}]})") << false;
        QTest::newRow("event without kind") << QByteArray(R"({"success":true,"events":[{"id":"a"}]})") << false;
        QTest::newRow("event with numeric from value") << QByteArray(R"({"success":true,"events":[{"id":"a","event_kind":"k","from_value":1}]})") << false;
        // A null in an optional member counts as absent, while a value of the wrong type, as in
        // the row before, is an error.
        QTest::newRow("event with null optionals") << QByteArray(R"({"success":true,"events":[{"id":"a","eventKind":"k","source":null,"createdAt":null,"payload":null}]})") << true;
        QTest::newRow("error as number") << QByteArray(R"({"success":true,"error":5})") << false;
    }
    void strictAndLenientParts()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QCOMPARE(timelineReply(json).has_value(), decodes);
    }

    void availabilityWords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<TrackerAvailability>("expected");
        using P = std::optional<TrackerTimelinePrecision>;
        using S = std::optional<QString>;
        // Precision has three ways of saying nothing useful: missing or not text gives no value,
        // blank text gives Unspecified, and a word that is not known gives Unknown.
        QTest::newRow("empty") << QByteArray("{}") << TrackerAvailability{TrackerAvailabilityState::Unknown, S(), P()};
        // Words are trimmed and lowered before matching. The \n is a JSON escape, so the state
        // really ends in a line break.
        QTest::newRow("capitals and blanks")
            << QByteArray(R"({"state":"  ACTIVE\n","precision":"Minute "})")
            << TrackerAvailability{TrackerAvailabilityState::Active, S(), P(TrackerTimelinePrecision::Minute)};
        // Trimming touches only the ends: inner spaces are not turned into underscores, so the
        // state is not recognised.
        QTest::newRow("spaces instead of underscores")
            << QByteArray(R"({"state":"no longer available","precision":""})")
            << TrackerAvailability{TrackerAvailabilityState::Unknown, S(), P(TrackerTimelinePrecision::Unspecified)};
        // Keys may come in either spelling, but values may not: the camelCase state stays unknown.
        QTest::newRow("camelCase state, numeric precision")
            << QByteArray(R"({"state":"noLongerAvailable","precision":4})")
            << TrackerAvailability{TrackerAvailabilityState::Unknown, S(), P()};
        QTest::newRow("unknown precision, snake key")
            << QByteArray(R"({"state":"no_longer_available","observed_at":"2024-03-05T10:00:00Z","precision":"second"})")
            << TrackerAvailability{TrackerAvailabilityState::NoLongerAvailable, S(QStringLiteral("2024-03-05T10:00:00Z")),
                                   P(TrackerTimelinePrecision::Unknown)};
    }
    void availabilityWords()
    {
        QFETCH(QByteArray, json);
        QFETCH(TrackerAvailability, expected);
        const auto reply = timelineReply(R"({"success":true,"availability":)" + json + "}");
        QVERIFY(reply && reply->availability);
        QVERIFY(*reply->availability == expected);
    }

    void milestoneFallbacks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<TrackerTimelinePrecision>("precision");
        // A milestone without a precision gets Unspecified, unlike an availability, where the
        // field stays unset.
        QTest::newRow("no keys") << QByteArray("{}") << "other" << "Timeline update" << TrackerTimelinePrecision::Unspecified;
        // "Applying", "started_applying" and "saved" all fold into check_later, and the default
        // label follows the folded kind.
        QTest::newRow("Applying without label") << QByteArray(R"({"kind":"Applying"})") << "check_later" << "Saved for later"
                                                << TrackerTimelinePrecision::Unspecified;
        QTest::newRow("started applying") << QByteArray(R"({"kind":"started_applying"})") << "check_later"
                                          << "Saved for later" << TrackerTimelinePrecision::Unspecified;
        QTest::newRow("saved") << QByteArray(R"({"kind":"saved","precision":"NONE"})") << "check_later"
                               << "Saved for later" << TrackerTimelinePrecision::Unspecified;
        // The blanks are trimmed and the kind is known, yet it has no default label of its own and
        // takes the general one.
        QTest::newRow("found with blanks") << QByteArray(R"({"kind":"  found "})") << "found" << "Timeline update"
                                           << TrackerTimelinePrecision::Unspecified;
        // A null label counts as missing and gets the default of its kind. An empty label, as in
        // the next row, is a value and stays empty.
        QTest::newRow("posted with null label") << QByteArray(R"({"kind":"posted","label":null,"precision":"minute "})")
                                                << "posted" << "Posted" << TrackerTimelinePrecision::Minute;
        QTest::newRow("posted with empty label") << QByteArray(R"({"kind":"posted","label":""})") << "posted" << ""
                                                 << TrackerTimelinePrecision::Unspecified;
        QTest::newRow("no longer available") << QByteArray(R"({"kind":"no_longer_available","precision":"day"})")
                                             << "no_longer_available" << "No longer listed"
                                             << TrackerTimelinePrecision::Unknown;
    }
    void milestoneFallbacks()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(TrackerTimelinePrecision, precision);
        const TrackerDisplayTimelineEntry entry = onlyEntry(json);
        QCOMPARE(entry.kind.rawValue(), kind);
        QCOMPARE(entry.label, label);
        QCOMPARE(entry.precision, precision);
        // Only kind, label and precision have fallbacks. The other members stay unset when the
        // JSON does not give them.
        QVERIFY(!entry.date && !entry.timestamp && !entry.icon && !entry.tone);
    }

    void emptyListsStayLists()
    {
        const auto reply = timelineReply(R"({"success":true,"displayTimeline":[],"events":[],"job_id":9})");
        QVERIFY(reply);
        QCOMPARE(reply->displayTimeline->size(), 0);
        QCOMPARE(reply->events->size(), 0);
        QCOMPARE(reply->jobId, std::optional<qint64>(9));
        // A list that is left out stays unset, so "no list sent" and "list sent empty" remain
        // distinct after decoding.
        QVERIFY(!timelineReply(R"({"success":true})")->displayTimeline);
    }

    void payloadKinds_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<TrackerFlexibleJSON::Kind>("kind");
        QTest::newRow("bool") << QByteArray("true") << TrackerFlexibleJSON::Bool;
        QTest::newRow("int") << QByteArray("1") << TrackerFlexibleJSON::Int;
        QTest::newRow("double") << QByteArray("1.5") << TrackerFlexibleJSON::Double;
        // The kind follows the JSON type and not the content: digits in quotes are text.
        QTest::newRow("digits stay text") << QByteArray("\"1\"") << TrackerFlexibleJSON::String;
        // This is 2^63, one more than a signed 64-bit integer can hold, so it falls back to a
        // double. The next row, 2^63 - 1, is the last that stays an integer.
        QTest::newRow("beyond 64 bits") << QByteArray("9223372036854775808") << TrackerFlexibleJSON::Double;
        QTest::newRow("largest 64-bit") << QByteArray("9223372036854775807") << TrackerFlexibleJSON::Int;
        QTest::newRow("object holding null") << QByteArray(R"({"only_key":null})") << TrackerFlexibleJSON::Dictionary;
        QTest::newRow("array") << QByteArray(R"([1,"a"])") << TrackerFlexibleJSON::Array;
    }
    void payloadKinds()
    {
        QFETCH(QByteArray, payload);
        QFETCH(TrackerFlexibleJSON::Kind, kind);
        const TrackerFlexibleJSON value = onlyPayload(payload);
        QCOMPARE(value.kind(), kind);
        // Written back, the value reads as the same JSON.
        QCOMPARE(QJsonDocument::fromJson("[" + payload + "]").array().first(), value.toJson());
    }

    void payloadInsides()
    {
        const TrackerFlexibleJSON dictionary = onlyPayload(R"({"only_key":null})");
        QCOMPARE(dictionary.dictionary().size(), size_t(1));
        QCOMPARE(dictionary.dictionary().front().first, QStringLiteral("only_key")); // keys are not converted
        // A null member is kept as an entry of kind Null, so the key does not vanish.
        QCOMPARE(dictionary.dictionary().front().second.kind(), TrackerFlexibleJSON::Null);
        const TrackerFlexibleJSON array = onlyPayload(R"([1,"a"])");
        QCOMPARE(array.array().at(0).kind(), TrackerFlexibleJSON::Int);
        QCOMPARE(array.array().at(1).string(), QStringLiteral("a"));
        // The value must match to the last digit. A double cannot hold 2^63 - 1 and would round it
        // to 2^63, so a detour through one would be noticed.
        QCOMPARE(onlyPayload("9223372036854775807").integer(), std::numeric_limits<qint64>::max());
    }

    void encodingRoundTrips()
    {
        const QByteArray json = R"({"success":true,"jobId":4,"availability":{"state":"no_longer_available","precision":"none"},
            "displayTimeline":[{"kind":"other","label":"x","precision":"none"},{"kind":"saved","label":"y","date":"2024-01-02","precision":"date"}],
            "events":[{"id":"a","eventKind":"stage_change","fromValue":"backlog","toValue":"applied","payload":{"n":1}}]})";
        const auto first = timelineReply(json);
        QVERIFY(first);
        const QJsonObject written = first->toJson();
        // Although "none" is decoded to an enum value, it is written out as a word again and not
        // left out.
        QCOMPARE(written.value("availability").toObject().value("precision").toString(), QStringLiteral("none"));
        QCOMPARE(written.value("displayTimeline").toArray().at(0).toObject().value("kind").toString(), QStringLiteral("other"));
        // An unset optional is omitted, not written as null.
        QVERIFY(!written.value("events").toArray().at(0).toObject().contains("createdAt"));
        const auto again = TrackerTimelineResponse::fromJson(written);
        QVERIFY(again);
        QVERIFY(*again->availability == *first->availability);
        // The second milestone was read from "saved", which decodes to check_later. Whatever is
        // written for it must lead to an equal entry on the second read.
        QVERIFY(*again->displayTimeline == *first->displayTimeline);
        QCOMPARE(again->events->first().toValue, std::optional<QString>(QStringLiteral("applied")));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestTrackerTimelineWire)
#include "tst_trackertimelinewire.moc"

#include "harness/TestRegistry.h"
#include "core/Json.h"
#include "network/ConnectionActionLimitFeedbackResponse.h"
#include "network/Connection.h"
#include "network/ConnectionDraftResponse.h"
#include "network/ConnectionFindEmailResponse.h"
#include "network/ConnectionInfoResponse.h"
#include "network/ConnectionsResponse.h"
#include "network/EnsureConnectionPersonResponse.h"
#include "network/FindEmailResponse.h"
#include "network/HiringManager.h"
#include "network/OutreachTemplate.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

// The people at a job's company and the outreach replies as the service sends them: how a
// wire contact becomes the row the screens hold, the connected-since text, the hiring
// manager's creation time, and the strict reading of every reply (one bad field fails it).

namespace {

template<typename T>
std::optional<T> decoded(const QJsonObject &object)
{
    const auto result = Json::decode<T>(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return result.ok() ? std::optional(result.value()) : std::nullopt;
}

Connection connectionFrom(const QJsonObject &wire)
{
    const auto decodedWire = APIConnection::fromJson(wire);
    if (!decodedWire)
        qFatal("the wire contact does not decode");
    return Connection::fromWire(*decodedWire);
}

const QJsonObject contact42{{"id", 42}, {"name", "Ada"}, {"source_table", "contacts"}};

QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

} // namespace

class TestContactRecords : public QObject
{
    Q_OBJECT

private slots:
    void wireContactToRow_data()
    {
        QTest::addColumn<QJsonObject>("wire");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sourceTable");
        QTest::addColumn<qint64>("relevance");
        QTest::addColumn<int>("engagement");
        QTest::addColumn<std::optional<QString>>("company");
        const auto never = int(EngagementStatus::NeverContacted);
        const std::optional<QString> none;
        QTest::newRow("bare, from contacts") << contact42 << "contacts-42" << "contacts" << qint64(50) << never << none;
        QTest::newRow("no source table") << QJsonObject{{"id", 42}, {"name", "Ada"}} << "unknown-42" << "contacts"
                                         << qint64(50) << never << none;
        QTest::newRow("another store") << with(contact42, "source_table", "linkedin_vault") << "linkedin_vault-42"
                                       << "linkedin_vault" << qint64(50) << never << none;
        QTest::newRow("relevance 0 stays") << with(contact42, "relevance_score", 0) << "contacts-42" << "contacts"
                                           << qint64(0) << never << none;
        QTest::newRow("warm") << with(contact42, "engagement_status", "warm") << "contacts-42" << "contacts"
                              << qint64(50) << int(EngagementStatus::Warm) << none;
        QTest::newRow("ghosted") << with(contact42, "engagementStatus", "ghosted") << "contacts-42" << "contacts"
                                 << qint64(50) << int(EngagementStatus::Ghosted) << none;
        QTest::newRow("Warm, the label") << with(contact42, "engagement_status", "Warm") << "contacts-42" << "contacts"
                                         << qint64(50) << never << none;
        QTest::newRow("cold") << with(contact42, "engagement_status", "cold") << "contacts-42" << "contacts"
                              << qint64(50) << never << none;
        QTest::newRow("company alone") << with(contact42, "company", "Acme") << "contacts-42" << "contacts" << qint64(50)
                                       << never << std::optional<QString>("Acme");
        QTest::newRow("current company wins") << with(with(contact42, "company", "Acme"), "current_company", "Beta")
                                              << "contacts-42" << "contacts" << qint64(50) << never
                                              << std::optional<QString>("Beta");
        QTest::newRow("empty current company wins") << with(with(contact42, "company", "Acme"), "currentCompany", "")
                                                    << "contacts-42" << "contacts" << qint64(50) << never
                                                    << std::optional<QString>("");
    }
    void wireContactToRow()
    {
        QFETCH(QJsonObject, wire);
        QFETCH(QString, id);
        QFETCH(QString, sourceTable);
        QFETCH(qint64, relevance);
        QFETCH(int, engagement);
        QFETCH(std::optional<QString>, company);
        const Connection row = connectionFrom(wire);
        QCOMPARE(row.id, id);
        QCOMPARE(row.contactId, qint64(42));
        QCOMPARE(row.sourceTable, sourceTable);
        QCOMPARE(row.relevanceScore, relevance);
        QCOMPARE(int(row.engagementStatus), engagement);
        QCOMPARE(row.company, company);
    }

    // Rows from the same record are the same row; a changed score is another.
    void rowEqualityAndHash()
    {
        const Connection a = connectionFrom(with(contact42, "relevance_score", 7));
        const Connection b = connectionFrom(with(contact42, "relevance_score", 7));
        const Connection c = connectionFrom(with(contact42, "relevance_score", 8));
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(a != c);
        QVERIFY(connectionFrom(contact42) != connectionFrom(with(contact42, "engagement_status", "warm")));
    }

    void engagementVocabulary()
    {
        QCOMPARE(EngagementStatuses::sortOrder(EngagementStatus::Warm), 0);
        QCOMPARE(EngagementStatuses::sortOrder(EngagementStatus::Replied), 1);
        QCOMPARE(EngagementStatuses::sortOrder(EngagementStatus::NeverContacted), 2);
        QCOMPARE(EngagementStatuses::sortOrder(EngagementStatus::Ghosted), 3);
        QCOMPARE(EngagementStatuses::label(EngagementStatus::NeverContacted), QStringLiteral("Never contacted"));
        QCOMPARE(EngagementStatuses::rawValue(EngagementStatus::NeverContacted), QStringLiteral("never_contacted"));
        QCOMPARE(EngagementStatuses::fromRawValue("replied"), std::optional(EngagementStatus::Replied));
        QCOMPARE(OutreachTemplates::fromRawValue("hiring_manager"), std::optional(OutreachTemplate::HiringManager));
        QCOMPARE(OutreachTemplates::fromRawValue("Friend"), std::nullopt);
        QCOMPARE(OutreachTemplates::rawValue(OutreachTemplate::Stranger), QStringLiteral("stranger"));
    }

    void connectedSince_data()
    {
        QTest::addColumn<QJsonValue>("connectedOn");
        QTest::addColumn<QString>("display"); // empty: none
        QTest::newRow("date-time") << QJsonValue("2021-03-15T09:30:00Z") << "Connected Mar 2021";
        QTest::newRow("day") << QJsonValue("2020-07-01") << "Connected Jul 2020";
        QTest::newRow("last day of a year") << QJsonValue("2019-12-31T23:59:59-08:00") << "Connected Dec 2019";
        QTest::newRow("day first") << QJsonValue("15/03/2021") << "";
        QTest::newRow("month only") << QJsonValue("2021-03") << "";
        QTest::newRow("no such day") << QJsonValue("2021-02-30") << "";
        QTest::newRow("a word") << QJsonValue("soon") << "";
        QTest::newRow("empty") << QJsonValue("") << "";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Null) << "";
    }
    void connectedSince()
    {
        QFETCH(QJsonValue, connectedOn);
        QFETCH(QString, display);
        const auto text = connectionFrom(with(contact42, "connected_on", connectedOn)).connectedDisplay();
        QCOMPARE(text.value_or(QString()), display);
    }

    void hiringManagerCreation_data()
    {
        QTest::addColumn<QJsonValue>("createdAt");
        QTest::addColumn<QDateTime>("date"); // invalid: none
        const QDateTime at(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
        QTest::newRow("fractions") << QJsonValue("2024-05-01T10:00:00.123Z") << at.addMSecs(123);
        QTest::newRow("whole seconds") << QJsonValue("2024-05-01T10:00:00Z") << at;
        QTest::newRow("bare day") << QJsonValue("2024-05-01") << QDateTime();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Null) << QDateTime();
    }
    void hiringManagerCreation()
    {
        QFETCH(QJsonValue, createdAt);
        QFETCH(QDateTime, date);
        const auto wire = APIHiringManager::fromJson({{"id", 3}, {"name", "Lee"}, {"created_at", createdAt}});
        QVERIFY(wire);
        const HiringManager manager = HiringManager::fromWire(*wire);
        QCOMPARE(manager.createdAt.value_or(QDateTime()), date);
        QCOMPARE(manager, HiringManager::fromWire(*wire));
        QCOMPARE(qHash(manager), qHash(HiringManager::fromWire(*wire)));
    }

    void repliesDecode_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("decodes");
        const QJsonObject ok{{"success", true}};
        const QJsonArray goodPeople{contact42, QJsonObject{{"id", 43}, {"name", "Bo"}}};
        QTest::newRow("people, whole") << QByteArray("people") << with(ok, "connections", goodPeople) << true;
        QTest::newRow("people, one without a name")
            << QByteArray("people") << with(ok, "connections", QJsonArray{contact42, QJsonObject{{"id", 43}}}) << false;
        QTest::newRow("people, score as text")
            << QByteArray("people") << with(ok, "connections", QJsonArray{with(contact42, "relevance_score", "9")}) << false;
        QTest::newRow("people, manager without an id")
            << QByteArray("people") << with(ok, "hiring_managers", QJsonArray{QJsonObject{{"name", "Lee"}}}) << false;
        QTest::newRow("people, success false, nothing else") << QByteArray("people") << QJsonObject{{"success", false}}
                                                               << true;
        QTest::newRow("people, no success") << QByteArray("people") << QJsonObject{{"total", 3}} << false;
        QTest::newRow("ensure, success alone") << QByteArray("ensure") << ok << true;
        QTest::newRow("ensure, plan id as text") << QByteArray("ensure") << with(ok, "plan_id", "5") << false;
        QTest::newRow("ensure, source id as a number")
            << QByteArray("ensure") << with(ok, "contact", QJsonObject{{"source_id", 7}}) << false;
        QTest::newRow("ensure, source id as text")
            << QByteArray("ensure") << with(ok, "contact", QJsonObject{{"sourceId", "7"}}) << true;
        QTest::newRow("ensure, contact null") << QByteArray("ensure") << with(ok, "contact", QJsonValue::Null) << true;
        QTest::newRow("ensure, statuses not an object") << QByteArray("ensure") << with(ok, "action_statuses", 1) << false;
        QTest::newRow("e-mail, confidence 87") << QByteArray("email") << with(ok, "confidence", 87) << true;
        QTest::newRow("e-mail, confidence \"87\"") << QByteArray("email") << with(ok, "confidence", "87") << false;
        QTest::newRow("e-mail, attempt with a numeric provider")
            << QByteArray("email") << with(ok, "provider_attempts", QJsonArray{QJsonObject{{"provider", 1}}}) << false;
        QTest::newRow("first e-mail form, confidence \"87\"") << QByteArray("email1") << with(ok, "confidence", "87")
                                                              << false;
        QTest::newRow("draft null") << QByteArray("draft") << with(ok, "draft", QJsonValue::Null) << true;
        QTest::newRow("draft \"x\"") << QByteArray("draft") << with(ok, "draft", "x") << false;
        QTest::newRow("draft body a number") << QByteArray("draft") << with(ok, "draft", QJsonObject{{"body", 1}})
                                             << false;
        QTest::newRow("brief, reference title a number")
            << QByteArray("info") << with(ok, "references", QJsonArray{QJsonObject{{"title", 1}}}) << false;
        QTest::newRow("brief, reference not an object") << QByteArray("info") << with(ok, "references", QJsonArray{"x"})
                                                        << false;
        QTest::newRow("brief, no success") << QByteArray("info") << QJsonObject{{"summary", "s"}} << false;
        QTest::newRow("feedback, success alone") << QByteArray("feedback") << ok << true;
        QTest::newRow("feedback, no success") << QByteArray("feedback") << QJsonObject{{"granted", true}} << false;
    }
    void repliesDecode()
    {
        QFETCH(QByteArray, type);
        QFETCH(QJsonObject, reply);
        QFETCH(bool, decodes);
        const QHash<QByteArray, std::function<bool(const QJsonObject &)>> decoders{
            {"people", [](const QJsonObject &o) { return decoded<ConnectionsResponse>(o).has_value(); }},
            {"ensure", [](const QJsonObject &o) { return decoded<EnsureConnectionPersonResponse>(o).has_value(); }},
            {"email", [](const QJsonObject &o) { return decoded<ConnectionFindEmailResponse>(o).has_value(); }},
            {"email1", [](const QJsonObject &o) { return decoded<FindEmailResponse>(o).has_value(); }},
            {"draft", [](const QJsonObject &o) { return decoded<ConnectionDraftResponse>(o).has_value(); }},
            {"info", [](const QJsonObject &o) { return decoded<ConnectionInfoResponse>(o).has_value(); }},
            {"feedback", [](const QJsonObject &o) { return decoded<ConnectionActionLimitFeedbackResponse>(o).has_value(); }},
        };
        QCOMPARE(decoders.value(type)(reply), decodes);
    }

    // What the replies hold once read: absent and empty lists differ, an empty draft has
    // no fields, snake and camel keys reach the same field.
    void replyContents()
    {
        const auto email = decoded<ConnectionFindEmailResponse>(
            {{"success", true}, {"confidence", 87}, {"accept_all", true}, {"providerAttempts", QJsonArray{}}});
        QCOMPARE(email->confidence, std::optional(87.0));
        QCOMPARE(email->acceptAll, std::optional(true));
        QCOMPARE(email->providerAttempts, std::optional(QList<ConnectionEmailProviderAttempt>()));
        QCOMPARE(decoded<ConnectionFindEmailResponse>({{"success", true}})->providerAttempts, std::nullopt);

        const auto draft = decoded<ConnectionDraftResponse>({{"success", true}, {"draft", QJsonObject{}}});
        QVERIFY(draft->draft && !draft->draft->body && !draft->draft->templateName);
        QCOMPARE(decoded<ConnectionDraftResponse>({{"success", true}, {"draft", QJsonObject{{"template", "friend"}}}})
                     ->draft->templateName,
                 std::optional<QString>("friend"));

        const auto ensure = decoded<EnsureConnectionPersonResponse>(
            {{"success", true}, {"plan_id", 3}, {"personId", 9}, {"contact", QJsonObject{}},
             {"action_statuses", QJsonObject{{"info", QJsonObject{{"updated_at", "not a date"}}}}}});
        QCOMPARE(ensure->planId, std::optional<qint64>(3));
        QCOMPARE(ensure->personId, std::optional<qint64>(9));
        QCOMPARE(ensure->contact, std::optional(ConnectionActionContact{}));
        QCOMPARE(ensure->actionStatuses->info->updatedAt, std::optional<QString>("not a date"));
        QVERIFY(!ensure->actionStatuses->findEmail);
        QCOMPARE(ConnectionActionStatuses{}, ConnectionActionStatuses{});

        const auto brief = decoded<ConnectionInfoResponse>({{"success", false}, {"error", "Busy"}, {"references", QJsonArray{}}});
        QCOMPARE(brief->error, std::optional<QString>("Busy"));
        QCOMPARE(brief->references, std::optional(QList<ConnectionActionReference>()));
        QCOMPARE(decoded<ConnectionInfoResponse>({{"success", true}})->references, std::nullopt);
    }

    void referenceIdentity_data()
    {
        QTest::addColumn<QJsonObject>("reference");
        QTest::addColumn<QString>("id");
        QTest::newRow("url and hostname") << QJsonObject{{"url", "https://a.example/x"}, {"hostname", "a.example"}}
                                          << "https://a.example/x|a.example";
        QTest::newRow("all three") << QJsonObject{{"url", "u"}, {"title", "t"}, {"hostname", "h"}} << "u|t|h";
        QTest::newRow("description alone") << QJsonObject{{"description", "d"}} << "";
        QTest::newRow("empty url, hostname") << QJsonObject{{"url", ""}, {"hostname", "h"}} << "|h";
        QTest::newRow("empty title between") << QJsonObject{{"url", "u"}, {"title", ""}, {"hostname", "h"}} << "u||h";
    }
    void referenceIdentity()
    {
        QFETCH(QJsonObject, reference);
        QFETCH(QString, id);
        QCOMPARE(ConnectionActionReference::fromJson(reference)->id(), id);
    }

    // Records that only differ in a field the id leaves out are still different records.
    void equalityOverEveryField()
    {
        const ConnectionActionReference a{"t", "u", "h", "one"};
        const ConnectionActionReference b{"t", "u", "h", "two"};
        QCOMPARE(a.id(), b.id());
        QVERIFY(a != b);
        ConnectionEmailProviderAttempt x;
        ConnectionEmailProviderAttempt y;
        QCOMPARE(x, y);
        QCOMPARE(qHash(x), qHash(y));
        y.errorCode = QStringLiteral("E1");
        QVERIFY(x != y);
        const ConnectionActionContact c{1, "Ada", {}, {}, {}, "a@x.example", {}, {}};
        ConnectionActionContact d = c;
        QCOMPARE(qHash(c), qHash(d));
        d.email = QStringLiteral("b@x.example");
        QVERIFY(c != d);
    }

    // Each record written back reads as itself, with absent fields left out.
    void writtenBackReadsTheSame()
    {
        const QJsonObject people{{"success", true},
                                 {"company_name", "Acme"},
                                 {"connections", QJsonArray{with(contact42, "connected_on", "2020-07-01")}},
                                 {"hiring_managers", QJsonArray{QJsonObject{{"id", 3}, {"name", "Lee"}}}},
                                 {"total", 1}};
        const auto reply = decoded<ConnectionsResponse>(people);
        QVERIFY(reply);
        QCOMPARE(ConnectionsResponse::fromJson(reply->toJson()), reply);
        QVERIFY(!reply->toJson().contains("page"));
        QCOMPARE(reply->connections->first().toJson().value("sourceTable").toString(), QStringLiteral("contacts"));
        const ConnectionActionLimitSurvey survey{QStringLiteral("T"), std::nullopt, 1, std::nullopt};
        QCOMPARE(survey.toJson(), (QJsonObject{{"title", "T"}, {"scaleMin", 1}}));
        QCOMPARE(ConnectionActionLimitSurvey::fromJson(survey.toJson()), std::optional(survey));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestContactRecords)
#include "tst_contactrecords.moc"

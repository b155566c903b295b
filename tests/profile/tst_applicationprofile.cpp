#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "profile/ProfileEndpoints.h"

#include <QJsonDocument>
#include <QTest>

// The application profile: the fixed record's strict reading with its one lenient field,
// the whole-profile update body, and the synced profile's reads and PATCH.

namespace {

QJsonObject object(const char *json) { return QJsonDocument::fromJson(json).object(); }

QStringList sortedKeys(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

const QStringList scalarKeys{"city",           "country",          "currentCompany",    "currentTitle",
                             "desiredSalaryMax", "desiredSalaryMin", "earliestStartDate", "email",
                             "firstName",      "githubUrl",        "lastName",          "legallyAuthorized",
                             "linkedinUrl",    "phone",            "portfolioUrl",      "pronouns",
                             "requiresSponsorship", "state",       "streetAddress",     "visaType",
                             "willingToRelocate", "workArrangement", "workAuthorization", "zipCode"};

} // namespace

class TestApplicationProfile : public QObject
{
    Q_OBJECT
private slots:
    void readReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("no profile") << QByteArray(R"({"success":true})") << true << "hasProfile" << QVariant(false);
        QTest::newRow("null profile") << QByteArray(R"({"success":true,"profile":null})") << true << "hasProfile"
                                      << QVariant(false);
        QTest::newRow("empty profile") << QByteArray(R"({"success":true,"profile":{}})") << true << "city"
                                       << QVariant();
        QTest::newRow("success missing") << QByteArray(R"({"profile":{}})") << false << "" << QVariant();
        QTest::newRow("relocate text") << QByteArray(R"({"success":true,"profile":{"willing_to_relocate":"Maybe"}})")
                                       << true << "relocate" << QVariant("Maybe");
        QTest::newRow("relocate true") << QByteArray(R"({"success":true,"profile":{"willingToRelocate":true}})")
                                       << true << "relocate" << QVariant("Yes");
        QTest::newRow("relocate false") << QByteArray(R"({"success":true,"profile":{"willingToRelocate":false}})")
                                        << true << "relocate" << QVariant("No");
        QTest::newRow("relocate number, rest kept")
            << QByteArray(R"({"success":true,"profile":{"willingToRelocate":1,"city":"Oslo"}})") << true << "city"
            << QVariant("Oslo");
        QTest::newRow("salary as number") << QByteArray(R"({"success":true,"profile":{"desired_salary_min":120000}})")
                                          << true << "salaryMin" << QVariant(120000);
        QTest::newRow("salary as text") << QByteArray(R"({"success":true,"profile":{"desiredSalaryMin":"120000"}})")
                                        << false << "" << QVariant();
        QTest::newRow("salary fraction") << QByteArray(R"({"success":true,"profile":{"desiredSalaryMin":1.5}})")
                                         << false << "" << QVariant();
        QTest::newRow("boolean as text") << QByteArray(R"({"success":true,"profile":{"legallyAuthorized":"yes"}})")
                                         << false << "" << QVariant();
        QTest::newRow("snake and camel keys") << QByteArray(R"({"success":true,"profile":{"first_name":"Maya"}})")
                                              << true << "firstName" << QVariant("Maya");
        QTest::newRow("unknown spelling ignored")
            << QByteArray(R"({"success":true,"profile":{"linked_in_url":"x"}})") << true << "linkedin" << QVariant();
        QTest::newRow("numeric gpa")
            << QByteArray(R"({"success":true,"profile":{"education":[{"school_name":"MIT","field_of_study":"CS","gpa":3.8}]}})")
            << false << "" << QVariant();
        QTest::newRow("text gpa")
            << QByteArray(R"({"success":true,"profile":{"education":[{"school_name":"MIT","field_of_study":"CS","gpa":"3.8"}]}})")
            << true << "education" << QVariant(1);
        QTest::newRow("row without field of study")
            << QByteArray(R"({"success":true,"profile":{"education":[{"school_name":"MIT"}]}})") << false << ""
            << QVariant();
        QTest::newRow("empty field of study")
            << QByteArray(R"({"success":true,"profile":{"education":[{"schoolName":"MIT","fieldOfStudy":""}]}})")
            << true << "education" << QVariant(1);
        QTest::newRow("empty education list") << QByteArray(R"({"success":true,"profile":{"education":[]}})") << true
                                              << "education" << QVariant(0);
    }
    void readReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QFETCH(QString, probe);
        QFETCH(QVariant, expected);
        const auto reply = Json::decode<ApplicationProfileResponse>(body);
        QCOMPARE(reply.ok(), decodes);
        if (!decodes)
            return;
        const std::optional<ApplicationProfile> &p = reply.value().profile;
        if (probe == u"hasProfile")
            { QCOMPARE(p.has_value(), expected.toBool()); return; }
        QVERIFY(p);
        const auto text = [](const std::optional<QString> &v) { return v ? QVariant(*v) : QVariant(); };
        QVariant actual;
        if (probe == u"city")
            actual = text(p->city);
        else if (probe == u"relocate")
            actual = text(p->willingToRelocate);
        else if (probe == u"firstName")
            actual = text(p->firstName);
        else if (probe == u"linkedin")
            actual = text(p->linkedinUrl);
        else if (probe == u"salaryMin")
            actual = p->desiredSalaryMin ? QVariant(int(*p->desiredSalaryMin)) : QVariant();
        else if (probe == u"education")
            actual = p->education ? QVariant(int(p->education->size())) : QVariant();
        QCOMPARE(actual, expected);
    }

    void rowsDecodedTwiceAreDifferentRows()
    {
        const QByteArray body = R"({"success":true,"profile":{"education":[{"schoolName":"MIT","fieldOfStudy":"CS"}]}})";
        const auto first = Json::decode<ApplicationProfileResponse>(body).value().profile->education->first();
        const auto second = Json::decode<ApplicationProfileResponse>(body).value().profile->education->first();
        QVERIFY(!(first == second));
        EducationEntry edited = first;
        edited.schoolName = QStringLiteral("Stanford");
        QVERIFY(edited == first);
    }

    void recordEncoding()
    {
        ApplicationProfile profile;
        profile.city = QStringLiteral("Oslo");
        QCOMPARE(sortedKeys(profile.toJson()), QStringList{"city"});
        QCOMPARE(sortedKeys(EducationEntry().toJson()), (QStringList{"fieldOfStudy", "schoolName"}));
        profile.education = QList<EducationEntry>();
        QCOMPARE(profile.toJson().value("education"), QJsonValue(QJsonArray()));
    }

    void updateBody()
    {
        // An empty profile: all 24 scalar keys, every one null, and no education.
        const QJsonObject empty = ApplicationProfile().updateBody();
        QCOMPARE(sortedKeys(empty), scalarKeys);
        for (const QJsonValue &value : empty)
            QVERIFY(value.isNull());

        const auto read = Json::decode<ApplicationProfileResponse>(QByteArray(
            R"({"success":true,"profile":{"willingToRelocate":true,"desiredSalaryMin":0,"phone":"",)"
            R"("education":[{"id":42,"schoolName":"MIT","fieldOfStudy":"CS","gpa":""}]}})"));
        const QJsonObject body = read.value().profile->updateBody();
        QCOMPARE(body.size(), 25);
        QCOMPARE(body.value("willingToRelocate"), QJsonValue("Yes"));
        QCOMPARE(body.value("desiredSalaryMin"), QJsonValue(0));
        QCOMPARE(body.value("desiredSalaryMax"), QJsonValue(QJsonValue::Null));
        QCOMPARE(body.value("phone"), QJsonValue(""));
        const QJsonObject row = body.value("education").toArray().first().toObject();
        QCOMPARE(sortedKeys(row), (QStringList{"fieldOfStudy", "gpa", "schoolName"}));

        ApplicationProfile withEmptyList;
        withEmptyList.education = QList<EducationEntry>();
        QCOMPARE(withEmptyList.updateBody().value("education"), QJsonValue(QJsonArray()));
    }

    void fixedProfileOverTheWire()
    {
        ClientFixture fx;
        fx.backend.on("GET", "/api/roleseek/profile",
                      FakeReply::json(200, object(R"({"success":true,"profile":{"city":"Oslo"}})")));
        fx.backend.on("PUT", "/api/roleseek/profile", FakeReply::json(200, object(R"({"success":false,"error":"Busy"})")));
        const auto read = await(ProfileEndpoints::getApplicationProfile(*fx.client));
        QCOMPARE(read.value().profile->city, std::optional<QString>("Oslo"));
        const auto saved = await(ProfileEndpoints::updateApplicationProfile(*fx.client, ApplicationProfile()));
        QVERIFY(saved.ok()); // a refusal is the caller's to read
        QCOMPARE(saved.value().error, std::optional<QString>("Busy"));
        QCOMPARE(fx.backend.lastRequest().jsonObject().size(), 24);
    }

    void syncedProfileBody_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("revision only") << 0 << QStringList{"changes", "expectedRevision", "source"};
        QTest::newRow("consent false") << 1 << QStringList{"changes", "expectedRevision", "sensitiveStorageConsent", "source"};
        QTest::newRow("everything") << 2
                                    << QStringList{"changes", "confirmProfile", "education", "expectedRevision",
                                                   "sensitiveStorageConsent", "source"};
    }
    void syncedProfileBody()
    {
        QFETCH(int, variant);
        QFETCH(QStringList, keys);
        ProfileEndpoints::ProfileUpdateV2 update;
        update.expectedRevision = 7;
        if (variant >= 1)
            update.sensitiveStorageConsent = false;
        if (variant >= 2) {
            update.confirmProfile = true;
            update.education = QList<ApplicationEducationV2>{ApplicationEducationV2{12, "MIT", {}, "CS", {}, {}, {}}};
        }
        const QJsonObject body = ProfileEndpoints::makeApplicationProfileV2Body(update);
        QCOMPARE(sortedKeys(body), keys);
        QCOMPARE(body.value("source"), QJsonValue("macos"));
        QCOMPARE(body.value("changes"), QJsonValue(QJsonArray()));
        if (variant == 1)
            QCOMPARE(body.value("sensitiveStorageConsent"), QJsonValue(false));
        if (variant == 2) {
            const QJsonObject row = body.value("education").toArray().first().toObject();
            QCOMPARE(sortedKeys(row), (QStringList{"degree", "endDate", "fieldOfStudy", "gpa", "school", "startDate"}));
            QCOMPARE(row.value("degree"), QJsonValue(QJsonValue::Null));
        }
    }

    void changeForms_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<bool>("hasScopeValue");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("declined drops the value")
            << "declined" << "global" << true << true
            << QJsonObject{{"key", "k"}, {"state", "declined"}, {"scope", "global"}};
        QTest::newRow("answered without value")
            << "answered" << "global" << false << false
            << QJsonObject{{"key", "k"}, {"state", "answered"}, {"scope", "global"}, {"value", QJsonValue::Null}};
        QTest::newRow("company scope without value")
            << "answered" << "company" << true << false
            << QJsonObject{{"key", "k"}, {"state", "answered"}, {"scope", "company"}, {"value", 5}, {"scopeValue", ""}};
    }
    void changeForms()
    {
        QFETCH(QString, state);
        QFETCH(QString, scope);
        QFETCH(bool, hasValue);
        QFETCH(bool, hasScopeValue);
        QFETCH(QJsonObject, expected);
        ApplicationProfileChangeV2 change{"k", state, hasValue ? std::optional(QJsonValue(5)) : std::nullopt, scope,
                                          hasScopeValue ? std::optional<QString>("Acme") : std::nullopt};
        QCOMPARE(change.foundationValue(), expected);
    }

    void syncedProfileOverTheWire()
    {
        ClientFixture fx;
        fx.backend.on("GET", "/api/roleseek/application-profile/schema",
                      FakeReply::json(200, object(R"({"success":true,"schema_version":"2","categories":[{"key":"a","label":"A"},{"key":"b"}],)"
                                                  R"("fields":[{"key":"f","category":"a","label":"F","input_type":"text","sensitivity":"standard",)"
                                                  R"("required_for_onboarding":true,"storage":"plain","options":[{"value":"x"}]}],"education_fields":[]})")));
        fx.backend.on("GET", "/api/roleseek/application-profile",
                      FakeReply::json(200, object(R"({"success":true,"profile":{"schema_version":"2","revision":4}})")));
        fx.backend.on("PATCH", "/api/roleseek/application-profile",
                      FakeReply::json(409, object(R"({"error":"Profile changed","code":"stale_revision"})")));

        const auto schema = await(ProfileEndpoints::getApplicationProfileSchemaV2(*fx.client));
        QVERIFY(schema.ok());
        QCOMPARE(schema.value().categories.size(), 1);
        QCOMPARE(schema.value().fields.size(), 0); // the option without a label drops its field
        QVERIFY(!schema.value().educationRequired);
        QCOMPARE(QString::fromUtf8(fx.backend.lastRequest().target), QStringLiteral("/api/roleseek/application-profile/schema"));

        const auto profile = await(ProfileEndpoints::getApplicationProfileV2(*fx.client));
        QCOMPARE(profile.value().profile.revision, 4);
        QCOMPARE(QString::fromUtf8(fx.backend.lastRequest().target),
                 QStringLiteral("/api/roleseek/application-profile?includeSensitive=true"));

        ProfileEndpoints::ProfileUpdateV2 update;
        update.expectedRevision = 3;
        const auto saved = await(ProfileEndpoints::updateApplicationProfileV2(*fx.client, update));
        QVERIFY(!saved.ok());
        QVERIFY(saved.error().isServerStatus(409));
        QCOMPARE(fx.backend.lastRequest().method, QStringLiteral("PATCH"));
        QCOMPARE(fx.backend.lastRequest().jsonObject().value("expectedRevision").toInteger(), 3);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestApplicationProfile)
#include "tst_applicationprofile.moc"

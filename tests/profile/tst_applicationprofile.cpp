/*
 * Checks how application profile JSON is decoded, encoded and sent, without a real server.
 * Table-driven slots feed literal reply bodies to Json::decode and compare one probed field per
 * row, while the encoding slots build records in memory and look at the keys and values they
 * write. The two wire slots register canned replies on the fixture's fake backend, await an
 * endpoint call, then read the request that was recorded last. The fixed profile and the synced
 * profile are covered separately, since they differ in how they treat unset members and unreadable
 * parts.
 */
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "profile/ProfileEndpoints.h"

#include <QJsonDocument>
#include <QTest>

// The application profile: the fixed record's strict reading with its one lenient field,
// the whole-profile update body, and the synced profile's reads and PATCH.

namespace {

// Text that does not parse gives a null document and so an empty object, without an error. A typo
// in one of the literals therefore shows up later as a missing key, not here.
QJsonObject object(const char *json) { return QJsonDocument::fromJson(json).object(); }

// A stored synced profile with every required part: one answer under an underscored key
// and one education row.
const char *syncedProfileReply =
    R"({"success":true,"profile":{"schema_version":"2","revision":4,"sensitive_storage":{"consented":false},)"
    R"("fields":{"work_authorization_us":{"state":"answered","value":"citizen","sensitivity":"standard",)"
    R"("scope":"company","scope_value":"Acme"}},"education":[{"id":7,"school":"MIT","field_of_study":"CS"}],)"
    R"("completeness":{"completed":1,"total":3,"percent":33,"missing_keys":["phone"]}}})";

// A schema of one category with a select field and a text field, and one education column.
const char *syncedSchemaReply =
    R"({"success":true,"schema_version":"2","categories":[{"key":"work","label":"Work"}],)"
    R"("fields":[{"key":"work_authorization_us","category":"work","label":"Work authorization","input_type":"select",)"
    R"("sensitivity":"standard","required_for_onboarding":true,"storage":"answer",)"
    R"("options":[{"value":"citizen","label":"Citizen"}]},)"
    R"({"key":"phone","category":"work","label":"Phone","input_type":"text","sensitivity":"standard",)"
    R"("required_for_onboarding":false,"storage":"answer"}],)"
    R"("education_fields":[{"key":"gpa","label":"GPA","input_type":"number","required":false}],"education_required":true})";

// `root` with the member at `path` (object keys and array positions) set to `value`, or
// removed when `value` is undefined.
QJsonValue withMember(const QJsonValue &root, QStringList path, const QJsonValue &value)
{
    // Ends the recursion: with no steps left, the new value takes the place of whatever stood
    // here. Called with an empty path from outside, it would return the value instead of the root,
    // which is why syncedRecords skips the call for such rows.
    if (path.isEmpty())
        return value;
    // The path is taken by value, so using up its first step here leaves the caller's list as it
    // was.
    const QString step = path.takeFirst();
    if (root.isArray()) {
        // Qt's JSON containers are values: the change is made in a copy, and each level hands its
        // rebuilt copy back to the one above. The tree passed in stays as it was.
        QJsonArray array = root.toArray();
        // A step into an array must be a number no greater than the array's size. The size itself
        // means append: "categories/1" on a list of one category adds a second one.
        const int at = step.toInt();
        if (value.isUndefined() && path.isEmpty())
            array.removeAt(at);
        else if (at == array.size())
            array.append(withMember(QJsonValue(), path, value));
        else
            array[at] = withMember(array.at(at), path, value);
        return array;
    }
    // A value that is not an object becomes an empty object here, so a path may name members that
    // do not exist yet. "profile/confirmed_at" adds the member although the stored reply has none.
    QJsonObject members = root.toObject();
    if (value.isUndefined() && path.isEmpty())
        members.remove(step);
    else
        members.insert(step, withMember(members.value(step), path, value));
    return members;
}

// An empty list and a list holding one empty string both give an empty string, so the results
// compared this way need parts that are not empty.
QString joined(const QStringList &parts) { return parts.join(u','); }

// Sorting makes a key comparison independent of the order in which an encoder inserts its members.
// Expected lists must be written in the same case-sensitive order, for example desiredSalaryMax
// before desiredSalaryMin.
QStringList sortedKeys(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// Holds 24 names and must stay in sorted order, since updateBody compares it element by element
// with the output of sortedKeys. A new scalar field also changes the counts 24 and 25 used further
// down.
const QStringList scalarKeys{"city",           "country",          "currentCompany",    "currentTitle",
                             "desiredSalaryMax", "desiredSalaryMin", "earliestStartDate", "email",
                             "firstName",      "githubUrl",        "lastName",          "legallyAuthorized",
                             "linkedinUrl",    "phone",            "portfolioUrl",      "pronouns",
                             "requiresSponsorship", "state",       "streetAddress",     "visaType",
                             "willingToRelocate", "workArrangement", "workAuthorization", "zipCode"};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row. No state is kept in the class, so the slots do not
// depend on each other's order.
class TestApplicationProfile : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a reply body, whether it decodes, and the one field to look at. An invalid
    // QVariant as the expectation means the field is unset; for rows that fail to decode, probe
    // and expectation are not used.
    void readReply_data()
    {
        // The column names and types must match the QFETCH lines in readReply, and each row must
        // stream its cells in this order.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("no profile") << QByteArray(R"({"success":true})") << true << "hasProfile" << QVariant(false);
        QTest::newRow("null profile") << QByteArray(R"({"success":true,"profile":null})") << true << "hasProfile"
                                      << QVariant(false);
        QTest::newRow("empty profile") << QByteArray(R"({"success":true,"profile":{}})") << true << "city"
                                       << QVariant();
        // The success flag is required: its absence fails the reply even though a profile object
        // is present, whereas a missing profile is accepted above.
        QTest::newRow("success missing") << QByteArray(R"({"profile":{}})") << false << "" << QVariant();
        QTest::newRow("relocate text") << QByteArray(R"({"success":true,"profile":{"willing_to_relocate":"Maybe"}})")
                                       << true << "relocate" << QVariant("Maybe");
        // Booleans for this field are turned into the words "Yes" and "No", so it is held as text
        // whichever form was sent. Free text such as "Maybe" passes unchanged.
        QTest::newRow("relocate true") << QByteArray(R"({"success":true,"profile":{"willingToRelocate":true}})")
                                       << true << "relocate" << QVariant("Yes");
        QTest::newRow("relocate false") << QByteArray(R"({"success":true,"profile":{"willingToRelocate":false}})")
                                        << true << "relocate" << QVariant("No");
        // A number in the lenient field does not fail the reply. The row probes the city to show
        // that the neighbouring members survive.
        QTest::newRow("relocate number, rest kept")
            << QByteArray(R"({"success":true,"profile":{"willingToRelocate":1,"city":"Oslo"}})") << true << "city"
            << QVariant("Oslo");
        QTest::newRow("salary as number") << QByteArray(R"({"success":true,"profile":{"desired_salary_min":120000}})")
                                          << true << "salaryMin" << QVariant(120000);
        // Strict fields do not convert: the text "120000" fails the whole reply where the number
        // 120000 is accepted, and so does the fraction 1.5 in the next row.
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
        // Here a grade has to be text. The number 3.8 in one education row fails the entire reply,
        // not just that row; the next case sends the same grade as a string and gets one row.
        QTest::newRow("numeric gpa")
            << QByteArray(R"({"success":true,"profile":{"education":[{"school_name":"MIT","field_of_study":"CS","gpa":3.8}]}})")
            << false << "" << QVariant();
        QTest::newRow("text gpa")
            << QByteArray(R"({"success":true,"profile":{"education":[{"school_name":"MIT","field_of_study":"CS","gpa":"3.8"}]}})")
            << true << "education" << QVariant(1);
        QTest::newRow("row without field of study")
            << QByteArray(R"({"success":true,"profile":{"education":[{"school_name":"MIT"}]}})") << false << ""
            << QVariant();
        // The field of study must be present but may be empty, so this row counts while the one
        // before it, lacking the key, fails the reply.
        QTest::newRow("empty field of study")
            << QByteArray(R"({"success":true,"profile":{"education":[{"schoolName":"MIT","fieldOfStudy":""}]}})")
            << true << "education" << QVariant(1);
        // An empty list is a set value of size 0, which is different from an education member that
        // was not sent.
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
        // A failed decode has no value to read, so the row must end before value() is called
        // below.
        if (!decodes)
            return;
        const std::optional<ApplicationProfile> &p = reply.value().profile;
        if (probe == u"hasProfile")
            { QCOMPARE(p.has_value(), expected.toBool()); return; }
        // QVERIFY leaves the slot on failure, which keeps the dereferences below from touching an
        // empty optional.
        QVERIFY(p);
        // Maps an unset optional to an invalid QVariant, the form the table uses for unset, so
        // that it stays distinct from an empty string.
        const auto text = [](const std::optional<QString> &v) { return v ? QVariant(*v) : QVariant(); };
        // A probe name without a branch below leaves this invalid, and would then match a row that
        // expects an unset field. Each new probe needs its own branch.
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

    // Equality of education rows follows a row's identity, not its content. Two decodes of the
    // same bytes give rows that differ, while a copy stays equal to its source even after its
    // school name is changed.
    void rowsDecodedTwiceAreDifferentRows()
    {
        const QByteArray body = R"({"success":true,"profile":{"education":[{"schoolName":"MIT","fieldOfStudy":"CS"}]}})";
        // The row is copied out of the temporary reply within this statement; a reference into it
        // would dangle afterwards.
        const auto first = Json::decode<ApplicationProfileResponse>(body).value().profile->education->first();
        const auto second = Json::decode<ApplicationProfileResponse>(body).value().profile->education->first();
        QVERIFY(!(first == second));
        EducationEntry edited = first;
        edited.schoolName = QStringLiteral("Stanford");
        QVERIFY(edited == first);
    }

    // toJson leaves unset members out, so a profile with just a city writes one key. An education
    // row is different: its school name and field of study are written even when nothing was set.
    void recordEncoding()
    {
        ApplicationProfile profile;
        profile.city = QStringLiteral("Oslo");
        QCOMPARE(sortedKeys(profile.toJson()), QStringList{"city"});
        QCOMPARE(sortedKeys(EducationEntry().toJson()), (QStringList{"fieldOfStudy", "schoolName"}));
        // A list that is set but empty is written as an empty array, not left out like an unset
        // one.
        profile.education = QList<EducationEntry>();
        QCOMPARE(profile.toJson().value("education"), QJsonValue(QJsonArray()));
    }

    // Unlike toJson, the update body names each scalar field and writes null for an unset one.
    // Education is the exception: it appears only when the list is set.
    void updateBody()
    {
        // An empty profile: all 24 scalar keys, every one null, and no education.
        const QJsonObject empty = ApplicationProfile().updateBody();
        QCOMPARE(sortedKeys(empty), scalarKeys);
        for (const QJsonValue &value : empty)
            QVERIFY(value.isNull());

        // Mixes the values most easily mistaken for unset, a zero salary and empty strings, with a
        // boolean that has to become text.
        const auto read = Json::decode<ApplicationProfileResponse>(QByteArray(
            R"({"success":true,"profile":{"willingToRelocate":true,"desiredSalaryMin":0,"phone":"",)"
            R"("education":[{"id":42,"schoolName":"MIT","fieldOfStudy":"CS","gpa":""}]}})"));
        const QJsonObject body = read.value().profile->updateBody();
        // The 24 scalar keys plus education make 25.
        QCOMPARE(body.size(), 25);
        QCOMPARE(body.value("willingToRelocate"), QJsonValue("Yes"));
        // Zero stays zero and the empty phone below stays an empty string; just the unset maximum
        // turns into null. Testing a value for truth instead of presence in the encoder would
        // break this.
        QCOMPARE(body.value("desiredSalaryMin"), QJsonValue(0));
        QCOMPARE(body.value("desiredSalaryMax"), QJsonValue(QJsonValue::Null));
        QCOMPARE(body.value("phone"), QJsonValue(""));
        // The row was read with id 42, but the id is not written back. The empty gpa is kept
        // because it was set, while unset row members are left out.
        const QJsonObject row = body.value("education").toArray().first().toObject();
        QCOMPARE(sortedKeys(row), (QStringList{"fieldOfStudy", "gpa", "schoolName"}));

        ApplicationProfile withEmptyList;
        withEmptyList.education = QList<EducationEntry>();
        QCOMPARE(withEmptyList.updateBody().value("education"), QJsonValue(QJsonArray()));
    }

    // Reads with GET and saves with PUT on the same path. The save is answered with status 200 and
    // success false, so it arrives as a decoded value with an error text, not as a failed call.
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
        // The PUT was the last request, and an empty profile sends its 24 scalar keys without
        // education.
        QCOMPARE(fx.backend.lastRequest().jsonObject().size(), 24);
    }

    // The variants build on each other: 0 sets just the revision, 1 adds the consent, 2 adds the
    // confirmation and one education row.
    void syncedProfileBody_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("revision only") << 0 << QStringList{"changes", "expectedRevision", "source"};
        // Consent set to false must still be sent. Unset and false are different answers, so the
        // encoder has to test for presence and not for truth.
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
            // The initializer is positional: 12 is the id, followed by the school, an unset degree
            // and the field of study. Reordering the struct's members would change what this row
            // means.
            update.education = QList<ApplicationEducationV2>{ApplicationEducationV2{12, "MIT", {}, "CS", {}, {}, {}}};
        }
        const QJsonObject body = ProfileEndpoints::makeApplicationProfileV2Body(update);
        QCOMPARE(sortedKeys(body), keys);
        QCOMPARE(body.value("source"), QJsonValue("macos"));
        // The list of changes is sent even when it is empty, along with the source and the
        // expected revision.
        QCOMPARE(body.value("changes"), QJsonValue(QJsonArray()));
        if (variant == 1)
            QCOMPARE(body.value("sensitiveStorageConsent"), QJsonValue(false));
        if (variant == 2) {
            const QJsonObject row = body.value("education").toArray().first().toObject();
            // The id 12 is dropped, and the six remaining members are written even when unset,
            // with the degree as null. Rows of the fixed profile leave such members out instead.
            QCOMPARE(sortedKeys(row), (QStringList{"degree", "endDate", "fieldOfStudy", "gpa", "school", "startDate"}));
            QCOMPARE(row.value("degree"), QJsonValue(QJsonValue::Null));
        }
    }

    // Covers which members a single change carries for its state and scope. The boolean columns
    // decide whether the value 5 and the scope value "Acme" are supplied at all.
    void changeForms_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<bool>("hasScopeValue");
        QTest::addColumn<QJsonObject>("expected");
        // Both 5 and "Acme" are supplied here, yet neither is written: the state is declined and
        // the scope is global.
        QTest::newRow("declined drops the value")
            << "declined" << "global" << true << true
            << QJsonObject{{"key", "k"}, {"state", "declined"}, {"scope", "global"}};
        // An answered change keeps its value key, as null when there is no value.
        QTest::newRow("answered without value")
            << "answered" << "global" << false << false
            << QJsonObject{{"key", "k"}, {"state", "answered"}, {"scope", "global"}, {"value", QJsonValue::Null}};
        // The company scope brings the scopeValue key with it, as an empty string when no company
        // was given.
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
        ApplicationProfileChangeV2 change{"k", state, hasValue ? std::optional(ApplyJSONValue::number(5)) : std::nullopt, scope,
                                          hasScopeValue ? std::optional<QString>("Acme") : std::nullopt};
        // Whole objects are compared, so an extra key fails the row as much as a missing one.
        QCOMPARE(change.foundationValue(), expected);
    }

    // Each row names a base reply, a slash-separated path for withMember, the value to put there,
    // and the probe to read afterwards. An empty path sends the base reply unchanged.
    void syncedRecords_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");
        const QJsonValue removed;
        // An empty expectation: the reply fails as a whole.
        QTest::newRow("schema as sent") << "schema" << "" << removed << "fields" << "work_authorization_us,phone";
        QTest::newRow("schema, education required missing")
            << "schema" << "education_required" << removed << "educationRequired" << "false";
        // Null reads as false here, whereas the string "true" in the next row is a wrong type and
        // fails the whole schema.
        QTest::newRow("schema, education required null")
            << "schema" << "education_required" << QJsonValue(QJsonValue::Null) << "educationRequired" << "false";
        QTest::newRow("schema, education required as a string")
            << "schema" << "education_required" << QJsonValue("true") << "fields" << "";
        QTest::newRow("schema without categories") << "schema" << "categories" << removed << "fields" << "";
        QTest::newRow("schema, categories not a list")
            << "schema" << "categories" << QJsonValue(QJsonObject()) << "fields" << "";
        // The base has one category, so position 1 appends a null as the second. The list is read
        // element by element, and the unreadable element is skipped without failing the reply.
        QTest::newRow("schema, a null category dropped")
            << "schema" << "categories/1" << QJsonValue(QJsonValue::Null) << "categories" << "work";
        QTest::newRow("definition without storage, dropped alone")
            << "schema" << "fields/1/storage" << removed << "fields" << "work_authorization_us";
        QTest::newRow("option without label drops its definition")
            << "schema" << "fields/0/options/0/label" << removed << "fields" << "phone";
        // An empty option list counts as 0 options, which the probe keeps apart from "none", an
        // unset list.
        QTest::newRow("empty option list") << "schema" << "fields/0/options" << QJsonValue(QJsonArray()) << "options" << "0";
        QTest::newRow("no option list") << "schema" << "fields/0/options" << removed << "options" << "none";
        // The damage stops at the definition: the number 3 among the states loses the phone field,
        // but the other field is still read.
        QTest::newRow("a state that is not a string drops its definition")
            << "schema" << "fields/1/allowed_unanswered_states" << QJsonValue(QJsonArray{"declined", 3}) << "fields"
            << "work_authorization_us";

        QTest::newRow("profile as sent, underscored key kept")
            << "profile" << "" << removed << "keys" << "work_authorization_us";
        QTest::newRow("answer and scope read")
            << "profile" << "" << removed << "value" << "citizen company Acme";
        QTest::newRow("value null is no value")
            << "profile" << "profile/fields/work_authorization_us/value" << QJsonValue(QJsonValue::Null) << "value"
            << "(none) company Acme";
        // An object is accepted as an answer but has no display text, so the joined result starts
        // with the separating space. It still counts as a value, otherwise "(none)" would appear.
        QTest::newRow("object value")
            << "profile" << "profile/fields/work_authorization_us/value" << QJsonValue(QJsonObject{{"min_pay", 1}})
            << "value" << " company Acme";
        QTest::newRow("value without scope fails the profile")
            << "profile" << "profile/fields/work_authorization_us/scope" << removed << "keys" << "";
        // The profile is stricter than the schema: one unreadable answer fails the whole reply
        // instead of being dropped alone.
        QTest::newRow("value of an answer not an object")
            << "profile" << "profile/fields/work_authorization_us" << QJsonValue("citizen") << "keys" << "";
        QTest::newRow("row without school fails the profile")
            << "profile" << "profile/education/0/school" << removed << "keys" << "";
        QTest::newRow("gpa as a number fails the profile")
            << "profile" << "profile/education/0/gpa" << QJsonValue(3.8) << "keys" << "";
        QTest::newRow("no storage consent") << "profile" << "profile/sensitive_storage" << removed << "keys" << "";
        QTest::newRow("a missing key not a string")
            << "profile" << "profile/completeness/missing_keys/0" << QJsonValue(4) << "keys" << "";
        // The time is held as text and must come back character for character. Its member is
        // optional, since the base reply has none and still decodes.
        QTest::newRow("confirmation time kept as sent")
            << "profile" << "profile/confirmed_at" << QJsonValue("2026-11-03T18:20:00Z") << "confirmedAt"
            << "2026-11-03T18:20:00Z";
        QTest::newRow("confirmation time not a string")
            << "profile" << "profile/confirmed_at" << QJsonValue(1) << "keys" << "";
    }
    void syncedRecords()
    {
        QFETCH(QString, reply);
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, probe);
        QFETCH(QString, expected);
        const QJsonObject base = object(reply == u"schema" ? syncedSchemaReply : syncedProfileReply);
        const QStringList steps = path.isEmpty() ? QStringList() : path.split(u'/');
        // The outermost value is an object in both replies, so converting the result back with
        // toObject loses nothing.
        const QJsonObject body = path.isEmpty() ? base : withMember(base, steps, value).toObject();
        const QByteArray bytes = QJsonDocument(body).toJson();
        // Stays empty when decoding fails, which is what the rows for failing replies compare
        // against.
        QString actual;
        if (reply == u"schema") {
            const auto schema = Json::decode<ApplicationProfileSchemaV2Response>(bytes);
            if (schema.ok()) {
                const ApplicationProfileSchemaV2Response &s = schema.value();
                QStringList names;
                for (const auto &field : s.fields)
                    names.append(field.key);
                QStringList categories;
                for (const auto &category : s.categories)
                    categories.append(category.key);
                // first() must not be called on an empty list, and some rows drop definitions. The
                // options probe looks at the first remaining field alone.
                const auto options = s.fields.isEmpty() ? std::nullopt : s.fields.first().options;
                // The last two branches serve the options probe, and a misspelled probe name would
                // land there as well.
                actual = probe == u"fields"              ? joined(names)
                         : probe == u"categories"        ? joined(categories)
                         : probe == u"educationRequired" ? QString(s.educationRequired ? "true" : "false")
                         : options                        ? QString::number(options->size())
                                                          : QStringLiteral("none");
            }
        } else if (const auto read = Json::decode<ApplicationProfileV2Response>(bytes); read.ok()) {
            const ApplicationProfileV2 &p = read.value().profile;
            // A key that is not in the map gives a default-built answer instead of an error, so
            // the keys probe is what proves the key is there.
            const ApplicationProfileFieldValueV2 answer = p.fields.value("work_authorization_us");
            actual = probe == u"keys"   ? joined(p.fields.keys())
                     : probe == u"value" ? QStringList{answer.value ? answer.value->displayString() : "(none)",
                                                       answer.scope, answer.scopeValue.value_or("-")}.join(u' ')
                                         : p.confirmedAt.value_or("-");
            // What is read is written back and read again alike.
            const auto again = ApplicationProfileV2::fromJson(p.toJson());
            // Runs for each profile row that decodes, including the one with an object value. The
            // first operand keeps a failed second read from being dereferenced.
            QVERIFY(again && *again == p);
        }
        QCOMPARE(actual, expected);
    }

    // Drives the three synced endpoints in turn. Each request is checked before the next call,
    // because lastRequest would then describe the newer one.
    void syncedProfileOverTheWire()
    {
        ClientFixture fx;
        fx.backend.on("GET", "/api/roleseek/application-profile/schema",
                      FakeReply::json(200, object(R"({"success":true,"schema_version":"2","categories":[{"key":"a","label":"A"},{"key":"b"}],)"
                                                  R"("fields":[{"key":"f","category":"a","label":"F","input_type":"text","sensitivity":"standard",)"
                                                  R"("required_for_onboarding":true,"storage":"plain","options":[{"value":"x"}]}],"education_fields":[]})")));
        fx.backend.on("GET", "/api/roleseek/application-profile",
                      FakeReply::json(200, object(syncedProfileReply)));
        fx.backend.on("PATCH", "/api/roleseek/application-profile",
                      FakeReply::json(409, object(R"({"error":"Profile changed","code":"stale_revision"})")));

        const auto schema = await(ProfileEndpoints::getApplicationProfileSchemaV2(*fx.client));
        QVERIFY(schema.ok());
        // Category b has no label and is dropped, leaving a.
        QCOMPARE(schema.value().categories.size(), 1);
        QCOMPARE(schema.value().fields.size(), 0); // the option without a label drops its field
        // The reply has no education_required member, which reads as false.
        QVERIFY(!schema.value().educationRequired);
        QCOMPARE(QString::fromUtf8(fx.backend.lastRequest().target), QStringLiteral("/api/roleseek/application-profile/schema"));

        const auto profile = await(ProfileEndpoints::getApplicationProfileV2(*fx.client));
        QCOMPARE(profile.value().profile.revision, 4);
        // The call adds the query that asks for sensitive answers. The fake reply was registered
        // under the bare path and still answers it.
        QCOMPARE(QString::fromUtf8(fx.backend.lastRequest().target),
                 QStringLiteral("/api/roleseek/application-profile?includeSensitive=true"));

        ProfileEndpoints::ProfileUpdateV2 update;
        // Revision 3 is behind the 4 just read, as after a change made elsewhere. The 409 itself
        // is canned and does not depend on this number.
        update.expectedRevision = 3;
        const auto saved = await(ProfileEndpoints::updateApplicationProfileV2(*fx.client, update));
        // Here the refusal comes as an HTTP error status, so the call fails and the status is read
        // from the error. The fixed profile's refusal above came with status 200 and counted as a
        // success.
        QVERIFY(!saved.ok());
        QVERIFY(saved.error().isServerStatus(409));
        QCOMPARE(fx.backend.lastRequest().method, QStringLiteral("PATCH"));
        QCOMPARE(fx.backend.lastRequest().jsonObject().value("expectedRevision").toInteger(), 3);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code has to be
// included below. Without that include the test would not link.
PELLORA_TEST_GUILESS_MAIN(TestApplicationProfile)
#include "tst_applicationprofile.moc"

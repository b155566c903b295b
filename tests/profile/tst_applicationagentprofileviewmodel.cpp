/*
 * Drives the view model through a client against a fake backend and judges it by the state the
 * model shows and by the requests the backend recorded. A test builds its own
 * SyncedProfileFixture, whose standing replies let both reads and the save succeed, and swaps in
 * the reply under test before the call that fetches it. The refusal and body tables carry Edit
 * callbacks, run on a loaded model between load() and save(). Tests of timing hold a reply at a
 * named gate, look at the model, then release it. Expected values such as revision 4 come from the
 * reply builders, so changing a builder changes what many tests expect.
 */
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "profile/ApplicationAgentProfileViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <functional>

// The synced profile's view model over the loopback backend: its two reads, the checks a
// save runs (each refusal sends nothing), the body a save sends, the outcomes of a save
// (accepted, refused, a revision conflict, an error), saves and replies that come at the
// wrong time, and the rows the form draws.

using Edit = std::function<void(ApplicationAgentProfileViewModel &)>;
// QTest carries a row's columns as QVariants, so the callback type has to be known to the
// meta-type system. The macro specializes a Qt template and therefore stands outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Edit)

namespace {

const QString schemaPath = QStringLiteral("/api/roleseek/application-profile/schema");
// Serves both the read and the save, told apart by the method alone. It is also a prefix of
// schemaPath, so the counts in the fixture depend on the backend matching whole paths: after one
// load reads() is 1, not 2.
const QString profilePath = QStringLiteral("/api/roleseek/application-profile");

// Builds one field of the schema in the server's spelling. Choices and allowed unanswered states
// are not parameters; schemaReply inserts them afterwards for the fields that have them.
QJsonObject definition(const char *key, const char *category, const char *label, const char *inputType,
                       bool required = false, const char *sensitivity = "standard")
{
    return QJsonObject{{"key", key},
                       {"category", category},
                       {"label", label},
                       {"input_type", inputType},
                       {"sensitivity", sensitivity},
                       {"required_for_onboarding", required},
                       {"storage", "answer"}};
}

// The schema behind these tests, with one field for each case they need: a required text, a
// number, a multiselect, a sensitive select, and a field in the education category.
// educationRequired sets only the flag for the list as a whole; the school column is required
// within a row either way.
QJsonObject schemaReply(bool educationRequired = false)
{
    QJsonObject name = definition("legal_name", "identity", "Legal name", "text", true);
    // The one unanswered state that still counts as complete when confirming. Any other, such as
    // declined, blocks the confirmation of this required field, though it can be saved without
    // confirming.
    name.insert("allowed_unanswered_states", QJsonArray{"intentionally_blank"});
    QJsonObject languages = definition("languages", "work", "Languages", "multiselect");
    languages.insert("options", QJsonArray{QJsonObject{{"value", "en"}, {"label", "English"}},
                                           QJsonObject{{"value", "fr"}, {"label", "French"}}});
    QJsonObject veteran = definition("veteran_status", "work", "Veteran status", "select", false, "sensitive");
    veteran.insert("options", QJsonArray{QJsonObject{{"value", "no"}, {"label", "Not a veteran"}}});
    // Education columns mark themselves with "required", while profile fields use
    // "required_for_onboarding". Only three columns are listed here, yet the model also takes
    // edits to degree and fieldOfStudy and sends them.
    const auto column = [](const char *key, const char *label, const char *inputType, bool required) {
        return QJsonObject{{"key", key}, {"label", label}, {"input_type", inputType}, {"required", required}};
    };
    return QJsonObject{
        {"success", true},
        {"schema_version", "2"},
        {"categories", QJsonArray{QJsonObject{{"key", "identity"}, {"label", "Identity"}},
                                  QJsonObject{{"key", "education"}, {"label", "Education"}},
                                  QJsonObject{{"key", "empty"}, {"label", "Nothing here"}},
                                  QJsonObject{{"key", "work"}, {"label", "Work & pay"}}}},
        {"fields", QJsonArray{name, definition("school_notes", "education", "School notes", "text"),
                              definition("years_experience", "work", "Years of experience", "number"), languages,
                              veteran}},
        {"education_fields", QJsonArray{column("school", "School", "text", true), column("gpa", "GPA", "number", false),
                                        column("startDate", "Start", "date", false)}},
        {"education_required", educationRequired},
    };
}

// The stored profile: one answered field, one education row and no storage consent. The other
// schema fields are left out on purpose, so that they read as unanswered until a test edits them.
QJsonObject profileReply(qint64 revision = 4, bool confirmed = false)
{
    QJsonObject profile{
        {"schema_version", "2"},
        {"revision", revision},
        {"sensitive_storage", QJsonObject{{"consented", false}}},
        {"fields", QJsonObject{{"legal_name", QJsonObject{{"state", "answered"},
                                                          {"value", "Maya Chen"},
                                                          {"sensitivity", "standard"},
                                                          {"scope", "global"},
                                                          {"source", "resume"}}}}},
        {"education", QJsonArray{QJsonObject{{"id", 7}, {"school", "MIT"}, {"gpa", "3.8"}}}},
        {"completeness", QJsonObject{{"completed", 1}, {"total", 4}, {"percent", 25}, {"missing_keys", QJsonArray()}}},
    };
    // The model takes the profile as confirmed from this key being there; an unconfirmed reply
    // leaves it out altogether.
    if (confirmed)
        profile.insert("confirmed_at", "2026-11-03T18:20:00Z");
    return QJsonObject{{"success", true}, {"profile", profile}};
}

// The body of a save's answer. A refusal differs only in success being false and is still sent
// with status 200, so the model has to read the body and not just the status.
QJsonObject saveReply(bool success = true)
{
    return QJsonObject{{"success", success}, {"revision", 5}, {"changed_keys", QJsonArray()}};
}

// A client, its fake backend and a model that has read nothing yet. The replies set here stand
// until a later on() for the same method and path replaces them, so a test changes one by calling
// on() before the load or save that should meet it.
struct SyncedProfileFixture
{
    explicit SyncedProfileFixture(bool educationRequired = false, bool confirmed = false)
    {
        fx.backend.on("GET", schemaPath, FakeReply::json(200, schemaReply(educationRequired)));
        fx.backend.on("GET", profilePath, FakeReply::json(200, profileReply(4, confirmed)));
        fx.backend.on("PATCH", profilePath, FakeReply::json(200, saveReply()));
    }
    // Runs the event loop until both reads are settled. Edits come after it, since they work on
    // the rows and values that the load brings.
    void load() { await(model->load(false)); }
    int reads() const { return fx.backend.requestCount("GET", profilePath); }
    int patches() const { return fx.backend.requestCount("PATCH", profilePath); }
    // The body of the newest save. At least one PATCH must have arrived, because last() on an
    // empty list is not allowed; a test that compares two saves has to copy the first body before
    // sending the second.
    QJsonObject lastPatch() const { return fx.backend.requests("PATCH", profilePath).last().jsonObject(); }
    // Keeps the keys in the order in which they were sent, so a test can check the order as well
    // as the set.
    QStringList changedKeys() const
    {
        QStringList keys;
        for (const QJsonValue &change : lastPatch().value("changes").toArray())
            keys.append(change.toObject().value("key").toString());
        return keys;
    }

    // Declared before the model, because the model's initializer takes the client from it and
    // members are destroyed in reverse: the model goes while its client still exists.
    ClientFixture fx;
    std::unique_ptr<ApplicationAgentProfileViewModel> model =
        std::make_unique<ApplicationAgentProfileViewModel>(ApplicationAgentProfileViewModel::Dependencies{fx.client.get()});
};

} // namespace

class TestApplicationAgentProfileViewModel : public QObject
{
    Q_OBJECT
private slots:
    void loadsSchemaAndProfile()
    {
        SyncedProfileFixture t;
        QVERIFY(t.model->isLoading()); // before the first load, so the form shows it loading
        t.load();
        QVERIFY(!t.model->isLoading());
        QVERIFY(t.model->isAvailable());
        QVERIFY(!t.model->message());
        QCOMPARE(t.model->education().size(), 1);
        QVERIFY(!t.model->sensitiveConsent());
        QCOMPARE(t.model->baseline("legal_name").value->displayString(), "Maya Chen");
        // A key that was never stored reads as the unanswered value, so callers need no separate
        // case for a missing answer.
        QCOMPARE(t.model->baseline("never_stored"), ApplicationProfileFieldValueV2::unanswered());
        // Sections in schema order; the education category and one without fields have none.
        const RowListModel *rows = t.model->fieldsModel();
        // Only the first row of a section carries startsSection, so gathering the marked rows
        // gives each heading once, in the order drawn. Headings are the category labels in
        // capitals.
        QStringList sections;
        for (int i = 0; i < rows->count(); ++i) {
            const QVariantMap row = rows->get(i).toMap();
            if (row.value("startsSection").toBool())
                sections.append(row.value("section").toString());
        }
        QCOMPARE(sections, (QStringList{"IDENTITY", "WORK & PAY"}));
        // Four of the schema's five fields: school_notes belongs to the education category and
        // gets no row here.
        QCOMPARE(rows->count(), 4);
    }

    // The two reads go out together: the profile read is on its way while the schema read
    // is still unanswered.
    void bothReadsStartTogether()
    {
        SyncedProfileFixture t;
        t.fx.backend.on("GET", schemaPath, FakeReply::json(200, schemaReply()).heldUntil("schema"));
        Pending<void> load(t.model->load(false));
        // Both conditions are needed: the profile request has arrived while the schema's answer
        // sits at its gate. If the profile read waited for the schema, reads() would stay 0 and
        // this wait would never be met.
        spinUntil([&] { return t.reads() == 1 && t.fx.backend.heldReplyCount("schema") == 1; });
        QVERIFY(!load.done());
        t.fx.backend.releaseGate("schema");
        load.result();
        QVERIFY(t.model->isAvailable());
    }

    // A failed schema read drops the profile read at once, without waiting for its answer.
    void failedSchemaReadCancelsTheProfileRead()
    {
        // The two replies are set so that the order is certain: the schema fails at once, and the
        // profile cannot answer before the gate opens at the end of the test.
        SyncedProfileFixture t;
        t.fx.backend.on("GET", schemaPath, FakeReply::json(503, QJsonObject{{"error", "Apply is resting"}}));
        t.fx.backend.on("GET", profilePath, FakeReply::json(200, profileReply()).heldUntil("profile"));
        Pending<void> load(t.model->load(false));
        // Would not finish here if load() waited for both reads, since nothing has opened the
        // profile's gate.
        load.result(); // while the profile's answer is still held back
        QCOMPARE(t.reads(), 1);
        QVERIFY(!t.model->isLoading());
        QVERIFY(!t.model->isAvailable());
        QVERIFY(!t.model->profile());
        // Only the beginning is compared, which leaves the model free to add to the server's text.
        QVERIFY(t.model->message()->startsWith("Apply is resting"));
        t.fx.backend.releaseGate("profile");
    }

    // Only the profile failing: the message says why, and the schema just read is dropped.
    void failedProfileReadKeepsWhatWasThere()
    {
        SyncedProfileFixture t;
        t.load();
        t.model->setFieldValueText("years_experience", "3");
        t.fx.backend.on("GET", profilePath, FakeReply::json(404, QJsonObject{{"error", "Not enabled"}}));
        // Differs from the schema already loaded in educationRequired alone. Reading false after
        // the failed load therefore shows that the old schema is still in place: schema and
        // profile are replaced together or not at all.
        t.fx.backend.on("GET", schemaPath, FakeReply::json(200, schemaReply(true)));
        t.load();
        QVERIFY(t.model->message()->startsWith("Not enabled"));
        QVERIFY(!t.model->schema()->educationRequired);
        QCOMPARE(t.model->modifiedKeys(), QSet<QString>{"years_experience"});
    }

    // Each row names an edit to the loaded profile and the message that save() must answer with.
    // An edit should break one rule only, otherwise the row comes to depend on the order in which
    // save() runs its checks.
    void refusals_data()
    {
        QTest::addColumn<bool>("educationRequired");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("message");
        // Makes an edit that sets the state first and then the text; a null text leaves the value
        // unset. The returned callback runs long after this function has ended, so it copies the
        // pointers, which must point to string literals.
        const auto set = [](const char *key, const char *state, const char *text) {
            return [=](ApplicationAgentProfileViewModel &m) {
                m.setFieldState(key, state);
                if (text)
                    m.setFieldValueText(key, text);
            };
        };
        // The profile is unconfirmed and untouched. The same empty edit on a profile the server
        // has confirmed does go out, as the first row of bodies_data shows.
        QTest::newRow("nothing to save") << false << Edit([](auto &) {})
                                         << "Make a profile change or confirm the profile before saving.";
        QTest::newRow("confirming with a required field unanswered")
            << false << Edit([](auto &m) {
                   m.setFieldState("legal_name", "unknown");
                   m.setConfirmed(true);
               })
            << "Complete every required application-profile field before confirming.";
        // legal_name allows only intentionally_blank in place of an answer, so declined does not
        // complete it. Without the confirmation the same state is accepted.
        QTest::newRow("confirming with a required field in a state it does not allow")
            << false << Edit([](auto &m) {
                   m.setFieldState("legal_name", "declined");
                   m.setConfirmed(true);
               })
            << "Complete every required application-profile field before confirming.";
        // update() hands the field value itself to the callback, which puts the string "ten" into
        // a number field without going through the text setter.
        QTest::newRow("confirming checks every answered field, edited or not")
            << false << Edit([](auto &m) {
                   m.update("years_experience", [](ApplicationProfileFieldValueV2 &v) {
                       v.state = "answered";
                       v.value = ApplyJSONValue::string("ten");
                   });
                   m.setConfirmed(true);
               })
            << "Years of experience needs a valid number.";
        // The null text means that only the state is set: the field claims an answer and has none.
        QTest::newRow("answered without a value") << false << Edit(set("years_experience", "answered", nullptr))
                                                  << "Every answered field needs a value. Choose intentionally blank "
                                                     "when appropriate.";
        // The whole text has to read as a number; "12a" is not cut down to 12.
        QTest::newRow("number that does not read") << false << Edit(set("years_experience", "answered", "12a"))
                                                   << "Years of experience needs a valid number.";
        // The schema offers en and fr. The valid en does not carry the answer through, since de is
        // not on offer.
        QTest::newRow("selection not offered") << false << Edit(set("languages", "answered", "en, de"))
                                               << "Languages contains an unsupported selection.";
        // The scope is checked for a declined field too, not only for an answered one. Only the
        // unknown state escapes it, as a row of bodies_data shows.
        QTest::newRow("scoped answer without a scope value")
            << false << Edit([](auto &m) {
                   m.setFieldState("legal_name", "declined");
                   m.setFieldScope("legal_name", "company");
               })
            << "Provider- and company-specific answers require a scope value.";
        // Two blanks count as no scope value, although the field itself is answered and otherwise
        // fit to send.
        QTest::newRow("scope value of blanks")
            << false << Edit([](auto &m) {
                   m.setFieldScope("legal_name", "provider");
                   m.setFieldScopeValue("legal_name", "  ");
               })
            << "Provider- and company-specific answers require a scope value.";
        // "no" is one of the offered options, so the missing consent is the only thing that stops
        // this save.
        QTest::newRow("sensitive answer without consent") << false << Edit(set("veteran_status", "answered", "no"))
                                                          << "Enable encrypted sensitive storage before saving "
                                                             "sensitive answers.";
        // Withdrawing consent leaves the drafted answer where it is, so save() has to check
        // consent as it stands when saving and not as it stood when the answer was typed.
        QTest::newRow("sensitive answer after withdrawing consent")
            << false << Edit([](auto &m) {
                   m.enableSensitiveStorage();
                   m.setFieldState("veteran_status", "answered");
                   m.setFieldValueText("veteran_status", "no");
                   m.disableSensitiveStorage();
               })
            << "Enable encrypted sensitive storage before saving sensitive answers.";
        // The edit is legal when education is optional, where bodies_data expects an empty list to
        // be sent. Only the schema's flag turns it into a refusal.
        QTest::newRow("every row removed, education required") << true << Edit([](auto &m) { m.removeEducation(0); })
                                                               << "Complete every required education field before "
                                                                  "saving.";
        // Education is optional here, but a row that exists must still fill its required columns,
        // and a new row starts without a school.
        QTest::newRow("a row without its required school") << false << Edit([](auto &m) { m.addEducation(); })
                                                           << "Complete every required education field before saving.";
        QTest::newRow("gpa with a decimal comma")
            << false << Edit([](auto &m) { m.updateEducation(0, "gpa", "3,8"); }) << "GPA needs a valid number.";
        // The text has the shape of a date, but 2023 is not a leap year, so the calendar is
        // checked as well as the format.
        QTest::newRow("start on a day that does not exist")
            << false << Edit([](auto &m) { m.updateEducation(0, "startDate", "2023-02-29"); })
            << "Start needs a valid year or date.";
    }
    void refusals()
    {
        QFETCH(bool, educationRequired);
        QFETCH(Edit, edit);
        QFETCH(QString, message);
        SyncedProfileFixture t(educationRequired);
        t.load();
        // Runs after the load, so that it edits the served profile rather than an empty model.
        edit(*t.model);
        QCOMPARE(await(t.model->save()), false);
        // value_or turns a missing message into readable text, so a failure prints what was there
        // instead of dereferencing an empty optional.
        QCOMPARE(t.model->message().value_or("(none)"), message);
        QVERIFY(!t.model->isSaving());
        // The save has finished by now, so a count of 0 means that the refusal came from the
        // model's own checks and not from the backend.
        QCOMPARE(t.patches(), 0);
    }

    // The expected objects are compared whole, so a key sent without need fails a row just as a
    // missing one does.
    void bodies_data()
    {
        QTest::addColumn<bool>("serverConfirmed");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QJsonObject>("expected");
        // What a save sends at the least: the revision it was based on and a list of changes, even
        // if empty. The consent, confirmation and education keys appear only when the user has
        // touched those parts.
        const QJsonObject bare{{"expectedRevision", 4}, {"source", "macos"}, {"changes", QJsonArray()}};
        // Takes the body by value, so that each row extends its own copy and bare stays as it is.
        const auto with = [](QJsonObject body, const char *key, const QJsonValue &value) {
            body.insert(key, value);
            return body;
        };
        QTest::newRow("confirmed on the server, no edits") << true << Edit([](auto &) {}) << bare;
        QTest::newRow("confirming an unconfirmed profile")
            << false << Edit([](auto &m) { m.setConfirmed(true); }) << with(bare, "confirmProfile", true);
        // Consent ends at false, which is also what the server holds, and is still sent: having
        // been touched is what counts, not a difference from the loaded value.
        QTest::newRow("withdrawn consent")
            << false << Edit([](auto &m) {
                   m.enableSensitiveStorage();
                   m.disableSensitiveStorage();
               })
            << with(bare, "sensitiveStorageConsent", false);
        QTest::newRow("every row removed, education optional")
            << false << Edit([](auto &m) { m.removeEducation(0); }) << with(bare, "education", QJsonArray());
        // One edited cell sends the full list of rows. Columns without a value go out as null,
        // including startDate and endDate that nobody touched, the GPA stays a string, and the
        // row's id of 7 is left out.
        QTest::newRow("a blank degree is none, a padded one kept")
            << false << Edit([](auto &m) {
                   m.updateEducation(0, "degree", "  ");
                   m.updateEducation(0, "fieldOfStudy", " CS ");
               })
            << with(bare, "education",
                    QJsonArray{QJsonObject{{"school", "MIT"}, {"degree", QJsonValue::Null}, {"fieldOfStudy", " CS "},
                                           {"gpa", "3.8"}, {"startDate", QJsonValue::Null}, {"endDate", QJsonValue::Null}}});
        // Edits are not compared with the loaded value. Once a field has been set its key stays
        // among the modified ones, even if the text returns to "Maya Chen".
        QTest::newRow("set back to the loaded value, still sent")
            << false << Edit([](auto &m) {
                   m.setFieldValueText("legal_name", "Maya");
                   m.setFieldValueText("legal_name", "Maya Chen");
               })
            << with(bare, "changes",
                    QJsonArray{QJsonObject{{"key", "legal_name"}, {"state", "answered"}, {"scope", "global"},
                                           {"value", "Maya Chen"}}});
        // The company scope has an empty value, which would refuse a declined or answered field
        // but passes for unknown. The number 2 is not sent, because a value goes out only with an
        // answered state.
        QTest::newRow("a key the schema does not know, unknown state never scope-checked")
            << false << Edit([](auto &m) {
                   m.update("retired_field", [](ApplicationProfileFieldValueV2 &v) {
                       v.scope = "company";
                       v.value = ApplyJSONValue::number(2);
                   });
               })
            << with(bare, "changes",
                    QJsonArray{QJsonObject{{"key", "retired_field"}, {"state", "unknown"}, {"scope", "company"},
                                           {"scopeValue", ""}}});
        // scopeValue is sent only beside a scope other than global, which is why the rows with a
        // global scope do not expect it.
        QTest::newRow("declined drops the value, provider scope")
            << false << Edit([](auto &m) {
                   m.setFieldState("legal_name", "declined");
                   m.setFieldScope("legal_name", "provider");
                   m.setFieldScopeValue("legal_name", "Greenhouse");
               })
            << with(bare, "changes",
                    QJsonArray{QJsonObject{{"key", "legal_name"}, {"state", "declined"}, {"scope", "provider"},
                                           {"scopeValue", "Greenhouse"}}});
        // The text " 7.5\t" loses its blanks and is sent as the JSON number 7.5, and a multiselect
        // is sent as an array even for one choice. The languages change stands first because
        // changes are sorted by key, though it was edited second.
        QTest::newRow("number and selection")
            << false << Edit([](auto &m) {
                   m.setFieldState("years_experience", "answered");
                   m.setFieldValueText("years_experience", " 7.5\t");
                   m.setFieldState("languages", "answered");
                   m.setFieldOption("languages", "fr", true);
               })
            << with(bare, "changes",
                    QJsonArray{QJsonObject{{"key", "languages"}, {"state", "answered"}, {"scope", "global"},
                                           {"value", QJsonArray{"fr"}}},
                               QJsonObject{{"key", "years_experience"}, {"state", "answered"}, {"scope", "global"},
                                           {"value", 7.5}}});
    }
    void bodies()
    {
        QFETCH(bool, serverConfirmed);
        QFETCH(Edit, edit);
        QFETCH(QJsonObject, expected);
        SyncedProfileFixture t(false, serverConfirmed);
        t.load();
        // Checked before the edit, which may itself set the confirmation; afterwards the loaded
        // state could no longer be told from the edited one.
        QCOMPARE(t.model->confirmed(), serverConfirmed);
        edit(*t.model);
        QCOMPARE(await(t.model->save()), true);
        QCOMPARE(t.patches(), 1);
        QCOMPARE(t.lastPatch(), expected);
    }

    // Changes go out in the order of their keys, not of the edits or the schema.
    void changesOrderedByKey()
    {
        SyncedProfileFixture t;
        t.load();
        // The state intentionally_blank needs no value, so one loop can set fields of different
        // types and a key the schema does not know. The schema's order would put legal_name first;
        // sorting puts languages before it, since "la" comes before "le".
        for (const char *key : {"years_experience", "legal_name", "b_unknown", "languages"})
            t.model->setFieldState(key, "intentionally_blank");
        QVERIFY(await(t.model->save()));
        QCOMPARE(t.changedKeys(), (QStringList{"b_unknown", "languages", "legal_name", "years_experience"}));
    }

    // Accepted: "Profile saved" stays through the full reload, which drops every edit.
    void acceptedSaveReloadsInFull()
    {
        SyncedProfileFixture t;
        t.load();
        t.model->setFieldValueText("legal_name", "Maya C.");
        t.model->updateEducation(0, "gpa", "3.9");
        t.model->enableSensitiveStorage();
        // Set after the first load, so that only the reload sees revision 5. The reply still has
        // the GPA 3.8, so finding 3.8 after the save proves that the local 3.9 was dropped.
        t.fx.backend.on("GET", profilePath, FakeReply::json(200, profileReply(5)));
        // Created after the load and just before the save, so that it counts the signals of this
        // save alone.
        QSignalSpy saving(t.model.get(), &ApplicationAgentProfileViewModel::isSavingChanged);
        QVERIFY(await(t.model->save()));
        QCOMPARE(t.reads(), 2);
        QCOMPARE(t.model->message(), std::optional<QString>("Profile saved"));
        QCOMPARE(t.model->profile()->revision, 5);
        QVERIFY(t.model->drafts().isEmpty() && t.model->modifiedKeys().isEmpty());
        QVERIFY(!t.model->educationDirty() && !t.model->consentDirty());
        QCOMPARE(t.model->education().first().gpa, std::optional<QString>("3.8"));
        QVERIFY(!t.model->isSaving());
        QCOMPARE(saving.count(), 2); // on, then off once the reload is done
    }

    // Refused by the server: "Save failed", nothing reloaded, every edit kept.
    void refusedSaveKeepsEverything()
    {
        SyncedProfileFixture t;
        t.load();
        t.model->setFieldValueText("legal_name", "Maya C.");
        t.fx.backend.on("PATCH", profilePath, FakeReply::json(200, saveReply(false)));
        QCOMPARE(await(t.model->save()), false);
        QCOMPARE(t.model->message(), std::optional<QString>("Save failed"));
        QCOMPARE(t.reads(), 1);
        QCOMPARE(t.model->modifiedKeys(), QSet<QString>{"legal_name"});
    }

    // Another client saved first: the newest revision is loaded, the edits stay, and the
    // next save sends the same changes against it.
    void conflictReloadsKeepingEdits()
    {
        SyncedProfileFixture t;
        t.load();
        t.model->setFieldValueText("legal_name", "Maya C.");
        t.model->updateEducation(0, "gpa", "3.9");
        t.model->setConfirmed(true);
        // enqueue() answers one request only. The second save falls through to the fixture's
        // standing reply and is accepted.
        t.fx.backend.enqueue("PATCH", profilePath, FakeReply::json(409, QJsonObject{{"error", "stale revision"}}));
        // The newer profile still has the old name, the old GPA and no confirmation, so whatever
        // differs from it in the checks below must come from the kept edits.
        t.fx.backend.on("GET", profilePath, FakeReply::json(200, profileReply(9, false)));
        QCOMPARE(await(t.model->save()), false);
        QCOMPARE(t.model->message(), std::optional<QString>(ApplicationAgentProfileViewModel::conflictMessage()));
        QCOMPARE(t.reads(), 2);
        QCOMPARE(t.model->profile()->revision, 9);
        QCOMPARE(t.model->baseline("legal_name").value->displayString(), "Maya C.");
        QCOMPARE(t.model->education().first().gpa, std::optional<QString>("3.9"));
        QVERIFY(t.model->confirmed());
        QVERIFY(!t.model->isSaving());
        // Copied before the next save, after which lastPatch() returns the second body.
        const QJsonObject first = t.lastPatch();
        QVERIFY(await(t.model->save()));
        const QJsonObject second = t.lastPatch();
        QCOMPARE(second.value("expectedRevision").toInteger(), 9);
        QCOMPARE(second.value("changes"), first.value("changes"));
        QCOMPARE(second.value("education"), first.value("education"));
    }

    // An error that is not a revision conflict shows its text and reloads nothing.
    void failedSaveShowsTheError()
    {
        SyncedProfileFixture t;
        t.load();
        t.model->setFieldValueText("legal_name", "Maya C.");
        t.fx.backend.on("PATCH", profilePath, FakeReply::json(500, QJsonObject{{"error", "Database unavailable"}}));
        QCOMPARE(await(t.model->save()), false);
        QVERIFY(t.model->message()->startsWith("Database unavailable"));
        QCOMPARE(t.reads(), 1);
        QCOMPARE(t.model->modifiedKeys().size(), 1);
    }

    // Saved, but the reload failed: still saved; the message says what went wrong.
    void savedButReloadFailed()
    {
        SyncedProfileFixture t;
        t.load();
        t.model->setFieldValueText("legal_name", "Maya C.");
        t.fx.backend.on("GET", profilePath, FakeReply::json(500, QJsonObject{{"error", "Try later"}}));
        QVERIFY(await(t.model->save()));
        QVERIFY(t.model->message()->startsWith("Try later"));
        // Edits are dropped by a successful reload and not by the accepted save, so after this
        // failure the old revision and the modified key are both still there.
        QCOMPARE(t.model->profile()->revision, 4);
        QCOMPARE(t.model->modifiedKeys().size(), 1);
    }

    // A save while one is on its way sends nothing; the one press sends one request.
    void saveWhileSavingSendsNothing()
    {
        SyncedProfileFixture t;
        t.load();
        t.model->setFieldValueText("legal_name", "Maya C.");
        t.fx.backend.on("PATCH", profilePath, FakeReply::json(200, saveReply()).heldUntil("patch"));
        Pending<bool> first(t.model->save());
        // True as soon as save() returns, before the event loop has run, so a second press cannot
        // slip in ahead of the flag.
        QVERIFY(t.model->isSaving());
        QVERIFY(!t.model->message());
        spinUntil([&] { return t.fx.backend.heldReplyCount("patch") == 1; });
        Pending<bool> second(t.model->save());
        // Done without spinning the loop: the second save is turned away at once and does not
        // queue behind the first.
        QVERIFY(second.done());
        QCOMPARE(second.result(), false);
        t.fx.backend.releaseGate("patch");
        QVERIFY(first.result());
        QCOMPARE(t.patches(), 1);
    }

    // The form gone while the save is on its way: the late reply changes nothing.
    void replyAfterTheModelIsGone()
    {
        SyncedProfileFixture t;
        t.load();
        t.model->setFieldValueText("legal_name", "Maya C.");
        t.fx.backend.on("PATCH", profilePath, FakeReply::json(200, saveReply()).heldUntil("patch"));
        Pending<bool> save(t.model->save());
        spinUntil([&] { return t.fx.backend.heldReplyCount("patch") == 1; });
        // Destroys the model while its save is suspended at the held reply. When the reply
        // arrives, the coroutine must notice that before it touches a member, and end with false.
        t.model.reset();
        t.fx.backend.releaseGate("patch");
        QCOMPARE(save.result(), false);
        QCOMPARE(t.reads(), 1); // no reload for a model that is gone
    }

    // Edits reach the form one row at a time.
    void anEditChangesOneRow()
    {
        SyncedProfileFixture t;
        t.load();
        RowListModel *rows = t.model->fieldsModel();
        // The spies start after the load, which fills the rows and would otherwise be counted.
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        t.model->setFieldState("years_experience", "answered");
        t.model->setFieldValueText("years_experience", "12");
        QCOMPARE(changed.count(), 2);
        const int at = rows->indexOfKey(QString("years_experience"));
        // Arguments 0 and 1 are the first and last index of the changed range; both must be the
        // edited row, or the form would refresh its neighbours too.
        for (const auto &signal : changed) {
            QCOMPARE(signal.at(0).toModelIndex().row(), at);
            QCOMPARE(signal.at(1).toModelIndex().row(), at);
        }
        QCOMPARE(rows->get(at).toMap().value("valueText"), QVariant("12"));
        // A reset or a new row would make a view rebuild its items, including the field being
        // typed in.
        QCOMPARE(reset.count() + inserted.count(), 0);

        RowListModel *education = t.model->educationModel();
        QSignalSpy rowChanged(education, &QAbstractItemModel::dataChanged);
        t.model->addEducation();
        t.model->updateEducation(1, "school", "Stanford");
        // Adding a row is an insertion and not a data change, so the one signal belongs to the
        // school edit.
        QCOMPARE(rowChanged.count(), 1);
        QCOMPARE(education->get(1).toMap().value("title"), QVariant("Stanford"));
        QCOMPARE(education->get(0).toMap().value("title"), QVariant("MIT"));
    }

    // Only one row is loaded, so indexes 3 and 5 are out of range, and "honours" is no column the
    // model knows. Reading there gives an empty string, while removing and editing do nothing and
    // must not mark the education as changed.
    void educationRows()
    {
        SyncedProfileFixture t;
        t.load();
        QCOMPARE(t.model->educationValue(5, "school"), QString());
        t.model->removeEducation(5);
        t.model->updateEducation(0, "honours", "x");
        t.model->updateEducation(3, "gpa", "x");
        QVERIFY(!t.model->educationDirty());
        t.model->addEducation();
        QCOMPARE(t.model->educationModel()->get(1).toMap().value("title"), QVariant("New education"));
        // Unlike a degree of blanks, which is sent as null, a school of blanks is stored
        // unchanged.
        t.model->updateEducation(1, "school", "  ");
        QCOMPARE(t.model->education().at(1).school, "  "); // the school keeps what was typed
        QCOMPARE(t.model->educationValue(0, "gpa"), "3.8");
        QCOMPARE(t.model->educationValue(0, "degree"), QString());
        QVERIFY(t.model->educationDirty());
    }

    // The storage toggle: off only asks; "Remove sensitive answers" withdraws.
    void consentWithdrawalAsksFirst()
    {
        SyncedProfileFixture t;
        t.load();
        t.model->enableSensitiveStorage();
        QVERIFY(t.model->sensitiveConsent() && t.model->consentDirty());
        // Raises only the flag that shows the question; consent changes in
        // disableSensitiveStorage(), which does not need the flag to be set.
        t.model->requestDisableSensitiveStorage();
        QVERIFY(t.model->sensitiveConsent());
        QVERIFY(t.model->showDisableSensitiveConfirmation());
        t.model->setShowDisableSensitiveConfirmation(false); // "Cancel"
        QVERIFY(t.model->sensitiveConsent());
        t.model->disableSensitiveStorage();
        QVERIFY(!t.model->sensitiveConsent() && t.model->consentDirty());
    }
};

// The .moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file gets
// its meta-object code from there.
PELLORA_TEST_GUILESS_MAIN(TestApplicationAgentProfileViewModel)
#include "tst_applicationagentprofileviewmodel.moc"

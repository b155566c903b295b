#include "SampleCandidate.h"

#include "SampleData.h"
#include "SampleVoicePeer.h"

#include <QJsonArray>

namespace {

QJsonObject ok() { return QJsonObject{{QStringLiteral("success"), true}}; }

QJsonObject failure(const QString &error)
{
    return QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), error}};
}

// The server's keys as the preference writes name them ("location_filter" -> "locationFilter").
QJsonObject camelCased(const QJsonObject &object)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QStringList parts = it.key().split(u'_');
        QString key = parts.first();
        for (qsizetype i = 1; i < parts.size(); ++i)
            key += parts[i].left(1).toUpper() + parts[i].mid(1);
        out.insert(key, it.value());
    }
    return out;
}

QJsonObject answeredField(const QJsonValue &value, const char *source = "resume")
{
    return QJsonObject{{QStringLiteral("state"), QStringLiteral("answered")},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("sensitivity"), QStringLiteral("standard")},
                       {QStringLiteral("source"), QLatin1String(source)},
                       {QStringLiteral("scope"), QStringLiteral("global")},
                       {QStringLiteral("confirmed_at"), QStringLiteral("2026-11-03T18:20:00Z")}};
}

// Sensitive answers are stored encrypted; reusable answers ("answer") may apply to one ATS
// provider or company only; the rest are plain profile data.
QJsonObject field(const char *key, const char *category, const char *label, const char *inputType,
                  bool required, const char *sensitivity = "standard", QJsonArray options = {},
                  const char *storage = nullptr)
{
    if (!storage)
        storage = qstrcmp(sensitivity, "standard") ? "encrypted" : "plain";
    QJsonObject out{{QStringLiteral("key"), QLatin1String(key)},
                    {QStringLiteral("category"), QLatin1String(category)},
                    {QStringLiteral("label"), QLatin1String(label)},
                    {QStringLiteral("input_type"), QLatin1String(inputType)},
                    {QStringLiteral("sensitivity"), QLatin1String(sensitivity)},
                    {QStringLiteral("required_for_onboarding"), required},
                    {QStringLiteral("storage"), QLatin1String(storage)},
                    {QStringLiteral("allowed_unanswered_states"),
                     QJsonArray{QStringLiteral("declined"), QStringLiteral("not_applicable")}}};
    if (!options.isEmpty())
        out.insert(QStringLiteral("options"), options);
    return out;
}

QJsonObject withHelp(QJsonObject field, const char *help)
{
    field.insert(QStringLiteral("help_text"), QLatin1String(help));
    return field;
}

QJsonObject option(const char *value, const char *label)
{
    return QJsonObject{{QStringLiteral("value"), QLatin1String(value)}, {QStringLiteral("label"), QLatin1String(label)}};
}

} // namespace

SampleCandidate::SampleCandidate()
{
    const QJsonObject user = SampleData::currentUser().value(QStringLiteral("user")).toObject();
    m_preferences = camelCased(user.value(QStringLiteral("preferences")).toObject());
    m_preferenceRevision = m_preferences.value(QStringLiteral("discoveryPreferenceRevision")).toInteger(12);

    m_profile = QJsonObject{
        {QStringLiteral("first_name"), QStringLiteral("Maya")},
        {QStringLiteral("last_name"), QStringLiteral("Chen")},
        {QStringLiteral("email"), QStringLiteral("maya.chen@example.com")},
        {QStringLiteral("phone"), QStringLiteral("+1 415 555 0142")},
        {QStringLiteral("linkedin_url"), QStringLiteral("https://www.linkedin.com/in/maya-chen-sample")},
        {QStringLiteral("city"), QStringLiteral("San Francisco")},
        {QStringLiteral("state"), QStringLiteral("CA")},
        {QStringLiteral("zip_code"), QStringLiteral("94110")},
        {QStringLiteral("country"), QStringLiteral("United States")},
        {QStringLiteral("pronouns"), QStringLiteral("She/Her")},
        {QStringLiteral("current_company"), QStringLiteral("Lumen Payments")},
        {QStringLiteral("current_title"), QStringLiteral("Senior Product Manager")},
        {QStringLiteral("legally_authorized"), true},
        {QStringLiteral("requires_sponsorship"), false},
        {QStringLiteral("desired_salary_min"), 185000},
        {QStringLiteral("desired_salary_max"), 225000},
        {QStringLiteral("earliest_start_date"), QStringLiteral("2027-02-01")},
        {QStringLiteral("work_arrangement"), QStringLiteral("Hybrid")},
        // Older profiles stored a boolean here.
        {QStringLiteral("willing_to_relocate"), true},
        {QStringLiteral("education"),
         QJsonArray{QJsonObject{{QStringLiteral("id"), 311},
                                {QStringLiteral("school_name"), QStringLiteral("University of Michigan")},
                                {QStringLiteral("degree_type"), QStringLiteral("Bachelor's")},
                                {QStringLiteral("field_of_study"), QStringLiteral("Economics")},
                                {QStringLiteral("gpa"), QStringLiteral("3.7")},
                                {QStringLiteral("start_date"), QStringLiteral("2013-09")},
                                {QStringLiteral("end_date"), QStringLiteral("2017-05")}}}},
    };

    // Field keys are data: they keep their underscores.
    m_profileV2Fields = QJsonObject{
        {QStringLiteral("legal_first_name"), answeredField(QStringLiteral("Maya"))},
        {QStringLiteral("legal_last_name"), answeredField(QStringLiteral("Chen"))},
        {QStringLiteral("phone"), answeredField(QStringLiteral("+1 415 555 0142"))},
        {QStringLiteral("work_authorization_us"), answeredField(QStringLiteral("citizen"), "user")},
        {QStringLiteral("salary_expectation"), answeredField(185000, "user")},
        {QStringLiteral("willing_to_relocate"), answeredField(false, "user")},
        {QStringLiteral("earliest_start_date"), answeredField(QStringLiteral("2027-02-01"), "user")},
        {QStringLiteral("work_arrangements"),
         answeredField(QJsonArray{QStringLiteral("hybrid"), QStringLiteral("remote")}, "user")},
        {QStringLiteral("veteran_status"),
         QJsonObject{{QStringLiteral("state"), QStringLiteral("declined")},
                     {QStringLiteral("sensitivity"), QStringLiteral("sensitive")},
                     {QStringLiteral("scope"), QStringLiteral("global")}}},
    };
    m_profileV2Education = QJsonArray{QJsonObject{{QStringLiteral("id"), 41},
                                                  {QStringLiteral("school"), QStringLiteral("University of Michigan")},
                                                  {QStringLiteral("degree"), QStringLiteral("B.S.")},
                                                  {QStringLiteral("field_of_study"), QStringLiteral("Economics")},
                                                  {QStringLiteral("gpa"), QStringLiteral("3.7")},
                                                  {QStringLiteral("start_date"), QStringLiteral("2013")},
                                                  {QStringLiteral("end_date"), QStringLiteral("2017-05-06")}}};
}

QJsonObject SampleCandidate::voiceSummary()
{
    return QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("narrative"),
         QStringLiteral("You're a senior product manager with seven years in payments and pricing, looking for a "
                        "product or strategy role at a growth-stage fintech in the US. You'd like hybrid work near "
                        "San Francisco and don't need visa sponsorship.")},
        {QStringLiteral("filters"),
         QJsonObject{{QStringLiteral("job_function"), QJsonArray{QStringLiteral("product"), QStringLiteral("strategy")}},
                     {QStringLiteral("location"), QStringLiteral("us")}}},
        {QStringLiteral("sponsorship_needed"), false},
        {QStringLiteral("dream_companies"),
         QJsonArray{QStringLiteral("Stripe"), QStringLiteral("Ramp"), QStringLiteral("Plaid")}},
    };
}

QJsonObject SampleCandidate::profileSchema()
{
    const QJsonArray categories{
        QJsonObject{{QStringLiteral("key"), QStringLiteral("identity")}, {QStringLiteral("label"), QStringLiteral("Identity")}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("work_eligibility")}, {QStringLiteral("label"), QStringLiteral("Work eligibility")}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("compensation")}, {QStringLiteral("label"), QStringLiteral("Compensation")}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("preferences")}, {QStringLiteral("label"), QStringLiteral("Work preferences")}},
        // Education rows have their own section: a category of that key lists no fields.
        QJsonObject{{QStringLiteral("key"), QStringLiteral("education")}, {QStringLiteral("label"), QStringLiteral("Education")}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("self_identification")}, {QStringLiteral("label"), QStringLiteral("Voluntary self-identification")}},
    };
    const QJsonArray fields{
        field("legal_first_name", "identity", "Legal first name", "text", true),
        field("legal_last_name", "identity", "Legal last name", "text", true),
        field("phone", "identity", "Phone", "phone", true),
        withHelp(field("work_authorization_us", "work_eligibility", "US work authorization", "select", true, "standard",
                       QJsonArray{option("citizen", "US citizen"), option("permanent_resident", "Permanent resident"),
                                  option("visa", "Visa holder")},
                       "answer"),
                 "Used for sponsorship and eligibility questions on US applications."),
        field("salary_expectation", "compensation", "Salary expectation (USD a year)", "number", false, "standard", {},
              "answer"),
        field("willing_to_relocate", "preferences", "Willing to relocate", "boolean", false, "standard", {}, "answer"),
        field("earliest_start_date", "preferences", "Earliest start date", "date", false, "standard", {}, "answer"),
        field("work_arrangements", "preferences", "Work arrangements", "multiselect", false, "standard",
              QJsonArray{option("remote", "Remote"), option("hybrid", "Hybrid"), option("onsite", "On-site")}, "answer"),
        field("veteran_status", "self_identification", "Veteran status", "select", false, "sensitive",
              QJsonArray{option("not_veteran", "I am not a protected veteran"),
                         option("veteran", "I identify as a protected veteran")}),
    };
    const QJsonArray educationFields{
        QJsonObject{{QStringLiteral("key"), QStringLiteral("school")}, {QStringLiteral("label"), QStringLiteral("School")},
                    {QStringLiteral("input_type"), QStringLiteral("text")}, {QStringLiteral("required"), true}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("degree")}, {QStringLiteral("label"), QStringLiteral("Degree")},
                    {QStringLiteral("input_type"), QStringLiteral("text")}, {QStringLiteral("required"), false}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("fieldOfStudy")}, {QStringLiteral("label"), QStringLiteral("Field of study")},
                    {QStringLiteral("input_type"), QStringLiteral("text")}, {QStringLiteral("required"), false}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("gpa")}, {QStringLiteral("label"), QStringLiteral("GPA")},
                    {QStringLiteral("input_type"), QStringLiteral("number")}, {QStringLiteral("required"), false}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("startDate")}, {QStringLiteral("label"), QStringLiteral("Start (year or date)")},
                    {QStringLiteral("input_type"), QStringLiteral("date")}, {QStringLiteral("required"), false}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("endDate")}, {QStringLiteral("label"), QStringLiteral("End (year or date)")},
                    {QStringLiteral("input_type"), QStringLiteral("date")}, {QStringLiteral("required"), false}},
    };
    return QJsonObject{{QStringLiteral("success"), true},
                       {QStringLiteral("schema_version"), QStringLiteral("2026-10")},
                       {QStringLiteral("categories"), categories},
                       {QStringLiteral("fields"), fields},
                       {QStringLiteral("education_fields"), educationFields},
                       {QStringLiteral("education_required"), false}};
}

FakeReply SampleCandidate::savePreferences(const RecordedRequest &request)
{
    QJsonObject body = request.jsonObject();
    const QJsonValue expected = body.take(QStringLiteral("expectedPreferenceRevision"));
    // The revision-checked save names the revision it saw; the narrow writes do not.
    if (expected.isDouble() && expected.toInteger() < m_preferenceRevision) {
        QJsonObject copy = m_preferences;
        copy.insert(QStringLiteral("discoveryPreferenceRevision"), m_preferenceRevision);
        return FakeReply::json(409, QJsonObject{{QStringLiteral("success"), false},
                                                {QStringLiteral("error"), QStringLiteral("preference_revision_conflict")},
                                                {QStringLiteral("authoritativePreferences"), copy},
                                                {QStringLiteral("discoveryPreferenceRevision"), m_preferenceRevision}});
    }
    const QJsonValue range = body.take(QStringLiteral("experienceRange"));
    if (range.isArray())
        m_preferences.insert(QStringLiteral("experienceRanges"), range);
    else if (range.isString())
        m_preferences.insert(QStringLiteral("experienceRanges"), QJsonArray());
    for (auto it = body.begin(); it != body.end(); ++it)
        m_preferences.insert(it.key(), it.value());
    ++m_preferenceRevision;
    m_preferences.insert(QStringLiteral("discoveryPreferenceRevision"), m_preferenceRevision);
    QJsonObject reply = ok();
    if (expected.isDouble())
        reply.insert(QStringLiteral("authoritativePreferences"), m_preferences);
    return FakeReply::json(200, reply);
}

FakeReply SampleCandidate::profileV2() const
{
    qint64 answered = 0;
    QJsonArray missing;
    for (auto it = m_profileV2Fields.begin(); it != m_profileV2Fields.end(); ++it) {
        if (it.value().toObject().value(QStringLiteral("state")).toString() == u"answered")
            ++answered;
    }
    const QJsonArray fields = profileSchema().value(QStringLiteral("fields")).toArray();
    for (const QJsonValue &definition : fields) {
        const QString key = definition.toObject().value(QStringLiteral("key")).toString();
        if (!m_profileV2Fields.contains(key))
            missing.append(key);
    }
    const qint64 total = fields.size();
    const QJsonObject profile{
        {QStringLiteral("schema_version"), QStringLiteral("2026-10")},
        {QStringLiteral("revision"), m_profileV2Revision},
        {QStringLiteral("confirmed_at"), QStringLiteral("2026-11-03T18:20:00Z")},
        {QStringLiteral("sensitive_storage"),
         QJsonObject{{QStringLiteral("consented"), m_sensitiveConsent},
                     {QStringLiteral("consented_at"), QStringLiteral("2026-11-03T18:19:12Z")}}},
        {QStringLiteral("fields"), m_profileV2Fields},
        {QStringLiteral("education"), m_profileV2Education},
        {QStringLiteral("completeness"),
         QJsonObject{{QStringLiteral("completed"), answered},
                     {QStringLiteral("total"), total},
                     {QStringLiteral("percent"), total ? answered * 100 / total : 0},
                     {QStringLiteral("missing_keys"), missing}}},
    };
    return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("profile"), profile}});
}

FakeReply SampleCandidate::patchProfileV2(const RecordedRequest &request)
{
    const QJsonObject body = request.jsonObject();
    if (body.value(QStringLiteral("expectedRevision")).toInteger(-1) != m_profileV2Revision)
        return FakeReply::json(409, failure(QStringLiteral("Your profile changed in another window. Reload to see the "
                                                           "latest answers.")));
    QJsonArray changed;
    const QJsonArray changes = body.value(QStringLiteral("changes")).toArray();
    for (const QJsonValue &value : changes) {
        const QJsonObject change = value.toObject();
        const QString key = change.value(QStringLiteral("key")).toString();
        QJsonObject stored = m_profileV2Fields.value(key).toObject();
        stored.insert(QStringLiteral("state"), change.value(QStringLiteral("state")));
        stored.insert(QStringLiteral("scope"), change.value(QStringLiteral("scope")));
        stored.insert(QStringLiteral("sensitivity"), stored.value(QStringLiteral("sensitivity")).toString(QStringLiteral("standard")));
        stored.insert(QStringLiteral("source"), QStringLiteral("user"));
        if (change.contains(QStringLiteral("value")))
            stored.insert(QStringLiteral("value"), change.value(QStringLiteral("value")));
        else
            stored.remove(QStringLiteral("value"));
        m_profileV2Fields.insert(key, stored);
        changed.append(key);
    }
    if (body.value(QStringLiteral("education")).isArray())
        m_profileV2Education = body.value(QStringLiteral("education")).toArray();
    if (body.value(QStringLiteral("sensitiveStorageConsent")).isBool())
        m_sensitiveConsent = body.value(QStringLiteral("sensitiveStorageConsent")).toBool();
    ++m_profileV2Revision;
    return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                            {QStringLiteral("revision"), m_profileV2Revision},
                                            {QStringLiteral("changed_keys"), changed}});
}

// The profile is stored whole; education rows come without ids (the client never sends
// them) and each saved row gets a new one, as the service stores rows afresh.
FakeReply SampleCandidate::saveProfile(const RecordedRequest &request)
{
    m_profile = request.jsonObject();
    QJsonArray rows;
    for (const QJsonValue &row : m_profile.value(QStringLiteral("education")).toArray()) {
        QJsonObject saved = row.toObject();
        saved.insert(QStringLiteral("id"), m_nextEducationId++);
        rows.append(saved);
    }
    if (m_profile.value(QStringLiteral("education")).isArray())
        m_profile.insert(QStringLiteral("education"), rows);
    return FakeReply::json(200, ok());
}

FakeReply SampleCandidate::mintCredential(const RecordedRequest &request)
{
    const QString origin = QStringLiteral("http://") + QString::fromUtf8(request.header("Host"));
    const qint64 session = m_nextVoiceSession++;
    // With the loopback peer running the call really connects; an onboarding credential
    // also asks it for a tool call, a spoken answer and filled fields, so that ending the
    // call leads to the summary.
    QString webrtcUrl = origin + QStringLiteral("/sample-realtime/calls");
    if (const auto &peer = SampleVoicePeer::address())
        webrtcUrl = peer->toString() + (request.path.contains(u"voice-onboarding") ? QStringLiteral("?mode=onboarding&scenario=answer")
                                                                                   : QString());
    return FakeReply::json(200, QJsonObject{
        {QStringLiteral("success"), true},
        // Good for this loopback server only; the real service's keys expire within a minute.
        {QStringLiteral("ephemeral_key"), QStringLiteral("sample-ephemeral-%1").arg(session)},
        {QStringLiteral("webrtc_url"), webrtcUrl},
        {QStringLiteral("model"), QStringLiteral("sample-realtime-voice")},
        {QStringLiteral("expires_at"), QStringLiteral("2026-12-31T23:59:59Z")},
        {QStringLiteral("agent_version"), QStringLiteral("voice-agent-v3")},
        {QStringLiteral("session_id"), session},
    });
}

std::optional<FakeReply> SampleCandidate::answer(const RecordedRequest &request)
{
    const QString &path = request.path;
    const QString &method = request.method;
    if (path == u"/api/roleseek/preferences" && method == u"PUT")
        return savePreferences(request);
    if (path == u"/api/roleseek/profile") {
        if (method == u"GET")
            return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("profile"), m_profile}});
        if (method == u"PUT")
            return saveProfile(request);
    }
    if (path == u"/api/roleseek/application-profile/schema" && method == u"GET")
        return FakeReply::json(200, profileSchema());
    if (path == u"/api/roleseek/application-profile") {
        if (method == u"GET")
            return profileV2();
        if (method == u"PATCH")
            return patchProfileV2(request);
    }
    if (method != u"POST")
        return std::nullopt;
    if (path == u"/api/roleseek/voice-onboarding/realtime-token"
        || path == u"/api/roleseek/voice-job-assistant/realtime-token")
        return mintCredential(request);
    if (path == u"/api/roleseek/voice-onboarding/summary")
        return FakeReply::json(200, voiceSummary());
    if (path == u"/api/roleseek/voice-onboarding/session-close"
        || path == u"/api/roleseek/voice-onboarding/lifecycle-event"
        || path == u"/api/roleseek/voice-onboarding/realtime-observability"
        || path == u"/api/roleseek/voice-onboarding/connect-failure")
        return FakeReply::json(200, ok());
    return std::nullopt;
}

/*
 * Answers the sample backend's resume requests from an in-memory list, with fixed analysis
 * figures. answer() matches path and method and hands over to the method that builds the JSON or
 * file reply; a request it does not take comes back as nullopt. The methods share the list, the id
 * of the default resume and one upload timer. No background work runs: the stage of an upload is
 * worked out from the timer at the moment a request asks for it. Pointers to list entries hold
 * only while the list is left unchanged.
 */
#include "SampleResumes.h"

#include "SamplePdf.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

// An empty error leaves the "error" key out altogether, so a plain success reply holds nothing but
// "success".
QJsonObject result(bool success, const QString &error = {})
{
    QJsonObject out{{QStringLiteral("success"), success}};
    if (!error.isEmpty())
        out.insert(QStringLiteral("error"), error);
    return out;
}

QJsonArray strings(const QStringList &values) { return QJsonArray::fromStringList(values); }

// The weighted score is derived here so that it always agrees with its two factors: 84 at weight
// 0.3 gives 25.2. Both texts are read as Latin-1, so a UTF-8 literal with non-ASCII characters
// would come out garbled.
QJsonObject dimension(const char *name, double score, double weight, const char *details)
{
    return QJsonObject{{QStringLiteral("dimension"), QLatin1String(name)},
                       {QStringLiteral("score"), score},
                       {QStringLiteral("weight"), weight},
                       {QStringLiteral("weighted_score"), score * weight},
                       {QStringLiteral("details"), QLatin1String(details)}};
}

// The six dimension rows are the same for each job; only the arguments vary. Their weights add up
// to 1 (0.3 + 0.2 + 0.15 + 0.1 + 0.15 + 0.1), so a new row means rebalancing the others.
QJsonObject scoredJob(qint64 id, const char *title, double score, const QStringList &matched,
                      const QStringList &missing, const char *why)
{
    return QJsonObject{
        {QStringLiteral("job_id"), id},
        {QStringLiteral("title"), QLatin1String(title)},
        {QStringLiteral("url"), QStringLiteral("https://jobs.example.com/postings/%1").arg(id)},
        {QStringLiteral("score"), score},
        {QStringLiteral("matched_skills"), strings(matched)},
        {QStringLiteral("missing_skills"), strings(missing)},
        {QStringLiteral("explanation"), QLatin1String(why)},
        {QStringLiteral("dimension_scores"),
         QJsonArray{dimension("Required Skills Match", 84, 0.3, "7 of 9 required skills present"),
                    dimension("Experience Alignment", 78, 0.2, "6 years against 5+ asked"),
                    dimension("Seniority Fit", 90, 0.15, "Senior title matches"),
                    dimension("Industry Relevance", 72, 0.1, "Fintech background"),
                    dimension("Title Match", 88, 0.15, "Product Manager"),
                    dimension("Quantified Achievements", 65, 0.1, "Two measured outcomes")}},
    };
}

} // namespace

SampleResumes::SampleResumes(Library library)
{
    // Leaves m_defaultId at 0, an id no resume carries, and current() null until something is
    // uploaded.
    if (library == Library::Empty)
        return;
    // The two built-in ids sit just below the initial m_nextId of 7303. Another built-in resume
    // has to move that counter too, or the first upload would share its id. Both entries are
    // stored as parsed, so they are ready at once and the upload timer plays no part.
    m_resumes.append({7301, QStringLiteral("Product roles"), QStringLiteral("Maya_Chen_Resume.pdf"),
                      QStringLiteral("2026-11-02T15:04:00Z"), SamplePdf::sampleResume(), true, 71, 148});
    m_resumes.append({7302, QStringLiteral("Strategy & ops"), QStringLiteral("Maya_Chen_Strategy.pdf"),
                      QStringLiteral("2026-10-18T09:30:00Z"),
                      SamplePdf::onePage(QStringLiteral("Maya Chen - Strategy & Operations"),
                                         {QStringLiteral("Strategy & Operations Associate, Ardent Capital"),
                                          QStringLiteral("Built the quarterly operating review for 12 portfolio companies")}),
                      true, 63, 52});
    // Has to name one of the entries above; otherwise the list would show no default, although
    // current() would still fall back to the first.
    m_defaultId = 7301;
}

// Reads no member state: the result is the same whichever resume is the default, and answer()
// decides whether there is a resume to report it for.
QJsonObject SampleResumes::insights()
{
    const QJsonObject structured{
        {QStringLiteral("skills"),
         QJsonObject{{QStringLiteral("technical"), strings({QStringLiteral("SQL"), QStringLiteral("A/B testing"),
                                                            QStringLiteral("Pricing analytics")})},
                     {QStringLiteral("tools"), strings({QStringLiteral("Figma"), QStringLiteral("Amplitude"),
                                                        QStringLiteral("Looker"), QStringLiteral("Jira")})},
                     {QStringLiteral("soft"), strings({QStringLiteral("Stakeholder management"),
                                                       QStringLiteral("Written communication")})},
                     {QStringLiteral("methodologies"), strings({QStringLiteral("Agile"), QStringLiteral("Jobs to be done")})}}},
        {QStringLiteral("education"),
         QJsonArray{QJsonObject{{QStringLiteral("field"), QStringLiteral("Economics")},
                                {QStringLiteral("degree"), QStringLiteral("B.S.")},
                                {QStringLiteral("school"), QStringLiteral("University of Michigan")},
                                {QStringLiteral("graduation_year"), 2017}}}},
        {QStringLiteral("experience"),
         QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Senior Product Manager")},
                                {QStringLiteral("company"), QStringLiteral("Lumen Payments")},
                                {QStringLiteral("start_date"), QStringLiteral("2022-03")},
                                {QStringLiteral("end_date"), QStringLiteral("present")},
                                {QStringLiteral("description"), QStringLiteral("Checkout, pricing and payments growth.")}},
                    QJsonObject{{QStringLiteral("title"), QStringLiteral("Product Manager")},
                                {QStringLiteral("company"), QStringLiteral("Fieldnote Analytics")},
                                {QStringLiteral("start_date"), QStringLiteral("2019-06")},
                                {QStringLiteral("end_date"), QStringLiteral("2022-02")}}}},
        {QStringLiteral("industries"), strings({QStringLiteral("Fintech"), QStringLiteral("B2B SaaS")})},
        {QStringLiteral("certifications"), strings({QStringLiteral("Pragmatic Institute PMC-III")})},
        // Data keys keep their underscores.
        {QStringLiteral("seniority_by_function"),
         QJsonObject{{QStringLiteral("product"), QStringLiteral("senior")},
                     {QStringLiteral("strategy_operations"), QStringLiteral("mid")}}},
        // The analysis model sends some whole numbers with a fraction.
        {QStringLiteral("total_years_experience"), 7.5},
    };
    // The three match bands add up to the total, 41 + 77 + 30 = 148, which is also the score count
    // of the first built-in resume. Change these figures together.
    const QJsonObject stats{{QStringLiteral("total_scored"), 148}, {QStringLiteral("avg_score"), 71.4},
                            {QStringLiteral("top_score"), 93},     {QStringLiteral("strong_matches"), 41},
                            {QStringLiteral("partial_matches"), 77}, {QStringLiteral("weak_matches"), 30}};
    // Runs from best to worst (93, 88.6, 81), and the first score equals top_score above.
    const QJsonArray topJobs{
        scoredJob(910001, "Senior Product Manager, Payments", 93, {"SQL", "Pricing analytics", "A/B testing"}, {"Go"},
                  "Payments and pricing ownership line up with the role's core scope."),
        scoredJob(910014, "Group Product Manager, Checkout", 88.6, {"Figma", "Amplitude"}, {"People management"},
                  "Strong checkout record; the role also manages two PMs."),
        scoredJob(910027, "Product Lead, Growth", 81, {"A/B testing", "SQL"}, {"Lifecycle marketing", "Braze"},
                  "Experimentation depth fits; lifecycle tooling is new."),
    };
    const QJsonArray gaps{QJsonObject{{QStringLiteral("skill"), QStringLiteral("People management")}, {QStringLiteral("frequency"), 23}},
                          QJsonObject{{QStringLiteral("skill"), QStringLiteral("Python")}, {QStringLiteral("frequency"), 17}},
                          QJsonObject{{QStringLiteral("skill"), QStringLiteral("Lifecycle marketing")}, {QStringLiteral("frequency"), 9}}};
    return QJsonObject{{QStringLiteral("success"), true},
                       {QStringLiteral("insights"),
                        QJsonObject{{QStringLiteral("parsed_at"), QStringLiteral("2026-11-02T15:06:41.218Z")},
                                    {QStringLiteral("structured"), structured},
                                    {QStringLiteral("score_stats"), stats},
                                    {QStringLiteral("top_jobs"), topJobs},
                                    {QStringLiteral("skill_gaps"), gaps}}}};
}

// Null means the library is empty, so callers have to check. The pointer leads into m_resumes and
// must not be used after an append or a removal.
const SampleResumes::Stored *SampleResumes::current() const
{
    for (const Stored &resume : m_resumes) {
        if (resume.id == m_defaultId)
            return &resume;
    }
    // Reached when no entry has the default id; the first one then stands in.
    return m_resumes.isEmpty() ? nullptr : &m_resumes.first();
}

// The default and parsed flags are worked out for each call. Changing m_defaultId is therefore
// enough to move the default, and two resumes can't both be marked as long as ids are unique.
QJsonObject SampleResumes::resumeJson(const Stored &resume) const
{
    QJsonObject out{{QStringLiteral("id"), resume.id},
                    {QStringLiteral("label"), resume.label},
                    {QStringLiteral("is_default"), resume.id == m_defaultId},
                    {QStringLiteral("file_name"), resume.fileName},
                    {QStringLiteral("uploaded_at"), resume.uploadedAt},
                    {QStringLiteral("is_parsed"), isParsed(resume)},
                    {QStringLiteral("score_count"), resume.scoreCount}};
    // This key and avg_score are sent in every case, with JSON null while there is no value: here
    // until parsing is done, below when no average is stored, as for an upload.
    out.insert(QStringLiteral("structured_at"), isParsed(resume) ? QJsonValue(resume.uploadedAt) : QJsonValue());
    out.insert(QStringLiteral("avg_score"), resume.avgScore ? QJsonValue(*resume.avgScore) : QJsonValue());
    return out;
}

namespace {

// Points on one clock that starts at the upload, not lengths of stages: parsing ends at 8 s,
// scoring begins at 8 + 6 = 14 s and ends at 14 + 26 = 40 s. They must stay in rising order, since
// scoringProgress() divides by the difference of the last two.
constexpr qint64 parsedAfter = 8;
constexpr qint64 scoringAfter = 14;
constexpr qint64 completedAfter = 40;
constexpr qint64 jobsToScore = 148;

} // namespace

std::optional<qint64> SampleResumes::runSeconds() const
{
    if (!m_run.isValid())
        return std::nullopt;
    // Whole seconds, rounded down: 7999 ms counts as 7, so a stage begins only once its second is
    // complete.
    return m_run.elapsed() / 1000;
}

// Time decides only for the resume of the latest upload, whose stored flag stays false; for the
// others the stored flag is the answer. Before any upload m_runResumeId is 0 and matches no
// resume.
bool SampleResumes::isParsed(const Stored &resume) const
{
    if (resume.id != m_runResumeId)
        return resume.parsed;
    return runSeconds().value_or(0) >= parsedAfter;
}

FakeReply SampleResumes::scoringProgress() const
{
    const std::optional<qint64> seconds = runSeconds();
    // With no upload yet, or one still being parsed, the reply is a success without a "progress"
    // object.
    if (!seconds || *seconds < parsedAfter)
        return FakeReply::json(200, result(true));
    // Holds from second 8 through 13, with nothing scored yet.
    QString status = QStringLiteral("queued");
    qint64 scored = 0;
    if (*seconds >= completedAfter) {
        status = QStringLiteral("completed");
        scored = jobsToScore;
    } else if (*seconds >= scoringAfter) {
        status = QStringLiteral("scoring");
        // Grows evenly over the 26 s of scoring. Multiplying before the integer division matters,
        // as the time fraction alone would round down to 0. At 27 s: 148 * 13 / 26 = 74; at 39 s:
        // 148 * 25 / 26 = 142, so the full 148 appears only with "completed".
        scored = jobsToScore * (*seconds - scoringAfter) / (completedAfter - scoringAfter);
    }
    QJsonObject progress{{QStringLiteral("event_type"), QStringLiteral("scoring_progress")},
                         {QStringLiteral("total_jobs"), jobsToScore},
                         {QStringLiteral("scored_jobs"), scored},
                         {QStringLiteral("status"), status},
                         {QStringLiteral("run_id"), QStringLiteral("sample-run-%1").arg(m_runNumber)},
                         {QStringLiteral("resume_id"), m_runResumeId},
                         {QStringLiteral("is_complete"), status == u"completed"}};
    // Counts down to the end of the whole run, from 32 at second 8 to 1 at second 39. A completed
    // run leaves the key out.
    if (status != u"completed")
        progress.insert(QStringLiteral("estimated_seconds_remaining"), completedAfter - *seconds);
    return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("progress"), progress}});
}

FakeReply SampleResumes::summary() const
{
    const Stored *resume = current();
    if (!resume)
        return FakeReply::json(200, result(true));
    // Size and hash are computed from the stored bytes, so they match what file() sends. The PDF
    // type can be fixed because upload() turns away anything without a PDF header.
    const QJsonObject summary{
        {QStringLiteral("id"), resume->id},
        {QStringLiteral("file_name"), resume->fileName},
        {QStringLiteral("file_type"), QStringLiteral("pdf")},
        {QStringLiteral("file_size"), resume->bytes.size()},
        {QStringLiteral("updated_at"), resume->uploadedAt},
        {QStringLiteral("uploaded_at"), resume->uploadedAt},
        {QStringLiteral("file_sha256"),
         QString::fromLatin1(QCryptographicHash::hash(resume->bytes, QCryptographicHash::Sha256).toHex())},
        {QStringLiteral("file_mime"), QStringLiteral("application/pdf")},
        {QStringLiteral("processing_status"), isParsed(*resume) ? QStringLiteral("ready") : QStringLiteral("processing")},
        {QStringLiteral("keywords"), strings({QStringLiteral("product management"), QStringLiteral("payments"),
                                              QStringLiteral("pricing"), QStringLiteral("SQL")})},
    };
    return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("resume"), summary}});
}

// Takes null for an unknown resume. This is the one refusal here with status 404; the others are
// sent as 200 with success false.
FakeReply SampleResumes::file(const Stored *resume) const
{
    if (!resume)
        return FakeReply::json(404, result(false, QStringLiteral("No resume on file")));
    return FakeReply::raw(200, resume->bytes, "application/pdf")
        .withHeader("Content-Disposition", "attachment; filename=\"" + resume->fileName.toUtf8() + "\"");
}

// Every check comes before the first change of state, so a refused upload uses up no id and leaves
// the default and the current run as they were.
FakeReply SampleResumes::upload(const RecordedRequest &request)
{
    const QJsonObject body = request.jsonObject();
    // Decoding yields an empty array on malformed base64, and a missing "fileData" is an empty
    // text. Both then fail the header check below and get the same answer as a file of another
    // type.
    const QByteArray bytes = QByteArray::fromBase64(body.value(QStringLiteral("fileData")).toString().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes.startsWith("%PDF-"))
        return FakeReply::json(200, result(false, QStringLiteral("That file isn't a PDF we can read.")));
    const QString label = body.value(QStringLiteral("label")).toString();
    // Ids only count up, so that of a deleted resume is not given out again. The entry starts
    // unparsed, without an average and with a score count of 0.
    Stored stored{m_nextId++, label.isEmpty() ? QStringLiteral("Resume") : label,
                  body.value(QStringLiteral("fileName")).toString(), QStringLiteral("2026-12-15T04:00:00Z"), bytes,
                  false, std::nullopt, 0};
    m_resumes.append(stored);
    // The new resume becomes the default at once, before it is parsed.
    m_defaultId = stored.id;
    // Ties the timer to this resume. A later upload takes over the id, the run number and the
    // clock together, so there is one run at a time.
    m_runResumeId = stored.id;
    ++m_runNumber;
    m_run.start();
    // Built after the default and the timer are set, because resumeJson() reads both: the reply
    // shows the resume as default and not yet parsed.
    return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                            {QStringLiteral("keywords_count"), 24},
                                            {QStringLiteral("resume"), resumeJson(stored)}});
}

// The id is taken by value, so answer() can pass current()->id although that entry disappears
// during the call.
FakeReply SampleResumes::remove(qint64 id)
{
    const auto removed = m_resumes.removeIf([id](const Stored &resume) { return resume.id == id; });
    if (removed == 0)
        return FakeReply::json(200, result(false, QStringLiteral("Resume not found")));
    // Moves the default to the first resume left, or to 0 when none is. Removing 7301 from the two
    // built-in ones makes 7302 the default; removing 7302 leaves 7301 in place.
    if (id == m_defaultId)
        m_defaultId = m_resumes.isEmpty() ? 0 : m_resumes.first().id;
    return FakeReply::json(200, result(true));
}

std::optional<FakeReply> SampleResumes::answer(const RecordedRequest &request)
{
    // Captures the id and the optional action: "/api/roleseek/resumes/7302/file" gives "7302" and
    // "/file". Static, so the pattern is set up once and not for each request.
    static const QRegularExpression stored(QStringLiteral(R"(^/api/roleseek/resumes/(\d+)(/file|/default)?$)"));
    const QString &path = request.path;
    const QString &method = request.method;
    if (path == u"/api/roleseek/resume") {
        // Another method on this path falls through to the end and returns nullopt, as the pattern
        // matches only paths with "resumes/" and an id.
        if (method == u"GET")
            return summary();
        if (method == u"POST")
            return upload(request);
        if (method == u"DELETE")
            return current() ? remove(current()->id) : FakeReply::json(200, result(false, QStringLiteral("No resume on file")));
    }
    if (path == u"/api/roleseek/scoring-progress" && method == u"GET")
        return scoringProgress();
    if (path == u"/api/roleseek/resume/file" && method == u"GET")
        return file(current());
    // An empty library gets a success without "insights", not an error.
    if (path == u"/api/roleseek/resume/insights" && method == u"GET")
        return FakeReply::json(200, current() ? insights() : result(true));
    if (path == u"/api/roleseek/resumes" && method == u"GET") {
        QJsonArray list;
        for (const Stored &resume : m_resumes)
            list.append(resumeJson(resume));
        return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("resumes"), list}});
    }
    const QRegularExpressionMatch match = stored.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    // A number too large for 64 bits converts to 0, which no resume has, so it is treated as an
    // unknown id.
    const qint64 id = match.captured(1).toLongLong();
    // Stays null for an unknown id; each branch below deals with that itself, file() with its 404
    // and remove() with its own search.
    const Stored *resume = nullptr;
    for (const Stored &candidate : m_resumes) {
        if (candidate.id == id)
            resume = &candidate;
    }
    const QString tail = match.captured(2);
    if (tail == u"/file" && method == u"GET")
        return file(resume);
    if (tail == u"/default" && method == u"PUT") {
        // Checked before the assignment, so that the default can't point to a resume that isn't
        // there.
        if (!resume)
            return FakeReply::json(200, result(false, QStringLiteral("Resume not found")));
        m_defaultId = id;
        return FakeReply::json(200, result(true));
    }
    // The second capture is empty when the path ends at the id; only deletion is answered for that
    // form.
    if (tail.isEmpty() && method == u"DELETE")
        return remove(id);
    return std::nullopt;
}

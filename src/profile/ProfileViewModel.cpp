/*
 * Keeps the resume library, its preview and the upload state for the profile pane. Operations are
 * coroutines that send a request, check that the model still exists, then change state through
 * setters that emit signals. Two mechanisms keep overlapping work in order: a revision counter
 * lets a quiet refresh notice that the list has moved on, and flags or sets of ids stop the same
 * operation from running twice. An upload or deletion ends by reloading the list and informing the
 * scoring coordinator, whose phase changes can in turn trigger a refresh.
 */
#include "profile/ProfileViewModel.h"

#include "analytics/AnalyticsService.h"
#include "core/Clock.h"
#include "net/APIClient.h"
#include "profile/ApplicationAgentProfileAvailability.h"
#include "profile/ApplicationAgentProfileViewModel.h"
#include "profile/EducationFormRow.h"
#include "resumes/ResumeEndpoints.h"
#include "resumes/ResumeFileValidator.h"
#include "resumes/ResumeScoringCoordinator.h"

#include <QQmlEngine>
#include <QSet>
#include <QVariantMap>

#include <algorithm>

ProfileViewModel::ProfileViewModel(QObject *parent) : ProfileViewModel(Dependencies{}, parent) {}

// The dependencies are plain pointers that are not owned and must outlive the model; a null one
// means the shared instance. Both row models are children of this object and go with it.
ProfileViewModel::ProfileViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(dependencies)
    , m_educationRows(new EducationRowsModel([](const EducationFormRow &row) { return row.entry.localId; },
                                             [](const EducationFormRow &row) { return row.toVariant(); }, this))
    , m_resumes(new ResumeRowsModel(dependencies.clock ? *dependencies.clock : Clock::shared(), this))
{
}

ProfileViewModel::~ProfileViewModel() = default;

APIClient &ProfileViewModel::api() const { return m_deps.api ? *m_deps.api : APIClient::shared(); }

AnalyticsService &ProfileViewModel::analytics() const
{
    return m_deps.analytics ? *m_deps.analytics : AnalyticsService::shared();
}

ResumeScoringCoordinator &ProfileViewModel::scoring() const
{
    return m_deps.scoring ? *m_deps.scoring : ResumeScoringCoordinator::shared();
}

// At the first showing rather than at construction: the window makes this model before
// any pane of it is shown, and the coordinator's phase matters only to a shown list.
void ProfileViewModel::followScoring()
{
    // A second connection would run the slot twice for each phase change.
    if (m_followsScoring)
        return;
    m_followsScoring = true;
    ResumeScoringCoordinator &coordinator = scoring();
    // Noted before connecting, so the first signal is compared with the phase at the first
    // showing.
    m_scoringKind = coordinator.phaseValue().kind;
    connect(&coordinator, &ResumeScoringCoordinator::phaseChanged, this, &ProfileViewModel::scoringPhaseChanged);
}

// Once scoring is past parsing the server has read the resume, while rows read before say
// "Processing…" and offer no analysis: a shown list is asked for again. (A hidden pane
// reloads when it shows.) Only a change of kind counts, not each scoring count.
void ProfileViewModel::scoringPhaseChanged()
{
    using Kind = ResumeScoringPhase::Kind;
    const Kind kind = scoring().phaseValue().kind;
    const bool moved = kind != m_scoringKind;
    // Stored even while the pane is hidden, so the next signal is compared with the latest kind
    // and not with the one last shown.
    m_scoringKind = kind;
    const bool pastParsing = kind != Kind::Idle && kind != Kind::Parsing;
    // The last test saves a request when there is no row that parsing could have changed.
    if (moved && pastParsing && m_isShown && hasUnparsedResume())
        startDetached(refreshResumesQuietly());
}

bool ProfileViewModel::hasUnparsedResume() const
{
    const QList<Resume> &list = resumes();
    return std::any_of(list.begin(), list.end(), [](const Resume &resume) { return !resume.isParsed; });
}

QObject *ProfileViewModel::makeSyncedProfileAvailability(QObject *owner) const
{
    auto *made = new ApplicationAgentProfileAvailability(ApplicationAgentProfileAvailability::Dependencies{&api()}, owner);
    // Set explicitly because an object without a parent that is returned to QML may otherwise be
    // collected by its engine. Its lifetime is left to `owner`.
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    return made;
}

QObject *ProfileViewModel::makeSyncedProfileViewModel(QObject *owner) const
{
    auto *made = new ApplicationAgentProfileViewModel(ApplicationAgentProfileViewModel::Dependencies{&api()}, owner);
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    return made;
}

QString ProfileViewModel::defaultResumeUploadLabel(const QList<Resume> &existing)
{
    // A set of trimmed labels, so duplicates count once and " Resume " takes the name "Resume".
    // Case matters: "resume" does not.
    QSet<QString> taken;
    for (const Resume &resume : existing)
        taken.insert(resume.label.trimmed());
    const QString base = QStringLiteral("Resume");
    if (!taken.contains(base))
        return base;
    // "Resume" and at most k - 1 other labels are taken, while 2 to k + 2 are k + 1 names.
    const qsizetype last = taken.size() + 2;
    // With "Resume" and "Resume 2" taken, the set has 2 entries and `last` is 4; n = 2 is taken
    // and n = 3 gives "Resume 3".
    for (qsizetype n = 2; n < last; ++n) {
        const QString candidate = base + u' ' + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
    return base + u' ' + QString::number(last);
}

QString ProfileViewModel::labelsKey() const
{
    QStringList labels;
    for (const Resume &resume : resumes())
        labels.append(resume.label);
    // Joined with a control character, which is unlikely in a label, so that moving text from one
    // label to the next still changes the key. Order counts as well.
    return labels.join(QChar(0x0001));
}

// --- state ---------------------------------------------------------------------------------

void ProfileViewModel::setLoading(bool loading)
{
    if (m_isResumeLoading == loading)
        return;
    m_isResumeLoading = loading;
    emit stateChanged();
}

void ProfileViewModel::setResumes(QList<Resume> resumes)
{
    // Must be read before the rows are replaced, as the key is computed from the current rows.
    const QString before = labelsKey();
    // Raised for any replacement, even by equal rows, so that a quiet refresh already under way
    // drops its older reply.
    ++m_libraryRevision;
    m_resumes->setRows(std::move(resumes));
    if (labelsKey() != before)
        emit labelsChanged();
}

void ProfileViewModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    emit messagesChanged();
}

void ProfileViewModel::setErrorMessageText(const QString &text)
{
    // An empty text clears the message, so "no message" has a single form inside the model.
    setErrorMessage(text.isEmpty() ? std::nullopt : std::optional(text));
}

void ProfileViewModel::setSuccessMessage(std::optional<QString> message)
{
    if (m_successMessage == message)
        return;
    m_successMessage = std::move(message);
    emit messagesChanged();
}

void ProfileViewModel::setPreview(std::optional<QByteArray> bytes, std::optional<qint64> id)
{
    // Updated ahead of the early return: two resumes may have identical bytes, and the id must
    // still name the one shown, because eraseResume decides by it whether to clear the preview.
    m_previewedResumeId = id;
    if (m_resumePdfData == bytes)
        return;
    m_resumePdfData = std::move(bytes);
    emit previewChanged();
}

void ProfileViewModel::setUploadProgress(double progress)
{
    // qFuzzyCompare compares relative to size and is of no use near zero. Adding 2 moves the
    // values in use, -1 to 1, to 1 to 3, so 0 is compared as 2.
    if (qFuzzyCompare(m_uploadProgress + 2, progress + 2))
        return;
    m_uploadProgress = progress;
    emit uploadProgressChanged();
}

bool ProfileViewModel::isListed(qint64 id) const { return m_resumes->indexOf(id) >= 0; }

std::optional<qint64> ProfileViewModel::previewCandidate() const
{
    const QList<Resume> &list = resumes();
    // The default resume wins whatever its age; the upload time decides only when there is none.
    for (const Resume &resume : list) {
        if (resume.isDefault)
            return resume.id;
    }
    const Resume *latest = nullptr;
    for (const Resume &resume : list) {
        // The strict comparison keeps the earlier row in the list when two times are equal.
        if (!latest || resume.uploadedAt > latest->uploadedAt)
            latest = &resume;
    }
    return latest ? std::optional(latest->id) : std::nullopt;
}

// --- operations ----------------------------------------------------------------------------

QCoro::Task<> ProfileViewModel::loadResumes()
{
    // The model may be destroyed while a request is awaited. The guarded pointer lives in the
    // coroutine's frame and turns null then, so it is tested after each wait before any member is
    // touched.
    QPointer<ProfileViewModel> self(this);
    // Raised at the start as well as in setResumes, so that a quiet refresh sent before this load
    // gives way to it even if this load fails.
    ++m_libraryRevision;
    setLoading(true);
    if (m_resumeLoadError) {
        m_resumeLoadError.reset();
        emit stateChanged();
    }
    auto call = ResumeEndpoints::getResumes(api());
    auto reply = co_await call;
    if (!self)
        co_return;
    if (reply.ok() && reply.value().success) {
        setResumes(reply.value().resumes);
        m_hasLoadedResumes = true;
    } else {
        // The rows already listed stay, and so does m_hasLoadedResumes: a failed reload does not
        // turn a loaded library into an unloaded one.
        m_resumeLoadError = loadFailedMessage();
    }
    // Emitted on its own because setResumes does not report the loaded or error state, and
    // setLoading is silent when the flag is already down.
    emit stateChanged();
    setLoading(false);
}

QCoro::Task<> ProfileViewModel::loadResume()
{
    QPointer<ProfileViewModel> self(this);
    auto call = ResumeEndpoints::getResumeSummary(api());
    auto reply = co_await call;
    // A failure is not reported and the earlier summary stays; appear may ask again at a later
    // showing.
    if (!self || !reply.ok() || !reply.value().success)
        co_return;
    m_resumeSummary = reply.value().resume;
    emit stateChanged();
}

QCoro::Task<> ProfileViewModel::loadDefaultPreview()
{
    QPointer<ProfileViewModel> self(this);
    if (!m_hasLoadedResumes) {
        auto load = loadResumes();
        co_await load;
        if (!self)
            co_return;
    }
    const std::optional<qint64> candidate = previewCandidate();
    if (!candidate)
        co_return;
    auto call = ResumeEndpoints::downloadResumeFileWithFilename(api(), *candidate);
    auto reply = co_await call;
    // The choice is made anew after the download: if the default changed or the resume was deleted
    // meanwhile, both the bytes and any error belong to a file no longer wanted.
    if (!self || previewCandidate() != candidate)
        co_return;
    if (!reply.ok()) {
        setErrorMessage(reply.error().errorDescription());
        co_return;
    }
    // Bytes that arrived meanwhile (an upload's own preview) win.
    if (!m_resumePdfData)
        setPreview(reply.value().bytes, candidate);
}

QCoro::Task<> ProfileViewModel::uploadResume(QUrl url, QString label)
{
    // No wait lies between this test and setting the flag, so a second call on the same thread
    // finds it set.
    if (m_isUploading)
        co_return;
    QPointer<ProfileViewModel> self(this);
    // The sign-in the upload belongs to, for the steps after its answer.
    const AuthenticationSessionGeneration session = api().currentGeneration();
    m_isUploading = true;
    setLoading(true);
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);
    setUploadProgress(0);

    // One open of the file serves the check and the read, off the GUI thread.
    auto read = ResumeFileValidator::readChecked(url.toLocalFile());
    const auto file = co_await read;
    if (!self)
        co_return;
    // A rejected file does not return early but falls through to the shared clean-up at the end,
    // as a refused upload does.
    if (!file.ok()) {
        setErrorMessage(userMessage(file.error()));
    } else {
        auto send = ResumeEndpoints::uploadResume(api(), url.fileName(), QStringLiteral("application/pdf"),
                                                  ResumeEndpoints::encodeFile(file.value()), label,
                                                  [self](qint64 sent, qint64 total) {
                                                      // The total can be zero or unknown, which would make
                                                      // the fraction meaningless. The callback may also
                                                      // come after the model is gone.
                                                      if (self && total > 0)
                                                          self->setUploadProgress(double(sent) / double(total));
                                                  });
        const auto reply = co_await send;
        if (!self)
            co_return;
        if (!reply.ok()) {
            setErrorMessage(reply.error().errorDescription());
        } else if (!reply.value().success) {
            setErrorMessage(reply.value().error.value_or(uploadFailedMessage()));
        } else {
            // A successful reply may lack the resume; adoptUpload then gets no id and reports that
            // itself.
            const std::optional<qint64> id = reply.value().resume ? std::optional(reply.value().resume->id) : std::nullopt;
            auto adopt = adoptUpload(id, session);
            co_await adopt;
            if (!self)
                co_return;
        }
    }
    // Reached on each path that leaves the model alive, including the early returns of
    // adoptUpload. The progress goes to -1, outside the 0 to 1 of a running upload.
    m_isUploading = false;
    setUploadProgress(-1);
    setLoading(false);
    emit stateChanged();
}

QCoro::Task<> ProfileViewModel::adoptUpload(std::optional<qint64> id, AuthenticationSessionGeneration session)
{
    QPointer<ProfileViewModel> self(this);
    // Each read below gives the user time to sign out (the shell is still fading out): from
    // then on the upload belongs to a sign-in that is gone, and scoring it would follow the
    // old account's resume into the next one. It stops without a word.
    const auto ended = [&] { return !self || !api().isCurrent(session); };
    // Cleared before the reloads, so the former file is not shown as the preview of the new
    // upload.
    setPreview(std::nullopt, std::nullopt);
    auto summary = loadResume();
    co_await summary;
    if (ended())
        co_return;
    auto list = loadResumes();
    co_await list;
    if (ended())
        co_return;
    // The reload ended its own loading; the upload is not over until its preview is.
    setLoading(true);
    // Without an id there is nothing to score or download, though the reloaded list may still show
    // the new resume.
    if (!id) {
        setErrorMessage(unidentifiedUploadMessage());
        co_return;
    }
    // A missing row means something only if the reload worked. After a failed one the list is old,
    // so the upload is taken at its word and scoring goes ahead.
    if (!m_resumeLoadError && !isListed(*id)) {
        setErrorMessage(vanishedUploadMessage());
        co_return;
    }
    // Begun before the preview is fetched, so a failed download does not hold scoring back.
    scoring().begin(*id);
    setSuccessMessage(QStringLiteral("Resume uploaded"));
    auto download = ResumeEndpoints::downloadResumeFileWithFilename(api(), *id);
    const auto preview = co_await download;
    if (ended())
        co_return;
    // The upload itself stands, so a failed preview adds an error beside the success message.
    // Otherwise the row is looked up again, since it may have been deleted during the download.
    if (!preview.ok())
        setErrorMessage(previewFailedMessage());
    else if (isListed(*id))
        setPreview(preview.value().bytes, id);
}

bool ProfileViewModel::accepted(const Result<BasicResponse, APIError> &reply, const QString &fallback)
{
    // Three outcomes: a failed request shows its own description, a refusal shows the server's
    // text or else `fallback`, and a success leaves the messages alone.
    if (!reply.ok())
        setErrorMessage(reply.error().errorDescription());
    else if (!reply.value().success)
        setErrorMessage(reply.value().error.value_or(fallback));
    return reply.ok() && reply.value().success;
}

QCoro::Task<> ProfileViewModel::setDefault(qint64 id)
{
    // Guards one id only; requests for different resumes may overlap.
    if (m_defaultsInFlight.contains(id))
        co_return;
    QPointer<ProfileViewModel> self(this);
    m_defaultsInFlight.insert(id);
    auto call = ResumeEndpoints::setDefaultResume(api(), id);
    const auto reply = co_await call;
    if (self && accepted(reply, QStringLiteral("Failed to set default"))) {
        // Until the reload shows the new default, its row still offers Set Default.
        auto reload = loadResumes();
        co_await reload;
    }
    // Runs after a refusal too, or the id would stay blocked for as long as the model lives. The
    // pointer is tested again because the reload was another wait.
    if (self)
        m_defaultsInFlight.remove(id);
}

QCoro::Task<> ProfileViewModel::deleteResume(qint64 id)
{
    if (m_deletionsInFlight.contains(id))
        co_return;
    QPointer<ProfileViewModel> self(this);
    m_deletionsInFlight.insert(id);
    // The work is a separate coroutine so that its early returns all come back here, where the id
    // is released.
    auto deletion = eraseResume(id);
    co_await deletion;
    if (self)
        m_deletionsInFlight.remove(id);
}

QCoro::Task<> ProfileViewModel::eraseResume(qint64 id)
{
    QPointer<ProfileViewModel> self(this);
    setLoading(true);
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);
    auto call = ResumeEndpoints::deleteResumeById(api(), id);
    const auto reply = co_await call;
    if (!self)
        co_return;
    if (accepted(reply, QStringLiteral("Failed to delete resume"))) {
        // The row is taken out at once rather than by the reload, so the deleted resume is gone
        // from the list even when the reload fails.
        QList<Resume> remaining = resumes();
        remaining.removeIf([id](const Resume &resume) { return resume.id == id; });
        setResumes(remaining);
        if (remaining.isEmpty()) {
            m_resumeSummary.reset();
            emit stateChanged();
        }
        // The preview of another resume stays; it goes only if it showed the deleted one or no
        // rows are left.
        if (m_previewedResumeId == id || remaining.isEmpty())
            setPreview(std::nullopt, std::nullopt);
        setSuccessMessage(QStringLiteral("Resume deleted"));
        auto reload = loadResumes();
        co_await reload;
        if (!self)
            co_return;
        // An empty list proves that no resume is left only if the reload succeeded, hence the
        // second condition.
        scoring().resumeDeleted(id, resumes().isEmpty() && !m_resumeLoadError);
        // Fetches a preview of the next candidate when the deletion removed the one shown, or when
        // there was none.
        if (!m_resumePdfData && !resumes().isEmpty()) {
            auto preview = loadDefaultPreview();
            co_await preview;
            if (!self)
                co_return;
        }
    }
    // On success loadResumes has already lowered the flag; a refused deletion still has it raised.
    setLoading(false);
}

QCoro::Task<> ProfileViewModel::deleteResume()
{
    QPointer<ProfileViewModel> self(this);
    setLoading(true);
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);
    auto call = ResumeEndpoints::deleteResume(api());
    const auto reply = co_await call;
    if (!self)
        co_return;
    // This form names no id and empties the library locally without a reload, so the coordinator
    // is told directly that nothing is left.
    if (accepted(reply, QStringLiteral("Failed to delete resume"))) {
        m_resumeSummary.reset();
        setResumes({});
        setPreview(std::nullopt, std::nullopt);
        scoring().resumeDeleted(std::nullopt, true);
        setSuccessMessage(QStringLiteral("Resume deleted"));
        emit stateChanged();
    }
    setLoading(false);
}

QCoro::Task<> ProfileViewModel::appear()
{
    QPointer<ProfileViewModel> self(this);
    m_isShown = true;
    followScoring();
    // The pane was kept as it was: "Now" may be hours old.
    m_resumes->retellUploadTimes();
    // A library never loaded is read in full, and a loaded one is refreshed quietly. One whose
    // first load failed is in neither branch and waits for retry.
    if (!m_hasLoadedResumes && !m_resumeLoadError) {
        auto list = loadResumes();
        co_await list;
        if (!self)
            co_return;
        auto summary = loadResume();
        co_await summary;
        if (!self)
            co_return;
    } else if (m_hasLoadedResumes) {
        // The pane is kept between showings: a resume parsed, or changed elsewhere, since
        // the last look shows as it is now.
        auto refresh = refreshResumesQuietly();
        co_await refresh;
        if (!self)
            co_return;
        // The summary decides whether there is a preview to ask for: one whose read failed
        // at an earlier showing is read again, or the preview would stay away until restart.
        if (!m_resumeSummary && !resumes().isEmpty()) {
            auto summary = loadResume();
            co_await summary;
            if (!self)
                co_return;
        }
    }
    // Asked once the list and summary have settled. A preview already held is kept, so returning
    // to the pane does not download it again.
    if (!m_resumePdfData && m_resumeSummary) {
        auto preview = loadDefaultPreview();
        co_await preview;
    }
}

QCoro::Task<> ProfileViewModel::refreshResumesQuietly()
{
    if (isResumeBusy())
        co_return;
    QPointer<ProfileViewModel> self(this);
    // If this is 5 when the request goes out and a deletion raises it to 6, the reply may still
    // list the deleted row and is dropped below.
    const quint64 revision = m_libraryRevision;
    auto call = ResumeEndpoints::getResumes(api());
    auto reply = co_await call;
    if (!self || m_libraryRevision != revision || isResumeBusy())
        co_return;
    // A failed refresh keeps the current rows and shows no error, as the user did not ask for it.
    if (!reply.ok() || !reply.value().success)
        co_return;
    setResumes(reply.value().resumes);
    // A good reply also clears the error that an earlier load left behind.
    if (m_resumeLoadError) {
        m_resumeLoadError.reset();
        emit stateChanged();
    }
}

QCoro::Task<> ProfileViewModel::retry()
{
    QPointer<ProfileViewModel> self(this);
    auto list = loadResumes();
    co_await list;
    // The summary is not asked for while the list still fails, and the error from loadResumes
    // stays for the view.
    if (!self || m_resumeLoadError)
        co_return;
    auto summary = loadResume();
    co_await summary;
}

// Cancels nothing: requests under way finish and update the model. Only the refresh on a scoring
// change depends on this flag.
void ProfileViewModel::disappear() { m_isShown = false; }

// The start functions do not hand the task back, so callers learn the outcome from the model's
// signals.
void ProfileViewModel::startAppear() { startDetached(appear()); }
void ProfileViewModel::startRetry() { startDetached(retry()); }
// uploadResume takes both arguments by value, so they remain valid after the caller's references
// are gone.
void ProfileViewModel::startUpload(const QUrl &url, const QString &label) { startDetached(uploadResume(url, label)); }
void ProfileViewModel::startSetDefault(qint64 id) { startDetached(setDefault(id)); }
void ProfileViewModel::startDelete(qint64 id) { startDetached(deleteResume(id)); }

#include "onboardinglater/OnboardingResumeStepModel.h"

#include "core/Clock.h"
#include "core/LinkGate.h"
#include "net/APIClient.h"
#include "onboarding/OnboardingStep.h"
#include "resumes/ResumeEndpoints.h"
#include "resumes/ResumeFileValidator.h"
#include "resumes/ResumeScoringCoordinator.h"
#include "state/AppState.h"
#include "ui/PelloraPublicURLs.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The check of the file's attributes before anything is read: an ordinary file, not a
// link, of an allowed size and named .pdf. The read repeats it on what it opened.
std::optional<ResumeFileValidationError> attributeCheck(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isSymLink() || !info.isFile())
        return ResumeFileValidationError::Unreadable;
    return ResumeFileValidator::validate(info.size(), info.suffix());
}

} // namespace

OnboardingResumeStepModel::OnboardingResumeStepModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_store(*m_deps.store)
{
    const auto notify = [this] { emit changed(); };
    m_connections = {
        connect(&m_store, &AppState::onboardingPreviewFavoriteJobsChanged, this, notify),
        connect(&m_store, &AppState::onboardingPreviewTopJobsChanged, this, notify),
    };
}

OnboardingResumeStepModel::~OnboardingResumeStepModel()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
}

APIClient &OnboardingResumeStepModel::api() const { return m_deps.api ? *m_deps.api : APIClient::shared(); }
Clock &OnboardingResumeStepModel::clock() const { return m_deps.clock ? *m_deps.clock : Clock::shared(); }

ResumeScoringCoordinator &OnboardingResumeStepModel::scoring() const
{
    return m_deps.scoring ? *m_deps.scoring : ResumeScoringCoordinator::shared();
}

ResumeScoringCoordinator *OnboardingResumeStepModel::scoringCoordinator() const { return &scoring(); }

// --- rules ---------------------------------------------------------------------------------

bool OnboardingResumeStepModel::canStartUpload(bool isCompleting, UploadState state)
{
    return !isCompleting && state == UploadState::Idle;
}

QString OnboardingResumeStepModel::restoredLabel(const QString &label)
{
    const QString trimmed = label.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Resume") : trimmed;
}

QString OnboardingResumeStepModel::sourceName(UploadSource source)
{
    return source == UploadSource::Picker ? QStringLiteral("picker") : QStringLiteral("drag");
}

QVariantMap OnboardingResumeStepModel::uploadAnalyticsProperties(UploadSource source)
{
    return {{QStringLiteral("source"), sourceName(source)}};
}

QString OnboardingResumeStepModel::resumeCTATitle() const
{
    if (isCompleting())
        return QStringLiteral("Finishing...");
    if (m_uploadState == UploadState::Uploading)
        return QStringLiteral("Uploading...");
    if (holdsResume())
        return QStringLiteral("Continue");
    return QStringLiteral("Skip for now");
}

bool OnboardingResumeStepModel::holdsResume() const
{
    return m_uploadState == UploadState::Success || (m_uploadState == UploadState::Failure && m_failureKeepsResume);
}

QString OnboardingResumeStepModel::uploadStateName() const
{
    switch (m_uploadState) {
    case UploadState::Idle:
        return QStringLiteral("idle");
    case UploadState::Uploading:
        return QStringLiteral("uploading");
    case UploadState::Success:
        return QStringLiteral("success");
    case UploadState::Failure:
        return QStringLiteral("failure");
    }
    return {};
}

QVariantMap OnboardingResumeStepModel::previewJob() const
{
    const QList<JobPosting> &favorites = m_store.onboardingPreviewFavoriteJobs();
    const QList<JobPosting> &top = m_store.onboardingPreviewTopJobs();
    if (favorites.isEmpty() && top.isEmpty())
        return {};
    const JobPosting &job = favorites.isEmpty() ? top.first() : favorites.first();
    const std::optional<QUrl> logo = job.companyLogoURL();
    return {{QStringLiteral("title"), job.title()},
            {QStringLiteral("companyName"), job.companyName()},
            {QStringLiteral("displayLocation"), job.displayLocation()},
            {QStringLiteral("logoUrl"), logo ? logo->toString() : QString()}};
}

// --- state ---------------------------------------------------------------------------------

void OnboardingResumeStepModel::setUploadState(UploadState state, const QString &failure, bool keepsResume)
{
    m_uploadState = state;
    m_failureMessage = state == UploadState::Failure ? failure : QString();
    m_failureKeepsResume = state == UploadState::Failure && keepsResume;
    emit changed();
}

void OnboardingResumeStepModel::setResumeLabel(const QString &label)
{
    if (m_resumeLabel == label)
        return;
    m_resumeLabel = label;
    emit changed();
}

void OnboardingResumeStepModel::dismissFailure()
{
    if (m_uploadState != UploadState::Failure)
        return;
    if (m_failureKeepsResume) {
        deleteAndReset();
        return;
    }
    setUploadState(UploadState::Idle);
}

void OnboardingResumeStepModel::openPrivacyPolicy() const { LinkGate::open(PelloraPublicURLs::privacy()); }

// --- visits --------------------------------------------------------------------------------

int OnboardingResumeStepModel::appear()
{
    // A visit whose page has not gone yet ends here.
    if (m_isActive)
        disappear();
    m_isActive = true;
    m_hasAdvanced = false;
    m_sessionId = QUuid::createUuid();
    restoreExistingResume(m_sessionId);
    m_store.trackOnboardingStepViewed(OnboardingStep::ResumeUpload);
    emit changed();
    return m_visits.begin();
}

void OnboardingResumeStepModel::disappear(int visit)
{
    if (m_visits.isLatest(visit))
        disappear();
}

void OnboardingResumeStepModel::disappear()
{
    m_isActive = false;
    m_sessionId = QUuid::createUuid();
    m_restoreTask.cancel();
    m_uploadTask.cancel();
    m_autoAdvanceTask.cancel();
    // The abandoned upload will never report, and an upload's failure belongs to this visit:
    // the next visit starts idle, and its restore shows the resume if the server has one. A
    // replace goes on: its answer says whether the resume is still stored, and a replace that
    // failed stays to be tried again, since the resume it names is still shown.
    if (m_uploadState == UploadState::Uploading || (m_uploadState == UploadState::Failure && !m_failureKeepsResume))
        setUploadState(UploadState::Idle);
    else
        emit changed();
}

void OnboardingResumeStepModel::advanceOnce()
{
    if (!m_isActive || m_hasAdvanced || isCompleting())
        return;
    m_hasAdvanced = true;
    m_autoAdvanceTask.cancel();
    if (m_deps.onNext)
        m_deps.onNext();
}

void OnboardingResumeStepModel::advanceDidNotLeave()
{
    if (!m_isActive || !m_hasAdvanced)
        return;
    m_hasAdvanced = false;
    emit changed();
}

// --- upload --------------------------------------------------------------------------------

void OnboardingResumeStepModel::uploadPicked(const QUrl &url)
{
    if (isCompleting() || !url.isLocalFile())
        return;
    upload(url, UploadSource::Picker);
}

bool OnboardingResumeStepModel::dropUrls(const QList<QUrl> &urls)
{
    if (isCompleting())
        return false;
    const auto file = std::find_if(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); });
    if (file == urls.cend())
        return false;
    if (!m_isActive || !canStartUpload(isCompleting(), m_uploadState))
        return true;
    if (file->toLocalFile().isEmpty())
        fail(unreadableMessage());
    else
        upload(*file, UploadSource::Drag);
    return true;
}

void OnboardingResumeStepModel::upload(const QUrl &url, UploadSource source)
{
    if (!canStartUpload(isCompleting(), m_uploadState))
        return;
    const QString label = m_resumeLabel.trimmed();
    if (label.isEmpty()) {
        fail(blankLabelMessage());
        return;
    }
    const QString path = url.toLocalFile();
    if (const auto refused = attributeCheck(path)) {
        fail(userMessage(*refused));
        return;
    }
    m_autoAdvanceTask.cancel();
    setUploadState(UploadState::Uploading);
    QPointer<OnboardingResumeStepModel> self(this);
    const QUuid session = m_sessionId;
    m_uploadTask.start([self, session, path, label, source](CancellationToken token) {
        return runUpload(self, session, path, label, source, token);
    });
}

QCoro::Task<> OnboardingResumeStepModel::runUpload(QPointer<OnboardingResumeStepModel> self, QUuid session,
                                                   QString path, QString label, UploadSource source,
                                                   CancellationToken token)
{
    // Read and encoded on a worker thread; the upload task's cancellation does not stop
    // it, the session check below drops its result.
    auto read = ResumeFileValidator::readChecked(path);
    const auto file = co_await read;
    if (!self)
        co_return;
    if (!file.ok()) {
        if (self->isCurrent(session))
            self->fail(userMessage(file.error()));
        co_return;
    }
    if (!self->isCurrent(session) || token.isCancelled())
        co_return;

    const QFileInfo info(path);
    auto send = ResumeEndpoints::uploadResume(self->api(), info.fileName(), info.suffix().toLower(),
                                              ResumeEndpoints::encodeFile(file.value()), label);
    const auto reply = co_await send;
    if (!self)
        co_return;
    if (!reply.ok()) {
        // The error's own text is not shown: the user can only try again.
        if (self->isCurrent(session))
            self->fail(uploadFailedMessage());
        co_return;
    }
    if (!self->isCurrent(session) || token.isCancelled())
        co_return;

    ResumeUploadResponse response = reply.value();
    if (response.success) {
        self->m_uploadedResumeId = response.resume ? std::optional(response.resume->id) : std::nullopt;
        if (!self->m_uploadedResumeId) {
            auto identify = identifyByLabel(self, session, label, token);
            const std::optional<qint64> id = co_await identify;
            if (!self || !self->isCurrent(session))
                co_return;
            self->m_uploadedResumeId = id;
        }
    }
    if (self->isCurrent(session))
        self->finishUpload(response, label, source, session);
}

// The first listed resume under the uploaded label; none when the list fails or holds no
// such label.
QCoro::Task<std::optional<qint64>> OnboardingResumeStepModel::identifyByLabel(QPointer<OnboardingResumeStepModel> self,
                                                                              QUuid session, QString label,
                                                                              CancellationToken token)
{
    auto list = ResumeEndpoints::getResumes(self->api());
    const auto listed = co_await list;
    if (!self || !listed.ok() || !listed.value().success || !self->isCurrent(session) || token.isCancelled())
        co_return std::nullopt;
    // Canonically equivalent labels (composed or decomposed accents) are the same label.
    const QString wanted = label.normalized(QString::NormalizationForm_C);
    for (const Resume &resume : listed.value().resumes) {
        if (resume.label.normalized(QString::NormalizationForm_C) == wanted)
            co_return resume.id;
    }
    co_return std::nullopt;
}

void OnboardingResumeStepModel::finishUpload(const ResumeUploadResponse &response, const QString &label,
                                             UploadSource source, const QUuid &session)
{
    if (!response.success) {
        fail(response.error.value_or(uploadFailedMessage()));
        return;
    }
    if (!m_uploadedResumeId) {
        // The file stays on the server; a retry uploads it again under the same label.
        fail(unconfirmedMessage());
        return;
    }
    m_uploadedResumeLabel = label;
    setUploadState(UploadState::Success);
    m_store.setHasResumeUpload(true);
    scoring().begin(m_uploadedResumeId);
    m_store.trackOnboardingEvent(QStringLiteral("onboarding_resume_uploaded"), OnboardingStep::ResumeUpload,
                                 uploadAnalyticsProperties(source));
    scheduleAutoAdvance(session);
}

// --- restore, replace, advance -------------------------------------------------------------

void OnboardingResumeStepModel::restoreExistingResume(const QUuid &session)
{
    QPointer<OnboardingResumeStepModel> self(this);
    m_restoreTask.start([self, session](CancellationToken) { return runRestore(self, session); });
}

QCoro::Task<> OnboardingResumeStepModel::runRestore(QPointer<OnboardingResumeStepModel> self, QUuid session)
{
    if (!self->isCurrent(session) || self->m_uploadState != UploadState::Idle)
        co_return;
    auto list = ResumeEndpoints::getResumes(self->api());
    const auto listed = co_await list;
    // Checked again after the wait: an upload started meanwhile owns the step.
    if (!self || !listed.ok() || !self->isCurrent(session) || self->m_uploadState != UploadState::Idle)
        co_return;
    if (!listed.value().success || listed.value().resumes.isEmpty())
        co_return;
    const Resume &first = listed.value().resumes.first();
    const QString label = restoredLabel(first.label);
    self->m_uploadedResumeLabel = label;
    self->m_resumeLabel = label;
    self->m_uploadedResumeId = first.id;
    self->setUploadState(UploadState::Success);
    self->m_store.setHasResumeUpload(true);
    self->m_store.saveState();
}

void OnboardingResumeStepModel::deleteAndReset()
{
    if (isCompleting() || m_isReplacing)
        return;
    m_autoAdvanceTask.cancel();
    if (!m_uploadedResumeId) {
        fail(unidentifiedMessage());
        return;
    }
    QPointer<OnboardingResumeStepModel> self(this);
    const qint64 id = *m_uploadedResumeId;
    const ReplaceTargets targets{&api(), &m_store, &scoring()};
    m_isReplacing = true;
    emit changed();
    // Each press is a request of its own (a new request id). Nothing cancels it, not even
    // the step going away (the wizard finished meanwhile): its answer still reaches the
    // store and scoring.
    m_deleteTask.start([self, targets, id](CancellationToken) { return runDelete(self, targets, id); });
}

QCoro::Task<> OnboardingResumeStepModel::runDelete(QPointer<OnboardingResumeStepModel> self, ReplaceTargets targets,
                                                   qint64 id)
{
    auto call = ResumeEndpoints::deleteResumeById(*targets.api, id);
    const auto reply = co_await call;
    if (!targets.api)
        co_return;
    // "Not found" is a resume already gone (deleted elsewhere).
    bool gone = reply.ok() ? reply.value().success : reply.error().isServerStatus(404);
    if (!gone && isRefusal(reply)) {
        // A refusal may be a server's way of saying the resume is gone (a "not found" in
        // its words): the library tells. Else every Replace of it would be refused.
        auto list = ResumeEndpoints::getResumes(*targets.api);
        const auto listed = co_await list;
        gone = listed.ok() && listed.value().success && !lists(listed.value(), id);
    }
    if (self) {
        self->finishReplace(reply, gone);
    } else if (gone && targets.store) {
        // The step went meanwhile: what it told the store and scoring of this resume goes too.
        targets.store->setHasResumeUpload(false);
        if (targets.scoring)
            targets.scoring->cancelAndReset();
    }
}

// Answered no: a reply saying so, or a 4xx but "not found" (the resume is gone), a
// time-out or a rate limit (the server did not look).
bool OnboardingResumeStepModel::isRefusal(const Result<BasicResponse, APIError> &reply)
{
    if (reply.ok())
        return !reply.value().success;
    const APIError &error = reply.error();
    const int status = error.statusCode();
    return status >= 400 && status < 500 && status != 404 && !error.isRetryable();
}

bool OnboardingResumeStepModel::lists(const ResumesResponse &library, qint64 id)
{
    return std::any_of(library.resumes.cbegin(), library.resumes.cend(),
                       [id](const Resume &resume) { return resume.id == id; });
}

// Applied whenever the answer comes, on screen or not: `gone` when the resume the step
// shows is no longer stored.
void OnboardingResumeStepModel::finishReplace(const Result<BasicResponse, APIError> &reply, bool gone)
{
    m_isReplacing = false;
    if (gone) {
        forgetUploadedResume();
        return;
    }
    // Signed out meanwhile: the answer belongs to no one.
    if (!reply.ok() && reply.error().isStale()) {
        emit changed();
        return;
    }
    // Refused or not answered: the server may still hold the resume, so the step keeps it
    // (id, label, the store's flag and its scoring) and says so.
    const std::optional<QString> reason = reply.ok() ? reply.value().error : reply.error().serverMessage();
    setUploadState(UploadState::Failure, reason && !reason->trimmed().isEmpty() ? reason->trimmed() : replaceFailedMessage(),
                   /*keepsResume*/ true);
}

void OnboardingResumeStepModel::forgetUploadedResume()
{
    m_isReplacing = false;
    m_uploadedResumeLabel.reset();
    m_uploadedResumeId.reset();
    setUploadState(UploadState::Idle);
    m_store.setHasResumeUpload(false);
    scoring().cancelAndReset();
}

void OnboardingResumeStepModel::scheduleAutoAdvance(const QUuid &session)
{
    QPointer<OnboardingResumeStepModel> self(this);
    m_autoAdvanceTask.start([self, session](CancellationToken token) { return runAutoAdvance(self, session, token); });
}

QCoro::Task<> OnboardingResumeStepModel::runAutoAdvance(QPointer<OnboardingResumeStepModel> self, QUuid session,
                                                        CancellationToken token)
{
    auto pause = self->clock().sleep(autoAdvanceDelay, token);
    const bool elapsed = co_await pause;
    if (!self || !elapsed || token.isCancelled() || !self->isCurrent(session))
        co_return;
    self->advanceOnce();
}

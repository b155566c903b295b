/*
 * Drives the share dialog of one job, from opening it to a link that can be copied or mailed.
 * open() refreshes the dates and calls prepare(), which starts requestLink() on m_task; its result
 * lands in m_link, from which the view state and both addresses are derived at each read. close()
 * cancels the request but keeps the link and the operation key, while reset() drops these too.
 */
#include "description/JobShareViewModel.h"

#include "core/AppEvents.h"
#include "core/LinkGate.h"
#include "jobs/JobSharingEndpoints.h"
#include "jobs/JobSharingRecency.h"
#include "ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUuid>

JobShareViewModel::JobShareViewModel(JobPosting job, LinkRequest request, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_job(std::move(job))
    , m_request(std::move(request))
    , m_clock(clock)
{
    // Another sign-in must not see this one's link or operation.
    connect(&AppEvents::shared(), &AppEvents::pelloraAuthDidChange, this, &JobShareViewModel::reset);
    connect(&AppEvents::shared(), &AppEvents::pelloraAuthDidInvalidate, this, &JobShareViewModel::reset);
    // The rows are filled here so that they can be read before the first open().
    refreshRecency();
}

JobShareViewModel::JobShareViewModel(JobPosting job, APIClient &api, Clock &clock, QObject *parent)
    : JobShareViewModel(
          std::move(job),
          [client = QPointer<APIClient>(&api)](qint64 jobId, QString key) -> QCoro::Task<Result<JobSharingLink, APIError>> {
              // This lambda is no coroutine itself, so it returns the task of a small one that
              // ends with the stale error. The inner lambda captures nothing, so its coroutine
              // depends on no closure that is gone by then.
              if (!client)
                  return []() -> QCoro::Task<Result<JobSharingLink, APIError>> { co_return APIError::stale(); }();
              return JobSharingEndpoints::createJobShareLink(*client, jobId, std::move(key));
          },
          clock, parent)
{
}

JobShareViewModel::~JobShareViewModel() = default;

QString JobShareViewModel::viewState() const
{
    // Tested first, so a retry reads as "preparing" even when a source-only link is already held.
    // Such a link later reads as "unavailable", and its address is given by originalUrl().
    if (m_preparing)
        return u"preparing"_qs;
    if (m_link && m_link->status == JobSharingLink::Status::Ready)
        return u"ready"_qs;
    return u"unavailable"_qs;
}

QString JobShareViewModel::linkUrl() const
{
    if (m_link && m_link->status == JobSharingLink::Status::Ready)
        return m_link->url.toString(QUrl::FullyEncoded);
    return {};
}

std::optional<QUrl> JobShareViewModel::original() const
{
    // A source-only answer brings the original address itself and takes precedence over the one in
    // the posting.
    if (m_link && m_link->status == JobSharingLink::Status::SourceOnly)
        return m_link->url;
    // Strict parsing makes a malformed address invalid instead of repairing it. An address without
    // a host, or with a user name or password, counts as none.
    const QUrl url(m_job.jobUrl(), QUrl::StrictMode);
    // The scheme is compared as written: QUrl folds it to lower case.
    const bool scheme = m_job.jobUrl().startsWith(u"https://"_qs) || m_job.jobUrl().startsWith(u"http://"_qs);
    if (!url.isValid() || !scheme || url.host().isEmpty() || !url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    return url;
}

QString JobShareViewModel::originalUrl() const
{
    const auto url = original();
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

QString JobShareViewModel::emailLink() const
{
    // No link is offered until the request has ended, so canEmail is false meanwhile and the
    // original address is not sent while a share link may still come.
    if (m_preparing)
        return {};
    return viewState() == u"ready" ? linkUrl() : originalUrl();
}

bool JobShareViewModel::email() const
{
    const QString link = emailLink();
    if (link.isEmpty())
        return false;
    return LinkGate::openMailDraft(m_job.title() + u" at "_qs + m_job.companyName(), link);
}

QString JobShareViewModel::companyLine() const
{
    if (m_job.location() && !m_job.location()->isEmpty())
        return m_job.companyName() + u" \u00B7 "_qs + *m_job.location();
    return m_job.companyName();
}

bool JobShareViewModel::hasDateRows() const
{
    // Asks for the job's rows directly instead of reading m_recencyRows, which leaves out rows
    // without labels and changes with the clock; the property is declared constant.
    return !JobSharingRecency::rows(m_job).isEmpty();
}

void JobShareViewModel::open()
{
    // The dates read from now: the model was made when its job was shown, perhaps long ago.
    refreshRecency();
    setCopied(false);
    if (!m_presented) {
        m_presented = true;
        emit presentedChanged();
    }
    prepare();
}

void JobShareViewModel::close()
{
    // Cancelled before the state changes, so a reply that arrives later is dropped in
    // requestLink().
    m_task.cancel();
    setPreparing(false);
    setCopied(false);
    if (m_presented) {
        m_presented = false;
        emit presentedChanged();
    }
}

void JobShareViewModel::prepare()
{
    // A ready link is final until reset(); with no link or a source-only one, a further call tries
    // again.
    if (m_preparing || (m_link && m_link->status == JobSharingLink::Status::Ready))
        return;
    // Made once and reused by each retry until reset(): job 42 gets "42." followed by a random
    // UUID in capitals.
    if (!m_operationKey)
        m_operationKey = QString::number(m_job.id()) + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Set before the task starts: a request that finished at once would otherwise have its end
    // overwritten, leaving the dialog preparing.
    setPreparing(true);
    setCopied(false);
    m_task.start([this, key = *m_operationKey](CancellationToken token) { return requestLink(key, token); });
}

QCoro::Task<> JobShareViewModel::requestLink(QString key, CancellationToken token)
{
    QPointer<JobShareViewModel> self(this);
    auto request = m_request(m_job.id(), key);
    auto result = co_await request;
    // A cancelled request must not clear m_preparing either: after a close and a reopening, that
    // flag belongs to the newer request.
    if (!self || token.isCancelled())
        co_return;
    // Only a link in the exact share-link format for this job is shown; any other counts
    // as a failed request.
    if (result.ok() && result.value().validateShareFormat(m_job.id()).ok()) {
        m_link = result.value();
    } else if (!(m_link && m_link->status == JobSharingLink::Status::SourceOnly)) {
        // A source-only link from an earlier try survives a failed retry, so its address stays on
        // offer.
        m_link.reset(); // the error itself is not shown: the fixed sentence says enough
    }
    m_preparing = false;
    emit stateChanged();
}

void JobShareViewModel::reset()
{
    m_task.cancel();
    // Link and key go before close(), whose signals would otherwise let a listener read the old
    // link.
    m_link.reset();
    m_operationKey.reset();
    close();
    // Needed besides the signal from close(), which is sent only if a request was under way, while
    // the link may have gone in either case.
    emit stateChanged();
}

void JobShareViewModel::copy(const QString &url)
{
    Clipboard::copyText(url);
    // The clipboard is read back, so the mark appears only when the text really is there; an empty
    // address never counts as copied.
    setCopied(!url.isEmpty() && QGuiApplication::clipboard()->text() == url);
}

void JobShareViewModel::refreshRecency()
{
    // One reading of the clock serves all rows, so their relative dates agree with each other.
    const QDateTime now = m_clock.now();
    QVariantList rows;
    for (const auto &row : JobSharingRecency::rows(m_job)) {
        if (const auto labels = JobSharingRecency::labels(row, now))
            rows.append(QVariantMap{{u"label"_qs, row.label}, {u"relative"_qs, labels->relative},
                                    {u"absolute"_qs, labels->absolute}});
    }
    // Signals only a real difference, so a periodic refresh that alters no label causes no update.
    if (rows != m_recencyRows) {
        m_recencyRows = rows;
        emit recencyChanged();
    }
}

void JobShareViewModel::setPreparing(bool preparing)
{
    if (m_preparing == preparing)
        return;
    m_preparing = preparing;
    emit stateChanged();
}

void JobShareViewModel::setCopied(bool copied)
{
    if (m_copied == copied)
        return;
    m_copied = copied;
    emit copiedChanged();
}

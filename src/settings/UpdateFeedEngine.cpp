/*
 * Runs one feed request per session: beginSession sends it, watch sets the limits on it,
 * feedFinished sorts the outcome, and offerNewest or fail hands the result to the driver. The
 * session stays open until the driver calls the closure it was given; finishSession then frees the
 * engine and tells the delegate. User, background and scheduled checks share the m_session flag,
 * so a check asked for during a session is ignored, not queued.
 */
#include "settings/UpdateFeedEngine.h"

#include "settings/PelloraUpdateDriver.h"
#include "settings/UpdateFeedReader.h"
#include "settings/UpdateOfferPolicy.h"
#include "settings/PelloraUpdaterDelegate.h"
#include "core/Clock.h"

#include <QNetworkReply>

#include <memory>

UpdateFeedEngine::UpdateFeedEngine(PelloraUpdateDriver &driver, PelloraUpdaterDelegate &delegate, Clock &clock,
                                   std::function<std::optional<QString>()> installedBuild, QObject *parent)
    : UpdateEngine(parent), m_driver(driver), m_delegate(delegate), m_clock(clock),
      m_installedBuild(std::move(installedBuild))
{
    // With this policy Qt holds a redirect until redirectAllowed is emitted on the reply, which
    // the handler in watch does once the configuration agrees.
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

UpdateFeedEngine::~UpdateFeedEngine()
{
    // Nothing is reported from a reply cut off by the engine's end.
    if (m_reply) {
        // Disconnecting comes first because abort makes the reply emit finished, which would run
        // feedFinished on an engine that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

std::optional<int> UpdateFeedEngine::start()
{
    if (m_started)
        return std::nullopt;
    m_started = true;
    // The automatic setting is read here alone, so it must be made before start; turning it on
    // afterwards begins no schedule.
    if (m_automaticChecks)
        m_schedule.start([this](CancellationToken token) { return runScheduledChecks(token); });
    emit canCheckForUpdatesChanged();
    return std::nullopt;
}

QCoro::Task<> UpdateFeedEngine::runScheduledChecks(CancellationToken token)
{
    // The engine may be destroyed during the pause, so the clock and the interval are copied out
    // and `self` is tested before a member is used again. A later setUpdateCheckInterval therefore
    // leaves a running schedule as it is.
    QPointer<UpdateFeedEngine> self(this);
    Clock &clock = m_clock;
    const std::chrono::milliseconds interval = m_interval;
    for (;;) {
        auto pause = clock.sleep(interval, token);
        const bool elapsed = co_await pause;
        if (!elapsed || !self || token.isCancelled())
            co_return;
        // A tick that falls in an open session is dropped; the next try comes a full interval
        // later.
        if (canCheckForUpdates())
            checkForUpdatesInBackground();
    }
}

void UpdateFeedEngine::setSession(bool inProgress)
{
    if (m_session == inProgress)
        return;
    // Stored before the signal, because listeners read canCheckForUpdates, which is worked out
    // from this flag.
    m_session = inProgress;
    emit canCheckForUpdatesChanged();
}

void UpdateFeedEngine::beginSession(bool userInitiated)
{
    if (!canCheckForUpdates())
        return;
    setSession(true);
    if (userInitiated)
        m_driver.showUserInitiatedUpdateCheck();
    // Called before the headers are read below, so a setFeedRequestHeaders call made by the
    // delegate still reaches this request.
    m_delegate.updaterMayCheck(*this);
    // A reason left from the last request would make feedFinished report that old failure.
    m_abandoned.reset();

    QNetworkRequest request(QUrl(m_delegate.feedURLString()));
    request.setTransferTimeout(requestTimeoutMs);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (m_headers) {
        for (auto it = m_headers->cbegin(); it != m_headers->cend(); ++it)
            request.setRawHeader(it.key(), it.value());
    }
    QNetworkReply *reply = m_network.get(request);
    m_reply = reply;
    watch(reply);
}

void UpdateFeedEngine::watch(QNetworkReply *reply)
{
    // The reason is stored before abort, since feedFinished would otherwise take the cancelled
    // reply for a timeout. The first reason stands, whatever signals follow.
    const auto abandon = [this, reply](const UpdateError &why) {
        if (m_abandoned)
            return;
        m_abandoned = why;
        reply->abort();
    };
    // Each hop is checked before it is followed: another host, another port or a plain
    // address is refused, so the request's headers never reach them.
    connect(reply, &QNetworkReply::redirected, this, [this, reply, abandon](const QUrl &target) {
        if (m_delegate.requestPolicy().configuration().allowsFeedRedirect(target))
            emit reply->redirectAllowed();
        else
            abandon(UpdateError::feedRedirectRefused());
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, abandon] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > UpdateFeedReader::maximumFeedBytes)
            abandon(UpdateError::feedTooLarge());
    });
    // The body is not read until the reply finishes, so bytesAvailable is all that has arrived.
    // This catches a feed that declares no length: 1048576 bytes pass, one more is refused.
    connect(reply, &QNetworkReply::readyRead, this, [reply, abandon] {
        if (reply->bytesAvailable() > UpdateFeedReader::maximumFeedBytes)
            abandon(UpdateError::feedTooLarge());
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { feedFinished(reply); });
}

void UpdateFeedEngine::feedFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    m_reply = nullptr;
    if (m_abandoned) {
        fail(*m_abandoned);
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The engine's own aborts are dealt with by now, so a cancelled reply here comes from the
    // transfer timeout.
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        fail(UpdateError::feedTimedOut());
        return;
    }
    // Tested before the general error, because Qt also sets an error for a 404 or a 500. With no
    // response at all the status is 0 and the reply falls through to feedUnreachable.
    if (status >= 300) {
        fail(UpdateError::feedStatus(status));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(UpdateError::feedUnreachable());
        return;
    }
    const QByteArray body = reply->read(UpdateFeedReader::maximumFeedBytes + 1);
    if (body.size() > UpdateFeedReader::maximumFeedBytes) {
        fail(UpdateError::feedTooLarge());
        return;
    }
    const std::optional<QList<UpdateOffer>> offers = UpdateFeedReader::read(body);
    if (!offers) {
        fail(UpdateError::feedMalformed());
        return;
    }
    offerNewest(*offers);
}

void UpdateFeedEngine::offerNewest(const QList<UpdateOffer> &offers)
{
    const UpdateOffer *newest = nullptr;
    for (const UpdateOffer &offer : offers) {
        // Skipped builds drop out before the comparison, so an older one can still be offered:
        // with 811 installed and 813 skipped, a feed of 813 and 812 offers 812.
        if (m_skipped.contains(offer.buildVersion))
            continue;
        if (!newest || UpdateOfferPolicy::compareNumerically(offer.buildVersion, newest->buildVersion) > 0)
            newest = &offer;
    }
    QPointer<UpdateFeedEngine> self(this);
    if (!newest || !UpdateOfferPolicy::isNewer(newest->buildVersion, m_installedBuild())) {
        m_driver.showUpdateNotFound(UpdateError::noUpdate(), [self] {
            if (self)
                self->finishSession();
        });
        return;
    }
    UpdateOffer offer = *newest;
    // Nothing here installs: the offer tells of the release and opens its notes.
    offer.isInformationOnly = true;
    if (offer.hasEnclosure) {
        if (const std::optional<UpdateError> refused = m_delegate.mayProceedWithOffer(offer)) {
            fail(*refused);
            return;
        }
    }
    // The reply is answered once; the session ends with it.
    auto answered = std::make_shared<bool>(false);
    const QString build = offer.buildVersion;
    m_driver.showUpdateFound(offer, UpdateStage::notDownloaded, [self, answered, build](UpdateChoice choice) {
        // A late second answer must do nothing, or it could end a session begun since the first.
        if (std::exchange(*answered, true) || !self)
            return;
        // Install and dismiss just end the session, so the same build is offered again at the next
        // check.
        if (choice == UpdateChoice::skip)
            self->m_skipped.insert(build);
        self->finishSession();
    });
}

void UpdateFeedEngine::fail(const UpdateError &error)
{
    QPointer<UpdateFeedEngine> self(this);
    m_driver.showUpdaterError(error, [self] {
        if (self)
            self->finishSession();
    });
}

void UpdateFeedEngine::finishSession()
{
    if (!m_session)
        return;
    // The engine is freed before the delegate hears of the end, so a check begun from
    // didFinishUpdateCycle is not turned away.
    setSession(false);
    m_delegate.didFinishUpdateCycle();
}

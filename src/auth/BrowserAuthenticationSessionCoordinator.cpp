/*
 * Runs one browser session at a time and turns its raw ending into a single result for the caller.
 * start() numbers the session and gives it a handler carrying that number; the handler queues
 * deliver() on the main thread, which drops the report unless the number is still current.
 * cancel() and a failed start move the number on, so reports already queued go stale.
 */
#include "auth/BrowserAuthenticationSessionCoordinator.h"

#include "auth/WebAuthenticationErrorDisposition.h"
#include "auth/WebAuthenticationSession.h"

#include <QCoreApplication>
#include <QPointer>

BrowserAuthenticationSessionCoordinator::BrowserAuthenticationSessionCoordinator(SessionFactory makeSession,
                                                                                 QObject *parent)
    : QObject(parent), m_makeSession(std::move(makeSession))
{}

BrowserAuthenticationSessionCoordinator::~BrowserAuthenticationSessionCoordinator()
{
    cancel();
}

BrowserAuthenticationSessionCoordinator::SessionFactory BrowserAuthenticationSessionCoordinator::defaultSessionFactory()
{
    return [](const QUrl &url, const QString &scheme, BrowserAuthenticationSession::CompletionHandler handler) {
        return std::make_shared<WebAuthenticationSession>(url, scheme, std::move(handler));
    };
}

bool BrowserAuthenticationSessionCoordinator::start(const QUrl &url, Completion completion)
{
    // Taken before the previous session is cancelled, so that session's own cancellation report is
    // already stale: it carries 4, say, while the counter stands at 5.
    const qint64 generation = ++m_generation;
    if (auto previous = std::exchange(m_session, nullptr))
        previous->cancel();

    // The session may report from any thread and after this object is gone: the handler
    // only schedules delivery on the main thread, where a guard and the generation decide.
    QPointer<BrowserAuthenticationSessionCoordinator> self(this);
    auto handler = [self, generation, completion](const std::optional<QUrl> &callback,
                                                   const std::optional<WebAuthenticationError> &error) {
        // Queued even from the main thread, so a session that reports inside its own start()
        // cannot run the completion before this start() has returned.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, completion, callback, error] {
                if (self)
                    self->deliver(generation, callback, error, completion);
            },
            Qt::QueuedConnection);
    };
    m_session = m_makeSession(url, QStringLiteral("pellora"), std::move(handler));
    if (m_session && m_session->start())
        return true;
    m_session = nullptr;
    // A session that failed to start may have queued a report already; moving the number keeps it
    // from reaching a caller who was told false.
    ++m_generation;
    return false;
}

void BrowserAuthenticationSessionCoordinator::deliver(qint64 generation, const std::optional<QUrl> &callback,
                                                      const std::optional<WebAuthenticationError> &error,
                                                      const Completion &completion)
{
    if (generation != m_generation)
        return; // a session that was replaced or cancelled
    // Number and session are settled before the completion runs, so a second report from this
    // session is dropped and the completion may itself call start().
    ++m_generation;
    m_session = nullptr;

    // Begins as missingCallback and stays so when the session gave neither an address nor an
    // error; an error wins when both are given.
    BrowserAuthenticationSessionResult result;
    if (error) {
        const auto disposition = WebAuthenticationErrorDisposition::classify(*error);
        switch (disposition.kind) {
        case WebAuthenticationErrorDisposition::canceled:
            result = {BrowserAuthenticationSessionResult::canceled, {}, {}};
            break;
        case WebAuthenticationErrorDisposition::notOpened:
            result = {BrowserAuthenticationSessionResult::notOpened, {}, {}};
            break;
        case WebAuthenticationErrorDisposition::failed:
            result = BrowserAuthenticationSessionResult::failure(disposition.message);
            break;
        }
    } else if (callback) {
        result = BrowserAuthenticationSessionResult::callbackTo(*callback);
    }
    if (completion)
        completion(result);
}

void BrowserAuthenticationSessionCoordinator::cancel()
{
    // Moved before the session is told to stop, so the cancellation it reports is not delivered.
    ++m_generation;
    if (auto session = std::exchange(m_session, nullptr))
        session->cancel();
}

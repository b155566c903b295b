/*
 * Keeps a list of the requests a fake backend receives, stamped with the manual clock, and a count
 * of those not yet answered. Both are fed by the backend's signals, so they change only while the
 * event loop runs. run() and runUntil() alternate a clock step with settle(), which holds the next
 * step back until the count is down and the list has stopped growing.
 */
#include "ClockedRequestLog.h"

#include "FakeBackend.h"
#include "core/ManualClock.h"

#include <QCoreApplication>
#include <QTest>

ClockedRequestLog::ClockedRequestLog(FakeBackend &backend, ManualClock &clock, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
    , m_clock(clock)
{
    connect(&m_backend, &FakeBackend::requestReceived, this, [this](const RecordedRequest &request) {
        ++m_open;
        m_entries.append({m_clock.monotonicSeconds(), request});
    });
    connect(&m_backend, &FakeBackend::replyFinished, this, [this] { --m_open; });
}

bool ClockedRequestLog::settle(int timeoutMs)
{
    // Three quiet rounds in a row: the posted continuations of the last answer (and any
    // request they start, which takes a moment to reach the socket) have run.
    for (int quietRounds = 0; quietRounds < 3;) {
        const qsizetype before = m_entries.size();
        // `timeoutMs` bounds the wait of one round, not the whole call.
        if (!QTest::qWaitFor([this] { return m_open <= 0; }, timeoutMs))
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QTest::qWait(2);
        // A request that came and was answered within this round leaves nothing open, but the
        // longer list still sets the count back to 0.
        quietRounds = m_open <= 0 && m_entries.size() == before ? quietRounds + 1 : 0;
    }
    return true;
}

bool ClockedRequestLog::run(std::chrono::milliseconds span, std::chrono::milliseconds step)
{
    for (std::chrono::milliseconds moved{0}; moved < span; moved += step) {
        // The last step is cut to fit: 2500 ms in steps of 1 s moves 1000, 1000 and 500.
        m_clock.advance(std::min(step, span - moved));
        if (!settle())
            return false;
    }
    return true;
}

bool ClockedRequestLog::runUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    const std::chrono::milliseconds step(100);
    for (std::chrono::milliseconds moved{0}; !done(); moved += step) {
        // `done` is asked before the limit, so a condition met by the last step counts: a limit of
        // 200 ms gives two steps and three checks.
        if (moved >= limit)
            return false;
        m_clock.advance(step);
        if (!settle())
            return false;
    }
    return true;
}

QString ClockedRequestLog::lineOf(const RecordedRequest &request)
{
    return request.method + u' ' + request.path;
}

QStringList ClockedRequestLog::lines() const
{
    QStringList lines;
    for (const Entry &entry : m_entries)
        lines.append(lineOf(entry.request));
    return lines;
}

QList<ClockedRequestLog::Entry> ClockedRequestLog::matching(const QString &line) const
{
    QList<Entry> found;
    for (const Entry &entry : m_entries) {
        if (lineOf(entry.request) == line)
            found.append(entry);
    }
    return found;
}

QString ClockedRequestLog::describe(double since) const
{
    QStringList lines;
    // Line and query are filled in by one arg() call, so a "%20" in the query is not taken for a
    // place marker. Requests from before `since` show a negative time.
    for (const Entry &entry : m_entries)
        lines.append(QStringLiteral("%1 s  %2%3")
                         .arg(entry.atSeconds - since, 0, 'f', 1)
                         .arg(lineOf(entry.request), entry.request.hasQuery ? u'?' + QString::fromUtf8(entry.request.rawQuery) : QString()));
    return lines.join(u'\n');
}

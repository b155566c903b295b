#pragma once

#include "RecordedRequest.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class FakeBackend;
class ManualClock;

// What the app asks a loopback backend for while a manual clock moves: each request with
// the clock's time when it arrived, for the checks of what a hidden or idle screen sends.
// `run` moves the clock in steps and lets every answer (and what it sets off) land between
// them, so a poll's requests fall at the times it chose.
class ClockedRequestLog : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        double atSeconds = 0; // the clock's monotonic time
        RecordedRequest request;
    };

    ClockedRequestLog(FakeBackend &backend, ManualClock &clock, QObject *parent = nullptr);

    // Runs the event loop until no request is on its way and the events its last answer set
    // off have run; false when one is still open after `timeoutMs`.
    bool settle(int timeoutMs = 10000);
    // Moves the clock by `span` in steps of `step`, settling after each.
    bool run(std::chrono::milliseconds span, std::chrono::milliseconds step = std::chrono::seconds(1));
    // Moves the clock by small steps until `done` holds (at most `limit` of clock time).
    bool runUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = std::chrono::seconds(30));

    void clear() { m_entries.clear(); }
    const QList<Entry> &entries() const { return m_entries; }
    // "GET /api/x" for every request, in arrival order.
    QStringList lines() const;
    // The requests whose "METHOD path" is `line`.
    QList<Entry> matching(const QString &line) const;
    static QString lineOf(const RecordedRequest &request);
    // Every request with its time since `since`, one per line, for failure messages.
    QString describe(double since = 0) const;

private:
    FakeBackend &m_backend;
    ManualClock &m_clock;
    QList<Entry> m_entries;
    int m_open = 0;
};

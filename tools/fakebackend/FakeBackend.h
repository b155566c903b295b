#pragma once

#include "FakeReply.h"
#include "RecordedRequest.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class HttpConnection;
class QTcpServer;

// A scripted HTTP/1.1 server on loopback for tests (and the base of the sample backend).
//
//   FakeBackend backend;
//   QVERIFY(backend.start());                        // 127.0.0.1, a free port
//   backend.on("GET", "/api/maintenance-status", FakeReply::json(200, QJsonObject{}));
//   backend.enqueue("POST", "/api/auth/refresh", FakeReply::json(401, QJsonObject{}));
//   ... point the client at backend.url() ...
//   QTRY_COMPARE(backend.requestCount(), 1);
//   QCOMPARE(backend.lastRequest().header("x-request-id"), ...);
//
// It speaks real HTTP/1.1 over TCP: keep-alive (several requests per connection, one
// after the other), request bodies with Content-Length or chunked, "Expect: 100-continue".
// Every request is recorded and announced with requestReceived() before it is answered.
//
// Answering. Routes match the method ("*" or empty: any method) and the percent-decoded
// path, in this order: exact routes (a given method before "*"), prefix routes (longest
// prefix first), regex routes (in the order they were added; QRegularExpression::match
// against the decoded path, so anchor it with ^...$ to match the whole path). The raw
// (encoded) path and query are in the RecordedRequest for handlers that need them.
// A route answers with the first reply of its queue
// when the queue is not empty, else with its handler; a route with an empty queue and no
// handler is passed over. Without a matching route the default handler answers, and
// without one: 404 {"success": false, "error": "Not found"}.
//
// Threading: a QObject that lives on one thread and does all its work there through the
// event loop (timers for every delay, no blocking). Use it from a Qt Test with QTRY_* or
// QSignalSpy::wait, or any QEventLoop.
class FakeBackend : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    explicit FakeBackend(QObject *parent = nullptr);
    ~FakeBackend() override;

    // Listens on 127.0.0.1 (never any other address). Port 0 picks a free port. Returns
    // false (see errorString()) when it cannot listen. Starting a started backend is a no-op.
    bool start(quint16 port = 0);
    // Stops listening and closes every connection at once. Routes and records stay.
    void stop();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;

    // http://127.0.0.1:PORT (no trailing slash); empty when not listening.
    QUrl url() const;
    QUrl baseUrl() const { return url(); }
    // url() followed by `pathAndQuery` ("/api/x?y=1").
    QUrl url(const QString &pathAndQuery) const;

    // --- routes ---
    void on(const QString &method, const QString &path, Handler handler);
    void on(const QString &method, const QString &path, const FakeReply &reply);
    void onPrefix(const QString &method, const QString &prefix, Handler handler);
    void onPrefix(const QString &method, const QString &prefix, const FakeReply &reply);
    void onRegex(const QString &method, const QRegularExpression &pattern, Handler handler);
    void onRegex(const QString &method, const QRegularExpression &pattern, const FakeReply &reply);
    // Queues replies on the exact route (creating it without a handler if needed); each
    // matching request takes the next one; once empty the route's handler answers.
    void enqueue(const QString &method, const QString &path, const FakeReply &reply);
    void enqueue(const QString &method, const QString &path, const QList<FakeReply> &replies);
    int queuedReplyCount(const QString &method, const QString &path) const;
    // Answers requests that no route takes; a null handler restores the 404.
    void setDefaultHandler(Handler handler);
    // Removes the exact route (handler and queue).
    void removeRoute(const QString &method, const QString &path);
    void clearRoutes();

    // --- gates: hold replies until the test lets them go (FakeReply::heldUntil) ---
    // Opens the gate: replies held on it go on now, later ones do not wait.
    void releaseGate(const QString &gate);
    // Closes it again: later replies on it wait again.
    void closeGate(const QString &gate);
    bool isGateOpen(const QString &gate) const;
    // Replies waiting on `gate` right now (on any gate when `gate` is empty).
    int heldReplyCount(const QString &gate = {}) const;

    // --- records ---
    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QString &method, const QString &path) const;
    int requestCount() const { return int(m_requests.size()); }
    int requestCount(const QString &method, const QString &path) const;
    // The latest request; a default RecordedRequest (index -1) when there is none.
    RecordedRequest lastRequest() const;
    void clearRequests();
    // Connections accepted since construction, and those open now.
    int connectionCount() const { return m_connectionsAccepted; }
    int openConnectionCount() const { return int(m_connections.size()); }

    // --- dropped keep-alive connections ---
    // The next `times` requests of `method` that arrive on a connection already used by an
    // earlier request are read, recorded and then answered by closing the connection, as a
    // server does when it drops an idle kept-alive connection just as a request reaches it.
    void dropReusedConnectionOn(const QString &method, int times = 1);

    // Runs a local event loop until requestCount() >= count or the timeout passes.
    bool waitForRequestCount(int count, int timeoutMs = 5000);

signals:
    // A complete request arrived; it is recorded before this and answered after it.
    void requestReceived(const RecordedRequest &request);
    // A part of a reply body (a chunk, an event) was handed to the socket.
    void replyPartSent(int requestIndex, int partIndex);
    // A reply is complete, or was dropped as scripted.
    void replyFinished(int requestIndex);
    void connectionClosed(int connectionId);

private:
    friend class HttpConnection;

    enum class MatchKind { Exact, Prefix, Regex };
    struct Route
    {
        MatchKind kind = MatchKind::Exact;
        QString method;
        QString pattern;
        QRegularExpression regex;
        Handler handler;
        QList<FakeReply> queue;
    };

    void onNewConnection();
    void onConnectionClosed(HttpConnection *connection);
    Route &exactRoute(const QString &method, const QString &path);
    void addRoute(MatchKind kind, const QString &method, const QString &pattern,
                  const QRegularExpression &regex, Handler handler);
    QList<std::shared_ptr<Route>> matchingRoutes(const RecordedRequest &request) const;

    // Called by HttpConnection.
    FakeReply dispatch(RecordedRequest &request);
    void notifyPartSent(int requestIndex, int partIndex);
    void notifyReplyFinished(int requestIndex);

    QTcpServer *m_server = nullptr;
    QString m_error;
    QList<HttpConnection *> m_connections;
    int m_connectionsAccepted = 0;
    int m_nextRequestIndex = 0;
    QList<std::shared_ptr<Route>> m_routes;
    Handler m_defaultHandler;
    QSet<QString> m_openGates;
    QHash<QString, int> m_reusedConnectionDrops;
    QList<RecordedRequest> m_requests;
};

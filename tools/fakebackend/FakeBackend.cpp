/*
 * Runs a scriptable HTTP server on the loopback address that records requests and answers them
 * from registered routes. Accepted sockets are wrapped in HttpConnection objects, and dispatch()
 * turns a request into a reply: it records and announces the request, applies any pending
 * connection drop, then tries the matching routes and finally the default handler. Routes are
 * shared pointers in one list, where an exact route holds both a reply queue and a handler. Named
 * gates form a set of open names, and releasing one tells the current connections. The recorded
 * requests can be queried or waited for through a nested event loop.
 */
#include "FakeBackend.h"

#include "HttpConnection.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

// The first argument is the pattern and the second a concrete method, so the order matters. The
// comparison is case-sensitive: "get" does not match "GET".
bool methodMatches(const QString &routeMethod, const QString &requestMethod)
{
    return routeMethod.isEmpty() || routeMethod == u"*" || routeMethod == requestMethod;
}

bool isAnyMethod(const QString &method)
{
    return method.isEmpty() || method == u"*";
}

} // namespace

FakeBackend::FakeBackend(QObject *parent)
    : QObject(parent)
{
}

FakeBackend::~FakeBackend()
{
    stop();
}

bool FakeBackend::start(quint16 port)
{
    // A second call while listening succeeds without rebinding, even if it names another port;
    // port() tells the one in use.
    if (isListening())
        return true;
    m_error.clear();
    delete m_server;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &FakeBackend::onNewConnection);
    // Port 0 lets the system pick a free port, which port() then reports.
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        // The error text has to be copied before the server that holds it is deleted.
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

// Can be called repeatedly. Routes, recorded requests and open gates are kept, so a later start()
// continues with them.
void FakeBackend::stop()
{
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    // Work on a copy with the member already emptied, so that nothing reached from the loop can
    // change the list being walked.
    const QList<HttpConnection *> connections = m_connections;
    m_connections.clear();
    for (HttpConnection *connection : connections) {
        // Disconnecting before the abort keeps onConnectionClosed() from running, so
        // connectionClosed is not emitted for connections ended by stop().
        disconnect(connection, nullptr, this, nullptr);
        connection->abortNow();
        connection->deleteLater();
    }
}

bool FakeBackend::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 FakeBackend::port() const
{
    return isListening() ? m_server->serverPort() : 0;
}

QString FakeBackend::errorString() const
{
    return m_error;
}

QUrl FakeBackend::url() const
{
    if (!isListening())
        return {};
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

QUrl FakeBackend::url(const QString &pathAndQuery) const
{
    if (!isListening())
        return {};
    QString path = pathAndQuery;
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return QUrl(url().toString() + path);
}

void FakeBackend::onNewConnection()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is drained.
    // m_server is tested again on each pass because stop() sets it to null.
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        auto *connection = new HttpConnection(socket, ++m_connectionsAccepted, this);
        m_connections.append(connection);
        connect(connection, &HttpConnection::closed, this, &FakeBackend::onConnectionClosed);
    }
}

void FakeBackend::onConnectionClosed(HttpConnection *connection)
{
    // Only the call that actually removes the connection goes on, so a repeated close neither
    // emits connectionClosed twice nor schedules a second deletion.
    if (!m_connections.removeOne(connection))
        return;
    const int id = connection->id();
    connection->deleteLater();
    emit connectionClosed(id);
}

// --- routes ---

FakeBackend::Route &FakeBackend::exactRoute(const QString &method, const QString &path)
{
    // Finds or creates the route, so on() and enqueue() for the same method and path share one
    // entry whichever comes first. Methods are compared as text here: "" and "*" both match any
    // method but make separate routes.
    for (const auto &route : std::as_const(m_routes)) {
        if (route->kind == MatchKind::Exact && route->method == method && route->pattern == path)
            return *route;
    }
    auto route = std::make_shared<Route>();
    route->kind = MatchKind::Exact;
    route->method = method;
    route->pattern = path;
    m_routes.append(route);
    return *route;
}

void FakeBackend::addRoute(MatchKind kind, const QString &method, const QString &pattern,
                           const QRegularExpression &regex, Handler handler)
{
    if (kind == MatchKind::Exact) {
        // Only the handler is replaced; replies already queued on this route stay and are still
        // served first.
        exactRoute(method, pattern).handler = std::move(handler);
        return;
    }
    // A route added again with the same match replaces the earlier handler.
    for (const auto &route : std::as_const(m_routes)) {
        if (route->kind == kind && route->method == method && route->pattern == pattern) {
            route->handler = std::move(handler);
            return;
        }
    }
    auto route = std::make_shared<Route>();
    route->kind = kind;
    route->method = method;
    route->pattern = pattern;
    route->regex = regex;
    route->handler = std::move(handler);
    m_routes.append(route);
}

void FakeBackend::on(const QString &method, const QString &path, Handler handler)
{
    addRoute(MatchKind::Exact, method, path, {}, std::move(handler));
}

void FakeBackend::on(const QString &method, const QString &path, const FakeReply &reply)
{
    on(method, path, [reply](const RecordedRequest &) { return reply; });
}

void FakeBackend::onPrefix(const QString &method, const QString &prefix, Handler handler)
{
    addRoute(MatchKind::Prefix, method, prefix, {}, std::move(handler));
}

void FakeBackend::onPrefix(const QString &method, const QString &prefix, const FakeReply &reply)
{
    onPrefix(method, prefix, [reply](const RecordedRequest &) { return reply; });
}

void FakeBackend::onRegex(const QString &method, const QRegularExpression &pattern, Handler handler)
{
    addRoute(MatchKind::Regex, method, pattern.pattern(), pattern, std::move(handler));
}

void FakeBackend::onRegex(const QString &method, const QRegularExpression &pattern,
                          const FakeReply &reply)
{
    onRegex(method, pattern, [reply](const RecordedRequest &) { return reply; });
}

void FakeBackend::enqueue(const QString &method, const QString &path, const FakeReply &reply)
{
    exactRoute(method, path).queue.append(reply);
}

void FakeBackend::enqueue(const QString &method, const QString &path, const QList<FakeReply> &replies)
{
    exactRoute(method, path).queue.append(replies);
}

int FakeBackend::queuedReplyCount(const QString &method, const QString &path) const
{
    // A plain lookup instead of exactRoute(), which would add an empty route just for asking.
    for (const auto &route : m_routes) {
        if (route->kind == MatchKind::Exact && route->method == method && route->pattern == path)
            return int(route->queue.size());
    }
    return 0;
}

void FakeBackend::setDefaultHandler(Handler handler)
{
    m_defaultHandler = std::move(handler);
}

void FakeBackend::removeRoute(const QString &method, const QString &path)
{
    // The method must be spelled as it was registered: removing "*" leaves a "GET" route for the
    // same path in place. Replies still queued go with the route.
    m_routes.removeIf([&](const std::shared_ptr<Route> &route) {
        return route->kind == MatchKind::Exact && route->method == method && route->pattern == path;
    });
}

void FakeBackend::clearRoutes()
{
    m_routes.clear();
}

// Returns candidates in the order dispatch() tries them: exact with a given method, exact for any
// method, prefixes, then regexes. The shared pointers keep a route alive even if a handler removes
// it meanwhile.
QList<std::shared_ptr<FakeBackend::Route>> FakeBackend::matchingRoutes(const RecordedRequest &request) const
{
    QList<std::shared_ptr<Route>> exactSpecific, exactAny, prefixes, regexes;
    for (const auto &route : m_routes) {
        if (!methodMatches(route->method, request.method))
            continue;
        switch (route->kind) {
        case MatchKind::Exact:
            if (route->pattern == request.path)
                (isAnyMethod(route->method) ? exactAny : exactSpecific).append(route);
            break;
        case MatchKind::Prefix:
            if (request.path.startsWith(route->pattern))
                prefixes.append(route);
            break;
        case MatchKind::Regex:
            // The expression may match anywhere in the path unless it carries its own anchors.
            if (route->regex.match(request.path).hasMatch())
                regexes.append(route);
            break;
        }
    }
    // Longest prefix first; for equal prefixes a given method before "*".
    std::stable_sort(prefixes.begin(), prefixes.end(), [](const auto &a, const auto &b) {
        if (a->pattern.size() != b->pattern.size())
            return a->pattern.size() > b->pattern.size();
        return !isAnyMethod(a->method) && isAnyMethod(b->method);
    });
    return exactSpecific + exactAny + prefixes + regexes;
}

void FakeBackend::dropReusedConnectionOn(const QString &method, int times)
{
    // Sets the remaining number of drops instead of adding to it; 0 switches them off.
    m_reusedConnectionDrops[method.toUpper()] = times;
}

FakeReply FakeBackend::dispatch(RecordedRequest &request)
{
    // The index is written to the caller's request before the copy is stored, so both carry the
    // same number. clearRequests() does not reset the counter.
    request.index = m_nextRequestIndex++;
    m_requests.append(request);

    // A slot connected to requestReceived may delete this backend, so no member may be touched
    // afterwards until the pointer is checked.
    QPointer<FakeBackend> self(this);
    emit requestReceived(request);
    if (!self)
        return FakeReply::dropConnection();

    const QString method = request.method.toUpper();
    // Dropped requests are already recorded but take no queued reply. With a count of 2, two such
    // requests are dropped and the third reaches the routes.
    if (request.indexOnConnection > 0 && m_reusedConnectionDrops.value(method) > 0) {
        --m_reusedConnectionDrops[method];
        return FakeReply::dropConnection();
    }
    for (const auto &route : matchingRoutes(request)) {
        // Queued replies go out first, in order, before the handler. With two queued and no
        // handler, the third request falls through to the next matching route.
        if (!route->queue.isEmpty())
            return route->queue.takeFirst();
        if (route->handler) {
            // A copy: the handler may change the routes while it runs.
            const Handler handler = route->handler;
            return handler(request);
        }
    }
    if (m_defaultHandler) {
        const Handler handler = m_defaultHandler;
        return handler(request);
    }
    return FakeReply::notFound();
}

void FakeBackend::notifyPartSent(int requestIndex, int partIndex)
{
    emit replyPartSent(requestIndex, partIndex);
}

void FakeBackend::notifyReplyFinished(int requestIndex)
{
    emit replyFinished(requestIndex);
}

// --- gates ---

void FakeBackend::releaseGate(const QString &gate)
{
    // The gate stays open until closeGate() is called.
    m_openGates.insert(gate);
    const QList<HttpConnection *> connections = m_connections;
    for (HttpConnection *connection : connections) {
        QPointer<HttpConnection> guard(connection);
        // The gate is checked again for each connection, so closing it during the loop stops the
        // release for the remaining ones.
        if (guard && m_openGates.contains(gate))
            guard->gateReleased(gate);
    }
}

void FakeBackend::closeGate(const QString &gate)
{
    m_openGates.remove(gate);
}

bool FakeBackend::isGateOpen(const QString &gate) const
{
    return m_openGates.contains(gate);
}

int FakeBackend::heldReplyCount(const QString &gate) const
{
    int count = 0;
    for (const HttpConnection *connection : m_connections) {
        const QString held = connection->heldOnGate();
        // A null name means the connection holds nothing. An empty argument counts the held
        // replies of all gates.
        if (!held.isNull() && (gate.isEmpty() || held == gate))
            ++count;
    }
    return count;
}

// --- records ---

QList<RecordedRequest> FakeBackend::requests(const QString &method, const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        // The filter takes the place of the route method, so "" or "*" selects every method, while
        // the path must be equal.
        if (methodMatches(method, request.method) && request.path == path)
            matching.append(request);
    }
    return matching;
}

int FakeBackend::requestCount(const QString &method, const QString &path) const
{
    return int(requests(method, path).size());
}

RecordedRequest FakeBackend::lastRequest() const
{
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.constLast();
}

void FakeBackend::clearRequests()
{
    m_requests.clear();
}

bool FakeBackend::waitForRequestCount(int count, int timeoutMs)
{
    if (requestCount() >= count)
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Using the loop as context ends this connection when the loop is destroyed, so the lambda
    // cannot outlive the locals it captures.
    connect(this, &FakeBackend::requestReceived, &loop, [&] {
        if (requestCount() >= count)
            loop.quit();
    });
    timeout.start(timeoutMs);
    loop.exec();
    // Counted anew because the loop ends on either the timeout or the target.
    return requestCount() >= count;
}

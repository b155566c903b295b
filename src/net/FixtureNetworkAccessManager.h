#pragma once

#include <QNetworkAccessManager>

#include <functional>

// The network session of a test host. A test's own responder is asked first; then, in a
// unit-test host, every web request gets the canned fixture answer (FixtureReply) and never
// leaves the process. Anything else goes out as usual.
class FixtureNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    // Returns a reply for requests it serves, nullptr for the others.
    using Responder = std::function<QNetworkReply *(Operation, const QNetworkRequest &, QIODevice *, QObject *parent)>;

    explicit FixtureNetworkAccessManager(QObject *parent = nullptr);

    // The process-wide fixture responder; none by default.
    static void setResponder(Responder responder);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;
};

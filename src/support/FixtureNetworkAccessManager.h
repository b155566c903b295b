#pragma once

#include <QNetworkAccessManager>

#include <functional>

// The network session of a test host: requests are first offered to the fixture
// responder, which answers canned replies in process; requests it declines go out as usual.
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

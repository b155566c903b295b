#include "ui/QmlNetworkRefusal.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>

namespace {

// The answer to every request: an error, told once in the next pass of the event loop, with
// nothing sent anywhere. Qt's own reply to an address it cannot serve tells its error twice
// and warns of it ("must only be called once") for every picture refused.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        QIODevice::open(QIODevice::ReadOnly);
        setError(QNetworkReply::ProtocolUnknownError, QStringLiteral("This application fetches nothing from the network here"));
        QMetaObject::invokeMethod(this, &RefusedReply::end, Qt::QueuedConnection);
    }

    void abort() override { end(); }
    qint64 bytesAvailable() const override { return 0; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

private:
    void end()
    {
        if (isFinished())
            return;
        setFinished(true);
        emit errorOccurred(error());
        emit finished();
    }
};

class RefusingNetworkAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *) override
    {
        return new RefusedReply(operation, request, this);
    }
};

} // namespace

QNetworkAccessManager *QmlNetworkRefusal::create(QObject *parent)
{
    return new RefusingNetworkAccessManager(parent);
}

void QmlNetworkRefusal::install(QQmlEngine &engine)
{
    // One for every engine: it holds nothing, and an engine does not take it over.
    static QmlNetworkRefusal factory;
    engine.setNetworkAccessManagerFactory(&factory);
}

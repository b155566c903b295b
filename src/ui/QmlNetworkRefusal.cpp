#include "ui/QmlNetworkRefusal.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>

namespace {

class RefusingNetworkAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &, QIODevice *outgoing) override
    {
        // An address of no scheme Qt knows: the manager answers with its own error reply,
        // finished in the next pass of the event loop, and sends nothing anywhere.
        return QNetworkAccessManager::createRequest(operation, QNetworkRequest(QUrl(QStringLiteral("refused:"))), outgoing);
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

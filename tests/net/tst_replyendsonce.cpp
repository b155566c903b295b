#include "harness/TestRegistry.h"
#include "net/APIClient.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>

// A call's reply is deleted a turn after the call ends, and until then what may abort it (a
// cancel, the client destroyed, a time limit) must leave it alone once it has finished:
// Qt's own replies can tell of their end again when aborted twice, and the call's await
// would then resume a call that has already returned.

namespace {

// Every abort ends the reply again, as Qt's HTTP reply was seen to do when aborted a second
// time; the session counts them.
class ReEndingReply : public QNetworkReply
{
public:
    ReEndingReply(const QNetworkRequest &request, int *aborts, QObject *parent)
        : QNetworkReply(parent), m_aborts(aborts)
    {
        setRequest(request);
        setUrl(request.url());
        open(QIODevice::ReadOnly);
    }

    void answer()
    {
        m_body = QByteArrayLiteral("{\"success\":true}");
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setFinished(true);
        emit finished();
    }

    void abort() override
    {
        ++*m_aborts;
        setError(OperationCanceledError, QStringLiteral("Operation canceled"));
        setFinished(true);
        emit finished();
    }

    qint64 bytesAvailable() const override { return m_body.size() + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min<qint64>(maxSize, m_body.size());
        std::copy_n(m_body.constData(), count, data);
        m_body.remove(0, count);
        return count;
    }

private:
    int *m_aborts;
    QByteArray m_body;
};

class ReEndingSession : public QNetworkAccessManager
{
public:
    int aborts = 0;
    QPointer<ReEndingReply> last;

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        auto *reply = new ReEndingReply(request, &aborts, this);
        last = reply;
        return reply;
    }
};

struct CallEnd
{
    int endings = 0;
    std::optional<bool> succeeded;
};

QCoro::Task<> runCall(APIClient *client, APIClient::RequestOptions options, std::shared_ptr<CallEnd> end)
{
    auto call = client->makeRequest<QJsonObject>(QStringLiteral("/api/roleseek/me"), options);
    const auto outcome = co_await call;
    ++end->endings;
    end->succeeded = outcome.ok();
}

} // namespace

class TestReplyEndsOnce : public QObject
{
    Q_OBJECT
private slots:
    void aFinishedReplyIsNotAbortedAgain_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("aborts");
        QTest::newRow("cancelled GET, then the client gone") << "GET" << false << "destroy" << 1;
        QTest::newRow("cancelled POST, then the client gone") << "POST" << false << "destroy" << 1;
        QTest::newRow("answered GET, then cancelled") << "GET" << true << "cancel" << 0;
        QTest::newRow("answered POST, then cancelled") << "POST" << true << "cancel" << 0;
        QTest::newRow("answered GET, then the client gone") << "GET" << true << "destroy" << 0;
    }

    void aFinishedReplyIsNotAbortedAgain()
    {
        QFETCH(QString, method);
        QFETCH(bool, answered);
        QFETCH(QString, then);
        QFETCH(int, aborts);
        ReEndingSession session;
        APIClient::TestConfiguration configuration;
        configuration.session = &session;
        configuration.baseURL = QStringLiteral("https://api.test");
        auto client = std::make_unique<APIClient>(configuration);
        APIClient::RequestOptions options;
        options.method = method;
        const CancellationToken cancel;
        options.cancel = cancel;
        auto end = std::make_shared<CallEnd>();

        runCall(client.get(), options, end);
        QVERIFY(session.last);
        if (answered)
            session.last->answer();
        else
            cancel.cancel();
        QCOMPARE(end->endings, 1);
        QCOMPARE(*end->succeeded, answered);

        // Before the reply's deferred deletion, in the same turn.
        if (then == u"cancel")
            cancel.cancel();
        else
            client.reset();
        QCOMPARE(session.aborts, aborts);
        QCOMPARE(end->endings, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!session.last);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestReplyEndsOnce)
#include "tst_replyendsonce.moc"

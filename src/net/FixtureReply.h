#pragma once

#include <QByteArray>
#include <QNetworkReply>

// The canned answer of a test host: status 200, the one header "Content-Type:
// application/json" and the body "{}", for every web request whatever its method, path or
// body. Delivered on the next turn of the event loop, so the caller can connect first; an
// abort before then silences it and ends the reply as cancelled.
class FixtureReply final : public QNetworkReply
{
    Q_OBJECT
public:
    FixtureReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                 QObject *parent = nullptr);

    // Whether the fixture answers `request`: only in a unit-test host, and only for http
    // and https (in any letter case).
    static bool handles(const QNetworkRequest &request);

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void deliver();

    QByteArray m_body;
    qint64 m_offset = 0;
    bool m_delivered = false;
    bool m_cancelled = false;
};

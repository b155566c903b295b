#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read once and never rewound. Sent without buffering, it
// leaves Qt's HTTP channel unable to resend the request after a dropped connection, so
// the reply fails with ContentReSendError instead of reaching the server a second time.
class OneShotRequestBody : public QIODevice
{
    Q_OBJECT
public:
    explicit OneShotRequestBody(QByteArray data, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    bool atEnd() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_offset = 0;
};

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The composer's rules over its text: the message budget counted in UTF-8 bytes of the
// trimmed text, less the bytes a context preamble reserves; the counter that shows past
// 90 % of the limit; and whether the text may be sent. The field keeps its text when a
// send is refused.
class ChatComposerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed FINAL)
    Q_PROPERTY(int reservedBytes READ reservedBytes WRITE setReservedBytes NOTIFY changed FINAL)
    Q_PROPERTY(bool isStreaming READ isStreaming WRITE setStreaming NOTIFY changed FINAL)
    Q_PROPERTY(int byteLength READ byteLength NOTIFY changed FINAL)
    Q_PROPERTY(int byteLimit READ byteLimit NOTIFY changed FINAL)
    Q_PROPERTY(bool counterVisible READ counterVisible NOTIFY changed FINAL)
    Q_PROPERTY(bool overLimit READ overLimit NOTIFY changed FINAL)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed FINAL)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed FINAL)

public:
    static constexpr int maxBytes = 2048;

    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString &text);
    int reservedBytes() const { return m_reservedBytes; }
    void setReservedBytes(int bytes);
    bool isStreaming() const { return m_isStreaming; }
    void setStreaming(bool streaming);

    int byteLength() const { return m_byteLength; }
    int byteLimit() const;
    bool counterVisible() const;
    bool overLimit() const { return m_byteLength > byteLimit(); }
    bool canSend() const;
    QString counterText() const;

    // The trimmed text, taken out of the field, when it may be sent; otherwise an empty
    // text and the field unchanged.
    Q_INVOKABLE QString takeMessage();

signals:
    void changed();

private:
    QString m_text;
    int m_byteLength = 0;
    int m_reservedBytes = 0;
    bool m_isStreaming = false;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ChatConversation;

// What the timeline of one conversation shows below its rows, and when it follows the end
// of the conversation. It keeps following while the end of the content lies less than 64
// points below the visible bottom; a reader who has scrolled further up stays where they
// are, unless they just sent a message themselves or another conversation took the place
// of the one shown.
Q_MOC_INCLUDE("chat/ChatConversation.h")

class ChatTimelineFollower : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatConversation *conversation READ conversation WRITE setConversation NOTIFY conversationChanged FINAL)
    Q_PROPERTY(bool nearBottom READ nearBottom NOTIFY nearBottomChanged FINAL)
    // How far the end of the content lies below the visible bottom edge, after a layout:
    // what measure() is told, as a property a view can write without a call.
    Q_PROPERTY(double distanceBelowBottom READ distanceBelowBottom WRITE measure NOTIFY distanceBelowBottomChanged FINAL)
    Q_PROPERTY(bool showsToolStatusRow READ showsToolStatusRow NOTIFY indicatorsChanged FINAL)
    Q_PROPERTY(bool showsTyping READ showsTyping NOTIFY indicatorsChanged FINAL)
    // The running tool's name for the status row, told only when it changes (the
    // conversation tells every change of its state, each piece of a reply included).
    Q_PROPERTY(QString toolName READ toolName NOTIFY toolNameChanged FINAL)

public:
    static constexpr double nearBottomDistance = 64;

    explicit ChatTimelineFollower(QObject *parent = nullptr);

    ChatConversation *conversation() const { return m_conversation; }
    void setConversation(ChatConversation *conversation);
    bool nearBottom() const { return m_nearBottom; }
    double distanceBelowBottom() const { return m_distanceBelowBottom; }
    bool showsToolStatusRow() const { return m_showsToolStatusRow; }
    bool showsTyping() const { return m_showsTyping; }
    QString toolName() const { return m_toolName; }

    // How far the end of the content lies below the visible bottom edge, after a layout.
    Q_INVOKABLE void measure(double distanceBelowBottom);
    // The timeline came on screen: it starts at the end.
    Q_INVOKABLE void appear();
    // The greatest width of a message bubble in a content column this wide (side padding
    // of 16 included); negative while the width is unknown.
    Q_INVOKABLE static double maxBubbleWidth(double contentWidth);

    // Changes whenever items come or go, the first item changes, or the last reply grows.
    QString contentSignature() const;

signals:
    void conversationChanged();
    void nearBottomChanged();
    void distanceBelowBottomChanged();
    void indicatorsChanged();
    void toolNameChanged();
    // The view scrolls to its end, without animation.
    void scrollToEndRequested();

private:
    void stateChanged();
    void maybeAutoScroll();

    QPointer<ChatConversation> m_conversation;
    QString m_signature;
    int m_lastItemCount = 0;
    std::optional<QString> m_lastHeadId;
    double m_distanceBelowBottom = 0;
    bool m_nearBottom = true;
    bool m_showsToolStatusRow = false;
    bool m_showsTyping = false;
    QString m_toolName;
};

#pragma once

#include "chat/ChatMarkdownModel.h"
#include "chatscreens/ChatModelRowWatch.h"

#include <QtQml/qqmlregistration.h>

class ChatTimelineModel;

// The Markdown model of one reply, fed its text from its row of the conversation's
// timeline here rather than through a binding: a streaming reply grows by thousands of
// small pieces, and a script binding would copy the whole text into the script heap for
// each one, which makes the collector run mid-stream.
Q_MOC_INCLUDE("chat/ChatTimelineModel.h")

class ChatReplyMarkdown : public ChatMarkdownModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatTimelineModel *timeline READ timeline WRITE setTimeline NOTIFY timelineChanged FINAL)
    // The reply's row in `timeline`.
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged FINAL)
    Q_PROPERTY(bool hasText READ hasText NOTIFY hasTextChanged FINAL)

public:
    explicit ChatReplyMarkdown(QObject *parent = nullptr);

    ChatTimelineModel *timeline() const;
    void setTimeline(ChatTimelineModel *timeline);
    int row() const { return m_watch.row(); }
    void setRow(int row);
    bool hasText() const { return !text().isEmpty(); }

signals:
    void timelineChanged();
    void rowChanged();
    void hasTextChanged();

private:
    void sync();

    ChatModelRowWatch m_watch;
};

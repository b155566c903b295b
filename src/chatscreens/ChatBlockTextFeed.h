#pragma once

#include "chatscreens/ChatModelRowWatch.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Puts one role of one row of a model into a text item's `text`, in C++. A reply streams in
// by thousands of small pieces; a binding would turn the block's text into a script string
// for every piece (twice with the link style before it), and those strings are what start
// the script heap's collections in the middle of the stream. Set on the text item itself:
// the feed follows whatever component the block shows, so a paragraph turning into a list
// simply drops its feed with its text.
class ChatBlockTextFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The text item written to (its "text" property); nothing is written while unset.
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged FINAL)
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged FINAL)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged FINAL)
    // The name of the role read, as the model's role names spell it ("html", "code").
    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY roleChanged FINAL)
    // A CSS colour for links: when set, a style sheet colouring links goes before the text
    // (rich text only). Anything that is not a colour is ignored.
    Q_PROPERTY(QString linkColor READ linkColor WRITE setLinkColor NOTIFY linkColorChanged FINAL)

public:
    explicit ChatBlockTextFeed(QObject *parent = nullptr);

    QObject *target() const { return m_target; }
    void setTarget(QObject *target);
    QAbstractItemModel *model() const { return m_watch.model(); }
    void setModel(QAbstractItemModel *model);
    int row() const { return m_watch.row(); }
    void setRow(int row);
    QString role() const { return m_role; }
    void setRole(const QString &role);
    QString linkColor() const { return m_linkColor; }
    void setLinkColor(const QString &color);

    // The text as written: the style sheet (if any), then the role's value.
    QString text() const { return m_text; }

    // The style sheet put before rich text for links in `color`; empty when `color` is not
    // a colour.
    static QString linkStyleSheet(const QString &color);

signals:
    void targetChanged();
    void modelChanged();
    void rowChanged();
    void roleChanged();
    void linkColorChanged();

private:
    int roleId();
    void sync();

    ChatModelRowWatch m_watch;
    QPointer<QObject> m_target;
    QString m_role;
    QPointer<QAbstractItemModel> m_roleOf;
    int m_roleId = -1;
    QString m_linkColor;
    QString m_styleSheet;
    QString m_text;
};

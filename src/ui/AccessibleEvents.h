#pragma once

#include "core/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Tells a screen reader of what the keys or the eyes meet without its own event saying so.
//
// `announce(item)`: a notice that has come up (a toast, a refusal, a finished reply) is
// spoken. Orca presents a node of the notification role as it is shown. Qt Quick tells a
// showing of its own as the item turns visible, before the item's visibleChanged and so
// before bindings fed by the same change have set its words (a toast would say the verb and
// title of the toast before), and not at all for a notice replaced while shown. So this is
// the one teller of a notice: each notice is left out of the tree while hidden
// (`Accessible.ignored`), which gives Qt Quick's showing no node, and asks for its telling
// as it turns visible and as its words or number are replaced. It is told once, at the end
// of the turn, so that the notice's words have settled and several requests of one turn are
// one telling; and only while the item is shown, so a hidden screen says nothing. A reader
// hears each showing and each replacement exactly once. (A notice made afresh for each
// showing with fixed words, the chat-delete toast, is told by Qt Quick as it is made.)
//
// `hold(holder, holding)`: a screen still putting its content in place (a job detail taking
// in the next job and the people at its company) holds the notices back until it is done:
// its renames and new nodes come as a burst of events, and Orca, flooded, drops the
// notices it has queued. A notice is told after them, as the last thing the reader hears,
// or after a second at most, so that a screen that never settles keeps none back for long.
//
// `presentAsFocused(item)`: the row a list's search field acts on (the command palette's
// highlighted command) is told as the place of the keys, as a reader hears a focused row,
// while the field keeps the keys for typing. Also at the end of the turn, for the row shown.
class AccessibleEvents : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // One for the process: the windows' screens share it.
    static AccessibleEvents &shared();
    static AccessibleEvents *create(class QQmlEngine *, class QJSEngine *);

    Q_INVOKABLE void announce(QQuickItem *notice);
    Q_INVOKABLE void presentAsFocused(QQuickItem *item);
    Q_INVOKABLE void hold(QObject *holder, bool holding);

private:
    // Made only by shared(): one place for every screen's telling.
    AccessibleEvents() = default;
    void schedule();
    void flush();
    void tellNotices();
    // Tells what is held back once the hold has lasted `holdLimit`, unless told before.
    static QCoro::Task<> tellAfterHoldLimit(QPointer<AccessibleEvents> self, CancellationToken token);
    bool isHeld();
    static bool isShown(QQuickItem *item);

    QList<QPointer<QQuickItem>> m_notices;
    QList<QPointer<QObject>> m_holders;
    // The pending end of the current hold's limit, or none.
    std::optional<CancellationToken> m_holdLimit;
    QPointer<QQuickItem> m_focused;
    bool m_scheduled = false;
};

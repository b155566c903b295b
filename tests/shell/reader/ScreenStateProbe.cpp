#include "ScreenStateProbe.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>
#include <memory>

namespace {

// Qt Quick emits a mouse area's click only when something listens to it, and so does the
// QML handler `onClicked`: whether a handler is there is whether the signal is connected,
// which QObject tells only to itself.
class SignalListeners : public QObject
{
public:
    static bool has(const QObject *object, const char *signature)
    {
        const int index = object->metaObject()->indexOfSignal(signature);
        if (index < 0)
            return false;
        // Reached through a member pointer taken here, where the protected member is ours to
        // name, and called on the object as it is: no cast to a type it is not.
        constexpr auto isConnected = &SignalListeners::isSignalConnected;
        return (object->*isConnected)(object->metaObject()->method(index));
    }
};

bool fadedOut(const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item->opacity() <= 0.01)
            return true;
    }
    return false;
}

QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void collectShown(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item || !item->isVisible())
        return;
    out.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectShown(child, out);
}

// A control's place that outlives the state's making anew: its file, its identifier with
// the row numbers taken out, and its type.
QString signatureOf(const QObject *source)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString name = source->objectName();
    const QQuickItem *item = qobject_cast<const QQuickItem *>(source);
    for (const QQuickItem *above = item ? item->parentItem() : nullptr; name.isEmpty() && above; above = above->parentItem())
        name = above->objectName().isEmpty() ? QString() : above->objectName() + QStringLiteral("/");
    return ScreenStateProbe::fileOf(source) + u' ' + QString(name).replace(digits, QStringLiteral("#")) + u' '
        + QString::fromLatin1(source->metaObject()->className()).section(u'_', 0, 0);
}

} // namespace

namespace {

// Whether `animation` (or one of a group's) takes an item's opacity to nothing.
bool fadesOut(const QObject *animation)
{
    if (animation->inherits("QQuickPropertyAnimation")) {
        const QStringList names = animation->property("property").toString().split(u',')
            + animation->property("properties").toString().split(u',');
        const QVariant to = animation->property("to");
        if (names.contains(QStringLiteral("opacity")) && to.isValid() && to.toDouble() <= 0.01)
            return true;
    }
    const auto children = animation->children();
    return std::any_of(children.begin(), children.end(), [](const QObject *child) {
        return child->inherits("QQuickAbstractAnimation") && fadesOut(child);
    });
}

} // namespace

bool ScreenStateProbe::fadingOut()
{
    // Animations declared in an item are its resources (QObject children), those of a
    // Behavior the Behavior's.
    const auto fading = [](const QObject *object) {
        return object->inherits("QQuickAbstractAnimation") && object->property("running").toBool() && fadesOut(object);
    };
    for (QQuickWindow *window : shownWindows()) {
        for (QQuickItem *item : shownItems(window)) {
            for (const QObject *child : item->children()) {
                if (fading(child))
                    return true;
                if (child->inherits("QQuickBehavior")) {
                    const auto animations = child->children();
                    if (std::any_of(animations.begin(), animations.end(), fading))
                        return true;
                }
            }
        }
    }
    return false;
}

QList<QQuickWindow *> ScreenStateProbe::shownWindows()
{
    QList<QQuickWindow *> windows;
    const auto all = QGuiApplication::topLevelWindows();
    for (QWindow *window : all) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (quick && quick->isVisible() && quick->contentItem())
            windows.append(quick);
    }
    return windows;
}

QList<QQuickItem *> ScreenStateProbe::shownItems(QQuickWindow *window)
{
    QList<QQuickItem *> items;
    if (window)
        collectShown(window->contentItem(), items);
    return items;
}

QString ScreenStateProbe::fileOf(const QObject *object)
{
    const QQmlContext *context = qmlContext(object);
    const QString url = context ? context->baseUrl().toString() : QString();
    const QString marker = QStringLiteral("/Pellora/");
    const qsizetype at = url.indexOf(marker);
    return at < 0 ? QString() : url.mid(at + marker.size());
}

// The app's QML files by their type's name, as a root object's class is named.
static QString fileOfType(const QObject *object)
{
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> byType;
        QDirIterator found(QStringLiteral(":/qt/qml/Pellora"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString path = found.next().mid(QStringLiteral(":/qt/qml/Pellora/").size());
            byType.insert(path.section(u'/', -1).chopped(4), path);
        }
        return byType;
    }();
    const QString className = QString::fromLatin1(object->metaObject()->className());
    const qsizetype at = className.indexOf(QStringLiteral("_QMLTYPE_"));
    return at < 0 ? QString() : files.value(className.left(at));
}

QSet<QString> ScreenStateProbe::liveFiles()
{
    QSet<QString> files;
    for (QQuickWindow *window : shownWindows()) {
        for (QQuickItem *item : shownItems(window)) {
            if (fadedOut(item))
                continue;
            const QString file = fileOf(item);
            if (!file.isEmpty())
                files.insert(file);
            // The root of a file that is another file's type (a pane that is one view) is
            // that view's in its context, and its own file only by its type's name.
            if (const QString own = fileOfType(item); !own.isEmpty())
                files.insert(own);
            // A file loaded by its address whose root holds nothing of its own (a pane that
            // is one view) shows through its loader.
            const auto *loaded = item->inherits("QQuickLoader") ? item->property("item").value<QQuickItem *>() : nullptr;
            const QString source = item->inherits("QQuickLoader") ? item->property("source").toString() : QString();
            const qsizetype at = source.indexOf(QStringLiteral("/Pellora/"));
            if (loaded && loaded->isVisible() && at >= 0)
                files.insert(source.mid(at + QStringLiteral("/Pellora/").size()));
        }
    }
    // An open popup of one of the app's own types (the main window's update alerts, a menu
    // that makes its items from another file's components) is shown by its type's file,
    // though no item shown comes from it.
    for (QObject *popup : openPopups()) {
        if (const QString own = fileOfType(popup); !own.isEmpty())
            files.insert(own);
    }
    return files;
}

// A popup is no item: it is a child of the item that declares it, shown or not, which may
// have been made by a loader outside the window's object tree.
static void collectPopups(QQuickItem *item, QList<QObject *> &out)
{
    const auto children = item->children();
    for (QObject *child : children) {
        if (child->inherits("QQuickPopup") && !child->inherits("QQuickToolTip") && child->property("opened").toBool()
            && !out.contains(child))
            out.append(child);
    }
    const auto items = item->childItems();
    for (QQuickItem *childItem : items)
        collectPopups(childItem, out);
}

QList<QObject *> ScreenStateProbe::openPopups()
{
    QList<QObject *> popups;
    for (QQuickWindow *window : shownWindows()) {
        collectPopups(window->contentItem(), popups);
        // A popup Qt makes for itself (the file dialog it draws where the desktop has none)
        // hangs from no item of ours: its item in the window's overlay names it.
        QQuickItem *root = window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        for (QQuickItem *layer : root->childItems()) {
            if (!layer->inherits("QQuickOverlay"))
                continue;
            for (QQuickItem *shown : layer->childItems()) {
                QObject *popup = shown->parent();
                if (shown->inherits("QQuickPopupItem") && popup && popup->inherits("QQuickPopup")
                    && !popup->inherits("QQuickToolTip") && popup->property("opened").toBool() && !popups.contains(popup))
                    popups.append(popup);
            }
        }
    }
    return popups;
}

QQuickItem *ScreenStateProbe::popupItem(QObject *popup)
{
    QQuickItem *item = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    while (item && !item->inherits("QQuickPopupItem"))
        item = item->parentItem();
    return item;
}

bool ScreenStateProbe::isModal(QObject *popup)
{
    return popup->property("modal").toBool();
}

bool ScreenStateProbe::covers(QObject *popup)
{
    // A click outside a menu or a popover closes it and presses nothing; so does one outside
    // a menu of the menu bar and its title there.
    constexpr int closesOnPressOutside = 0x1 | 0x2 | 0x4 | 0x8;
    return isModal(popup) || (popup->property("closePolicy").toInt() & closesOnPressOutside) != 0;
}

bool ScreenStateProbe::isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

bool ScreenStateProbe::reachable(QQuickItem *item)
{
    if (!item || !item->window() || !item->isVisible() || !item->isEnabled() || fadedOut(item) || item->width() < 1
        || item->height() < 1)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!QRectF(QPointF(0, 0), item->window()->size()).contains(centre))
        return false;
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip() && !sceneBox(above).contains(centre))
            return false;
    }
    return true;
}

QList<QQuickItem *> ScreenStateProbe::reachablePopupItems(QQuickWindow *window)
{
    // Popups stack in the window's overlay in the order of its children, by their z first.
    QList<QPair<QObject *, QQuickItem *>> open;
    for (QObject *popup : openPopups()) {
        QQuickItem *item = popupItem(popup);
        if (item && item->window() == window)
            open.append({popup, item});
    }
    const auto above = [](QQuickItem *a, QQuickItem *b) {
        if (a->z() != b->z())
            return a->z() < b->z();
        const QQuickItem *parent = a->parentItem();
        return parent && parent == b->parentItem() && parent->childItems().indexOf(a) < parent->childItems().indexOf(b);
    };
    std::sort(open.begin(), open.end(), [&](const auto &a, const auto &b) { return above(a.second, b.second); });
    qsizetype top = -1;
    for (qsizetype at = 0; at < open.size(); ++at) {
        if (covers(open.at(at).first))
            top = at;
    }
    QList<QQuickItem *> reachable;
    for (qsizetype at = std::max<qsizetype>(top, 0); top >= 0 && at < open.size(); ++at)
        reachable.append(open.at(at).second);
    return reachable;
}

namespace {

bool holdsTapHandler(const QQuickItem *item)
{
    const auto children = item->children();
    return std::any_of(children.begin(), children.end(), [](const QObject *child) {
        return child->inherits("QQuickTapHandler") && child->property("enabled").toBool();
    });
}

// The item a press at `scenePoint` goes to first, at or under `item`: the topmost shown,
// enabled item there that takes mouse buttons or holds a tap handler, children before their
// parent and the last painted first, as Qt delivers a press (opacity does not stop it);
// popups left out.
QQuickItem *pressTargetAt(QQuickItem *item, const QPointF &scenePoint)
{
    // The overlay takes presses only for its open popups, which are judged on their own.
    if (!item->isVisible() || !item->isEnabled() || item->inherits("QQuickOverlay"))
        return nullptr;
    const QPointF local = item->mapFromScene(scenePoint);
    if (item->clip() && !item->contains(local))
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (QQuickItem *target = pressTargetAt(*child, scenePoint))
            return target;
    }
    if (item->contains(local) && (item->acceptedMouseButtons() != Qt::NoButton || holdsTapHandler(item)))
        return item;
    return nullptr;
}

// Whether a press at the centre of `item` goes to another item drawn over it (a backdrop that
// closes a panel, a layer above): the pointer cannot press it there.
bool coveredInItsWindow(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QQuickItem *target = pressTargetAt(item->window()->contentItem(), centre);
    return target && !ScreenStateProbe::isInside(target, item) && !ScreenStateProbe::isInside(item, target);
}

} // namespace

QList<ScreenStateProbe::Pressable> ScreenStateProbe::pressablesUnder(QQuickItem *scope)
{
    QList<Pressable> found;
    if (!scope || !scope->window())
        return found;
    // Under a modal popup, or one that a click outside closes, the pointer reaches only that
    // popup and those above it.
    const QList<QQuickItem *> popupItems = reachablePopupItems(scope->window());
    const bool underModal = !popupItems.isEmpty();
    const auto inAPopup = [&](const QQuickItem *item) {
        return std::any_of(popupItems.begin(), popupItems.end(), [&](QQuickItem *popup) { return isInside(item, popup); });
    };
    QList<QQuickItem *> items;
    collectShown(scope, items);
    for (QQuickItem *item : std::as_const(items)) {
        if (underModal && !inAPopup(item))
            continue;
        if (!reachable(item))
            continue;
        QList<Pressable> own;
        if (item->inherits("QQuickAbstractButton")) {
            own.append({item, item, QStringLiteral("button"), signatureOf(item)});
        } else if (item->inherits("QQuickMouseArea") && item->property("acceptedButtons").toInt() != 0
                   && SignalListeners::has(item, "clicked(QQuickMouseEvent*)")) {
            own.append({item, item, QStringLiteral("mouse area"), signatureOf(item)});
        }
        const auto children = item->children();
        for (QObject *child : children) {
            if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool()
                && (SignalListeners::has(child, "tapped(QEventPoint,Qt::MouseButton)")
                    || SignalListeners::has(child, "singleTapped(QEventPoint,Qt::MouseButton)")))
                own.append({child, item, QStringLiteral("tap handler"), signatureOf(child)});
        }
        if (!own.isEmpty() && (inAPopup(item) || !coveredInItsWindow(item)))
            found.append(own);
    }
    return found;
}

ScreenStateProbe::PressCount::PressCount() = default;
ScreenStateProbe::PressCount::~PressCount() = default;

void ScreenStateProbe::PressCount::start(const QList<Pressable> &pressables)
{
    stop();
    for (const Pressable &pressable : pressables) {
        QObject *source = pressable.source;
        if (!source)
            continue;
        const char *signature = pressable.kind == u"button"       ? "clicked()"
                                : pressable.kind == u"mouse area" ? "clicked(QQuickMouseEvent*)"
                                                                  : "tapped(QEventPoint,Qt::MouseButton)";
        const int index = source->metaObject()->indexOfSignal(signature);
        if (index < 0)
            continue;
        m_spies.push_back(std::make_unique<QSignalSpy>(source, source->metaObject()->method(index)));
        m_spyOf.insert(source, m_spies.back().get());
        m_pressables.insert(source, pressable);
    }
}

void ScreenStateProbe::PressCount::stop()
{
    m_spyOf.clear();
    m_pressables.clear();
    m_spies.clear();
}

int ScreenStateProbe::PressCount::of(const QObject *source) const
{
    const QSignalSpy *spy = m_spyOf.value(source);
    return spy ? int(spy->count()) : 0;
}

QStringList ScreenStateProbe::PressCount::othersThan(const Pressable &except) const
{
    QStringList others;
    for (auto at = m_pressables.cbegin(); at != m_pressables.cend(); ++at) {
        const Pressable &other = at.value();
        if (other.source == except.source || of(at.key()) == 0 || !other.item || !except.item)
            continue;
        if (isInside(other.item, except.item) || isInside(except.item, other.item))
            continue;
        others.append(describe(other.item));
    }
    return others;
}

QString ScreenStateProbe::describe(const QQuickItem *item)
{
    if (!item)
        return QStringLiteral("nothing");
    QString name = item->objectName();
    const QQuickItem *named = item;
    while (name.isEmpty() && (named = named->parentItem()))
        name = named->objectName().isEmpty() ? QString() : QStringLiteral("in ") + named->objectName();
    return QStringLiteral("%1 \"%2\" (%3)").arg(QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0), name,
                                                 fileOf(item));
}

#include "ui/AccessibleItemInterface.h"

#include "ui/AccessiblePasswordText.h"
#include "ui/AccessibleTexts.h"
#include "ui/AccessibleWindowInterface.h"
#include "ui/AccessibleScope.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

namespace {

// The item whose node is being asked of Qt Quick, which this factory then leaves to it.
QObject *s_askingQtQuickFor = nullptr;

} // namespace

AccessibleItemInterface::AccessibleItemInterface(QQuickItem *item, QAccessibleInterface *qtNode)
    : m_item(item), m_qtNode(qtNode), m_qtNodeId(QAccessible::uniqueId(qtNode))
{
    // A field's echo mode may change (a "show password" eye): its text is read through this
    // one whenever it is hidden.
    if (item->property("echoMode").isValid())
        m_passwordText = new AccessiblePasswordText(item, qtNode->textInterface());
    // A reader holding the node hears when the control becomes usable or not.
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
}

AccessibleItemInterface::~AccessibleItemInterface()
{
    delete m_passwordText;
    // Qt's cache holds Qt Quick's node too (it was asked for it by the usual road); it goes
    // with this one. By its id: at the cache's own end it may have gone first.
    QAccessible::deleteAccessibleInterface(m_qtNodeId);
}

QAccessibleInterface *AccessibleItemInterface::interfaceFor(const QString &className, QObject *object)
{
    // Qt asks each factory for the object's classes from the most derived up, so the first
    // question, for its own class, comes before Qt Quick's factory can answer for QQuickItem.
    auto *item = qobject_cast<QQuickItem *>(object);
    auto *window = qobject_cast<QQuickWindow *>(object);
    if ((!item && !window) || object == s_askingQtQuickFor || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    QObject *const asking = s_askingQtQuickFor;
    s_askingQtQuickFor = object;
    QAccessibleInterface *qtNode = QAccessible::queryAccessibleInterface(object);
    s_askingQtQuickFor = asking;
    // Qt Quick gives no node to an item not marked accessible.
    if (!qtNode || qtNode->object() != object)
        return nullptr;
    if (window)
        return new AccessibleWindowInterface(window, qtNode);
    return new AccessibleItemInterface(item, qtNode);
}

bool AccessibleItemInterface::hidesItsText(const QObject *item)
{
    // TextInput.Normal is 0; Password, NoEcho and PasswordEchoOnEdit hide the text.
    const QVariant echoMode = item ? item->property("echoMode") : QVariant();
    return echoMode.isValid() && echoMode.toInt() != 0;
}

bool AccessibleItemInterface::isLeftOut(const QQuickItem *item)
{
    // Qt Quick makes the attached object a child of its item, and only once it is asked for.
    const auto children = item->children();
    for (const QObject *child : children) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child->property("ignored").toBool();
    }
    return false;
}

// A node a reader may use: its item is in a window and in the tree.
// - Outside any window an item is being taken apart (or not yet shown): the rows of a closed
//   menu, unparented as their control goes, turn visible for a moment and Qt tells the reader
//   so; a node handed over then had the bridge read an item mid-destruction, and the app
//   crashed.
// - An item left out (`Accessible.ignored`) has no node, as if none had been made: attaching
//   Accessible marks the item read, so a reader running has its node made at once and Qt
//   keeps it, while Qt Quick lists the item's children in its place. A node kept so would be
//   listed by the scope above instead of those children, which then name a parent that does
//   not list them.
// - Save a notice hidden: a notice is left out while hidden (so that Qt Quick's own showing
//   tells nothing, AccessibleEvents does), yet a reader late to its telling asks after it
//   once it has gone, and hears the words it last had in view. Nothing lists it meanwhile.
bool AccessibleItemInterface::isValid() const
{
    if (!m_item || !m_item->window() || !m_qtNode->isValid())
        return false;
    return !isLeftOut(m_item) || (!isInView(m_item) && m_qtNode->role() == QAccessible::Notification);
}

QObject *AccessibleItemInterface::object() const
{
    return m_item;
}

QWindow *AccessibleItemInterface::window() const
{
    return m_qtNode->window();
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>> AccessibleItemInterface::relations(QAccessible::Relation match) const
{
    return m_qtNode->relations(match);
}

QAccessibleInterface *AccessibleItemInterface::focusChild() const
{
    return m_qtNode->focusChild();
}

QAccessibleInterface *AccessibleItemInterface::childAt(int x, int y) const
{
    return m_qtNode->childAt(x, y);
}

QAccessibleInterface *AccessibleItemInterface::parent() const
{
    return m_qtNode->parent();
}

// Qt Quick's node lists only the items below it that are nodes: the texts there are made
// nodes first (AccessibleTexts).
QAccessibleInterface *AccessibleItemInterface::child(int index) const
{
    if (AccessibleScope::isBelowModalPopup(m_item))
        return nullptr;
    AccessibleTexts::readTextsBelow(m_item);
    return m_qtNode->child(index);
}

int AccessibleItemInterface::childCount() const
{
    if (AccessibleScope::isBelowModalPopup(m_item))
        return 0;
    AccessibleTexts::readTextsBelow(m_item);
    return m_qtNode->childCount();
}

int AccessibleItemInterface::indexOfChild(const QAccessibleInterface *child) const
{
    AccessibleTexts::readTextsBelow(m_item);
    return m_qtNode->indexOfChild(child);
}

QString AccessibleItemInterface::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value && m_passwordText && hidesItsText(m_item))
        return m_passwordText->shownText();
    if (type != QAccessible::Name && type != QAccessible::Description)
        return m_qtNode->text(type);
    // A node a reader was told of may be read after its item has gone from view (a toast
    // taken down as the reader gets to it), when what it would say has moved on to what the
    // item says when it shows nothing: it keeps the words it last had in view.
    QString &kept = type == QAccessible::Name ? m_shownName : m_shownDescription;
    if (!isInView(m_item))
        return kept.isEmpty() ? m_qtNode->text(type) : kept;
    QString text = m_qtNode->text(type);
    // Qt names a field by nothing (one that hides its text whatever its Accessible.name),
    // and reads its placeholder as its description: a reader hears what the field is for,
    // as the field shows it.
    if (type == QAccessible::Name && text.isEmpty() && m_item)
        text = m_item->property("placeholderText").toString();
    kept = text;
    return text;
}

bool AccessibleItemInterface::isInView(const QQuickItem *item)
{
    const QQuickWindow *window = item ? item->window() : nullptr;
    return window && window->isVisible() && item->isVisible();
}

void AccessibleItemInterface::setText(QAccessible::Text type, const QString &text)
{
    m_qtNode->setText(type, text);
}

QRect AccessibleItemInterface::rect() const
{
    return m_qtNode->rect();
}

QAccessible::Role AccessibleItemInterface::role() const
{
    const QAccessible::Role role = m_qtNode->role();
    // Qt Quick reads every checkable button as a check box; a kit button standing for one
    // choice of a set (a ChoiceButton whose `choice` is "radio") is a radio button.
    if (role == QAccessible::CheckBox && m_item && m_item->property("choice").toString() == u"radio")
        return QAccessible::RadioButton;
    // Qt Quick reads a menu bar's item as a second menu bar; a reader presses it as the menu
    // item it is.
    if (role == QAccessible::MenuBar && m_item && m_item->inherits("QQuickMenuBarItem"))
        return QAccessible::MenuItem;
    return role;
}

QAccessible::State AccessibleItemInterface::state() const
{
    QAccessible::State state = m_qtNode->state();
    if (m_item && !m_item->isEnabled())
        state.disabled = true;
    if (AccessibleScope::isBelowModalPopup(m_item))
        state.invisible = true;
    // Qt Quick looks at an item's own opacity only: a bare text in a faded-out part of a
    // screen is not shown either.
    if (m_item && AccessibleTexts::isReadHere(m_item) && AccessibleTexts::isFadedOut(m_item))
        state.invisible = true;
    return state;
}

QColor AccessibleItemInterface::foregroundColor() const
{
    return m_qtNode->foregroundColor();
}

QColor AccessibleItemInterface::backgroundColor() const
{
    return m_qtNode->backgroundColor();
}

void *AccessibleItemInterface::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface && m_passwordText && hidesItsText(m_item))
        return static_cast<QAccessibleTextInterface *>(m_passwordText);
    return m_qtNode->interface_cast(type);
}

void AccessibleItemInterface::virtual_hook(int id, void *data)
{
    m_qtNode->virtual_hook(id, data);
}

#pragma once

#include <QAccessible>
#include <algorithm>
#include <QAccessibleInterface>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocumentFragment>

// What a screen reader is handed: the window's tree over Qt's QAccessible interface, as the
// platform bridge reads it, without a session bus. The walk leaves out what a reader leaves
// out: a node marked invisible, with everything under it.
class AccessibleTreeWalker
{
public:
    struct Node
    {
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QString description;
        QAccessible::State state;
        QObject *object = nullptr;
        int depth = 0;
    };

    static QList<Node> walk(QQuickWindow *window)
    {
        QList<Node> nodes;
        if (QAccessibleInterface *root = window ? QAccessible::queryAccessibleInterface(window) : nullptr)
            collect(root, 0, nodes);
        return nodes;
    }

    // The roles a person acts on: each must say what it does.
    static bool isInteractive(QAccessible::Role role)
    {
        switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::ListItem:
        case QAccessible::MenuItem:
        case QAccessible::PageTab:
        case QAccessible::Link:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
            return true;
        default:
            return false;
        }
    }

    // One line a failure can show: the role, the name and the object's identifier.
    static QString describe(const Node &node)
    {
        const QString identifier = node.object ? node.object->objectName() : QString();
        return QStringLiteral("%1 \"%2\"%3")
            .arg(roleName(node.role), node.name,
                 identifier.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(identifier));
    }

    // Qt names no password field (whatever its Accessible.name), and a reader says its
    // description instead: there, the description is its name.
    static QStringList unnamedInteractive(const QList<Node> &nodes)
    {
        QStringList unnamed;
        for (const Node &node : nodes) {
            const QString said = node.state.passwordEdit ? node.name + node.description : node.name;
            if (isInteractive(node.role) && said.trimmed().isEmpty())
                unnamed.append(describe(node));
        }
        return unnamed;
    }

    // Whether some node's name or description reads `text`: white space runs as one space,
    // and capitals as small letters (a heading drawn in capitals is read by its words).
    static bool reads(const QList<Node> &nodes, const QString &text)
    {
        const QString wanted = text.simplified();
        for (const Node &node : nodes) {
            if (node.name.simplified().contains(wanted, Qt::CaseInsensitive)
                || node.description.simplified().contains(wanted, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    // The nodes named exactly `name`.
    static QList<Node> named(const QList<Node> &nodes, const QString &name)
    {
        QList<Node> found;
        for (const Node &node : nodes) {
            if (node.name == name)
                found.append(node);
        }
        return found;
    }

    // Names several interactive nodes share: a reader cannot tell them apart.
    static QStringList repeatedNames(const QList<Node> &nodes)
    {
        QStringList seen;
        QStringList repeated;
        for (const Node &node : nodes) {
            if (!isInteractive(node.role) || node.name.isEmpty() || node.role == QAccessible::ListItem)
                continue;
            if (seen.contains(node.name) && !repeated.contains(node.name))
                repeated.append(node.name);
            seen.append(node.name);
        }
        return repeated;
    }

    // Controls whose own check state differs from the tree's. When a reader starts, Qt
    // copies a control's checkable and checked into its node, so a node that only declares
    // them reads unchecked from then on.
    static QStringList checkStatesOutOfStep(const QList<Node> &nodes)
    {
        QStringList wrong;
        for (const Node &node : nodes) {
            if (!node.state.checkable || !node.object)
                continue;
            const QVariant checkable = node.object->property("checkable");
            const QVariant checked = node.object->property("checked");
            if (!checkable.isValid())
                continue;
            if (!checkable.toBool() || checked.toBool() != bool(node.state.checked))
                wrong.append(describe(node));
        }
        return wrong;
    }

    // Names that still carry a menu's mnemonic mark ("&File"): a reader says the ampersand.
    static QStringList namesWithMnemonics(const QList<Node> &nodes)
    {
        static const QRegularExpression mark(QStringLiteral("&[^&\\s]"));
        QStringList marked;
        for (const Node &node : nodes) {
            if (node.name.contains(mark))
                marked.append(describe(node));
        }
        return marked;
    }

    // The texts shown inside `region` (a Text or TextEdit, itself or below it) that no node
    // reads; rich text is compared by its words, without markup.
    static QStringList unreadTexts(const QList<Node> &nodes, QQuickItem *region)
    {
        QStringList unread;
        if (!region || !region->isVisible() || qFuzzyIsNull(region->opacity()))
            return unread;
        if (region->inherits("QQuickText") || region->inherits("QQuickTextEdit")) {
            const QString text = shownText(region);
            const QString words = wordsOf(text);
            if (!words.isEmpty() && !reads(nodes, words))
                unread.append(QStringLiteral("\"%1\" (%2)").arg(text, identify(region)));
        }
        const auto children = region->childItems();
        for (QQuickItem *child : children)
            unread += unreadTexts(nodes, child);
        return unread;
    }

    // The texts shown inside any of `regions` that no node reads, each once.
    static QStringList unreadTexts(const QList<Node> &nodes, const QList<QQuickItem *> &regions)
    {
        QStringList unread;
        for (QQuickItem *region : regions)
            unread += unreadTexts(nodes, region);
        unread.removeDuplicates();
        return unread;
    }

    // The on/off rows shown in `window` (items that hold an `isOn`) that a reader does not
    // hear as a check box in their state; `count` gets how many there are.
    static QStringList switchesOutOfStep(const QList<Node> &nodes, QQuickItem *item, int *count)
    {
        QStringList wrong;
        if (!item || !item->isVisible())
            return wrong;
        if (item->property("isOn").isValid() && item->metaObject()->indexOfSignal("valueToggled(bool)") >= 0) {
            ++*count;
            const auto found = std::find_if(nodes.begin(), nodes.end(), [item](const Node &node) { return node.object == item; });
            const bool on = item->property("isOn").toBool();
            if (found == nodes.end() || found->role != QAccessible::CheckBox || !found->state.checkable
                || bool(found->state.checked) != on)
                wrong.append(found == nodes.end() ? identify(item) : describe(*found));
        }
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            wrong += switchesOutOfStep(nodes, child, count);
        return wrong;
    }

    // The controls under `item` that can take the keys by Tab and whose node its parent does
    // not list (index -1): a reader drops such a node as gone, and says nothing of it.
    static QStringList unlistedKeyHolders(QQuickItem *item)
    {
        QStringList unlisted;
        if (!item || !item->isVisible())
            return unlisted;
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
        if (node && node->isValid() && item->activeFocusOnTab() && item->isEnabled()) {
            QAccessibleInterface *parent = node->parent();
            const int index = parent ? parent->indexOfChild(node) : -1;
            if (index < 0 || parent->child(index) != node)
                unlisted.append(QStringLiteral("%1 (index %2 in %3)")
                                    .arg(identify(item), QString::number(index),
                                         parent ? roleName(parent->role()) : QStringLiteral("no parent")));
        }
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            unlisted += unlistedKeyHolders(child);
        return unlisted;
    }

    static QString roleName(QAccessible::Role role)
    {
        switch (role) {
        case QAccessible::Button: return QStringLiteral("button");
        case QAccessible::CheckBox: return QStringLiteral("check box");
        case QAccessible::RadioButton: return QStringLiteral("radio button");
        case QAccessible::EditableText: return QStringLiteral("text field");
        case QAccessible::ListItem: return QStringLiteral("list item");
        case QAccessible::MenuItem: return QStringLiteral("menu item");
        case QAccessible::StaticText: return QStringLiteral("text");
        case QAccessible::Heading: return QStringLiteral("heading");
        case QAccessible::AlertMessage: return QStringLiteral("alert");
        case QAccessible::Link: return QStringLiteral("link");
        default: return QStringLiteral("role %1").arg(int(role));
        }
    }

private:
    // The words of a shown text: the marks drawn at its ends (an icon of the symbol font, a
    // chevron beside a button's label) are decoration a reader does not say. A text of marks
    // alone has none.
    static QString wordsOf(const QString &text)
    {
        const auto isWord = [](QChar c) { return c.isLetterOrNumber(); };
        const auto first = std::find_if(text.begin(), text.end(), isWord);
        if (first == text.end())
            return QString();
        const auto last = std::find_if(text.rbegin(), text.rend(), isWord).base();
        return QString(first, last - first);
    }

    // The item's identifier, or its type and its parent's identifier.
    static QString identify(const QQuickItem *item)
    {
        if (!item->objectName().isEmpty())
            return item->objectName();
        const QQuickItem *parent = item->parentItem();
        return QString::fromLatin1(item->metaObject()->className()) + QStringLiteral(" in ")
            + (parent ? parent->objectName() + QStringLiteral(" ") + QString::fromLatin1(parent->metaObject()->className()) : QString());
    }

    // A Text's or TextEdit's words as a person reads them.
    static QString shownText(const QQuickItem *item)
    {
        const QString text = item->property("text").toString();
        const int format = item->property("textFormat").toInt();
        constexpr int plainFormat = 0;
        constexpr int autoFormat = 2;
        const bool rich = format != plainFormat && (format != autoFormat || Qt::mightBeRichText(text));
        return (rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text).simplified();
    }

    static void collect(QAccessibleInterface *node, int depth, QList<Node> &nodes)
    {
        if (!node || !node->isValid() || node->state().invisible)
            return;
        nodes.append({node->role(), node->text(QAccessible::Name), node->text(QAccessible::Description),
                      node->state(), node->object(), depth});
        const int count = node->childCount();
        for (int index = 0; index < count; ++index)
            collect(node->child(index), depth + 1, nodes);
    }
};

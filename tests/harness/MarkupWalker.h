#pragma once

#include "core/LinkGate.h"

#include <QMetaProperty>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>

// Visits every item of a loaded screen, shown or hidden, with the contents of its popups
// that are closed, and reports each text item that would draw a server's text as markup:
// a Text, Label, TextEdit or control label whose format is not plain while its text holds
// a "<" or an entity ("&lt;", "&#60;"), and every attached tool tip whose text does (Qt's
// shared tool tip reads its text as rich text). A lone "&" is a menu's mnemonic ("&File").
// The rich-text views (the description and a chat reply's blocks, fed only by our
// renderers and the sanitiser) are checked for what gets through instead: links only to
// http(s) addresses the link gate opens or to a job or company inside the application, no
// images. An empty list means the screen is safe.
//
//     const QStringList found = MarkupWalker::findings(window->contentItem());
//     QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
namespace MarkupWalker {

// Object names of the views allowed to show rich text (fed only by the sanitiser).
inline const QStringList &richTextViews()
{
    static const QStringList names{QStringLiteral("job.description.text"), QStringLiteral("chat.markdown-rich"),
                                   QStringLiteral("chat.markdown-heading-text")};
    return names;
}

namespace detail {

constexpr int plainTextFormat = 0; // Text.PlainText and TextEdit.PlainText

inline QString describe(const QObject *object)
{
    QStringList path;
    for (const QObject *o = object; o; o = o->parent()) {
        const QString name = o->objectName();
        path.prepend(name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name);
        if (path.size() > 6)
            break;
    }
    return path.join(u'/');
}

inline bool holdsMarkup(const QString &text)
{
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);"));
    return text.contains(u'<') || entity.match(text).hasMatch();
}

inline QString readText(const QObject *object)
{
    const QVariant text = object->property("text");
    return text.typeId() == QMetaType::QString ? text.toString() : QString();
}

inline void checkRichTextView(const QQuickItem *item, QStringList &found)
{
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    const QString html = readText(item);
    for (auto it = href.globalMatch(html); it.hasNext();) {
        const QString address = it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // A reply may also link to a job or company inside the application.
        static const QRegularExpression inApp(QStringLiteral("^pellora://(job|company)/[0-9]+$"));
        if (!LinkGate::isAllowed(QUrl(address, QUrl::StrictMode)) && !inApp.match(address).hasMatch())
            found.append(describe(item) + QStringLiteral(": a link the gate refuses: ") + address);
    }
    if (html.contains(QStringLiteral("<img"), Qt::CaseInsensitive))
        found.append(describe(item) + QStringLiteral(": an image in a rich-text view"));
}

inline void checkTextItem(const QObject *item, QStringList &found)
{
    const QMetaObject *meta = item->metaObject();
    if (meta->indexOfProperty("textFormat") < 0 || meta->indexOfProperty("text") < 0)
        return;
    const QString text = readText(item);
    const int format = item->property("textFormat").toInt();
    if (format != plainTextFormat && holdsMarkup(text))
        found.append(describe(item) + QStringLiteral(": markup in a text of format %1: ").arg(format) + text.left(160));
}

inline void checkAttachments(const QObject *object, QStringList &found)
{
    for (const QObject *child : object->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickToolTipAttached") != 0)
            continue;
        const QString text = readText(child);
        if (holdsMarkup(text))
            found.append(describe(object) + QStringLiteral(": markup in an attached tool tip: ") + text.left(160));
    }
}

inline void walk(QQuickItem *item, QSet<const QObject *> &seen, QStringList &found);

// A popup's items are outside the scene until it opens.
inline void walkPopups(const QObject *object, QSet<const QObject *> &seen, QStringList &found)
{
    for (QObject *child : object->children()) {
        if (!child->inherits("QQuickPopup"))
            continue;
        auto *content = child->property("contentItem").value<QQuickItem *>();
        if (content)
            walk(content->parentItem() ? content->parentItem() : content, seen, found);
        walkPopups(child, seen, found);
    }
}

inline void walk(QQuickItem *item, QSet<const QObject *> &seen, QStringList &found)
{
    if (!item || seen.contains(item))
        return;
    seen.insert(item);
    if (richTextViews().contains(item->objectName()))
        checkRichTextView(item, found);
    else
        checkTextItem(item, found);
    checkAttachments(item, found);
    walkPopups(item, seen, found);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        walk(child, seen, found);
}

} // namespace detail

// Every fault found under `root`, one line each naming the item.
inline QStringList findings(QQuickItem *root)
{
    QSet<const QObject *> seen;
    QStringList found;
    detail::walk(root, seen, found);
    return found;
}

} // namespace MarkupWalker

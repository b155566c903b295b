#include "ui/AccessibleTexts.h"

#include "ui/AccessibleItemInterface.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

namespace {

// Set while the texts below a node are attached: attaching tells the reader of a new node,
// and a bridge that asks its parent for it then would start the same walk again.
bool s_reading = false;

bool hasAttachedAccessible(const QQuickItem *item)
{
    const auto children = item->children();
    return std::any_of(children.begin(), children.end(),
                       [](const QObject *child) { return child->inherits("QQuickAccessibleAttached"); });
}

bool hasWords(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The context that names `Accessible` for `item`: its own, or that of the nearest item
// holding it (a text made in C++ inside a control has none).
QQmlContext *contextFor(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (QQmlContext *context = qmlContext(at))
            return context;
    }
    return nullptr;
}

// `text` as a menu's label is read: "&File" is "File", "&&" one ampersand.
QString withoutMnemonic(const QString &text)
{
    QString read;
    read.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == u'&' && at + 1 < text.size())
            ++at;
        read.append(text.at(at));
    }
    return read;
}

// Whether the node of `holder` (a control: a button, a field, a row) already reads `words`.
bool saysAlready(QQuickItem *holder, const QString &words)
{
    if (!holder)
        return false;
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(holder);
    if (!node || !node->isValid())
        return false;
    const QString wanted = withoutMnemonic(words).simplified();
    return node->text(QAccessible::Name).simplified().contains(wanted, Qt::CaseInsensitive)
        || node->text(QAccessible::Description).simplified().contains(wanted, Qt::CaseInsensitive);
}

void writeAttached(QQuickItem *item, const char *name, const QVariant &value, QQmlContext *context)
{
    QQmlProperty property(item, QString::fromLatin1(name), context);
    if (property.isValid())
        property.write(value);
}

// Keeps the name of a text this attached Accessible to equal to its words. Renamed only when
// the words change: a reader hears of a rename, and a rich text set again to the same words
// says nothing new. A child of its text, it goes with it.
class TextNameKeeper : public QObject
{
    Q_OBJECT

public:
    TextNameKeeper(QQuickItem *text, QQmlContext *context)
        : QObject(text), m_name(text, QStringLiteral("Accessible.name"), context)
    {
        const QMetaObject *type = text->metaObject();
        const QMetaMethod follow = staticMetaObject.method(staticMetaObject.indexOfSlot("follow()"));
        for (const char *property : {"text", "textFormat"}) {
            const QMetaProperty changes = type->property(type->indexOfProperty(property));
            if (changes.hasNotifySignal())
                connect(text, changes.notifySignal(), this, follow);
        }
    }

private slots:
    void follow()
    {
        const QString words = AccessibleTexts::plainTextOf(static_cast<QQuickItem *>(parent()));
        if (m_name.read().toString() != words)
            m_name.write(words);
    }

private:
    QQmlProperty m_name;
};

} // namespace

void AccessibleTexts::readTextsBelow(QQuickItem *item)
{
    if (!item || s_reading || !QAccessible::isActive())
        return;
    s_reading = true;
    collect(item, item);
    s_reading = false;
}

// As Qt Quick gathers a node's children: an item that is not a node has its own children
// listed in its place (one left out with `Accessible.ignored` too); a node's are its own.
void AccessibleTexts::collect(QQuickItem *item, QQuickItem *holder)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        const bool attached = hasAttachedAccessible(child);
        if (attached && !AccessibleItemInterface::isLeftOut(child))
            continue;
        if (!attached && child->inherits("QQuickText"))
            readText(child, holder);
        else
            collect(child, holder);
    }
}

void AccessibleTexts::readText(QQuickItem *text, QQuickItem *holder)
{
    const QString words = plainTextOf(text);
    if (!hasWords(words))
        return;
    // A control's label: the control's own node says it.
    if (holder != text && saysAlready(holder, words))
        return;
    QQmlContext *context = contextFor(text);
    if (!context)
        return;
    writeAttached(text, "Accessible.role", int(QAccessible::StaticText), context);
    writeAttached(text, "Accessible.name", words, context);
    new TextNameKeeper(text, context);
}

bool AccessibleTexts::isReadHere(const QQuickItem *item)
{
    return item && item->findChild<TextNameKeeper *>(QString(), Qt::FindDirectChildrenOnly);
}

bool AccessibleTexts::isFadedOut(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (qFuzzyIsNull(at->opacity()))
            return true;
    }
    return false;
}

QString AccessibleTexts::plainTextOf(const QQuickItem *text)
{
    const QString shown = text->property("text").toString();
    // Text.PlainText, RichText, AutoText, MarkdownText, StyledText.
    enum Format { Plain = 0, Rich = 1, Auto = 2, Markdown = 3, Styled = 4 };
    const int format = text->property("textFormat").toInt();
    if (format == Markdown) {
        QTextDocument document;
        document.setMarkdown(shown);
        return document.toPlainText();
    }
    if (format == Rich || format == Styled || (format == Auto && Qt::mightBeRichText(shown)))
        return QTextDocumentFragment::fromHtml(shown).toPlainText();
    return shown;
}

#include "AccessibleTexts.moc"

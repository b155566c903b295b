/*
 * Turns a reply's text into list rows for QML and handles clicks on its links. setText() splits
 * off the footer, builds rows from the body and hands them to setRows(), which reports the
 * differences from the rows now shown. m_settledBody and m_settledRows carry finished work from
 * one call to the next and must always describe the same prefix. The link functions are static and
 * use none of this state; both go through decisionFor(), so what is shown for a link and what a
 * click does come from one decision.
 */
#include "chat/ChatMarkdownModel.h"

#include "chat/ChatMarkdown.h"
#include "core/AppEvents.h"
#include "core/LinkGate.h"

#include <QUrlQuery>

namespace {

// There is no default case, so a compiler with switch warnings on can point out a new kind that
// has no name here.
QString markdownKindName(ChatMarkdownBlock::Kind kind)
{
    switch (kind) {
    case ChatMarkdownBlock::Kind::Paragraph: return u"paragraph"_qs;
    case ChatMarkdownBlock::Kind::Heading: return u"heading"_qs;
    case ChatMarkdownBlock::Kind::BulletList: return u"bulletList"_qs;
    case ChatMarkdownBlock::Kind::OrderedList: return u"orderedList"_qs;
    case ChatMarkdownBlock::Kind::Blockquote: return u"blockquote"_qs;
    case ChatMarkdownBlock::Kind::CodeBlock: return u"codeBlock"_qs;
    case ChatMarkdownBlock::Kind::Rule: return u"rule"_qs;
    }
    return {};
}

} // namespace

ChatMarkdownModel::ChatMarkdownModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ChatMarkdownModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    const ChatMarkdown::FooterSplit split = ChatMarkdown::splitSafetyFooter(text);
    m_footer = split.footer.value_or(QString());
    // The rows are replaced before textChanged goes out, so a handler of that signal sees text,
    // footer and rows that belong together.
    setRows(rowsReusingSettled(split.body));
    emit textChanged();
}

QString ChatMarkdownModel::plainText() const
{
    // Worked out from the full text on each read, footer included, and not cached.
    return ChatMarkdown::plainText(m_text);
}

QList<ChatMarkdownModel::Row> ChatMarkdownModel::rowsFor(const QString &body)
{
    QList<Row> rows;
    for (const ChatMarkdownBlock &block : ChatMarkdown::parse(body))
        rows.append(rowFor(block));
    return rows;
}

ChatMarkdownModel::Row ChatMarkdownModel::rowFor(const ChatMarkdownBlock &block)
{
    Row row{markdownKindName(block.kind), block.level, {}, {}, block.code};
    // The other kinds keep html empty: lists fill items below, code is already in row.code, and a
    // rule needs no content.
    if (block.kind == ChatMarkdownBlock::Kind::Paragraph || block.kind == ChatMarkdownBlock::Kind::Heading
        || block.kind == ChatMarkdownBlock::Kind::Blockquote)
        row.html = ChatMarkdown::html(block.text);
    for (const ChatInlineText &item : block.items)
        row.items.append(ChatMarkdown::html(item));
    return row;
}

QList<ChatMarkdownModel::Row> ChatMarkdownModel::rowsReusingSettled(const QString &body)
{
    QString normalized = body;
    // Done before any comparison, because the settled prefix is stored with "\n" line ends and its
    // length is used as an offset into this string.
    normalized.replace(u"\r\n"_qs, u"\n"_qs);
    // Anything but an extension of the previous body (a new reply, the footer split off)
    // is scanned whole.
    if (!normalized.startsWith(m_settledBody)) {
        // Both are cleared together; rows left behind without their text would be put in front of
        // the new reply. An empty prefix matches any body, so the first text does not come through
        // here.
        m_settledBody.clear();
        m_settledRows.clear();
    }
    // Only the part after the settled prefix is parsed, and the lengths and counts in the result
    // are relative to that part.
    const ChatMarkdown::SettledParse tail = ChatMarkdown::parseSettled(normalized.sliced(m_settledBody.size()));
    QList<Row> rows = m_settledRows;
    rows.reserve(rows.size() + tail.blocks.size());
    for (const ChatMarkdownBlock &block : tail.blocks)
        rows.append(rowFor(block));
    // The old size is added because the tail's length starts at zero: with 40 characters settled
    // and 10 more reported, the first 50 are settled now. The next line does the same for rows and
    // must read the old row count before replacing it.
    m_settledBody = normalized.first(m_settledBody.size() + tail.settledLength);
    m_settledRows = rows.first(m_settledRows.size() + tail.settledBlocks);
    return rows;
}

void ChatMarkdownModel::setRows(QList<Row> rows)
{
    // Rows are matched by position, not by content. A block inserted in the middle therefore shows
    // up as changes to the rows after it and an insertion at the end.
    const qsizetype common = std::min(rows.size(), m_rows.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (m_rows.at(i) == rows.at(i))
            continue;
        // Compared before the overwrite, while the old row still exists. The new row is stored
        // before the signal, since views read data() in response.
        const QList<int> roles = changedRoles(m_rows.at(i), rows.at(i));
        m_rows[i] = rows.at(i);
        emit dataChanged(index(int(i)), index(int(i)), roles);
    }
    if (rows.size() > m_rows.size()) {
        // The range is inclusive and must be announced before m_rows changes. Going from 3 rows to
        // 5 announces 3 to 4, and mid(3) supplies those two.
        beginInsertRows({}, int(m_rows.size()), int(rows.size()) - 1);
        m_rows.append(rows.mid(m_rows.size()));
        endInsertRows();
        emit countChanged();
    } else if (rows.size() < m_rows.size()) {
        // Going from 5 rows to 3 announces the removal of 3 to 4, again before the list shrinks.
        beginRemoveRows({}, int(rows.size()), int(m_rows.size()) - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
        emit countChanged();
    }
}

QList<int> ChatMarkdownModel::changedRoles(const Row &before, const Row &after)
{
    QList<int> roles;
    if (before.kind != after.kind)
        roles.append(KindRole);
    if (before.level != after.level)
        roles.append(LevelRole);
    if (before.html != after.html)
        roles.append(HtmlRole);
    if (before.items != after.items)
        roles.append(ItemsRole);
    if (before.code != after.code)
        roles.append(CodeRole);
    return roles;
}

int ChatMarkdownModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which is one of the rows, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChatMarkdownModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole: return row.kind;
    case LevelRole: return row.level;
    case HtmlRole: return row.html;
    case ItemsRole: return row.items;
    case CodeRole: return row.code;
    default: return {};
    }
}

QHash<int, QByteArray> ChatMarkdownModel::roleNames() const
{
    return {{KindRole, "kind"}, {LevelRole, "level"}, {HtmlRole, "html"}, {ItemsRole, "items"}, {CodeRole, "code"}};
}

ChatLinkDecision ChatMarkdownModel::decisionFor(const QString &href)
{
    // Strict parsing makes a malformed address invalid, and an invalid one is blocked without
    // asking the link policy.
    const QUrl url(href.trimmed(), QUrl::StrictMode);
    return url.isValid() ? ChatMarkdown::linkDecision(url) : ChatLinkDecision::block();
}

QVariantMap ChatMarkdownModel::linkDecision(const QString &href)
{
    const ChatLinkDecision decision = decisionFor(href);
    switch (decision.kind) {
    case ChatLinkDecision::Kind::Navigate:
        // The target is read without a check, so a Navigate decision must always carry one.
        return {{u"action"_qs, u"navigate"_qs},
                {u"target"_qs, decision.target->kind == ChatNavTarget::Kind::Job ? u"job"_qs : u"company"_qs},
                {u"id"_qs, decision.target->id}};
    case ChatLinkDecision::Kind::OpenExternally:
        return {{u"action"_qs, u"openExternally"_qs},
                {u"destination"_qs, decision.destination.toDisplayString(QUrl::PrettyDecoded)}};
    case ChatLinkDecision::Kind::Block:
        break;
    }
    return {{u"action"_qs, u"block"_qs}};
}

bool ChatMarkdownModel::activateLink(const QString &href)
{
    const ChatLinkDecision decision = decisionFor(href);
    switch (decision.kind) {
    case ChatLinkDecision::Kind::Navigate:
        if (decision.target->kind == ChatNavTarget::Kind::Job)
            emit AppEvents::shared().pelloraNavigateToJob({{u"jobId"_qs, decision.target->id}});
        else
            emit AppEvents::shared().pelloraNavigateToCompany({{u"companyId"_qs, decision.target->id}});
        // True means the signal was sent; whether a receiver opened anything is not known here.
        return true;
    case ChatLinkDecision::Kind::OpenExternally:
        if (decision.destination.scheme() == u"mailto") {
            // The gate opens a draft built from these two values only.
            const QUrlQuery query(decision.destination);
            // In a mailto address the recipient is the path and the draft's fields are in the
            // query. All three are fully decoded because they are passed on as plain text, not as
            // parts of a URL.
            const QString recipient = decision.destination.path(QUrl::FullyDecoded);
            const QString subject = query.queryItemValue(u"subject"_qs, QUrl::FullyDecoded);
            const QString body = query.queryItemValue(u"body"_qs, QUrl::FullyDecoded);
            return recipient.isEmpty() ? LinkGate::openMailDraft(subject, body)
                                       : LinkGate::openMailDraftTo(recipient, subject, body);
        }
        return LinkGate::open(decision.destination);
    case ChatLinkDecision::Kind::Block:
        break;
    }
    return false;
}

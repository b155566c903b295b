#pragma once

#include "chat/ChatLinkDecision.h"
#include "chat/ChatMarkdownBlock.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One assistant reply as the bubble draws it: a row per block, the safety footer apart,
// and the plain text for Copy. Rich text comes only from our own renderer (every character
// escaped; <strong>, <em>, <code>, <br> and links we allow), so a view shows `html` with
// Text.RichText and everything else (code, footer) as plain text. While a reply streams in
// each new text changes only the rows that differ, so the view keeps its delegates.
class ChatMarkdownModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString footer READ footer NOTIFY textChanged FINAL)
    Q_PROPERTY(bool hasFooter READ hasFooter NOTIFY textChanged FINAL)
    Q_PROPERTY(QString plainText READ plainText NOTIFY textChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        // "paragraph", "heading", "bulletList", "orderedList", "blockquote", "codeBlock"
        // or "rule".
        KindRole = Qt::UserRole + 1,
        // A heading's level: 3, 4 or 5; else 0.
        LevelRole,
        // Rich text of a paragraph, heading or quote.
        HtmlRole,
        // Rich text of each list item.
        ItemsRole,
        // A code block's text, verbatim: show it as plain text.
        CodeRole,
    };

    struct Row
    {
        QString kind;
        int level = 0;
        QString html;
        QStringList items;
        QString code;
        bool operator==(const Row &) const = default;
    };

    explicit ChatMarkdownModel(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString footer() const { return m_footer; }
    bool hasFooter() const { return !m_footer.isEmpty(); }
    QString plainText() const;
    int count() const { return int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What a click on `href` would do: {"action": "navigate" | "openExternally" | "block",
    // "target": "job" | "company", "id", "destination": the real address, for showing}.
    Q_INVOKABLE static QVariantMap linkDecision(const QString &href);
    // Follows a clicked link: a job or company opens in the app, an outside address through
    // the link gate; anything else is ignored. Whether something happened.
    Q_INVOKABLE static bool activateLink(const QString &href);

    static QList<Row> rowsFor(const QString &body);
    static Row rowFor(const ChatMarkdownBlock &block);
    // The roles that differ between two versions of a row: a block growing as a reply
    // streams in changes its text alone, and its view need not be told its kind again.
    static QList<int> changedRoles(const Row &before, const Row &after);
    static ChatLinkDecision decisionFor(const QString &href);

signals:
    void textChanged();
    void countChanged();

private:
    void setRows(QList<Row> rows);
    // The rows of `body`, scanning again only what follows the part of the previous body
    // that no appended text can change: a reply streams in by thousands of pieces, and
    // scanning all of it for each made every piece cost more than the one before.
    QList<Row> rowsReusingSettled(const QString &body);

    QString m_text;
    QString m_footer;
    QList<Row> m_rows;
    // The settled start of the last body (line ends as "\n") and its rows.
    QString m_settledBody;
    QList<Row> m_settledRows;
};

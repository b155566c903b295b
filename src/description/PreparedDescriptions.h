#pragma once

#include "description/PreparedDescription.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

struct APIJobDetail;

// Description pages made before the user looks at them. When a job's detail is read ahead,
// its description is formatted and sanitised on a worker thread, read as plain text for the
// screen reader, and searched for the job's sponsorship evidence; the result is kept here,
// so that the view showing the job only lays it out.
//
// Only copies of the text and plain functions over them go to the worker; the page comes
// back through this object's thread (the main one) before anything here changes. The
// workers belong to this object: when it goes, work not begun is dropped, work under way
// is waited for, and its page is never delivered.
class PreparedDescriptions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that reads details ahead.")

public:
    // Makes the page of a description (`JobDescriptionDocument::renderedHTML` unless a test
    // hands in another); called on a worker thread, so it may touch nothing shared.
    using Render = std::function<QString(const QString &text, bool isHTML)>;
    // The evidence a detail screen looks for in a description, from its plain text as
    // delivered; called on a worker thread.
    using Evidence = std::function<QStringList(const QString &descriptionPlainText)>;

    explicit PreparedDescriptions(QObject *parent = nullptr);
    explicit PreparedDescriptions(Render render, QObject *parent = nullptr);
    ~PreparedDescriptions() override;

    // Prepares the description a detail view would show for `job`, then finds the place of
    // the sponsorship evidence its detail screen would look for.
    void prepareDetail(const APIJobDetail &job);
    // Prepares one description, and with `evidence` the place of that evidence in it;
    // nothing when it is prepared or being prepared already.
    void prepare(const QString &text, bool isHTML, Evidence evidence = {});
    // The prepared description, if any.
    std::optional<PreparedDescription> description(const QString &text, bool isHTML) const;
    // Its page alone.
    std::optional<QString> page(const QString &text, bool isHTML) const;
    bool isPreparing(const QString &text, bool isHTML) const;

    // The most pages kept: the rows read ahead and a few the user went back to.
    static constexpr qsizetype capacity = 12;

signals:
    // A page is ready (`page` has it).
    void prepared();

private:
    struct Entry
    {
        QString text;
        bool isHTML = false;
        PreparedDescription prepared;
    };
    static qsizetype indexOf(const QList<Entry> &entries, const QString &text, bool isHTML);
    // What the worker makes of a description: its page first, then (with evidence, after
    // every page asked for by then) where the evidence is in it.
    static PreparedDescription make(const Render &render, const QString &text, bool isHTML);
    static PreparedHighlight highlightOf(const QString &page, const QString &text, bool isHTML, const Evidence &evidence);
    void searchEvidence(const QString &text, bool isHTML, const QString &page, const Evidence &evidence);
    static constexpr int pagePriority = 1;
    void adopt(const QString &text, bool isHTML, PreparedDescription made);

    Render m_render;
    QList<Entry> m_pages;   // the most recently prepared last
    QList<Entry> m_pending; // on a worker, nothing prepared yet
    QThreadPool m_pool;
};

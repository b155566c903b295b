#pragma once

#include "core/Clock.h"
#include "description/PreparedDescriptions.h"
#include "description/SponsorshipHighlightController.h"
#include "description/SponsorshipHighlightLocator.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <QtQml/qqmlregistration.h>

class QFont;
class QTextDocument;

// The C++ side of the description view: turns the description into sanitised rich text for
// a read-only TextEdit, locates the sponsorship evidence in that TextEdit's laid-out text
// and reports it to the highlight controller, and opens clicked links through the link
// gate. The page is rebuilt when the text or the HTML flag changes, once for changes of
// both in one pass of the event loop (reading `html` brings it up to date at once).
//
// A long page reaches a view's TextEdit in pieces: the view shows `leadHtml` (the first
// screenful or so), and the rest is appended to the TextEdit's document over the next
// frames, each taking the pieces that fit in a share of a frame, so no single frame parses
// and lays out the whole page. The evidence is located once the last piece is in
// (`layingOut` false).
//
// With a store of pages made ahead (`prepared`), a page made there is shown as it is, and a
// long text is made on the store's worker rather than in a frame; meanwhile the view shows
// no page (never the last job's). The plain text and the evidence's place come with such a
// page; for any other page they are worked out here, the plain text once per page, when
// first read.
class JobDescriptionDocument : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(bool isHTML READ isHTML WRITE setIsHTML NOTIFY isHTMLChanged FINAL)
    Q_PROPERTY(QString html READ html NOTIFY htmlChanged FINAL)
    // What a view's TextEdit is given: the whole page, or with a view's document to append
    // to (`textDocument`), its first piece.
    Q_PROPERTY(QString leadHtml READ leadHtml NOTIFY htmlChanged FINAL)
    // The page as a screen reader reads it: the rendered (sanitised) page without markup.
    Q_PROPERTY(QString plainText READ plainText NOTIFY htmlChanged FINAL)
    // True while pieces of the page remain to be appended.
    Q_PROPERTY(bool layingOut READ layingOut NOTIFY layingOutChanged FINAL)
    Q_PROPERTY(QQuickTextDocument *textDocument READ textDocument WRITE setTextDocument NOTIFY textDocumentChanged FINAL)
    Q_PROPERTY(SponsorshipHighlightController *highlight READ highlight WRITE setHighlight NOTIFY highlightChanged FINAL)
    // The window the page is shown in. When set, a new page waits for the window's next
    // frame: what changed with it (a new job's header) is drawn first, and the long text is
    // laid out after that frame rather than inside it.
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged FINAL)
    // Pages made ahead: a text prepared there is shown as prepared, and one still being
    // prepared is waited for rather than made twice.
    Q_PROPERTY(PreparedDescriptions *prepared READ prepared WRITE setPrepared NOTIFY preparedChanged FINAL)
    Q_PROPERTY(QVariantList markRects READ markRects NOTIFY markChanged FINAL)
    Q_PROPERTY(bool markIsYes READ markIsYes NOTIFY markChanged FINAL)

public:
    explicit JobDescriptionDocument(QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    bool isHTML() const { return m_isHTML; }
    void setIsHTML(bool isHTML);
    const QString &html();
    const QString &leadHtml();
    QString plainText() const;
    bool layingOut() const { return m_layingOut; }
    QQuickTextDocument *textDocument() const { return m_quickDocument; }
    void setTextDocument(QQuickTextDocument *document);
    // The document the text is laid out in; tests hand one in directly.
    void setLayoutDocument(QTextDocument *document);
    SponsorshipHighlightController *highlight() const { return m_highlight; }
    void setHighlight(SponsorshipHighlightController *controller);
    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    PreparedDescriptions *prepared() const { return m_prepared; }
    void setPrepared(PreparedDescriptions *prepared);
    QVariantList markRects() const;
    bool markIsYes() const { return m_markIsYes; }

    // From QML the text is rendered once every property is set, whatever their order.
    void classBegin() override { m_constructing = true; }
    void componentComplete() override;

    // The description as the view shows it: formatted, then sanitised; beyond
    // `maxFormattedLength` characters the rest follows as plain text.
    static QString renderedHTML(const QString &text, bool isHTML);
    static constexpr qsizetype maxFormattedLength = 64'000;

    // A rendered page cut into pieces of about `length` characters or more, joined again
    // they are the page. A cut falls only between the end of a top-level block and a
    // top-level paragraph (white space between them goes with the paragraph), where
    // appending the piece as blocks of its own lays out as the whole page would.
    static QStringList pieces(const QString &html, qsizetype length);
    // A page is cut into pieces this long or a little longer; as many go in per frame as
    // fit in `frameBudget`, after a first screenful of the view (`leadLength` where the view
    // has not been laid out yet, so what it shows is unknown).
    static constexpr qsizetype pieceLength = 1'000;
    static constexpr qsizetype leadLength = 4'000;
    // Texts this long or longer are made on the worker of `prepared` (or waited for there)
    // when not made ahead; shorter ones take a few milliseconds here.
    static constexpr qsizetype preparedLength = 8'000;
    // What a frame that takes pieces may cost in all: their parsing and layout, then the
    // frame's own polish, sync and render, where the view builds their drawing (shaping their
    // text a second time). The cost of a character is measured over the last batch and the
    // frame that drew it; until then the drawing is taken to cost as much as the layout.
    // A 16 ms frame, less room for a key handled before it.
    static constexpr std::chrono::milliseconds frameBudget{13};
    // The pieces a view is given: a first piece of `lead` characters or a little more, then
    // pieces of `pieceLength`.
    static QStringList viewPieces(const QString &html, qsizetype lead = leadLength);
    // The characters that fill `room` (the width of the view's text, and the height of it
    // the first screen may show) in `font`, at least: a page's markup only adds to them.
    static qsizetype charactersFilling(QSizeF room, const QFont &font);
    // Appends a piece (one of `pieces`) to a document holding the ones before it.
    static void appendPiece(QTextDocument &document, const QString &html);

    // The passes over a page this document makes itself when no page made ahead serves;
    // tests hand in ones that count them.
    struct Passes
    {
        std::function<QString(const QString &html)> plainText;
        std::function<std::optional<SponsorshipHighlightLocator::Location>(QTextDocument &, const QStringList &)> locate;
    };
    void setPasses(Passes passes) { m_passes = std::move(passes); }

    // The clock the pieces' cost is measured on (the shared one unless a test hands in its
    // own, which must outlive this).
    void setClock(Clock *clock) { m_clock = clock; }

    // Locates the evidence now for the controller's current configuration.
    Q_INVOKABLE void locate();
    // Opens a clicked link through the link gate; false when refused.
    Q_INVOKABLE bool openLink(const QString &address) const;

signals:
    void textChanged();
    void isHTMLChanged();
    void htmlChanged();
    void textDocumentChanged();
    void highlightChanged();
    void windowChanged();
    void preparedChanged();
    void markChanged();
    void layingOutChanged();
    // The mark should pulse once (the view skips the animation when motion is reduced).
    void pulseRequested();

private:
    void scheduleLocate();
    std::optional<SponsorshipHighlightLocator::Location> locateEvidence(const QStringList &candidates);
    // The shown page's description as made ahead, if the store still has it.
    std::optional<PreparedDescription> preparedShown() const;
    void onHighlightKeyChanged();
    void onPulseTokenChanged();
    void setMark(QList<QRectF> rects, bool isYes);
    void render();
    void renderIfScheduled();
    void onPagePrepared();
    void stopAwaitingPrepared();
    void clearWhileAwaiting();
    void scheduleRender();
    // Runs `step` after the shown window's next frame, or in the next pass of the event
    // loop when no window shows the page.
    void afterNextFrame(void (JobDescriptionDocument::*step)());
    static QString formattedHTML(const QString &text, bool isHTML);
    void resetPieces();
    qsizetype shownLeadLength() const;
    void scheduleNextPiece();
    void appendNextPiece();
    void onFrameStarted();
    void learnFrameCost(double now);
    bool fitsInFrameBudget(double spent, qsizetype appended, qsizetype next) const;
    Clock &clock() const;
    void setLayingOut(bool value);

    QString m_text;
    bool m_isHTML = false;
    bool m_hasText = false;
    bool m_constructing = false;
    bool m_renderScheduled = false;
    bool m_rendered = false;
    QString m_html;
    mutable std::optional<QString> m_plainText; // of m_html, once read
    QStringList m_pieces;    // of m_html, when a view's document takes them
    qsizetype m_nextPiece = 0;
    qsizetype m_appendedPieces = 0;
    bool m_pieceScheduled = false;
    Clock *m_clock = nullptr;
    // The last batch of pieces: when its appending began and ended (monotonic seconds), its
    // characters, and when the frame after it began (-1 until it has).
    double m_batchStart = 0;
    double m_batchEnd = 0;
    qsizetype m_batchCharacters = 0;
    double m_frameStart = -1;
    // A character's cost, its layout and its frame's share; 0 until measured.
    double m_secondsPerCharacter = 0;
    bool m_layingOut = false;
    QPointer<QQuickTextDocument> m_quickDocument;
    QPointer<QQuickWindow> m_window;
    QPointer<QTextDocument> m_layoutDocument;
    QPointer<SponsorshipHighlightController> m_highlight;
    QPointer<PreparedDescriptions> m_prepared;
    bool m_awaitingPrepared = false; // a scheduled rebuild waits for the page being prepared
    QList<QRectF> m_markRects;
    bool m_markIsYes = false;
    bool m_locateScheduled = false;
    int m_lastPulseToken = 0;
    Passes m_passes;
};

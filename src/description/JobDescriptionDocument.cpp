#include "description/JobDescriptionDocument.h"

#include "core/LinkGate.h"
#include "description/DescriptionSanitizer.h"
#include "description/JobDescriptionFormatter.h"
#include "description/JobDescriptionTextFormatter.h"
#include "description/SponsorshipHighlightLocator.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

JobDescriptionDocument::JobDescriptionDocument(QObject *parent)
    : QObject(parent)
    , m_passes{[](const QString &html) { return JobDescriptionTextFormatter::htmlToPlainText(html, true); },
               &SponsorshipHighlightLocator::locate}
{
}

namespace {

// One level of the usual entities, in a single pass: "&amp;lt;" becomes "&lt;", never "<".
QString decodedOnce(const QString &text)
{
    static const QRegularExpression entity(u"&(amp|lt|gt|quot|#39|apos|nbsp);"_qs);
    QString out;
    qsizetype cursor = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        out += text.mid(cursor, match.capturedStart() - cursor);
        const QString name = match.captured(1);
        out += name == u"amp" ? u"&"_qs : name == u"lt" ? u"<"_qs : name == u"gt" ? u">"_qs
             : name == u"quot" ? u"\""_qs : name == u"nbsp" ? u"\u00A0"_qs : u"'"_qs;
        cursor = match.capturedEnd();
    }
    return out + text.mid(cursor);
}

bool isVoidElement(QStringView name)
{
    static const QStringList names{u"br"_qs, u"hr"_qs, u"img"_qs, u"wbr"_qs, u"col"_qs, u"input"_qs, u"meta"_qs};
    return names.contains(name, Qt::CaseInsensitive);
}

// Where the tag that begins at `open` ends (its '>'), quoted attribute values skipped; -1
// when it does not end.
qsizetype tagEnd(const QString &html, qsizetype open)
{
    QChar quote;
    for (qsizetype at = open + 1; at < html.size(); ++at) {
        const QChar c = html.at(at);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return at;
        }
    }
    return -1;
}

// Block elements whose end, at the top level, a piece may follow.
bool isBlockElement(QStringView name)
{
    static const QStringList names{u"p"_qs,  u"ul"_qs, u"ol"_qs, u"dl"_qs, u"h1"_qs, u"h2"_qs,  u"h3"_qs,        u"h4"_qs,
                                   u"h5"_qs, u"h6"_qs, u"pre"_qs, u"div"_qs, u"table"_qs, u"blockquote"_qs};
    return names.contains(name, Qt::CaseInsensitive);
}

QStringView tagName(QStringView tag)
{
    qsizetype end = 0;
    while (end < tag.size() && tag.at(end).isLetterOrNumber())
        ++end;
    return tag.first(end);
}

} // namespace

QStringList JobDescriptionDocument::pieces(const QString &html, qsizetype length)
{
    QStringList out;
    qsizetype pieceStart = 0;
    qsizetype depth = 0;
    qsizetype cursor = 0;
    bool afterBlock = false; // at the top level, just past a block's end
    qsizetype blockEnd = 0;  // where that block ends: white space after it parses as text
                             // at the end of a piece, but as nothing at the start of one
    for (qsizetype open = html.indexOf(u'<'); open >= 0; open = html.indexOf(u'<', cursor)) {
        if (afterBlock && !QStringView(html).sliced(cursor, open - cursor).trimmed().isEmpty())
            afterBlock = false; // loose text after the block joins what follows
        const qsizetype end = tagEnd(html, open);
        if (end < 0)
            break;
        const QStringView tag = QStringView(html).sliced(open + 1, end - open - 1);
        if (tag.startsWith(u'/')) {
            depth = std::max<qsizetype>(0, depth - 1);
            afterBlock = depth == 0 && isBlockElement(tagName(tag.sliced(1)));
            blockEnd = end + 1;
        } else {
            const QStringView name = tagName(tag);
            const bool isParagraph = name.compare(u"p", Qt::CaseInsensitive) == 0;
            if (afterBlock && isParagraph && depth == 0 && blockEnd - pieceStart >= length) {
                out.append(html.sliced(pieceStart, blockEnd - pieceStart));
                pieceStart = blockEnd;
            }
            afterBlock = false;
            if (!tag.endsWith(u'/') && !isVoidElement(name))
                ++depth;
        }
        cursor = end + 1;
    }
    out.append(html.sliced(pieceStart));
    return out;
}

QStringList JobDescriptionDocument::viewPieces(const QString &html, qsizetype lead)
{
    // The first screenful goes in with the view's text, in the frame the page is shown; the
    // rest starts at a cut, so it is cut again as a page of its own would be.
    const QString first = pieces(html, std::max<qsizetype>(lead, 1)).constFirst();
    if (first.size() == html.size())
        return {html};
    return QStringList{first} + pieces(html.sliced(first.size()), pieceLength);
}

qsizetype JobDescriptionDocument::charactersFilling(QSizeF room, const QFont &font)
{
    // Wider than the average character and a line more than the room holds: words wrap
    // early and paragraphs leave gaps, so fewer characters than this fill it.
    const QFontMetricsF metrics(font);
    const qreal lines = std::ceil(std::max<qreal>(room.height(), 0) / metrics.lineSpacing()) + 1;
    const qreal perLine = std::ceil(std::max<qreal>(room.width(), 1) / std::max<qreal>(metrics.averageCharWidth(), 1));
    return qsizetype(lines * perLine);
}

// What of the view's text the next frame can show: from the text's top (where the last job's
// page began: the next job's header may be shorter, so up to half the pane higher) down to
// the bottom of the pane that clips it, at the text's width. The whole first screen where
// the view is not laid out yet.
qsizetype JobDescriptionDocument::shownLeadLength() const
{
    auto *item = m_quickDocument ? qobject_cast<QQuickItem *>(m_quickDocument->parent()) : nullptr;
    if (!item || !item->window() || item->width() <= 0)
        return leadLength;
    qreal top = 0;
    qreal bottom = item->window()->height();
    for (QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
        if (!at->clip())
            continue;
        top = std::max(top, at->mapToScene(QPointF(0, 0)).y());
        bottom = std::min(bottom, at->mapToScene(QPointF(0, at->height())).y());
    }
    const qreal pane = std::max<qreal>(bottom - top, 0);
    const qreal textTop = std::max(item->mapToScene(QPointF(0, 0)).y() - pane / 2, top);
    return charactersFilling(QSizeF(item->width(), std::clamp<qreal>(bottom - textTop, 0, pane)),
                      item->property("font").value<QFont>());
}

QString JobDescriptionDocument::renderedHTML(const QString &text, bool isHTML)
{
    // Very long descriptions: the first part with its formatting, the rest as plain text.
    const auto cut = DescriptionSanitizer::cutAtBoundary(text, maxFormattedLength);
    QString html = formattedHTML(cut.markup, isHTML);
    if (!cut.rest.isEmpty())
        html += DescriptionSanitizer::plainParagraphs(JobDescriptionTextFormatter::htmlToPlainText(cut.rest, true));
    return html;
}

QString JobDescriptionDocument::formattedHTML(const QString &text, bool isHTML)
{
    // Entities are decoded one level: by the HTML parser when the text holds markup, or
    // here when it does not. A description escaped once ("&lt;p&gt;…") is then HTML; one
    // escaped twice stays text.
    static const QRegularExpression scriptOrStyle(
        u"<script\\b[^>]*>[\\s\\S]*?</script>|<style\\b[^>]*>[\\s\\S]*?</style>"_qs,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString cleaned = text;
    cleaned.remove(scriptOrStyle);
    if (JobDescriptionTextFormatter::looksLikeHTML(cleaned))
        return DescriptionSanitizer::sanitize(JobDescriptionFormatter::formatDescription(cleaned, false));
    const QString decoded = decodedOnce(text);
    QString decodedClean = decoded;
    decodedClean.remove(scriptOrStyle); // decoding can reveal a script block
    if (JobDescriptionTextFormatter::looksLikeHTML(decodedClean))
        return DescriptionSanitizer::sanitize(JobDescriptionFormatter::formatDescription(decodedClean, false));
    const QString body = isHTML ? JobDescriptionFormatter::formatDescription(cleaned, false)
                                : JobDescriptionFormatter::formatDescription(decoded, true);
    return DescriptionSanitizer::sanitize(body);
}

void JobDescriptionDocument::setText(const QString &text)
{
    if (m_hasText && text == m_text)
        return;
    m_hasText = true;
    m_text = text;
    emit textChanged();
    scheduleRender();
}

void JobDescriptionDocument::setIsHTML(bool isHTML)
{
    // The flag changes how the text is read, so the page follows it too (a view sets text
    // and flag one after the other; both changes make one rebuild).
    if (m_isHTML == isHTML)
        return;
    m_isHTML = isHTML;
    emit isHTMLChanged();
    scheduleRender();
}

const QString &JobDescriptionDocument::html()
{
    // A page on its way from the worker is waited for, never made here as well.
    if (m_renderScheduled && !m_awaitingPrepared)
        render();
    return m_html;
}

const QString &JobDescriptionDocument::leadHtml()
{
    if (m_renderScheduled && !m_awaitingPrepared)
        render();
    return m_pieces.isEmpty() ? m_html : m_pieces.constFirst();
}

QString JobDescriptionDocument::plainText() const
{
    // Read again at every notice of the page (a new view document re-sends it): made once.
    if (!m_plainText) {
        const std::optional<PreparedDescription> prepared = preparedShown();
        m_plainText = prepared ? prepared->plainText : m_html.isEmpty() ? QString() : m_passes.plainText(m_html);
    }
    return *m_plainText;
}

std::optional<PreparedDescription> JobDescriptionDocument::preparedShown() const
{
    if (!m_prepared || m_html.isEmpty())
        return std::nullopt;
    std::optional<PreparedDescription> prepared = m_prepared->description(m_text, m_isHTML);
    if (!prepared || prepared->page != m_html)
        return std::nullopt;
    return prepared;
}

void JobDescriptionDocument::scheduleRender()
{
    if (m_constructing || !m_hasText)
        return;
    // A rebuild waiting for the last text's page looks again, for this text, after the frame.
    if (std::exchange(m_awaitingPrepared, false))
        m_renderScheduled = false;
    // A page made ahead waits for no frame: only its first screenful is laid out, in the
    // frame that shows the job.
    if (m_prepared && m_prepared->page(m_text, m_isHTML)) {
        render();
        return;
    }
    if (m_renderScheduled)
        return;
    m_renderScheduled = true;
    afterNextFrame(&JobDescriptionDocument::renderIfScheduled);
}

void JobDescriptionDocument::afterNextFrame(void (JobDescriptionDocument::*step)())
{
    // Queued either way, so that the window's frame (when it is emitted on the scene graph's
    // thread) never runs the step there.
    if (m_window && m_window->isExposed()) {
        connect(m_window, &QQuickWindow::frameSwapped, this, step,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        m_window->update();
        return;
    }
    QMetaObject::invokeMethod(this, step, Qt::QueuedConnection);
}

void JobDescriptionDocument::renderIfScheduled()
{
    if (!m_renderScheduled)
        return;
    // A long text is made on the store's worker, or waited for there if it is being made
    // already: making it here would hold this frame for tens of milliseconds (hundreds for
    // some hostile markup), waiting costs none. A short one is made at once, never blank.
    const bool onWorker = m_prepared && m_text.size() >= preparedLength;
    if (onWorker && !m_prepared->page(m_text, m_isHTML))
        m_prepared->prepare(m_text, m_isHTML);
    m_awaitingPrepared = onWorker && m_prepared->isPreparing(m_text, m_isHTML);
    if (m_awaitingPrepared)
        clearWhileAwaiting();
    else
        render();
}

// The last job's page never stands under the next job's header.
void JobDescriptionDocument::clearWhileAwaiting()
{
    if (m_html.isEmpty())
        return;
    m_html.clear();
    m_plainText.reset();
    resetPieces();
    emit htmlChanged();
    setMark({}, m_markIsYes);
}

void JobDescriptionDocument::onPagePrepared()
{
    if (m_awaitingPrepared && m_renderScheduled && !m_prepared->isPreparing(m_text, m_isHTML)) {
        m_awaitingPrepared = false;
        render();
    }
}

void JobDescriptionDocument::setPrepared(PreparedDescriptions *prepared)
{
    if (m_prepared == prepared)
        return;
    if (m_prepared)
        disconnect(m_prepared, nullptr, this, nullptr);
    m_prepared = prepared;
    if (prepared) {
        connect(prepared, &PreparedDescriptions::prepared, this, &JobDescriptionDocument::onPagePrepared);
        // A store gone mid-work delivers nothing: the page is made here instead.
        connect(prepared, &QObject::destroyed, this, &JobDescriptionDocument::stopAwaitingPrepared);
    }
    emit preparedChanged();
    // A rebuild that waited for the old store's page waits no longer.
    stopAwaitingPrepared();
}

void JobDescriptionDocument::stopAwaitingPrepared()
{
    if (!m_awaitingPrepared)
        return;
    m_awaitingPrepared = false;
    renderIfScheduled();
}

void JobDescriptionDocument::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window) {
        disconnect(m_window, &QQuickWindow::frameSwapped, this, nullptr);
        disconnect(m_window, &QQuickWindow::afterAnimating, this, nullptr);
    }
    m_window = window;
    m_batchCharacters = 0; // a batch drawn in another window's frame is not measured
    // Emitted on this thread, before the frame's polish.
    if (window)
        connect(window, &QQuickWindow::afterAnimating, this, &JobDescriptionDocument::onFrameStarted,
                Qt::DirectConnection);
    emit windowChanged();
    // A rebuild or a piece that waited for the old window's frame waits no longer.
    if (m_renderScheduled) {
        m_renderScheduled = false;
        scheduleRender();
    }
    if (m_pieceScheduled) {
        m_pieceScheduled = false;
        scheduleNextPiece();
    }
}

void JobDescriptionDocument::componentComplete()
{
    m_constructing = false;
    if (m_hasText)
        render();
}

void JobDescriptionDocument::render()
{
    m_renderScheduled = false;
    m_awaitingPrepared = false;
    std::optional<QString> prepared = m_prepared ? m_prepared->page(m_text, m_isHTML) : std::nullopt;
    QString html = prepared ? *std::move(prepared) : renderedHTML(m_text, m_isHTML);
    if (html == m_html && m_rendered)
        return;
    m_rendered = true;
    const QString previousLead = leadHtml();
    const bool appended = m_appendedPieces > 0;
    m_html = std::move(html);
    m_plainText.reset();
    resetPieces();
    emit htmlChanged();
    // The view's TextEdit starts its document again when its text changes. A page that
    // starts as the last one did leaves its text as it was, and the last page's appended
    // pieces are cleared here.
    if (appended && m_layoutDocument && leadHtml() == previousLead)
        m_layoutDocument->setHtml(previousLead);
    setMark({}, m_markIsYes);
    scheduleLocate();
}

void JobDescriptionDocument::resetPieces()
{
    m_appendedPieces = 0;
    m_batchCharacters = 0; // the frame of a new page's first piece is the job's, not a batch's
    m_pieces = m_quickDocument ? viewPieces(m_html, shownLeadLength()) : QStringList();
    m_nextPiece = 1;
    setLayingOut(m_pieces.size() > 1);
    if (m_layingOut)
        scheduleNextPiece();
}

// Like a new page, each batch of pieces waits for the window's next frame, so that a frame
// takes no more than its share.
void JobDescriptionDocument::scheduleNextPiece()
{
    if (m_pieceScheduled)
        return;
    m_pieceScheduled = true;
    afterNextFrame(&JobDescriptionDocument::appendNextPiece);
}

void JobDescriptionDocument::appendNextPiece()
{
    m_pieceScheduled = false;
    if (!m_layingOut)
        return;
    if (!m_layoutDocument || m_nextPiece >= m_pieces.size()) {
        setLayingOut(false);
        return;
    }
    // As many pieces as fit in this frame's budget, going by what the last ones cost.
    const double start = clock().monotonicSeconds();
    learnFrameCost(start);
    qsizetype characters = 0;
    do {
        characters += m_pieces.at(m_nextPiece).size();
        appendPiece(*m_layoutDocument, m_pieces.at(m_nextPiece++));
        ++m_appendedPieces;
    } while (m_nextPiece < m_pieces.size()
             && fitsInFrameBudget(clock().monotonicSeconds() - start, characters, m_pieces.at(m_nextPiece).size()));
    if (m_nextPiece < m_pieces.size()) {
        m_batchStart = start;
        m_batchEnd = clock().monotonicSeconds();
        m_batchCharacters = characters;
        m_frameStart = -1;
        scheduleNextPiece();
        return;
    }
    m_batchCharacters = 0;
    setLayingOut(false);
    scheduleLocate();
}

// The first frame after a batch begins: what it costs until its swap is the batch's drawing.
void JobDescriptionDocument::onFrameStarted()
{
    if (m_batchCharacters > 0 && m_frameStart < 0)
        m_frameStart = clock().monotonicSeconds();
}

void JobDescriptionDocument::learnFrameCost(double now)
{
    if (m_batchCharacters > 0 && m_frameStart >= m_batchEnd)
        m_secondsPerCharacter = (m_batchEnd - m_batchStart + now - m_frameStart) / double(m_batchCharacters);
    m_batchCharacters = 0;
}

bool JobDescriptionDocument::fitsInFrameBudget(double spent, qsizetype appended, qsizetype next) const
{
    // Before a frame is measured, its drawing is taken to cost what the layout did.
    const double perCharacter = m_secondsPerCharacter > 0 ? m_secondsPerCharacter
                                                          : 2 * spent / double(std::max<qsizetype>(appended, 1));
    return perCharacter * double(appended + next) <= std::chrono::duration<double>(frameBudget).count();
}

Clock &JobDescriptionDocument::clock() const
{
    return m_clock ? *m_clock : Clock::shared();
}

void JobDescriptionDocument::appendPiece(QTextDocument &document, const QString &html)
{
    // A piece begins with a paragraph: it goes in as blocks of its own, the first with the
    // paragraph's own formats (inserted markup would join the last block and take its format).
    QTextDocument piece;
    piece.setHtml(html);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(piece.begin().blockFormat(), piece.begin().charFormat());
    cursor.insertFragment(QTextDocumentFragment(&piece));
}

void JobDescriptionDocument::setLayingOut(bool value)
{
    if (m_layingOut == value)
        return;
    m_layingOut = value;
    emit layingOutChanged();
}

void JobDescriptionDocument::setTextDocument(QQuickTextDocument *document)
{
    if (m_quickDocument == document)
        return;
    m_quickDocument = document;
    emit textDocumentChanged();
    setLayoutDocument(document ? document->textDocument() : nullptr);
    // Pieces go to a view's document only; without one the view is given the whole page.
    if (m_rendered && !m_renderScheduled) {
        resetPieces();
        emit htmlChanged();
    }
}

void JobDescriptionDocument::setLayoutDocument(QTextDocument *document)
{
    if (m_layoutDocument) {
        disconnect(m_layoutDocument, nullptr, this, nullptr);
        disconnect(m_layoutDocument->documentLayout(), nullptr, this, nullptr);
    }
    m_layoutDocument = document;
    if (document) {
        connect(document, &QTextDocument::contentsChanged, this, &JobDescriptionDocument::scheduleLocate);
        // A new width moves the evidence: its lines are measured again.
        connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                &JobDescriptionDocument::scheduleLocate);
    }
    scheduleLocate();
}

void JobDescriptionDocument::setHighlight(SponsorshipHighlightController *controller)
{
    if (m_highlight == controller)
        return;
    if (m_highlight)
        disconnect(m_highlight, nullptr, this, nullptr);
    m_highlight = controller;
    if (controller) {
        m_lastPulseToken = controller->pulseToken();
        connect(controller, &SponsorshipHighlightController::highlightKeyChanged, this,
                &JobDescriptionDocument::onHighlightKeyChanged);
        connect(controller, &SponsorshipHighlightController::pulseTokenChanged, this,
                &JobDescriptionDocument::onPulseTokenChanged);
    }
    emit highlightChanged();
    scheduleLocate();
}

QVariantList JobDescriptionDocument::markRects() const
{
    QVariantList rects;
    for (const QRectF &rect : m_markRects)
        rects.append(rect);
    return rects;
}

void JobDescriptionDocument::locate()
{
    m_locateScheduled = false;
    // Half a page would place no mark: the last piece schedules the search.
    if (!m_highlight || !m_layoutDocument || m_layingOut)
        return;
    const bool isYes = m_highlight->statusClassValue() == u"yes";
    const QStringList candidates = m_highlight->isActive() ? m_highlight->matchCandidates() : QStringList();
    const auto found = locateEvidence(candidates);
    setMark(found ? found->rects : QList<QRectF>(), isYes);
    m_highlight->applyLocation(m_highlight->highlightKey(), found ? std::optional<qreal>(found->y) : std::nullopt,
                               found && found->marked);
}

// A page made ahead was searched there for the evidence its detail screen looks for; the
// search is made here when the evidence differs (the job changed since) or when the view's
// document does not hold that page as it was made.
std::optional<SponsorshipHighlightLocator::Location> JobDescriptionDocument::locateEvidence(const QStringList &candidates)
{
    if (candidates.isEmpty())
        return std::nullopt;
    const std::optional<PreparedDescription> prepared = preparedShown();
    const std::optional<PreparedHighlight> &ahead = prepared ? prepared->highlight : std::nullopt;
    if (ahead && ahead->candidates == candidates && ahead->documentLength == m_layoutDocument->characterCount()) {
        if (!ahead->match)
            return std::nullopt;
        if (auto placed = SponsorshipHighlightLocator::place(*m_layoutDocument, *ahead->match, candidates))
            return placed;
    }
    return m_passes.locate(*m_layoutDocument, candidates);
}

bool JobDescriptionDocument::openLink(const QString &address) const
{
    return LinkGate::open(QUrl(address, QUrl::StrictMode));
}

// Layout changes arrive in bursts (a new text, a new width); one locate follows them.
void JobDescriptionDocument::scheduleLocate()
{
    if (m_locateScheduled || !m_highlight || !m_layoutDocument)
        return;
    m_locateScheduled = true;
    QMetaObject::invokeMethod(this, &JobDescriptionDocument::locate, Qt::QueuedConnection);
}

void JobDescriptionDocument::onHighlightKeyChanged()
{
    scheduleLocate();
}

void JobDescriptionDocument::onPulseTokenChanged()
{
    // A pulse with no mark is consumed all the same.
    const int token = m_highlight ? m_highlight->pulseToken() : m_lastPulseToken;
    if (token == m_lastPulseToken)
        return;
    m_lastPulseToken = token;
    if (!m_markRects.isEmpty())
        emit pulseRequested();
}

void JobDescriptionDocument::setMark(QList<QRectF> rects, bool isYes)
{
    if (rects == m_markRects && isYes == m_markIsYes)
        return;
    m_markRects = std::move(rects);
    m_markIsYes = isYes;
    emit markChanged();
}

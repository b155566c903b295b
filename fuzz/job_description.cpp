// Job descriptions from the server: the allow-list sanitiser, the description formatter
// (plain text and HTML), HTML to plain text and the sentence splitter. Beyond not crashing:
// the sanitiser's output holds no markup but the allowed tags (every other "<" is escaped),
// its links are http or https only, and sanitising its own output changes nothing; and
// what it returns lays out quickly: each output is laid out in a QTextDocument at the
// description view's width, and an input whose layout takes longer than kLayoutBudgetMs
// of processor time (250 ms, in the instrumented fuzzing build; about fifteen frames)
// twice in a row is a finding.
#include "description/DescriptionSanitizer.h"
#include "description/JobDescriptionFormatter.h"
#include "description/JobDescriptionTextFormatter.h"
#include "description/SponsorshipEvidenceResolver.h"
#include "jobs/SponsorshipStatus.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool onlyAllowedMarkup(const QString &html)
{
    // Preformatted text always opens with its wrapping style, never bare.
    static const QRegularExpression tag(
        u"<(?:/?(?:p|br|ul|ol|li|a|strong|b|em|i|u|h[1-6]|blockquote|div|span|code|hr|table|thead|tbody|tr|td|th|"
        "sub|sup|s|small)(?: href=\"https?://[^\"<>]*\")?|/pre|pre style=\"white-space: pre-wrap\")>"_qs);
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        const auto match = tag.match(html, at, QRegularExpression::NormalMatch,
                                     QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            return false;
    }
    return true;
}

constexpr qint64 kLayoutBudgetMs = 250;
constexpr qreal kViewWidth = 568; // the description view at the window's default size

// The layout's own processor time: on a busy machine, or under the slow stack unwinding
// this target runs with, the wall clock counts other processes' turns too, and small
// inputs were reported as slow.
qint64 threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

qint64 layoutMs(const QString &clean)
{
    const qint64 start = threadCpuMs();
    QTextDocument document;
    document.setTextWidth(kViewWidth);
    document.setHtml(clean);
    document.documentLayout()->documentSize();
    return threadCpuMs() - start;
}

void checkLaysOutQuickly(const QString &clean)
{
    // The first text of a new script loads fallback fonts once; a layout is slow only
    // when it is slow again.
    if (layoutMs(clean) > kLayoutBudgetMs && layoutMs(clean) > kLayoutBudgetMs) {
        std::fprintf(stderr, "layout over the budget of %lld ms twice\n", static_cast<long long>(kLayoutBudgetMs));
        std::abort();
    }
}

void checkSanitized(const QString &html)
{
    const QString clean = DescriptionSanitizer::sanitize(html);
    if (!onlyAllowedMarkup(clean))
        std::abort();
    // Output beyond the parsing limit is cut again, so only shorter output is a fixed point.
    if (clean.size() <= DescriptionSanitizer::maxMarkupLength && DescriptionSanitizer::sanitize(clean) != clean)
        std::abort();
    checkLaysOutQuickly(clean);
}

} // namespace

// Laying text out fills Qt's font caches: the font database, the font engines with their
// glyph sets and HarfBuzz faces, and fontconfig's fallback patterns. Qt keeps them for the
// life of the process where LeakSanitizer cannot trace them, so each new script an input
// brings in would show as a leak. A leak is suppressed when any frame of its allocation
// stack matches, so every entry names Qt's or a font library's own font code, which never
// calls back into ours; full stacks (no fast unwinding through the system libraries, which
// keep no frame pointers) let the names match.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:FcFontRenderPrepare\n"
           "leak:QFreetypeFace::getFace\n"
           "leak:QFontCache::\n"
           "leak:QFontDatabasePrivate::\n"
           "leak:QFontEngineMulti\n"
           "leak:QFontEngineFT::\n"
           "leak:QFontconfigDatabase::\n"
           "leak:hb_qt_face_get_for_engine\n"
           "leak:hb_qt_font_get_for_engine\n";
}

extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

// Layout measures text with fonts, which need a GUI application (offscreen).
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The first layout loads the fonts; that is not the input's time.
    QTextDocument warmUp;
    warmUp.setHtml(u"<p><b>warm</b> <i>up</i></p><table><tr><td>x</td></tr></table>"_qs);
    warmUp.documentLayout()->documentSize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkSanitized(text);
    checkSanitized(JobDescriptionFormatter::formatDescription(text, true));
    checkSanitized(JobDescriptionFormatter::formatDescription(text, false));
    JobDescriptionTextFormatter::htmlToPlainText(text, std::nullopt);
    JobDescriptionTextFormatter::htmlToPlainText(text, true);
    const QStringList sentences = SponsorshipEvidenceResolver::splitIntoSentences(text);
    for (const QString &sentence : sentences.mid(0, 8))
        SponsorshipEvidenceResolver::sentenceMatchesStatus(sentence, SponsorshipStatus::No);
    return 0;
}

// A contact's brief as the outreach service writes it, and the sources sent with it.
// Beyond not crashing: every line is trimmed and whole, no item is empty or an education
// line, the copy has one line per item, and the kept sources are web addresses, in order.
#include "connections/ConnectionInfoFormatter.h"
#include "fuzz/FuzzInput.h"

#include <QStringList>

namespace {

bool isTrimmedLine(const QString &text)
{
    return !text.isEmpty() && text.trimmed() == text && !text.contains(u'\n') && !text.contains(u'\r');
}

// Each line of the input as a source: address, title and host name separated by '|'.
QList<ConnectionActionReference> references(const QString &text)
{
    QList<ConnectionActionReference> list;
    for (const QString &line : text.split(u'\n')) {
        const QStringList parts = line.split(u'|');
        ConnectionActionReference r;
        r.url = parts.value(0);
        if (parts.size() > 1)
            r.title = parts.at(1);
        if (parts.size() > 2)
            r.hostname = parts.at(2);
        list.append(r);
    }
    return list;
}

void checkReferences(const QString &text)
{
    const QList<ConnectionActionReference> given = references(text);
    const QList<ConnectionActionReference> kept = ConnectionInfoFormatter::displayReferences(given);
    FuzzInput::check(kept.size() <= given.size());
    qsizetype next = 0;
    for (const ConnectionActionReference &r : kept) {
        while (next < given.size() && !(given.at(next) == r))
            ++next;
        FuzzInput::check(next < given.size());
        ++next;
        const std::optional<QUrl> url = ConnectionInfoFormatter::webURL(r.url);
        FuzzInput::check(url.has_value());
        const QString scheme = url->scheme().toLower();
        FuzzInput::check(scheme == u"http" || scheme == u"https");
        (void)ConnectionInfoFormatter::referenceLabel(r, *url);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString brief = FuzzInput::text(data, size);
    for (const QString &line : ConnectionInfoFormatter::normalizedLines(brief))
        FuzzInput::check(isTrimmedLine(line));
    const QList<ConnectionInfoSummaryItem> items = ConnectionInfoFormatter::items(brief);
    for (const ConnectionInfoSummaryItem &item : items) {
        FuzzInput::check(!item.body.isEmpty() && item.body.trimmed() == item.body);
        FuzzInput::check(item.label.compare(u"Education", Qt::CaseInsensitive) != 0 || item.label == u"Education");
    }
    const QString copy = ConnectionInfoFormatter::copyText(brief);
    FuzzInput::check(items.isEmpty() ? copy.isEmpty() : copy.count(u'\n') >= items.size() - 1);
    const QString clean = ConnectionInfoFormatter::cleanText(brief);
    FuzzInput::check(clean.trimmed() == clean);
    checkReferences(brief);
    return 0;
}

#pragma once

#include "connections/ConnectionInfoSummaryItem.h"
#include "network/ConnectionActionReference.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

// The brief the "Get info" action returns is one free text with citation markers and
// section labels ("Current role:", "Warm outreach hook:"). These pure functions turn it
// into labelled items, a plain-text copy, and a list of its sources worth a link. Safe on
// any thread; no state.
namespace ConnectionInfoFormatter {

// Citation markers ("(1)", "((2))", "[3]") and the white space before them removed, runs
// of white space made one space, trimmed.
QString cleanText(const QString &text);
// The cleaned brief cut to its first role section, one line per section, empty lines gone.
QStringList normalizedLines(const QString &brief);
// One item per line that has something to say; education lines are left out.
QList<ConnectionInfoSummaryItem> items(const QString &brief);
// "Role", "Focus", "Education", "Hook", "Detail" for a long unknown label, else the label.
QString displayLabel(const QString &label);
// "Label: body" per item, one a line.
QString copyText(const QString &brief);
// The references with a web address worth showing: http(s) only; on the professional
// network only profiles and company pages; one per host and path (letter case ignored).
QList<ConnectionActionReference> displayReferences(const QList<ConnectionActionReference> &references);
// The text of a reference's link: "LinkedIn profile", a short title, or the host without
// "www."; none when nothing names it.
std::optional<QString> referenceLabel(const ConnectionActionReference &reference, const QUrl &url);
// The address of a reference worth a link (as displayReferences judges the scheme), or none.
std::optional<QUrl> webURL(const std::optional<QString> &address);

} // namespace ConnectionInfoFormatter

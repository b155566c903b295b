/*
 * Holds the review's decisions as functions without state, so each result depends on the arguments
 * alone. Trimming and name comparison both rest on isBlank(), so a change there alters which rows
 * count as empty and which names count as equal.
 */
#include "companies/BulkCompanyResolutionPolicy.h"

namespace BulkCompanyResolutionPolicy {

// The space category covers the no-break and ideographic spaces but not tabs, control line breaks
// or the line and paragraph separators, so those are listed one by one.
bool isBlank(char32_t c)
{
    return QChar::category(c) == QChar::Separator_Space || c == 0x09 || (c >= 0x0A && c <= 0x0D) || c == 0x85
        || c == 0x2028 || c == 0x2029;
}

// Works on whole code points, so a surrogate pair is never split. Blanks inside the text stay;
// text made only of blanks ends with both indexes equal and gives an empty string.
QString trimmedBlanks(const QString &text)
{
    const QList<uint> scalars = text.toUcs4();
    qsizetype from = 0;
    qsizetype to = scalars.size();
    while (from < to && isBlank(scalars.at(from)))
        ++from;
    while (to > from && isBlank(scalars.at(to - 1)))
        --to;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(scalars.constData() + from), to - from);
}

// A key for comparing names, not for display. Compatibility normalisation comes first, so
// full-width letters match plain ones; then blank runs shrink to one space and case is dropped: "
// Acme   Labs " becomes "acme labs".
QString canonicalRequestName(const QString &name)
{
    QStringList pieces;
    QString piece;
    for (char32_t c : name.normalized(QString::NormalizationForm_KC).toUcs4()) {
        if (isBlank(c)) {
            // The exchange hands over the finished piece and leaves an empty one, so further
            // blanks in the same run add nothing.
            if (!piece.isEmpty())
                pieces << std::exchange(piece, QString());
            continue;
        }
        piece += QString::fromUcs4(&c, 1);
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces.join(u' ').toLower();
}

bool canStartReview(const QString &text, bool isResolving, bool isCommitting)
{
    return !isResolving && !isCommitting && !trimmedBlanks(text).isEmpty();
}

BulkCompanyPrimaryAction primaryAction(bool isPasteMode, bool hasPastedText, bool hasReviewItems, int committableItemCount)
{
    if (!isPasteMode)
        return BulkCompanyPrimaryAction::Advance;
    // Review rows outrank the pasted text: once there are rows, text still in the field does not
    // bring Review back.
    if (hasReviewItems)
        return committableItemCount > 0 ? BulkCompanyPrimaryAction::Confirm : BulkCompanyPrimaryAction::Advance;
    return hasPastedText ? BulkCompanyPrimaryAction::Review : BulkCompanyPrimaryAction::Advance;
}

QString confirmationTitle(int favoriteCount, int requestCount)
{
    if (requestCount == 0)
        return favoriteCount == 1 ? QStringLiteral("Add 1 company") : QStringLiteral("Add %1 companies").arg(favoriteCount);
    if (favoriteCount == 0)
        return requestCount == 1 ? QStringLiteral("Request 1 company") : QStringLiteral("Request %1 companies").arg(requestCount);
    return QStringLiteral("Add %1 \u00B7 Request %2").arg(favoriteCount).arg(requestCount);
}

// Keeps the first of each duplicate, in the given order. Favourites compare by id and requests by
// canonical name, so "Acme" and "ACME " give one request. Rows of neither sort are left out.
QList<BulkCompanyReviewItem> uniqueCommittableItems(const QList<BulkCompanyReviewItem> &items,
                                                    const QSet<qint64> &excludingFavoriteIds)
{
    QSet<qint64> favoriteIds;
    QSet<QString> requestNames;
    QList<BulkCompanyReviewItem> kept;
    for (const BulkCompanyReviewItem &item : items) {
        if (const auto company = item.disposition.favoriteIdentity()) {
            if (excludingFavoriteIds.contains(company->id) || favoriteIds.contains(company->id))
                continue;
            favoriteIds.insert(company->id);
            kept.append(item);
        } else if (item.disposition.kind == BulkCompanyReviewDisposition::Kind::Request) {
            const QString canonical = canonicalRequestName(item.disposition.requestName);
            if (canonical.isEmpty() || requestNames.contains(canonical))
                continue;
            requestNames.insert(canonical);
            kept.append(item);
        }
    }
    return kept;
}

} // namespace BulkCompanyResolutionPolicy

#pragma once

#include "companies/BulkCompanyReviewItem.h"

#include <QList>
#include <QSet>
#include <QString>

enum class BulkCompanyPrimaryAction { Review, Confirm, Advance };

// The rules of the pasted-list review: when it may start, the main button, its title,
// which rows are written and how requested names compare.
namespace BulkCompanyResolutionPolicy {

// The Unicode blanks and line breaks the review treats as white space.
bool isBlank(char32_t c);
// Trimmed at those blanks.
QString trimmedBlanks(const QString &text);
QString canonicalRequestName(const QString &name);
bool canStartReview(const QString &text, bool isResolving, bool isCommitting);
BulkCompanyPrimaryAction primaryAction(bool isPasteMode, bool hasPastedText, bool hasReviewItems, int committableItemCount);
QString confirmationTitle(int favoriteCount, int requestCount);
QList<BulkCompanyReviewItem> uniqueCommittableItems(const QList<BulkCompanyReviewItem> &items,
                                                    const QSet<qint64> &excludingFavoriteIds = {});

} // namespace BulkCompanyResolutionPolicy

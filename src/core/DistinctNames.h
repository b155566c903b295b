#pragma once

#include <QStringList>

// Names trimmed, blanks dropped, and of names equal but for letter case only the first
// kept, in its own case and place.
namespace DistinctNames {

QStringList caseInsensitive(const QStringList &names);

} // namespace DistinctNames

#pragma once

#include <QtGlobal>

// How many jobs of a feed form its best-match subset: half of a small feed, a fifth of
// a large one, kept between 20 and 200.
namespace BestMatchPolicy {

qint64 subsetCount(qint64 available);

} // namespace BestMatchPolicy

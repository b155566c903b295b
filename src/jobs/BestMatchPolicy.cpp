/*
 * Turns a feed size into a subset size with integer arithmetic.
 */
#include "jobs/BestMatchPolicy.h"

#include <algorithm>

namespace BestMatchPolicy {

qint64 subsetCount(qint64 available)
{
    // Zero and negative sizes give 0; one job gives 1, which halving would round down to 0.
    if (available < 2)
        return available == 1 ? 1 : 0;
    if (available <= 20)
        return available / 2;
    // 21 jobs give 4, raised to 20; 500 give 100; 2000 give 400, cut to 200.
    return std::clamp<qint64>(available / 5, 20, 200);
}

} // namespace BestMatchPolicy

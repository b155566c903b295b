/*
 * Provides the one notifier shared by the process, built on first use.
 */
#include "tracker/TrackerChangeNotifier.h"

TrackerChangeNotifier &TrackerChangeNotifier::shared()
{
    static TrackerChangeNotifier notifier;
    return notifier;
}

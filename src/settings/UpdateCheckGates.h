#pragma once

// The two one-shot decisions of the update service. Neither is ever reset: each lets at most
// one check through in the life of the process.

// The one background check asked for when the main window first shows: at once when the
// updater can check, else when it first becomes ready, unless a cycle of the updater's own
// finished in between (that cycle counts as the launch check).
struct AutomaticLaunchUpdateCheckGate
{
    bool isRequested = false;
    bool isCompleted = false;

    bool request(bool canCheckNow)
    {
        if (isRequested)
            return false;
        isRequested = true;
        if (canCheckNow && !isCompleted) {
            isCompleted = true;
            return true;
        }
        return false;
    }
    bool updaterBecameReady()
    {
        if (!isRequested || isCompleted)
            return false;
        isCompleted = true;
        return true;
    }
    void recordExistingCycleFinished()
    {
        if (isRequested)
            isCompleted = true;
    }
};

// The one background recheck after a background check threw away a stale offer: at once when
// the updater can check, else when it next becomes ready.
struct StaleOfferRecheckGate
{
    bool isPending = false;
    bool hasRechecked = false;

    bool staleOfferDiscarded(bool canCheckNow)
    {
        if (hasRechecked)
            return false;
        if (canCheckNow) {
            isPending = false;
            hasRechecked = true;
            return true;
        }
        isPending = true;
        return false;
    }
    bool updaterBecameReady()
    {
        if (!isPending || hasRechecked)
            return false;
        isPending = false;
        hasRechecked = true;
        return true;
    }
};

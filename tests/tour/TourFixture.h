/*
 * Sets up a feature tour for a test: a store on in-memory defaults and a manual clock, then a
 * controller pointed at that store and told whether it is a replay and where it was opened from.
 * Tests drive `tour` and read the outcome from `store` and from the inherited `events`.
 */
#pragma once

#include "harness/AnalyticsCapture.h"

#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "state/AppState.h"
#include "tour/FeatureTutorialController.h"

#include <QStringList>

#include <memory>

// A tour over its own in-memory store on a manual clock, recording every analytics event.
struct TourFixture : AnalyticsCapture
{
    explicit TourFixture(bool isReplay = false, FeatureTutorialEntrySource source = FeatureTutorialEntrySource::Onboarding)
    {
        AppState::Dependencies dependencies;
        dependencies.userDefaults = defaults.get();
        dependencies.clock = &clock;
        store = std::make_unique<AppState>(std::move(dependencies));
        tour.setAppState(store.get());
        tour.setIsReplay(isReplay);
        tour.setEntrySource(source);
    }

    QStringList eventNames() const
    {
        QStringList names;
        for (const Event &event : events)
            names.append(event.name);
        return names;
    }
    // The events' names from `from` on.
    QStringList eventNamesSince(qsizetype from) const { return eventNames().mid(from); }

    // The order matters: the store holds raw pointers to the clock and defaults, so both are
    // declared before it and outlive it.
    ManualClock clock;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
    FeatureTutorialController tour;
};

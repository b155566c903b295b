// The application store's file writes: for one application-store save and one browse-filter
// change, how many files are committed to disk (fdatasync calls, counted by wrapping the C
// library's) and how long the main thread spends, the event-loop turn that writes them
// included. Each action changes one value, so that there is something to write.
//
//   bench_store_writes [rounds=50]
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <functional>

namespace {

std::atomic<int> diskSyncs{0};

template<typename Call>
Call nextDefinition(const char *name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

struct Figures
{
    double medianMicroseconds = 0;
    double syncsPerAction = 0;
};

Figures measure(int rounds, const std::function<void()> &action)
{
    QList<qint64> times;
    const int syncsBefore = diskSyncs;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        action();
        // The write queued for the end of the turn, and whatever else the action posted.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        times.append(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2) / 1000.0, double(diskSyncs - syncsBefore) / rounds};
}

} // namespace

// Every file commit syncs its data: QSaveFile calls one of these.
extern "C" int fdatasync(int fd)
{
    static const auto next = nextDefinition<int (*)(int)>("fdatasync");
    ++diskSyncs;
    return next(fd);
}

extern "C" int fsync(int fd)
{
    static const auto next = nextDefinition<int (*)(int)>("fsync");
    ++diskSyncs;
    return next(fd);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QTemporaryDir directory;
    UserDefaults defaults(directory.filePath(QStringLiteral("settings.json")));
    ManualClock clock; // the preference upload's debounce never runs out
    AppState::Dependencies dependencies;
    dependencies.userDefaults = &defaults;
    dependencies.clock = &clock;
    dependencies.completionAuthValidator = [] { return false; };
    AppState store(std::move(dependencies));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    const Figures save = measure(rounds, [&store] {
        store.setFeatureTutorialCompleted(!store.featureTutorialCompleted());
        store.saveState();
    });
    const Figures filter = measure(rounds, [&store] {
        const bool fullTime = store.preferences().jobModality == JobModality::FullTime;
        store.commitBrowseFilters(std::nullopt, fullTime ? JobModality::All : JobModality::FullTime, std::nullopt);
    });
    std::printf("application-store save: %.2f file writes, %.0f us on the main thread (median of %d)\n",
                save.syncsPerAction, save.medianMicroseconds, rounds);
    std::printf("browse-filter change: %.2f file writes, %.0f us on the main thread (median of %d)\n",
                filter.syncsPerAction, filter.medianMicroseconds, rounds);
    return 0;
}

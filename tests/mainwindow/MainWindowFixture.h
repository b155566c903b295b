#pragma once

#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "jobs/JobEndpoints.h"
#include "mainwindow/MainViewModel.h"
#include "net/ClientFixture.h"
#include "resumes/ResumeScoringCoordinator.h"
#include "settings/UpdateService.h"
#include "sidebar/SidebarViewModel.h"
#include "state/ActionToastCoordinator.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"

#include <QJsonArray>
#include <QJsonObject>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

// One main window's model over a signed-in client of a fresh loopback backend, with its
// own store, coordinators, persisted flags and a manual clock. Counts and folders answer
// with empty data so that the shell's start-up work finishes.
struct MainWindowFixture
{
    MainWindowFixture() : MainWindowFixture(std::make_shared<UserDefaults>(QString())) {}

    explicit MainWindowFixture(std::shared_ptr<UserDefaults> persisted) : defaults(std::move(persisted))
    {
        if (!f.client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false))
            qFatal("cannot sign in");
        f.backend.setDefaultHandler([](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{"success", true}, {"total", 0}, {"jobs", QJsonArray()},
                                                    {"companies", QJsonArray()}});
        });
        AppState::Dependencies storeDependencies;
        storeDependencies.userDefaults = storeDefaults.get();
        store = std::make_unique<AppState>(storeDependencies);
        ApplyConfirmationCoordinator::Dependencies prompts;
        prompts.apiClient = f.client.get();
        prompts.userDefaults = defaults.get();
        prompts.appState = store.get();
        prompts.clock = &clock;
        coordinator = std::make_unique<ApplyConfirmationCoordinator>(prompts);
        ActionToastCoordinator::Dependencies toasts;
        APIClient *client = f.client.get();
        toasts.undoRequest = [client](qint64 jobId, JobAction action) {
            return JobEndpoints::updateJobStatus(*client, jobId, action);
        };
        toasts.sessionGeneration = [client] { return client->currentGeneration().value; };
        toasts.clock = &clock;
        toast = std::make_unique<ActionToastCoordinator>(toasts);
    }

    // The shell, built on first use so that a test can prepare the store first.
    MainViewModel &shell()
    {
        if (!model) {
            MainViewModel::Dependencies dependencies;
            dependencies.apiClient = f.client.get();
            dependencies.appState = store.get();
            dependencies.applyConfirmation = coordinator.get();
            dependencies.actionToast = toast.get();
            dependencies.scoring = &scoring;
            dependencies.updates = &updates;
            dependencies.defaults = defaults.get();
            dependencies.clock = &clock;
            dependencies.isUnitTestHost = true;
            model = std::make_unique<MainViewModel>(dependencies);
        }
        return *model;
    }

    SidebarViewModel &sidebar() { return *shell().sidebar(); }

    // Two turns of the event loop: the collapsed-sidebar restore holds for that long.
    static void turnEventLoop()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    ManualClock clock;
    ClientFixture f;
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<UserDefaults> storeDefaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
    std::unique_ptr<ApplyConfirmationCoordinator> coordinator;
    std::unique_ptr<ActionToastCoordinator> toast;
    ResumeScoringCoordinator scoring;
    UpdateService updates;
    std::unique_ptr<MainViewModel> model;
};

#pragma once

#include "jobs/JobEndpoints.h"
#include "mainwindow/MainViewModel.h"
#include "resumes/ResumeScoringCoordinator.h"
#include "settings/UpdateService.h"
#include "sidebar/SidebarViewModel.h"
#include "state/ActionToastCoordinator.h"
#include "state/PromptsFixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <chrono>
#include <memory>

// One main window's model over the apply-confirmation set-up of the state tests (a
// signed-in client of a fresh loopback backend, its own store, coordinator and persisted
// flags, a manual clock), with its own action toast, scoring and update services. Counts
// and folders answer with empty data so that the shell's start-up work finishes.
struct MainWindowFixture : PromptsFixture
{
    MainWindowFixture()
    {
        f.backend.setDefaultHandler([](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{"success", true}, {"total", 0}, {"jobs", QJsonArray()},
                                                    {"companies", QJsonArray()}});
        });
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

    std::unique_ptr<ActionToastCoordinator> toast;
    ResumeScoringCoordinator scoring;
    UpdateService updates;
    std::unique_ptr<MainViewModel> model;
};

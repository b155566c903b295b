/*
 * Sends the job list's first request early, unless the shell is about to open on something else.
 * mainShellChosen() is the entry from QML and supplies the shared services; ask() makes the
 * decision from whatever it is given and keeps no state of its own.
 */
#include "shell/MainShellFeedAhead.h"

#include "core/UITestMode.h"
#include "feed/JobListController.h"
#include "jobs/JobFeedReadAhead.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "settings/SearchFocusPreviewGate.h"
#include "sidebar/AppMode.h"
#include "sidebar/SidebarViewModel.h"
#include "state/AppState.h"

#include <QQmlEngine>

MainShellFeedAhead &MainShellFeedAhead::shared()
{
    // Created on first use and never deleted, so the reference stays valid through shutdown.
    static auto *feedAhead = new MainShellFeedAhead();
    return *feedAhead;
}

MainShellFeedAhead *MainShellFeedAhead::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would take ownership of the object and delete it, although C++
    // code still reaches it through shared().
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void MainShellFeedAhead::ask(APIClient &api, const AppState &store, const BrowseFilterState &browseFilters,
                             const UserDefaults &defaults)
{
    if (SearchFocusPreviewGate::shouldShowWorkspace(SearchFocusPreviewGate::isEnabled(defaults),
                                                    JobListController::firstSection, AppMode::Jobs))
        return;
    // A company opened from outside (an address, a notification) takes the shell to the
    // companies as it opens: the jobs list would not ask for this page.
    const std::optional<PendingNavigation> &staged = store.pendingNavigation();
    if (staged && staged->kind() == PendingNavigation::Kind::Company)
        return;
    // The query comes from the list controller's own function, fed with the current preferences
    // and filters, so both must be in place before this runs.
    JobFeedReadAhead::start(api, JobListController::firstPageQuery(store.preferences(), browseFilters));
}

void MainShellFeedAhead::mainShellChosen()
{
    ask(APIClient::shared(), AppState::shared(), BrowseFilterState::shared(), UITestMode::persistenceDefaults());
}

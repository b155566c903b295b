/*
 * Runs the command palette. Binding a sidebar fills the registry, which stays empty until then;
 * the search text filters it, and both the visible rows and the index-based selection come from
 * that same filtered list. The signal resultsChanged refreshes the rows. Executing a command
 * tracks it, calls its action and then resets the palette. Job commands start coroutines that take
 * the current job's id first and check that this object still exists after the network wait.
 */
#include "mainwindow/CommandPaletteViewModel.h"

#include "analytics/AnalyticsService.h"
#include "core/LinkGate.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobStatusEvents.h"
#include "net/APIClient.h"
#include "sidebar/SidebarSection.h"
#include "sidebar/SidebarViewModel.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "ui/ShortcutCatalog.h"

namespace {

struct Destination
{
    const char *title;
    const char *icon;
    SidebarSection section;
};

// Registry order follows this table, and an empty query shows it unchanged, so moving an entry
// moves it in the palette.
const Destination destinations[] = {
    {"Go to New Jobs", "tray.full", SidebarSection::NewJobs},
    {"Go to Check Later", "clock.badge.questionmark", SidebarSection::CheckLater},
    {"Go to Applied", "checkmark.circle", SidebarSection::Applied},
    {"Go to Not Interested", "hand.thumbsdown", SidebarSection::NotInterested},
    {"Go to Companies All", "building.2", SidebarSection::CompanyAll},
    {"Go to Companies Favs", "star.fill", SidebarSection::CompanyFavs},
    {"Go to LinkedIn", "person.2", SidebarSection::Network},
    {"Go to Profile", "person.crop.circle", SidebarSection::Profile},
    {"Go to Settings", "gearshape", SidebarSection::Settings},
};

// The status reported after an action. ApplyNow leads to CheckLater, since only ConfirmApplied
// yields the applied status. Undo has no status of its own, and performSelectedJobAction reports
// that case as "new" in analytics.
std::optional<JobUserStatus> statusFromAction(JobAction action)
{
    switch (action) {
    case JobAction::ApplyNow:
    case JobAction::CheckLater:
        return JobUserStatus::CheckLater;
    case JobAction::ConfirmApplied:
        return JobUserStatus::AppliedConfirmed;
    case JobAction::NotInterested:
        return JobUserStatus::NotInterested;
    case JobAction::Undo:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

CommandPaletteViewModel::CommandPaletteViewModel(QObject *parent)
    : CommandPaletteViewModel(Dependencies{}, parent)
{
}

// Rows are keyed by the command's id text. Ids last until the registry is rebuilt, so a command
// keeps its key from one query to the next.
CommandPaletteViewModel::CommandPaletteViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_dependencies(dependencies)
    , m_results(new KeyedListModel<QVariantMap, QString>([](const QVariantMap &row) { return row.value(QStringLiteral("id")).toString(); },
                                                         [](const QVariantMap &row) { return QVariant(row); }, this))
{
    // Connected during construction, ahead of outside listeners, so the rows are already up to
    // date when those listeners receive the same signal.
    connect(this, &CommandPaletteViewModel::resultsChanged, this, &CommandPaletteViewModel::refreshResults);
}

// An injected client wins. The shared one is looked up on each call rather than stored, so it
// isn't touched when a client was injected; appState() and coordinator() work the same way.
APIClient &CommandPaletteViewModel::api() const
{
    return m_dependencies.apiClient ? *m_dependencies.apiClient : APIClient::shared();
}

AppState &CommandPaletteViewModel::appState() const
{
    return m_dependencies.appState ? *m_dependencies.appState : AppState::shared();
}

ApplyConfirmationCoordinator &CommandPaletteViewModel::coordinator() const
{
    return m_dependencies.applyConfirmationCoordinator ? *m_dependencies.applyConfirmationCoordinator
                                                       : ApplyConfirmationCoordinator::shared();
}

void CommandPaletteViewModel::setPresented(bool presented)
{
    if (m_isPresented == presented)
        return;
    m_isPresented = presented;
    emit isPresentedChanged();
}

void CommandPaletteViewModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
    emit resultsChanged();
}

void CommandPaletteViewModel::setSelectedIndex(int index)
{
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

// The sidebar is held by a guarded pointer and not owned. Once it is destroyed, navigation
// commands do nothing and currentJobId() finds no job.
void CommandPaletteViewModel::bind(SidebarViewModel *sidebar)
{
    m_sidebar = sidebar;
    rebuildCommandRegistry();
}

void CommandPaletteViewModel::rebuildCommandRegistry()
{
    // The actions capture a guarded pointer because copies of a CommandItem can outlive this
    // object; a late call then does nothing instead of reaching freed memory.
    QPointer<CommandPaletteViewModel> self(this);
    QList<CommandItem> commands;
    for (const Destination &destination : destinations) {
        const SidebarSection section = destination.section;
        commands.append({QUuid::createUuid(), QString::fromUtf8(destination.title), QStringLiteral("Navigation"),
                         QString::fromUtf8(destination.icon), std::nullopt, [self, section] {
                             if (self && self->m_sidebar)
                                 self->m_sidebar->setSection(section, true, true);
                         }});
    }
    commands.append({QUuid::createUuid(), QStringLiteral("Show Onboarding"),
                     QStringLiteral("Review the getting started checklist"), QStringLiteral("list.bullet.clipboard"),
                     std::nullopt, [self] {
                         if (self)
                             self->appState().setIsOnboardingPanelForceShown(true);
                     }});
    // Builds the triage commands, which differ only in text, icon, key hint and action. The lambda
    // drops the returned task, but the coroutine runs on, so execute() closes the palette without
    // waiting for the server.
    const auto jobCommand = [self](const char *title, const char *subtitle, const char *icon,
                                   const ShortcutDescriptor &shortcut, JobAction action) {
        return CommandItem{QUuid::createUuid(), QString::fromUtf8(title), QString::fromUtf8(subtitle),
                           QString::fromUtf8(icon), shortcut.keys, [self, action] {
                               if (self)
                                   self->performSelectedJobAction(action);
                           }};
    };
    commands.append(jobCommand("Applied", "Mark this job as applied", "checkmark.circle.fill",
                               ShortcutCatalog::markApplied(), JobAction::ConfirmApplied));
    commands.append(jobCommand("Check Later", "Save for later review", "clock.badge.questionmark",
                               ShortcutCatalog::checkLater(), JobAction::CheckLater));
    commands.append(jobCommand("Not Interested", "Dismiss this job", "xmark.circle",
                               ShortcutCatalog::notInterested(), JobAction::NotInterested));
    commands.append({QUuid::createUuid(), QStringLiteral("Open in Browser"), QStringLiteral("View original listing"),
                     QStringLiteral("safari"), QStringLiteral("\u23CE"), [self] {
                         if (self)
                             self->openSelectedJobInBrowser();
                     }});
    // Replaced in one step once the list is complete, so listeners never see a half-built
    // registry. The ids are new after each rebuild, which gives every row a new key.
    m_registry = commands;
    emit resultsChanged();
}

// Matches without regard to case and keeps registry order. For example, "  App" becomes "app" and
// finds "Go to Applied" and "Applied", while "go new" finds nothing because the words aren't
// adjacent in a title.
QList<CommandItem> CommandPaletteViewModel::filteredResults() const
{
    // Spaces and tabs only: a line break stays part of the query.
    QString query = m_searchText.toLower();
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!query.isEmpty() && isBlank(query.front()))
        query.remove(0, 1);
    while (!query.isEmpty() && isBlank(query.back()))
        query.chop(1);
    // A query of blanks alone ends up empty here and shows every command.
    if (query.isEmpty())
        return m_registry;
    QList<CommandItem> matching;
    for (const CommandItem &item : m_registry) {
        if (item.title.toLower().contains(query))
            matching.append(item);
    }
    return matching;
}

// The rows carry display values only. The callable action stays in the CommandItem, which is why a
// click comes back as an index and is looked up again in executeAt().
void CommandPaletteViewModel::refreshResults()
{
    QList<QVariantMap> rows;
    for (const CommandItem &item : filteredResults())
        rows.append(item.toVariantMap());
    m_results->setRows(std::move(rows));
}

void CommandPaletteViewModel::execute(const CommandItem &item)
{
    AnalyticsService::shared().track(QStringLiteral("command_palette_executed"),
                                     {{QStringLiteral("command_title"), item.title},
                                      {QStringLiteral("command_icon"), item.iconName}});
    // The action is arbitrary code and may destroy this object, so the guard is taken before the
    // call and checked before dismiss() touches any member.
    QPointer<CommandPaletteViewModel> self(this);
    // Calling an empty std::function would throw, so a command without an action only closes the
    // palette.
    if (item.action)
        item.action();
    if (self)
        dismiss();
}

void CommandPaletteViewModel::executeAt(int index)
{
    // This local list keeps the item alive throughout execute(), even if its action rebuilds the
    // registry.
    const QList<CommandItem> results = filteredResults();
    // The index may date from a longer list: with two matches, 2 or -1 runs nothing.
    if (index >= 0 && index < results.size())
        execute(results.at(index));
}

void CommandPaletteViewModel::dismiss()
{
    setPresented(false);
    // Clearing a non-empty query also emits resultsChanged, so the full list is back before the
    // next opening.
    setSearchText(QString());
    setSelectedIndex(0);
}

// Only opening through here is recorded as use; setting isPresented directly skips both the store
// and analytics.
void CommandPaletteViewModel::toggle()
{
    if (m_isPresented) {
        dismiss();
        return;
    }
    setPresented(true);
    appState().recordCommandPaletteUsed();
    AnalyticsService::shared().track(QStringLiteral("command_palette_opened"));
}

void CommandPaletteViewModel::moveSelectionUp()
{
    if (m_selectedIndex < 1)
        return;
    setSelectedIndex(m_selectedIndex - 1);
}

// Stops at the last match without wrapping. With no matches the limit is -1, so index 0 stays
// where it is.
void CommandPaletteViewModel::moveSelectionDown()
{
    if (m_selectedIndex >= filteredResults().size() - 1)
        return;
    setSelectedIndex(m_selectedIndex + 1);
}

void CommandPaletteViewModel::executeSelected()
{
    executeAt(m_selectedIndex);
}

std::optional<qint64> CommandPaletteViewModel::currentJobId() const
{
    return m_sidebar ? m_sidebar->effectiveActionJobId() : std::nullopt;
}

QCoro::Task<> CommandPaletteViewModel::performSelectedJobAction(JobAction action)
{
    // Read once, before the wait: if the selection moves meanwhile, the follow-up, the event and
    // the analytics still concern the job the command was given for.
    const std::optional<qint64> jobId = currentJobId();
    if (!jobId)
        co_return;
    QPointer<CommandPaletteViewModel> self(this);
    auto request = JobEndpoints::updateJobStatus(api(), *jobId, action);
    const auto response = co_await request;
    // The guard comes first because everything below uses this object. A failed request, or a
    // reply without success, ends quietly with no event posted and any follow-up left as it was.
    if (!self || !response.ok() || !response.value().success)
        co_return;
    // CheckLater is the one action that leaves a follow-up scheduled; the others drop whatever was
    // scheduled before.
    if (action == JobAction::CheckLater)
        coordinator().scheduleFollowUp(*jobId);
    else
        coordinator().cancelFollowUp(*jobId);
    const std::optional<JobUserStatus> status = statusFromAction(action);
    JobStatusEvents::post(*jobId, action, status, false, std::nullopt, false, JobStatusEvents::makeOperationID());
    const QString actionValue = JobActions::rawValue(action);
    const QString source = QStringLiteral("command_palette");
    AnalyticsService::shared().track(QStringLiteral("job_action_tapped"), {{QStringLiteral("action"), actionValue},
                                                                            {QStringLiteral("job_id"), *jobId},
                                                                            {QStringLiteral("source"), source}});
    AnalyticsService::shared().track(
        QStringLiteral("job_status_updated"),
        {{QStringLiteral("job_id"), *jobId},
         {QStringLiteral("action"), actionValue},
         {QStringLiteral("status"), status ? JobUserStatuses::rawValue(*status) : QStringLiteral("new")},
         {QStringLiteral("source"), source}});
    // Undo takes an action back, so it doesn't count as the first one taken.
    if (action != JobAction::Undo)
        appState().recordFirstJobActionTaken();
}

QCoro::Task<> CommandPaletteViewModel::openSelectedJobInBrowser()
{
    const std::optional<qint64> jobId = currentJobId();
    if (!jobId)
        co_return;
    QPointer<CommandPaletteViewModel> self(this);
    auto request = JobEndpoints::getJob(api(), *jobId, false);
    const auto response = co_await request;
    if (!self || !response.ok() || !response.value().job)
        co_return;
    // A listing without an address becomes an empty string, which the check below turns away.
    // Strict parsing rejects a malformed address instead of repairing it, as Qt's default mode
    // would.
    const QString address = response.value().job->jobUrl.value_or(QString());
    const QUrl url(address, QUrl::StrictMode);
    // Evaluated left to right, so the gate is asked only about a non-empty, valid URL. When it
    // returns false, no opening is tracked.
    if (address.isEmpty() || !url.isValid() || !LinkGate::open(url))
        co_return;
    AnalyticsService::shared().track(QStringLiteral("job_link_opened"),
                                     {{QStringLiteral("job_id"), *jobId},
                                      {QStringLiteral("source"), QStringLiteral("command_palette")}});
}

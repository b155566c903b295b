/*
 * Presents the first-run steps of the store as list rows and follows the store through one signal.
 * Each change passes through onStoreChanged(), which first reports new completions, then refreshes
 * the rows, then decides whether the panel is there. Two copies of the step flags serve different
 * ends: m_rows tracks every change so that views are told, while m_seen is the baseline for events
 * and is compared only while the panel is displayed. User actions check isDisplayed() first, and
 * most then write to the store, whose signal brings the result back here.
 */
#include "gettingstarted/OnboardingChecklistModel.h"

#include "analytics/AnalyticsService.h"
#include "ui/ShortcutCatalog.h"

#include <QCoreApplication>

namespace {

QString panelText(const char *text)
{
    return QCoreApplication::translate("OnboardingChecklist", text);
}

void trackChecklistEvent(const char *event, const QVariantMap &properties = {})
{
    AnalyticsService::shared().track(QString::fromLatin1(event), properties);
}

QVariantList subTaskValues(const OnboardingStepDefinition &step)
{
    QVariantList values;
    for (const OnboardingStepDefinition::OnboardingSubTask &task : step.subTasks) {
        // Only the presence of a jump is handed to the view; the action itself stays here and go()
        // looks it up again by row.
        values.append(QVariantMap{{QStringLiteral("title"), task.title},
                                  {QStringLiteral("description"), task.description},
                                  {QStringLiteral("isComplete"), task.isComplete},
                                  {QStringLiteral("hasGo"), task.onGo.has_value()}});
    }
    return values;
}

} // namespace

OnboardingChecklistModel::OnboardingChecklistModel(QObject *parent) : QAbstractListModel(parent) {}

OnboardingChecklistModel::~OnboardingChecklistModel()
{
    // The controller is a child of this object and is deleted with it, so cancelling is all that
    // is left to do here.
    if (m_importController)
        m_importController->cancel();
}

void OnboardingChecklistModel::setStore(AppState *store)
{
    if (m_store == store)
        return;
    disconnect(m_storeConnection);
    // rowCount() depends on m_store, so the pointer and the rows must change inside the reset, or
    // a view could see a row count it was never told about.
    beginResetModel();
    m_store = store;
    m_rows = {};
    for (int i = 0; store && i < OnboardingStepDefinition::count; ++i)
        m_rows[i] = OnboardingStepDefinition::isCompleteIn(*store, i);
    endResetModel();
    // Every flag the list reads, and the force and skip flags, change the derived flags.
    if (store)
        m_storeConnection = connect(store, &AppState::derivedFlagsChanged, this, &OnboardingChecklistModel::onStoreChanged);
    emit storeChanged();
    emit progressChanged();
    // Needed besides the snapshot in updatePresented(), which returns early when the panel is
    // presented for both the old and the new store. Without it, the new store's flags would be
    // compared with the old store's and reported as fresh completions.
    takeSnapshot();
    updatePresented();
}

void OnboardingChecklistModel::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
    if (isDisplayed())
        takeSnapshot();
}

void OnboardingChecklistModel::takeSnapshot()
{
    if (!m_store)
        return;
    // Overwrites the baseline without sending anything: a step finished while the panel was hidden
    // is taken in as already seen.
    for (int i = 0; i < OnboardingStepDefinition::count; ++i)
        m_seen[i] = OnboardingStepDefinition::isCompleteIn(*m_store, i);
    m_seenComplete = m_store->hasCompletedOnboardingV2();
}

void OnboardingChecklistModel::onStoreChanged()
{
    if (!m_store)
        return;
    // Reported before the host may take the panel away for the same change.
    if (isDisplayed())
        reportNewlyCompleted();
    bool progressMoved = false;
    // Compares with what the rows last showed, so a store signal that moved no step sends no
    // dataChanged.
    for (int i = 0; i < OnboardingStepDefinition::count; ++i) {
        const bool done = OnboardingStepDefinition::isCompleteIn(*m_store, i);
        if (done == m_rows[i])
            continue;
        m_rows[i] = done;
        progressMoved = true;
        // The sub-task maps carry their own isComplete, so that role is named along with the
        // step's.
        emit dataChanged(index(i), index(i), {IsCompleteRole, SubTasksRole});
    }
    if (progressMoved)
        emit progressChanged();
    updatePresented();
}

void OnboardingChecklistModel::reportNewlyCompleted()
{
    const QList<OnboardingStepDefinition> steps = OnboardingStepDefinition::checklist(*m_store);
    for (int i = 0; i < OnboardingStepDefinition::count; ++i) {
        const bool done = steps.at(i).isComplete;
        if (done && !m_seen[i])
            trackChecklistEvent("onboarding_v2_step_completed", {{QStringLiteral("step"), steps.at(i).identifier}});
        // Stored for false as well: a step that goes from done to open and back to done while
        // displayed is reported again.
        m_seen[i] = done;
    }
    const bool complete = m_store->hasCompletedOnboardingV2();
    if (complete && !m_seenComplete)
        trackChecklistEvent("onboarding_v2_completed");
    m_seenComplete = complete;
}

// Recomputes whether the panel is there and acts only on a change. When it has just appeared and
// is shown, the baseline is taken afresh, so the change that brought it up is not itself reported
// as a completion.
void OnboardingChecklistModel::updatePresented()
{
    const bool presented = m_store && m_store->shouldShowOnboardingPanel();
    if (presented == m_presented)
        return;
    m_presented = presented;
    // Each time the host builds the panel again it starts as the pill, with no sheet; a
    // panel taken away ends its import unseen.
    setExpanded(false);
    // Done before presentedChanged goes out, so listeners find the panel already collapsed and
    // without an import.
    closeImport();
    emit presentedChanged();
    if (isDisplayed())
        takeSnapshot();
}

int OnboardingChecklistModel::completedCount() const
{
    return int(std::count(m_rows.cbegin(), m_rows.cend(), true));
}

double OnboardingChecklistModel::progress() const
{
    // The casts avoid integer division, which would give 0 until the last step; 2 of 6 gives about
    // 0.33.
    return double(completedCount()) / double(stepCount());
}

bool OnboardingChecklistModel::isComplete() const
{
    // The store's own completion flag decides, not completedCount(), and pillText() follows it.
    return m_store && m_store->hasCompletedOnboardingV2();
}

QString OnboardingChecklistModel::pillText() const
{
    if (isComplete())
        return panelText("Setup Complete");
    return panelText("%1/%2 complete").arg(completedCount()).arg(stepCount());
}

QString OnboardingChecklistModel::countText() const
{
    return QStringLiteral("%1/%2").arg(completedCount()).arg(stepCount());
}

QString OnboardingChecklistModel::reopenHint()
{
    return panelText("Re-open anytime via %1 \u2192 \"Show Onboarding\"").arg(ShortcutCatalog::commandPalette().keys);
}

int OnboardingChecklistModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: rows have no children, and without a store there are no rows.
    return parent.isValid() || !m_store ? 0 : OnboardingStepDefinition::count;
}

QVariant OnboardingChecklistModel::data(const QModelIndex &index, int role) const
{
    if (!m_store || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Copied out, because checklist() is read through a temporary list that is gone after this
    // statement.
    const OnboardingStepDefinition step = OnboardingStepDefinition::checklist(*m_store).at(index.row());
    switch (role) {
    case StepNumberRole: return step.stepNumber;
    case TitleRole: return step.title;
    case TintRole: return step.tint;
    case IsCompleteRole: return step.isComplete;
    case SubTasksRole: return subTaskValues(step);
    case IdentifierRole: return step.identifier;
    default: return {};
    }
}

QHash<int, QByteArray> OnboardingChecklistModel::roleNames() const
{
    return {{StepNumberRole, "stepNumber"}, {TitleRole, "title"},          {TintRole, "tint"},
            {IsCompleteRole, "isComplete"}, {SubTasksRole, "subTasks"},   {IdentifierRole, "identifier"}};
}

void OnboardingChecklistModel::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    emit expandedChanged();
}

void OnboardingChecklistModel::expand()
{
    if (!isDisplayed() || m_expanded)
        return;
    setExpanded(true);
    trackChecklistEvent("onboarding_v2_panel_expanded");
}

void OnboardingChecklistModel::collapse()
{
    if (!isDisplayed())
        return;
    // Collapsed before the store is written, since dropping the force flag can take the panel away
    // through onStoreChanged().
    setExpanded(false);
    m_store->setIsOnboardingPanelForceShown(false);
    trackChecklistEvent("onboarding_v2_panel_collapsed");
}

void OnboardingChecklistModel::skip()
{
    if (!isDisplayed())
        return;
    m_store->skipOnboardingV2();
    trackChecklistEvent("onboarding_v2_skipped");
}

void OnboardingChecklistModel::go(int row)
{
    if (!isDisplayed() || row < 0 || row >= OnboardingStepDefinition::count)
        return;
    const OnboardingStepDefinition step = OnboardingStepDefinition::checklist(*m_store).at(row);
    // Go acts on the first sub-task only, so each step must have at least one. The reference
    // points into the local copy of the step and stays valid to the end.
    const OnboardingStepDefinition::OnboardingSubTask &task = step.subTasks.constFirst();
    // Only an open sub-task with a place to go shows its Go.
    if (task.isComplete || !task.onGo)
        return;
    const OnboardingStepDefinition::GoAction action = *task.onGo;
    trackChecklistEvent("onboarding_v2_deep_link_tapped", {{QStringLiteral("step"), step.identifier},
                                             {QStringLiteral("target"), OnboardingStepDefinition::target(action)}});
    switch (action) {
    case OnboardingStepDefinition::GoAction::CommandPalette:
        emit openCommandPaletteRequested();
        break;
    case OnboardingStepDefinition::GoAction::NetworkImport:
        openImport();
        break;
    default:
        emit navigateToSection(OnboardingStepDefinition::target(action));
        break;
    }
}

void OnboardingChecklistModel::openImport()
{
    // One import at a time: a second Go leaves the open sheet and its controller as they are.
    if (m_importController)
        return;
    m_importController = new NetworkImportController({m_api, m_store}, this);
    connect(m_importController, &NetworkImportController::importCompleted, this, [this] {
        // Only an import that stored connections counts; the reply itself is the sheet's.
        if (m_store)
            m_store->recordNetworkContactsImported();
        // If recording the import has already taken the panel away, the sheet is closed by then
        // and this call returns at its guard.
        closeImport();
    });
    emit importChanged();
}

void OnboardingChecklistModel::closeImport()
{
    if (!m_importController)
        return;
    NetworkImportController *controller = m_importController;
    // Cleared before cancel(), so a nested call made while cancelling finds no controller and
    // returns.
    m_importController = nullptr;
    controller->cancel();
    controller->disconnect(this);
    // Deleted later, not at once, because this can run inside the controller's own importCompleted
    // signal, and deleting the sender there would pull it away in mid-emission.
    controller->deleteLater();
    emit importChanged();
}

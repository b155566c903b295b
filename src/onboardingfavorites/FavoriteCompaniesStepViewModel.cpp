/*
 * Drives the favourite-companies step by combining selections held in the store with its own
 * search, paste-review and request-form state, served as row models and texts. State changes reach
 * the screen through notify(), which rebuilds the rows, passes the busy state on and then emits
 * changed. A call to appear() starts a showing and disappear() ends it, while a session change in
 * between resets the asynchronous state and loads again. A visit number, a session id and a
 * resolve generation tell current work from work that has been overtaken.
 */
#include "onboardingfavorites/FavoriteCompaniesStepViewModel.h"

#include "companies/CompanyRequestForm.h"
#include "jobs/JobModality.h"
#include "jobs/LocationRegion.h"
#include "onboarding/OnboardingStep.h"
#include "state/AppState.h"
#include "net/APIClient.h"
#include "core/Clock.h"

namespace FavoriteRules = OnboardingCompanyFavoriteState;
namespace Policy = BulkCompanyResolutionPolicy;

// Dependencies left unset are filled in from the store. The store reference is read from m_deps,
// not from the parameter, which has been moved from by then, so m_deps has to be initialised
// before m_store.
FavoriteCompaniesStepViewModel::FavoriteCompaniesStepViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_store(m_deps.store ? *m_deps.store : AppState::shared())
{
    if (!m_deps.api)
        m_deps.api = &m_store.apiClient();
    if (!m_deps.clock)
        m_deps.clock = &m_store.clock();
    // A function rather than a stored copy, so each call reads the preferences the store holds at
    // that moment.
    if (!m_deps.preferences)
        m_deps.preferences = [store = &m_store] { return store->preferences(); };
    // The three company models share these two functions: rows are identified by company id and
    // handed out as variant maps.
    const auto keyOf = [](const OnboardingCompanyRow &row) { return row.company.id; };
    const auto toVariant = [](const OnboardingCompanyRow &row) { return QVariant(row.toVariantMap()); };
    m_companyRows = new OnboardingCompanyRowsModel(keyOf, toVariant, this);
    m_selectedRows = new OnboardingCompanyRowsModel(keyOf, toVariant, this);
    m_pendingRows = new OnboardingCompanyRowsModel(keyOf, toVariant, this);
    m_reviewRows = new BulkCompanyReviewRowsModel(this);
    // The grid edits rows in place; what the button offers and the chips follow.
    connect(m_reviewRows, &BulkCompanyReviewRowsModel::itemsEdited, this, &FavoriteCompaniesStepViewModel::notify);
    refreshRows();
}

FavoriteCompaniesStepViewModel::~FavoriteCompaniesStepViewModel()
{
    // The store may outlive this object. Disconnecting here, while the members still exist, keeps
    // its signals from reaching a half-destroyed step.
    for (const QMetaObject::Connection &connection : std::as_const(m_storeConnections))
        disconnect(connection);
}

// --- lifecycle ---

int FavoriteCompaniesStepViewModel::appear()
{
    // A visit whose page has not gone yet ends here.
    disappear();
    // Set before syncStepBusy(), which does nothing while the step is not shown.
    m_shown = true;
    startFreshShowing();
    syncStepBusy();
    // Has to follow startFreshShowing(), which empties the set of submitted names; the names kept
    // in the store are put back here.
    addDreamNamesToSubmitted();
    m_storeConnections = {
        connect(&m_store, &AppState::onboardingSessionIdChanged, this, &FavoriteCompaniesStepViewModel::sessionChanged),
        connect(&m_store, &AppState::onboardingDreamCompanyNamesChanged, this, [this] {
            addDreamNamesToSubmitted();
            notify();
        }),
        connect(&m_store, &AppState::onboardingSelectedCompaniesChanged, this, &FavoriteCompaniesStepViewModel::notify),
        connect(&m_store, &AppState::onboardingPendingFavoriteCompanyIdsChanged, this,
                &FavoriteCompaniesStepViewModel::notify),
        connect(&m_store, &AppState::onboardingPendingUnfavoriteCompanyIdsChanged, this,
                &FavoriteCompaniesStepViewModel::notify),
    };
    // The store signals only later changes of session, so the first reset and load of a showing
    // are started by hand, once the connections are in place.
    sessionChanged();
    // The caller hands this number back to disappear(int) to end this showing and no later one.
    return m_visits.begin();
}

// The wizard keeps this model but makes the step's screen anew each time it reaches the
// step: each showing starts as that new screen would, in search mode with nothing of the
// last showing's own state. The session reset that follows clears the rest.
void FavoriteCompaniesStepViewModel::startFreshShowing()
{
    m_pickerMode = PickerMode::Search;
    m_submittedCompanyRequests.clear();
    m_bulkReviewFocused = false;
    if (!m_announcement.isEmpty()) {
        m_announcement.clear();
        emit announcementChanged();
    }
    releaseCompanyRequestForm();
}

// Ignores a page that goes away late. If visit 1's page reports its end after visit 2 has begun, 1
// is no longer the latest and the new showing carries on.
void FavoriteCompaniesStepViewModel::disappear(int visit)
{
    if (m_visits.isLatest(visit))
        disappear();
}

// Does nothing when the step is not shown, so appear() can call it unconditionally and a repeated
// call has no effect.
void FavoriteCompaniesStepViewModel::disappear()
{
    if (!m_shown)
        return;
    m_shown = false;
    for (const QMetaObject::Connection &connection : std::as_const(m_storeConnections))
        disconnect(connection);
    m_storeConnections.clear();
    // Called directly because m_shown is already false, which turns syncStepBusy() into a no-op;
    // without this the wizard would keep the last busy state it was given.
    if (m_deps.setStepBusy)
        m_deps.setStepBusy(false);
    m_searchTask.cancel();
    m_loadTask.cancel();
    m_bulkResolveTask.cancel();
    m_bulkCommitTask.cancel();
    cancelFavoriteWriteTasks();
    // With the remembered session gone and the forms disconnected, a request still on its way can
    // finish without being recorded here.
    m_companyRequestSessionId.reset();
    forgetCompanyRequestForms();
    notify();
}

// A new onboarding session (or the step shown again) starts from a clean step and a load.
void FavoriteCompaniesStepViewModel::sessionChanged()
{
    resetAsyncStateForCurrentSession();
    loadCompanies();
}

// Cancels the running work first and clears the state it feeds afterwards, then notifies once at
// the end. The submitted request names are not cleared here; startFreshShowing() does that.
void FavoriteCompaniesStepViewModel::resetAsyncStateForCurrentSession()
{
    m_errorMessage.reset();
    m_reconciliationErrorMessage.reset();
    m_searchTask.cancel();
    m_bulkResolveTask.cancel();
    m_bulkCommitTask.cancel();
    cancelFavoriteWriteTasks();
    // Moves the generation on as well as cancelling, so that a resolution begun under the earlier
    // number can be recognised as stale.
    ++m_bulkResolveGeneration;
    m_searchText.clear();
    m_companyRequestSessionId.reset();
    forgetCompanyRequestForms();
    m_searchResults.clear();
    m_similarSearchResults.clear();
    m_searchResolution.reset();
    m_searchRequest.reset();
    m_missingSearchFocused = false;
    m_isSearching = false;
    m_pastedCompanies.clear();
    m_reviewRows->setItems({});
    m_bulkSuccessMessage.reset();
    m_bulkErrorMessage.reset();
    m_isResolvingBulk = false;
    // Has to come before the closing notify(), because refreshRows() leaves the left-out reasons
    // alone while a commit is marked as running.
    setCommittingBulk(false);
    // Set ahead of the load that sessionChanged() starts next, so the notify() below already shows
    // the step as loading rather than as empty.
    m_isLoading = true;
    m_didLoadExistingFavorites = false;
    m_preexistingFavoriteCompanyIds.clear();
    m_suggestedCompanies.clear();
    m_favoriteWritesInFlight.clear();
    m_favoriteReconciliationIds.clear();
    notify();
}

void FavoriteCompaniesStepViewModel::addDreamNamesToSubmitted()
{
    // Only adds names: one that leaves the store's list stays marked as submitted until the next
    // showing clears the set.
    m_submittedCompanyRequests.unite(FavoriteRules::canonicalRequestNames(m_store.onboardingDreamCompanyNames()));
}

QString FavoriteCompaniesStepViewModel::currentSessionId() const
{
    return m_store.onboardingSessionId();
}

bool FavoriteCompaniesStepViewModel::canPerformOnboardingFavoriteWrite(const QString &originatingSessionId,
                                                                       const QString &currentSessionId,
                                                                       bool isCancelled)
{
    // Both conditions must hold: a write that was not cancelled is still refused when the session
    // it started in is no longer the current one.
    return !isCancelled && originatingSessionId == currentSessionId;
}

// The order matters: the row models and the busy state are brought up to date before changed goes
// out, so a listener that rereads properties finds them in step with the rows.
void FavoriteCompaniesStepViewModel::notify()
{
    refreshRows();
    syncStepBusy();
    emit changed();
}

void FavoriteCompaniesStepViewModel::announce(const QString &text)
{
    if (text != m_announcement) {
        m_announcement = text;
        emit announcementChanged();
    }
    // Emitted even when the text is the same as before, so a repeated message is announced again,
    // while announcementChanged follows only a real change.
    emit announced(text);
}

void FavoriteCompaniesStepViewModel::syncStepBusy()
{
    // The guard keeps a step that is off screen from marking the wizard busy when late work calls
    // notify().
    if (m_shown && m_deps.setStepBusy)
        m_deps.setStepBusy(isPrimaryActionBusy());
}

void FavoriteCompaniesStepViewModel::setErrorMessage(std::optional<QString> message)
{
    // Only stores the message; the caller has to follow with notify() for it to appear.
    m_errorMessage = std::move(message);
}

void FavoriteCompaniesStepViewModel::favoriteIntentChanged()
{
    if (m_deps.onFavoriteIntentChanged)
        m_deps.onFavoriteIntentChanged();
}

// Rebuilds each list from current state instead of patching it. A card takes its selected flag
// from isSelected(), a chip is selected by definition, and a pending company is neither selected
// nor being written.
void FavoriteCompaniesStepViewModel::refreshRows()
{
    QList<OnboardingCompanyRow> cards;
    for (const CompanyListItem &company : displayedCompanies())
        cards.append({company, isSelected(company.id), m_favoriteWritesInFlight.contains(company.id)});
    m_companyRows->setRows(std::move(cards));
    QList<OnboardingCompanyRow> chips;
    for (const CompanyListItem &company : m_store.onboardingSelectedCompanies())
        chips.append({company, true, m_favoriteWritesInFlight.contains(company.id)});
    m_selectedRows->setRows(std::move(chips));
    QList<OnboardingCompanyRow> pending;
    for (const CompanyListItem &company : pendingBulkCompanyList())
        pending.append({company, false, false});
    m_pendingRows->setRows(std::move(pending));
    // Neither setCommitting() nor setLeftOutRows() emits itemsEdited, so a notify() set off by
    // that signal does not start another one from here.
    m_reviewRows->setCommitting(m_isCommittingBulk);
    // A commit changes the selection row by row; the cards keep what they said when it
    // started until it ends.
    if (!m_isCommittingBulk)
        m_reviewRows->setLeftOutRows(leftOutReviewRows());
}

// --- reads ---

QList<CompanyListItem> FavoriteCompaniesStepViewModel::displayedCompanies() const
{
    return hasSearchQuery() ? m_searchResults : m_suggestedCompanies;
}

bool FavoriteCompaniesStepViewModel::hasSearchQuery() const
{
    // Blanks alone do not count as a query, so typing only spaces keeps the suggestions on show.
    return !Policy::trimmedBlanks(m_searchText).isEmpty();
}

QString FavoriteCompaniesStepViewModel::listTitle() const
{
    return hasSearchQuery() ? tr("Search results") : tr("Suggested companies");
}

QString FavoriteCompaniesStepViewModel::presentedErrorText() const
{
    return FavoriteRules::presentedErrorMessage(m_reconciliationErrorMessage, m_errorMessage).value_or(QString());
}

bool FavoriteCompaniesStepViewModel::showsReconciliationRetry() const
{
    return FavoriteRules::shouldPresentReconciliationRetry(m_reconciliationErrorMessage);
}

bool FavoriteCompaniesStepViewModel::showsResolutionPanel() const
{
    // All three conditions are needed: the panel stays away while companies are listed, before a
    // search has been resolved, and when the resolution found an exact or corrected match.
    return displayedCompanies().isEmpty() && m_searchResolution
        && m_searchResolution->kind == CompanySearchResolutionKind::Missing;
}

bool FavoriteCompaniesStepViewModel::requestAvailable() const
{
    return m_searchRequest && m_searchRequest->available;
}

bool FavoriteCompaniesStepViewModel::requestWasSubmitted() const
{
    // Looked up in the same canonical form that recordSubmittedCompanyRequest() stores, so
    // spellings with the same canonical form count as one request.
    return m_submittedCompanyRequests.contains(Policy::canonicalRequestName(requestCompanyName()));
}

QVariantList FavoriteCompaniesStepViewModel::similarCompanyMaps() const
{
    QVariantList list;
    for (const CompanyListItem &company : m_similarSearchResults)
        list.append(company.toVariantMap());
    return list;
}

QString FavoriteCompaniesStepViewModel::selectedSummary() const
{
    const qsizetype selected = m_store.onboardingSelectedCompanies().size();
    const qsizetype pending = pendingBulkCompanyList().size();
    // The second number appears only when something is pending: 3 selected and 2 pending read "3
    // selected · 2 ready to add", while 3 and 0 read "3 selected".
    if (pending == 0)
        return tr("%1 selected").arg(selected);
    return tr("%1 selected · %2 ready to add").arg(selected).arg(pending);
}

QStringList FavoriteCompaniesStepViewModel::preferenceSummaries() const
{
    const JobPreferences preferences = m_deps.preferences();
    QStringList summaries{preferences.onboardingRoleSummary(), preferences.onboardingLocationSummary(),
                          preferences.onboardingModalitySummary()};
    if (preferences.needsSponsorship)
        summaries.append(tr("Sponsorship disclosures flagged"));
    return summaries;
}

CompanyDiscoveryFilters FavoriteCompaniesStepViewModel::discoveryFilters(const JobPreferences &preferences)
{
    CompanyDiscoveryFilters filters;
    filters.locationFilter = preferences.locationFilterStorage;
    filters.jobModality = JobModalities::rawValue(preferences.jobModality);
    // Internship levels are sent only when the chosen modality includes internships; otherwise the
    // field keeps its default, whatever levels the preferences still hold.
    if (JobModalities::includesInternships(preferences.jobModality))
        filters.internshipLevels = preferences.internshipLevels;
    // The regions come from the location filter, and both the state and the province value are
    // worked out from this one set, so the two agree on where the user is looking.
    const LocationRegionSet regions = LocationRegions::browseDefaults(preferences.locationFilterStorage);
    filters.usState = preferences.usStateFilterAPIValue(regions);
    filters.caProvinces = preferences.caProvinceFilterAPIValue(regions);
    return filters;
}

// --- picker mode ---

QString FavoriteCompaniesStepViewModel::pickerModeName() const
{
    return m_pickerMode == PickerMode::Search ? QStringLiteral("search") : QStringLiteral("paste");
}

// A name other than these two is ignored and leaves the mode as it is.
void FavoriteCompaniesStepViewModel::setPickerModeName(const QString &name)
{
    if (name == u"search")
        setPickerMode(PickerMode::Search);
    else if (name == u"paste")
        setPickerMode(PickerMode::Paste);
}

// Leaving the paste panel drops a resolution still running; a search keeps running when
// the paste panel opens. Either switch clears the step's messages.
void FavoriteCompaniesStepViewModel::setPickerMode(PickerMode mode)
{
    // Asking for the current mode returns before the messages are cleared, and a running commit
    // pins the panel until it ends.
    if (mode == m_pickerMode || m_isCommittingBulk)
        return;
    m_pickerMode = mode;
    if (mode == PickerMode::Search && m_isResolvingBulk) {
        m_bulkResolveTask.cancel();
        ++m_bulkResolveGeneration;
        m_isResolvingBulk = false;
    }
    m_errorMessage.reset();
    m_bulkErrorMessage.reset();
    notify();
}

// --- primary action ---

bool FavoriteCompaniesStepViewModel::isPrimaryActionBusy() const
{
    // A running resolution counts only in paste mode, whereas a commit, a favorite write in flight
    // or a favorite change still pending in the store keeps the button busy in either mode.
    return FavoriteRules::isPrimaryActionBusy(m_isCommittingBulk, m_pickerMode == PickerMode::Paste && m_isResolvingBulk,
                                      !m_favoriteWritesInFlight.isEmpty(),
                                      !m_store.onboardingPendingFavoriteCompanyIds().isEmpty()
                                          || !m_store.onboardingPendingUnfavoriteCompanyIds().isEmpty());
}

BulkCompanyPrimaryAction FavoriteCompaniesStepViewModel::primaryAction() const
{
    // The count covers the unique committable rows, not the whole review, so a row that is removed
    // or left out does not by itself lead to a confirmation.
    return Policy::primaryAction(m_pickerMode == PickerMode::Paste, !Policy::trimmedBlanks(m_pastedCompanies).isEmpty(),
                                 !m_reviewRows->isEmpty(), int(uniqueCommittableBulkReviewItems().size()));
}

QString FavoriteCompaniesStepViewModel::primaryActionName() const
{
    switch (primaryAction()) {
    case BulkCompanyPrimaryAction::Review: return QStringLiteral("review");
    case BulkCompanyPrimaryAction::Confirm: return QStringLiteral("confirm");
    case BulkCompanyPrimaryAction::Advance: return QStringLiteral("advance");
    }
    return {};
}

int FavoriteCompaniesStepViewModel::bulkFavoriteCount() const
{
    int count = 0;
    // The comparison adds 1 or 0, so requests among the committable rows are passed over.
    for (const BulkCompanyReviewItem &item : uniqueCommittableBulkReviewItems())
        count += item.disposition.kind == BulkCompanyReviewDisposition::Kind::Favorite;
    return count;
}

// Running work is named first, ahead of whatever action would come next. The Advance case breaks
// out of the switch because its wording also depends on the review rows and the selection.
QString FavoriteCompaniesStepViewModel::primaryActionTitle() const
{
    if (m_pickerMode == PickerMode::Paste && m_isResolvingBulk)
        return tr("Reviewing companies…");
    if (m_isCommittingBulk)
        return tr("Adding companies…");
    switch (primaryAction()) {
    case BulkCompanyPrimaryAction::Review: return tr("Review companies");
    case BulkCompanyPrimaryAction::Confirm: {
        const int favorites = bulkFavoriteCount();
        // Committable rows that are not favorites are counted as requests: 5 unique rows with 3
        // favorites give 3 and 2.
        return Policy::confirmationTitle(favorites, int(uniqueCommittableBulkReviewItems().size()) - favorites);
    }
    case BulkCompanyPrimaryAction::Advance: break;
    }
    // Rows are still in the review but the policy chose to advance, so the title says plainly that
    // they will not be added.
    if (m_pickerMode == PickerMode::Paste && !m_reviewRows->isEmpty())
        return tr("Continue without these companies");
    const qsizetype selected = m_store.onboardingSelectedCompanies().size();
    if (selected == 0)
        return tr("Continue without companies");
    return tr("Continue with %1").arg(selected);
}

QString FavoriteCompaniesStepViewModel::primaryActionHint() const
{
    if (isPrimaryActionBusy())
        return tr("Wait for the company review to finish");
    switch (primaryAction()) {
    case BulkCompanyPrimaryAction::Review: return tr("Read the pasted list and prepare each company for review");
    case BulkCompanyPrimaryAction::Confirm: return tr("Add monitored companies and send the approved company requests");
    case BulkCompanyPrimaryAction::Advance: return tr("Continue to the next onboarding step");
    }
    return {};
}

void FavoriteCompaniesStepViewModel::performPrimaryAction()
{
    // Checked here as well as in the interface state, so a second press during a commit or a
    // resolution cannot start the action again.
    if (isPrimaryActionBusy())
        return;
    switch (primaryAction()) {
    case BulkCompanyPrimaryAction::Review:
        // Has no effect when the paste panel is already open; otherwise it brings the panel up and
        // clears old messages before the work starts.
        setPickerMode(PickerMode::Paste);
        resolvePastedCompanies();
        return;
    case BulkCompanyPrimaryAction::Confirm:
        setPickerMode(PickerMode::Paste);
        commitBulkReview();
        return;
    case BulkCompanyPrimaryAction::Advance:
        // The selection is marked and the event tracked before onNext runs, so the counts are read
        // while this step is still the current one.
        if (m_deps.markSelectionInitialized)
            m_deps.markSelectionInitialized();
        m_store.trackOnboardingEvent(
            QStringLiteral("onboarding_favorite_companies_selected"), OnboardingStep::FavoriteCompanies,
            {{QStringLiteral("selected_company_count"), int(m_store.onboardingSelectedCompanies().size())},
             {QStringLiteral("newly_favorited_company_count"), int(m_store.onboardingFavoritedCompanyIds().size())}});
        if (m_deps.onNext)
            m_deps.onNext();
        return;
    }
}

// --- request sheet ---

QString FavoriteCompaniesStepViewModel::requestCompanyName() const
{
    // The name offered with the search answer wins over the typed text, which serves when there is
    // no offer or the offered name is blank.
    if (m_searchRequest) {
        const QString offered = Policy::trimmedBlanks(m_searchRequest->companyName);
        if (!offered.isEmpty())
            return offered;
    }
    return Policy::trimmedBlanks(m_searchText);
}

QString FavoriteCompaniesStepViewModel::openCompanyRequest()
{
    // Remembered at opening time, because companyRequestSubmitted() compares it with the session
    // that is current when the answer arrives.
    m_companyRequestSessionId = currentSessionId();
    return requestCompanyName();
}

void FavoriteCompaniesStepViewModel::companyRequestClosed()
{
    // The session stays remembered: a submission reported while the sheet closes still
    // belongs to it. A new session or the step going away clears it.
    releaseCompanyRequestForm();
}

// Every form's success is heard here rather than through the sheet, which listens only to
// its current form: a request answered after its sheet was closed and opened again counts.
QObject *FavoriteCompaniesStepViewModel::makeCompanyRequestForm()
{
    releaseCompanyRequestForm();
    // Parenting the form to this object is what lets forgetCompanyRequestForms() find it later,
    // even after m_companyRequestForm has moved on to another form.
    m_companyRequestForm = new CompanyRequestForm(*m_deps.api, this);
    connect(m_companyRequestForm, &CompanyRequestForm::sent, this, &FavoriteCompaniesStepViewModel::companyRequestSubmitted);
    return m_companyRequestForm;
}

// The requests still out belong to a session or a showing that has ended: their answers
// record nothing, even once a sheet of the new one is open.
void FavoriteCompaniesStepViewModel::forgetCompanyRequestForms()
{
    // Goes through the children rather than m_companyRequestForm, since released forms may still
    // be waiting for an answer. Only the sent signal is cut, so such a form still deletes itself
    // when it is done.
    for (CompanyRequestForm *form : findChildren<CompanyRequestForm *>(Qt::FindDirectChildrenOnly))
        disconnect(form, &CompanyRequestForm::sent, this, &FavoriteCompaniesStepViewModel::companyRequestSubmitted);
}

// A form whose request is still out goes once its answer is in, so that the answer still
// reports the name it sent.
void FavoriteCompaniesStepViewModel::releaseCompanyRequestForm()
{
    CompanyRequestForm *form = m_companyRequestForm.data();
    m_companyRequestForm.clear();
    if (!form)
        return;
    if (!form->isSubmitting()) {
        // Deletion is left to the event loop, so code of the form that is still on the call stack
        // can finish first.
        form->deleteLater();
        return;
    }
    // The form is the context object too, so this connection lasts as long as the form and does
    // not depend on the step still being shown.
    connect(form, &CompanyRequestForm::stateChanged, form, [form] {
        if (!form->isSubmitting())
            form->deleteLater();
    });
}

// A sheet opened under an earlier session (or before the step went away) still sends its
// request, but the result belongs to no current session and is not recorded.
void FavoriteCompaniesStepViewModel::companyRequestSubmitted(const QString &name)
{
    if (m_companyRequestSessionId.value_or(QString()) != currentSessionId())
        return;
    // Recorded before notify(), so that requestWasSubmitted() already answers true when listeners
    // reread it.
    recordSubmittedCompanyRequest(name);
    m_bulkSuccessMessage = tr("Request sent for %1.").arg(name);
    notify();
}

void FavoriteCompaniesStepViewModel::recordSubmittedCompanyRequest(const QString &name)
{
    // While the step is shown, a change of the store's list comes back through
    // addDreamNamesToSubmitted(); as this is a set, adding the same canonical name again changes
    // nothing.
    m_submittedCompanyRequests.insert(Policy::canonicalRequestName(name));
    m_store.setOnboardingDreamCompanyNames(FavoriteRules::recordedRequestNames(m_store.onboardingDreamCompanyNames(), name));
}

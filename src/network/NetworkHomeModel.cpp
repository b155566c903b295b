/*
 * Keeps the network screen's state and turns replies into the rows, texts and flags its properties
 * expose. Status, people and coverage replies are each applied by a method of their own, which
 * replaces the stored data; the derived getters then work out their answers afresh from those
 * members on every read. Views learn of a change through stateChanged or coverageChanged, so
 * members are set before the signal goes out. A completed import enters through the sheet's
 * controller and leads to a full reload, at once or at the next appearance.
 */
#include "network/NetworkHomeModel.h"

#include "analytics/AnalyticsService.h"
#include "core/Clock.h"
#include "net/APIClient.h"
#include "network/NetworkCoverageText.h"
#include "network/NetworkPeopleEmptyState.h"
#include "network/NetworkPersonText.h"
#include "state/AppState.h"

#include <algorithm>

namespace {

// The stores whose people are the user's own imported connections.
bool isVaultTable(const QString &sourceTable)
{
    // The match is exact and case-sensitive. People from a table not named here count neither as
    // vault people nor, through hasVaultPeople, as a sign of an import.
    return sourceTable == u"linkedin_import_contacts" || sourceTable == u"linkedin_vault"
           || sourceTable == u"linkedin_contacts";
}

// The "key" entry uses the same stableRowID as the key function given to the row model, so the two
// must change together. A person without a usable link gets an empty string.
QVariant personRow(const NetworkPerson &person)
{
    const std::optional<QUrl> link = NetworkPersonText::profileLink(person);
    return QVariantMap{{QStringLiteral("key"), person.stableRowID()},
                       {QStringLiteral("name"), person.name},
                       {QStringLiteral("initials"), NetworkPersonText::initials(person.name)},
                       {QStringLiteral("detail"), NetworkPersonText::detailText(person.title, person.company)},
                       {QStringLiteral("sourceLabel"), NetworkPersonText::sourceLabel(person.sourceTable)},
                       {QStringLiteral("profileLink"), link ? link->toString(QUrl::FullyEncoded) : QString()}};
}

} // namespace

NetworkHomeModel::NetworkHomeModel(QObject *parent) : NetworkHomeModel(Dependencies{}, parent) {}

// Companies are keyed by position, not name, so two rows with the same company name stay distinct.
NetworkHomeModel::NetworkHomeModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(dependencies)
    , m_peopleRows(new PeopleRows([](const NetworkPerson &person) { return person.stableRowID(); }, personRow, this))
    , m_companyRows(new CompanyRows([](const QVariantMap &row) { return row.value(QStringLiteral("position")).toInt(); },
                                    [](const QVariantMap &row) { return QVariant(row); }, this))
{
    // Only the clock is filled in here. The client and the store may stay null in m_deps and are
    // resolved at each use by api() and store().
    if (!m_deps.clock)
        m_deps.clock = &Clock::shared();
    // The remembered import flag stands in for the status until one is loaded.
    connect(&store(), &AppState::hasImportedNetworkContactsChanged, this, &NetworkHomeModel::stateChanged);
}

NetworkHomeModel::~NetworkHomeModel() = default;

APIClient &NetworkHomeModel::api() const { return m_deps.api ? *m_deps.api : APIClient::shared(); }

AppState &NetworkHomeModel::store() const { return m_deps.store ? *m_deps.store : AppState::shared(); }

// --- state ----------------------------------------------------------------------------------

void NetworkHomeModel::setSearchText(const QString &text)
{
    // Setting the same text again neither signals nor restarts the search pause.
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
    // While hidden, the text is kept but no search is scheduled.
    if (m_shown)
        scheduleSearch();
}

void NetworkHomeModel::setShowImport(bool shown)
{
    if (m_showImport == shown)
        return;
    m_showImport = shown;
    if (m_importController) {
        // A closed sheet's import ends unseen: no reply reaches this screen.
        m_importController->cancel();
        // Disconnected first, so nothing the controller still emits can reach acceptImport.
        // Deletion is deferred because the sheet may be closed from a handler of the controller's
        // own signal, when deleting it directly would destroy an object still in use.
        m_importController->disconnect(this);
        m_importController->deleteLater();
        m_importController = nullptr;
    }
    if (shown) {
        m_importController = new NetworkImportController({m_deps.api, m_deps.store}, this);
        NetworkImportController *controller = m_importController;
        // Capturing the bare pointer is sound because the connection ends with the controller. The
        // handler dereferences result(), so the result must be set before importCompleted is
        // emitted.
        connect(controller, &NetworkImportController::importCompleted, this,
                [this, controller] { acceptImport(*controller->result()); });
    }
    // Announced before stateChanged, so whoever reacts to showImport already finds the matching
    // controller, or null after closing.
    emit importControllerChanged();
    emit stateChanged();
}

void NetworkHomeModel::setShowClearConnectionsConfirm(bool shown)
{
    if (m_showClearConnectionsConfirm == shown)
        return;
    m_showClearConnectionsConfirm = shown;
    emit stateChanged();
}

void NetworkHomeModel::setClearing(bool clearing)
{
    m_isClearingConnections = clearing;
    emit stateChanged();
}

void NetworkHomeModel::applyStatus(const Result<VaultImportStatusResponse, APIError> &reply)
{
    if (reply.ok()) {
        m_vaultStatus = reply.value();
        m_hasLoadedImportStatus = true;
        // Runs after the members are set: a change of the store's flag triggers stateChanged at
        // once, and the getters must then see the new status. The failure path leaves the store's
        // flag alone, so hasImportedConnections falls back to it.
        store().reconcileNetworkContactsImportStatus(reply.value().hasConnections());
        return;
    }
    // Not shown or kept: the panels say the check failed and offer to try again.
    m_vaultStatus.reset();
    m_hasLoadedImportStatus = false;
    m_importStatusFailed = true;
}

void NetworkHomeModel::applyPeople(QList<NetworkPerson> people, const QString &search)
{
    m_people = std::move(people);
    m_peopleSearch = search;
    // With 30 people, all 30 stay in m_people for the derived getters and the first 12 become
    // rows.
    m_peopleRows->setRows(m_people.mid(0, visiblePeople));
    m_hasLoaded = true;
    emit stateChanged();
}

void NetworkHomeModel::applyPeopleFailure(const QString &search)
{
    // The list on screen stays only when it answers the same search; another search's
    // people are not this one's.
    if (m_people.isEmpty() || search != m_peopleSearch) {
        m_people.clear();
        m_peopleRows->setRows({});
        m_errorMessage = peopleFailedMessage();
    }
    // Set after a failure too: it says that a load was answered, not that it succeeded.
    m_hasLoaded = true;
    emit stateChanged();
}

void NetworkHomeModel::setCoverage(std::optional<NetworkCoverageResponse> coverage)
{
    m_coverage = std::move(coverage);
    QList<QVariantMap> rows;
    // The dereference below relies on showsCard being false for absent coverage. When the card is
    // not shown, the empty list also removes the rows of earlier coverage.
    if (NetworkCoverageText::showsCard(m_coverage)) {
        const auto companies = NetworkCoverageText::warmIntroRows(*m_coverage);
        for (int i = 0; i < companies.size(); ++i) {
            rows.append(QVariantMap{{QStringLiteral("position"), i},
                                    {QStringLiteral("company"), companies.at(i).company},
                                    {QStringLiteral("detail"), NetworkCoverageText::warmIntroDetail(companies.at(i))},
                                    {QStringLiteral("recent"), NetworkCoverageText::recentBadge(companies.at(i))}});
        }
    }
    m_companyRows->setRows(rows);
    emit coverageChanged();
}

// --- derived ----------------------------------------------------------------------------------

bool NetworkHomeModel::hasVaultPeople() const
{
    return std::any_of(m_people.cbegin(), m_people.cend(),
                       [](const NetworkPerson &person) { return isVaultTable(person.sourceTable); });
}

bool NetworkHomeModel::hasImportedConnections() const
{
    if (m_hasLoadedImportStatus && m_vaultStatus && m_vaultStatus->hasConnections())
        return true;
    // The remembered flag counts only until a status is loaded. A loaded status without
    // connections overrules it, and then only listed vault people can still make the answer true.
    if (!m_hasLoadedImportStatus && store().hasImportedNetworkContacts())
        return true;
    return hasVaultPeople();
}

qint64 NetworkHomeModel::importedConnectionCount() const
{
    // An import reply wins even when it stored 0: the result is then 0, whatever the status
    // reports.
    if (m_lastImportResult)
        return m_lastImportResult->storedCount();
    if (m_vaultStatus && m_vaultStatus->hasConnections())
        return m_vaultStatus->totalConnections;
    return hasVaultPeople() ? m_people.size() : 0;
}

NetworkImportPanelText::State NetworkHomeModel::panelState() const
{
    // The values are matched to the fields of State by position, so their order matters. The
    // optional keeps "an import that stored 0" apart from "no import on this screen".
    return {m_lastImportResult ? std::optional(m_lastImportResult->storedCount()) : std::nullopt, m_importStatusFailed,
            hasImportedConnections(), m_hasLoadedImportStatus, importedConnectionCount()};
}

QString NetworkHomeModel::importPanelTitle() const { return NetworkImportPanelText::panel(panelState()).title; }

QString NetworkHomeModel::importPanelSubtitle() const { return NetworkImportPanelText::panel(panelState()).subtitle; }

QString NetworkHomeModel::pillTitle() const { return NetworkImportPanelText::pill(panelState()).title; }

QString NetworkHomeModel::pillSubtitle() const { return NetworkImportPanelText::pill(panelState()).subtitle; }

QVariantMap NetworkHomeModel::emptyPeopleState() const
{
    // A search of spaces only is trimmed to nothing and counts as no search.
    const auto card = NetworkPeopleEmptyState::card(
        {!m_searchText.trimmed().isEmpty(), m_importStatusFailed, m_hasLoadedImportStatus, hasImportedConnections()});
    return {{QStringLiteral("icon"), card.icon},
            {QStringLiteral("title"), card.title},
            {QStringLiteral("copy"), card.copy},
            {QStringLiteral("showsRetry"), card.showsRetry},
            {QStringLiteral("showsReviewJobs"), card.showsReviewJobs}};
}

bool NetworkHomeModel::showsCoverage() const { return NetworkCoverageText::showsCard(m_coverage); }

QVariantMap NetworkHomeModel::coverageHeadline() const
{
    // Guards the dereference below; without a card the map is empty and has none of the headline's
    // keys.
    if (!showsCoverage())
        return {};
    const auto headline = NetworkCoverageText::headline(*m_coverage);
    return {{QStringLiteral("first"), headline.first},
            {QStringLiteral("middle"), headline.middle},
            {QStringLiteral("last"), headline.last},
            {QStringLiteral("captionLead"), headline.captionLead},
            {QStringLiteral("caption"), headline.caption}};
}

// --- screen actions -----------------------------------------------------------------------------

void NetworkHomeModel::openImport(const QString &source)
{
    // If the sheet is already open this changes nothing and keeps its controller, but the press is
    // still recorded.
    setShowImport(true);
    AnalyticsService::shared().track(QStringLiteral("network_import_opened"), {{QStringLiteral("source"), source}});
}

void NetworkHomeModel::acceptImport(const VaultImportResponse &reply)
{
    // Copied before the signal, since a handler may close the sheet and so discard the controller
    // that holds the reply. The panels can show the new count before any reload has answered.
    m_lastImportResult = reply;
    emit stateChanged();
    if (m_shown)
        refreshNetworkData();
    else
        m_reloadOnAppear = true;
}

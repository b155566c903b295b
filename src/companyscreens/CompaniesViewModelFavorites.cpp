/*
 * Flips a company's star before the server has answered, then settles on what the write reports.
 * runToggle() marks the company as in flight, shows the wanted star through applyFavoriteChange(),
 * awaits the writer, and applies either the confirmed value or a fallback. Changes announced from
 * elsewhere come in through receiveFavoriteChange() and are held back while a write for the same
 * company runs. The in-flight set, the value before the write and the deferred values are shared
 * by these steps, and the two maps have meaning only while the id is in the set.
 */
#include "companyscreens/CompaniesViewModel.h"

#include "analytics/AnalyticsService.h"
#include "companies/CompanyFavoriteEvents.h"

namespace {

// Stops at the first match, so a later row with the same id keeps its old star. An id that is not
// in the list changes nothing.
void setFavoriteOfFirst(QList<CompanyListItem> &rows, qint64 companyId, bool isFavorite)
{
    for (CompanyListItem &row : rows) {
        if (row.id == companyId) {
            row.isFavorite = isFavorite;
            return;
        }
    }
}

} // namespace

// Gives the star as shown, which during a write is the wanted value and not yet the confirmed one.
// An id that is not loaded reads as false.
bool CompaniesViewModel::favoriteState(qint64 companyId) const
{
    for (const CompanyListItem &row : m_companies)
        if (row.id == companyId)
            return row.isFavorite;
    return false;
}

// A fresh record with the star changed takes the place of `company` (records are shared
// with the rows, so never changed in place); the row showing the old one follows it.
std::shared_ptr<const CompanyListItem> CompaniesViewModel::restarred(std::shared_ptr<const CompanyListItem> &company,
                                                                     bool isFavorite)
{
    auto updated = std::make_shared<CompanyListItem>(*company);
    updated->isFavorite = isFavorite;
    company = std::move(updated);
    return company;
}

// Empty when no write runs for the company. Otherwise an announced change wins over the value from
// before the write: with a star going from off to on, the row shows true and this gives false,
// until an announced true makes it give true.
std::optional<bool> CompaniesViewModel::confirmedFavoriteDuringWrite(qint64 companyId) const
{
    if (!m_favoriteUpdateInFlightIds.contains(companyId))
        return std::nullopt;
    if (m_deferredExternalFavorites.contains(companyId))
        return m_deferredExternalFavorites.value(companyId);
    return m_favoriteBeforeWrite.value(companyId);
}

void CompaniesViewModel::applyFavoriteChange(qint64 companyId, bool isFavorite)
{
    setFavoriteOfFirst(m_companies, companyId, isFavorite);
    if (m_serverSearchCompanies)
        setFavoriteOfFirst(*m_serverSearchCompanies, companyId, isFavorite);
    setFavoriteOfFirst(m_similarCompanies, companyId, isFavorite);

    const int row = m_rows->indexOf(companyId);
    // Holding this reference keeps the old record alive after the lists let go of it, so the
    // pointer comparison below stays valid.
    std::shared_ptr<const CompanyListItem> shown = row >= 0 ? m_rows->at(row).company : nullptr;
    std::shared_ptr<const CompanyListItem> shownNow;
    const auto restarFirst = [&](auto &list, auto companyOf) {
        for (auto &item : list) {
            std::shared_ptr<const CompanyListItem> &company = companyOf(item);
            if (company->id != companyId)
                continue;
            // Compared by identity and before restarred() swaps the record; afterwards the slot
            // would no longer equal `shown`.
            const bool wasShown = company == shown;
            restarred(company, isFavorite);
            if (wasShown)
                shownNow = company;
            return;
        }
    };
    restarFirst(m_entries, [](Entry &entry) -> std::shared_ptr<const CompanyListItem> & { return entry.company; });
    restarFirst(m_serverRows, [](std::shared_ptr<const CompanyListItem> &company) -> auto & { return company; });

    if (m_currentMode == CompanyListMode::Favorites) {
        refreshRows(); // the row may come or go
        return;
    }
    // A star moves no row: the one row changes, without sorting the list again.
    if (shown) {
        // The shown record was not the one replaced in either list, so the row gets a restarred
        // copy of its own.
        if (!shownNow)
            shownNow = restarred(shown, isFavorite);
        m_rows->updateRow({shownNow, m_favoriteUpdateInFlightIds.contains(companyId)});
    }
    ++m_companiesVersion; // wraps at 2^64
    emit companiesVersionChanged();
}

// During a write the newest announcement replaces an earlier one and waits. runToggle() uses it if
// the write fails and drops it if the write succeeds.
void CompaniesViewModel::receiveFavoriteChange(qint64 companyId, bool isFavorite)
{
    if (!m_favoriteUpdateInFlightIds.contains(companyId))
        applyFavoriteChange(companyId, isFavorite);
    else
        m_deferredExternalFavorites.insert(companyId, isFavorite);
}

void CompaniesViewModel::toggleFavoriteOf(qint64 companyId)
{
    // The task keeps its own frame alive; the star follows the view model's state.
    auto task = toggleFavorite(companyId);
    Q_UNUSED(task);
}

QCoro::Task<std::optional<bool>> CompaniesViewModel::toggleFavorite(qint64 companyId)
{
    return runToggle(QPointer<CompaniesViewModel>(this), companyId);
}

// Gives the confirmed star, or nothing if the id is unknown, a write already runs, the write fails
// or the view model goes away. `self` has to be tested again after the await, as the object may be
// destroyed meanwhile.
QCoro::Task<std::optional<bool>> CompaniesViewModel::runToggle(QPointer<CompaniesViewModel> self, qint64 companyId)
{
    if (!self || self->m_favoriteUpdateInFlightIds.contains(companyId))
        co_return std::nullopt;
    const auto row = std::find_if(self->m_companies.cbegin(), self->m_companies.cend(),
                                  [companyId](const CompanyListItem &c) { return c.id == companyId; });
    if (row == self->m_companies.cend())
        co_return std::nullopt;
    const bool previous = row->isFavorite;
    const bool desired = !previous;
    // In flight before the rows are refreshed, so the row shows its busy star.
    self->m_favoriteUpdateInFlightIds.insert(companyId);
    self->m_favoriteBeforeWrite.insert(companyId, previous);
    self->applyFavoriteChange(companyId, desired);
    emit self->favoriteBusyChanged(companyId);

    auto write = self->m_deps.favoriteWriter(companyId, desired);
    const std::optional<bool> confirmed = co_await write;
    if (!self)
        co_return std::nullopt;

    if (!confirmed) {
        // The latest state announced by others during the write wins over the old one.
        const std::optional<bool> deferred = self->m_deferredExternalFavorites.contains(companyId)
            ? std::optional<bool>(self->m_deferredExternalFavorites.take(companyId))
            : std::nullopt;
        // Both marks go before the rows are updated, because applyFavoriteChange() reads the
        // in-flight set to decide whether the row looks busy.
        self->m_favoriteUpdateInFlightIds.remove(companyId);
        self->m_favoriteBeforeWrite.remove(companyId);
        // With previous false and no announcement the star returns to false; with an announced
        // true it becomes true.
        self->applyFavoriteChange(companyId, deferred.value_or(previous));
        emit self->favoriteBusyChanged(companyId);
        co_return std::nullopt;
    }

    self->m_deferredExternalFavorites.remove(companyId);
    self->m_favoriteUpdateInFlightIds.remove(companyId);
    self->m_favoriteBeforeWrite.remove(companyId);
    self->applyFavoriteChange(companyId, *confirmed);
    emit self->favoriteBusyChanged(companyId);
    const QString source = self->m_currentMode == CompanyListMode::Favorites ? QStringLiteral("favorites") : QStringLiteral("all");
    // Copied out while the view model is at hand; from post() onwards the coroutine works with its
    // own values only.
    auto recordStarred = self->m_deps.recordCompanyStarred;
    CompanyFavoriteEvents::post(companyId, *confirmed);
    AnalyticsService::shared().track(*confirmed ? QStringLiteral("company_favorited") : QStringLiteral("company_unfavorited"),
                                     {{QStringLiteral("company_id"), companyId}, {QStringLiteral("source"), source}});
    if (*confirmed)
        recordStarred();
    co_return confirmed;
}

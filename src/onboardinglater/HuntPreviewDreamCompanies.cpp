// The hunt preview's second attempt at the dream companies named in the voice interview:
// each name with no same-named selected company is searched, one company is chosen, made
// a favourite and added to the onboarding's selection, so it joins the company lane.
#include "onboardinglater/HuntPreviewViewModel.h"

#include "onboardinglater/HuntPreviewJobQuery.h"
#include "companies/CompanyEndpoints.h"
#include "companies/CompanyFavoriteEvents.h"
#include "voice/VoiceCompanyNames.h"
#include "state/AppState.h"

#include <QSet>

namespace {

const QString retrySource = QStringLiteral("hunt_preview_retry");

// The company whose name is the query's (up to case, accents and blanks), else the first.
const CompanyListItem &chosenCompany(const QList<CompanyListItem> &companies, const QString &query)
{
    const QString key = VoiceCompanyNames::comparisonKey(query);
    for (const CompanyListItem &company : companies) {
        if (VoiceCompanyNames::comparisonKey(company.name) == key)
            return company;
    }
    return companies.first();
}

} // namespace

QCoro::Task<> HuntPreviewViewModel::resolveDreamCompaniesIfNeeded(QPointer<HuntPreviewViewModel> self,
                                                                  CancellationToken token)
{
    const QStringList names =
        VoiceCompanyNames::normalizedDreamCompanyNames(self->m_store.onboardingDreamCompanyNames()).mid(0, maxDreamNames);
    if (names.isEmpty())
        co_return;
    const QString sessionId = self->m_store.onboardingSessionId();
    const JobPreferences preferences = self->preferences();
    QSet<qint64> selectedIds;
    QSet<QString> selectedKeys;
    for (const CompanyListItem &company : self->m_store.onboardingSelectedCompanies()) {
        selectedIds.insert(company.id);
        selectedKeys.insert(VoiceCompanyNames::comparisonKey(company.name));
    }

    for (const QString &name : names) {
        if (selectedKeys.contains(VoiceCompanyNames::comparisonKey(name)))
            continue;
        if (!self || token.isCancelled())
            co_return;
        const QString query = VoiceCompanyNames::correctedVoiceCompanySearchQuery(name);
        auto search = CompanyEndpoints::searchCompanies(*self->m_deps.api, query,
                                                        HuntPreviewJobQuery::companySearch(preferences), 6, 0);
        const auto found = co_await search;
        // Another session's selection is not ours to change, and a load that was left
        // starts no new write.
        if (!self || token.isCancelled() || self->m_store.onboardingSessionId() != sessionId)
            co_return;
        if (!found) {
            self->m_store.trackOnboardingEvent(QStringLiteral("onboarding_voice_company_resolve_failed"),
                                               OnboardingStep::FavoriteCompanies,
                                               {{QStringLiteral("company_name"), name},
                                                {QStringLiteral("source"), retrySource},
                                                {QStringLiteral("error"), found.error().errorDescription()}});
            continue;
        }
        QList<CompanyListItem> companies;
        for (const APICompany &wire : found.value().companies)
            companies.append(CompanyListItem(wire));
        if (companies.isEmpty())
            continue;
        CompanyListItem company = chosenCompany(companies, query);
        if (selectedIds.contains(company.id))
            continue;
        selectedIds.insert(company.id);
        selectedKeys.insert(VoiceCompanyNames::comparisonKey(company.name));
        if (company.isFavorite) {
            self->m_store.modifyOnboardingSelectedCompanies([&](auto &list) { list.append(company); });
            continue;
        }

        auto write = CompanyEndpoints::setCompanyFavorite(*self->m_deps.api, company.id, true);
        const auto written = co_await write;
        // The server has made the change by now: it is recorded even when the load was
        // left meanwhile, so the selection agrees with the server's favourites.
        if (!self || self->m_store.onboardingSessionId() != sessionId)
            co_return;
        // A reply saying no ("success" false) is a write that failed, whatever else it says.
        if (!written || !written.value().success) {
            const QString error = written ? QStringLiteral("The favorite was not saved.") : written.error().errorDescription();
            self->m_store.trackOnboardingEvent(QStringLiteral("onboarding_voice_company_favorite_failed"),
                                               OnboardingStep::FavoriteCompanies,
                                               {{QStringLiteral("company_id"), company.id},
                                                {QStringLiteral("company_name"), company.name},
                                                {QStringLiteral("source"), retrySource},
                                                {QStringLiteral("error"), error}});
        } else if (written.value().isFavorite.value_or(true)) {
            self->m_store.modifyOnboardingFavoritedCompanyIds([&](auto &ids) { ids.insert(company.id); });
            CompanyFavoriteEvents::post(company.id, true);
            if (company.isFavoriteKnown)
                self->m_store.recordCompanyStarred();
            company.isFavorite = true;
            company.isFavoriteKnown = true;
        }
        // A refused or failed write still lists the company, not favourited.
        self->m_store.modifyOnboardingSelectedCompanies([&](auto &list) { list.append(company); });
    }
}

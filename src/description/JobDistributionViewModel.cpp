/*
 * Asks the service how the jobs matching the browse filters are spread over companies, and turns
 * the answer into rows for a chart. load() builds the address from the filters, awaits the reply
 * and replaces m_distribution. slices() and windowTotal() are worked out from that list and
 * m_window at each read, so slicesChanged has to follow a change of either. Picking a window or a
 * company sends no request.
 */
#include "description/JobDistributionViewModel.h"

#include "core/Json.h"
#include "core/UrlBuilder.h"
#include "jobs/CompanyFavicon.h"
#include "jobs/JobDistributionResponse.h"
#include "jobs/JobModality.h"
#include "jobs/LocationRegion.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "ui/NameInitial.h"

#include <QColor>

#include <algorithm>
#include <limits>

namespace {

// Indexed by the slice's colorIndex: 0 to 7 for the ranked companies, 8 (the last entry) for
// "Other". This list and the limits in buildSlices must change together.
const char *const chartPalette[] = {"#6366F1", "#22D3EE", "#F472B6", "#FBBF24", "#34D399",
                                    "#FB923C", "#A78BFA", "#38BDF8", "#6B7280"};

// Only the value is encoded; the name goes in as written and must already be plain query text.
QString queryItem(const QString &name, const QString &value)
{
    return name + u'=' + QString::fromLatin1(UrlBuilder::encodeQueryComponent(value));
}

// Counts come from the server and may be as large as it likes: a sum stops at the largest
// number rather than wrapping round to a negative total.
qint64 saturatingSum(qint64 sum, qint64 count)
{
    qint64 out = 0;
    if (!qAddOverflow(sum, count, &out))
        return out;
    // An overflow takes two operands of the same sign, so the sign of count tells which end was
    // passed: the largest number plus 1 stays the largest number.
    return count > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// A row's share of the window's total, as long as its bar: never past the track.
double fraction(qint64 value, qint64 total)
{
    // A total below 1 gives 0, which also avoids dividing by zero; 30 of 120 gives 0.25. The clamp
    // matters when a count is negative: 10 and -5 make a total of 5, and 10 / 5 would be twice the
    // track.
    return total < 1 ? 0.0 : std::clamp(double(value) / double(total), 0.0, 1.0);
}

} // namespace

// The client is held by a guarded pointer and may go first, after which load() does nothing. The
// filters are a plain reference and must outlive this object.
JobDistributionViewModel::JobDistributionViewModel(APIClient &api, BrowseFilterState &filters, QObject *parent)
    : QObject(parent)
    , m_api(&api)
    , m_filters(filters)
{
}

QString JobDistributionViewModel::requestEndpoint(const BrowseFilterState &filters)
{
    // Only the browse filters: no window, job function, sponsorship or state filter.
    QStringList items{queryItem(u"locationFilter"_qs, LocationRegions::apiBrowseValue(filters.locationFilters())),
                      queryItem(u"jobModality"_qs, JobModalities::rawValue(filters.modality()))};
    // An absent and an empty choice are treated alike: the parameter is left out instead of being
    // sent without a value.
    if (const auto levels = filters.internshipLevelsAPIValue(); levels && !levels->isEmpty())
        items.append(queryItem(u"internshipLevels"_qs, levels->join(u',')));
    if (const auto arrangements = filters.workArrangementsAPIValue(); arrangements && !arrangements->isEmpty())
        items.append(queryItem(u"workArrangements"_qs, *arrangements));
    return u"/api/roleseek/jobs/distribution?"_qs + items.join(u'&');
}

QCoro::Task<> JobDistributionViewModel::load()
{
    // One request at a time: a call made while another is under way returns at once, without
    // queueing a second.
    if (m_isLoading || !m_api)
        co_return;
    setLoading(true);
    QPointer<JobDistributionViewModel> self(this);
    auto request = m_api->makeRequest<JobDistributionResponse>(requestEndpoint(m_filters));
    const auto reply = co_await request;
    // The view model may have been destroyed during the wait, so no member may be touched before
    // this test.
    if (!self)
        co_return;
    // A successful reply without a distribution is read as an empty array, hence as no companies
    // and not as a failure.
    const auto companies = reply.ok() && reply.value().success
        ? Json::decodeValue<QList<CompanyDistribution>>(reply.value().distribution.value_or(QJsonArray()))
        : std::nullopt;
    if (!reply.ok() || (reply.value().success && !companies)) {
        if (m_errorMessage != u"Failed to load distribution"_qs) {
            m_errorMessage = u"Failed to load distribution"_qs;
            emit errorMessageChanged();
        }
    } else if (companies) {
        m_distribution = *companies;
        emit distributionChanged();
        emit slicesChanged();
        qint64 sum = 0;
        for (const auto &company : m_distribution)
            sum = saturatingSum(sum, company.jobCount);
        // The service's own total wins; the sum of the companies' job counts stands in only when
        // the reply has none. Neither depends on the selected window.
        const qint64 total = reply.value().total.value_or(sum);
        if (total != m_total) {
            m_total = total;
            emit totalChanged();
        }
    }
    setLoading(false);
}

void JobDistributionViewModel::reload()
{
    auto task = load();
    Q_UNUSED(task) // runs on; the view model's state tells its outcome
}

void JobDistributionViewModel::setSelectedWindowValue(const QString &raw)
{
    const auto window = DistributionTimeWindows::fromRawValue(raw);
    // Choosing the current window again still does something when a company is selected: it clears
    // that selection.
    if (!window || (*window == m_window && m_selectedCompanyId.isEmpty()))
        return;
    m_window = *window;
    m_selectedCompanyId.clear();
    emit selectionChanged();
    emit slicesChanged();
}

void JobDistributionViewModel::toggleCompany(const QString &id)
{
    // A second toggle of the same company clears the selection; another id replaces it.
    m_selectedCompanyId = m_selectedCompanyId == id ? QString() : id;
    emit selectionChanged();
}

QList<JobDistributionViewModel::Slice> JobDistributionViewModel::buildSlices(const QList<CompanyDistribution> &companies,
                                                                             DistributionTimeWindow window)
{
    QList<CompanyDistribution> sorted = companies;
    // The stable sort keeps companies with equal counts in the order received, so ranks and
    // colours do not shift between reads.
    std::stable_sort(sorted.begin(), sorted.end(), [window](const auto &a, const auto &b) {
        return DistributionTimeWindows::count(a, window) > DistributionTimeWindows::count(b, window);
    });
    QList<Slice> slices;
    for (qsizetype i = 0; i < std::min<qsizetype>(8, sorted.size()); ++i) {
        const auto &company = sorted.at(i);
        slices.append({QString::number(company.companyId), company.companyName,
                       DistributionTimeWindows::count(company, window), int(i),
                       company.domain.isEmpty() ? std::nullopt : std::optional(company.domain)});
    }
    // Everything from the ninth company on is added up: with ten companies whose last two have 3
    // and 2 jobs, "Other" gets 5.
    qint64 rest = 0;
    for (qsizetype i = 8; i < sorted.size(); ++i)
        rest = saturatingSum(rest, DistributionTimeWindows::count(sorted.at(i), window));
    if (rest > 0)
        slices.append({u"other"_qs, u"Other"_qs, rest, 8, std::nullopt});
    // Removed only after the colour indexes are set, so "Other" keeps index 8 even when few slices
    // remain.
    slices.removeIf([](const Slice &slice) { return slice.value <= 0; });
    return slices;
}

qint64 JobDistributionViewModel::windowTotal() const
{
    qint64 total = 0;
    for (const auto &company : m_distribution)
        total = saturatingSum(total, DistributionTimeWindows::count(company, m_window));
    return total;
}

QVariantList JobDistributionViewModel::slices() const
{
    // The total covers all companies, including those gathered in "Other", so each fraction is a
    // share of the whole window and not of the slices shown.
    const qint64 total = windowTotal();
    QVariantList list;
    for (const Slice &slice : buildSlices(m_distribution, m_window)) {
        const auto logo = slice.domain ? CompanyFavicon::url(*slice.domain) : std::nullopt;
        list.append(QVariantMap{{u"id"_qs, slice.id},
                                {u"label"_qs, slice.label},
                                {u"value"_qs, slice.value},
                                {u"color"_qs, QColor(QString::fromLatin1(chartPalette[slice.colorIndex]))},
                                {u"logoUrl"_qs, logo ? logo->toString() : QString()},
                                {u"initial"_qs, NameInitial::ofName(slice.label)},
                                {u"fraction"_qs, fraction(slice.value, total)}});
    }
    return list;
}

void JobDistributionViewModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

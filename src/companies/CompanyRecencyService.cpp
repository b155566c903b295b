/*
 * Remembers when each company was last viewed and how often, and scores companies from that. The
 * history is loaded once, in the constructor; each view then updates it, trims it and writes it
 * back whole as one JSON object under the storage key. Public methods take the lock, while the
 * private helpers expect it to be held already: the mutex is not recursive, so a helper that
 * locked again would deadlock. Loading needs no lock because it runs during construction.
 */
#include "companies/CompanyRecencyService.h"

#include "core/Clock.h"
#include "core/UITestMode.h"
#include "core/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// Stored times count seconds from 1 January 2001 UTC, as the other clients write them.
const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

std::optional<CompanyRecencyService::Interaction> interactionFrom(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue at = object.value(QStringLiteral("lastViewedAt"));
    const QJsonValue count = object.value(QStringLiteral("viewCount"));
    if (!value.isObject() || !at.isDouble() || !count.isDouble() || count.toDouble() != std::floor(count.toDouble()))
        return std::nullopt;
    return CompanyRecencyService::Interaction{referenceDate().addMSecs(qint64(std::llround(at.toDouble() * 1000))),
                                              qint64(count.toDouble())};
}

} // namespace

// Keeps a reference to the defaults and a pointer to the clock, so both must outlive the service.
CompanyRecencyService::CompanyRecencyService(UserDefaults &defaults, QString storageKey, const Clock *clock)
    : m_defaults(defaults)
    , m_storageKey(std::move(storageKey))
    , m_clock(clock ? clock : &Clock::shared())
{
    load();
}

CompanyRecencyService &CompanyRecencyService::shared()
{
    static CompanyRecencyService service(UITestMode::persistenceDefaults());
    return service;
}

QDateTime CompanyRecencyService::now() const { return m_clock->now(); }

void CompanyRecencyService::load()
{
    const QByteArray data = m_defaults.dataValue(m_storageKey);
    if (data.isEmpty())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return;
    // Filled apart and moved in only at the end, so an early return leaves the history empty, not
    // half loaded.
    QHash<qint64, Interaction> loaded;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto entry = interactionFrom(it.value());
        if (!entry)
            return; // one bad entry voids the stored history
        bool ok = false;
        const qint64 id = it.key().toLongLong(&ok);
        // A key that is not a number costs only its own entry.
        if (!ok)
            continue;
        // Different keys can give one id, such as "7" and "07". The later time and the larger
        // count win; counts are not added up.
        auto existing = loaded.find(id);
        if (existing == loaded.end()) {
            loaded.insert(id, *entry);
            continue;
        }
        existing->lastViewedAt = std::max(existing->lastViewedAt, entry->lastViewedAt);
        existing->viewCount = std::max(existing->viewCount, entry->viewCount);
    }
    m_interactions = std::move(loaded);
    pruneIfNeeded();
}

void CompanyRecencyService::save()
{
    QJsonObject object;
    for (auto it = m_interactions.cbegin(); it != m_interactions.cend(); ++it)
        object.insert(QString::number(it.key()),
                      QJsonObject{{QStringLiteral("lastViewedAt"), referenceDate().msecsTo(it->lastViewedAt) / 1000.0},
                                  {QStringLiteral("viewCount"), it->viewCount}});
    m_defaults.setValue(m_storageKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Companies viewed at the same instant have no fixed order, because the keys come from a hash.
QList<qint64> CompanyRecencyService::idsNewestFirst() const
{
    QList<qint64> ids = m_interactions.keys();
    std::stable_sort(ids.begin(), ids.end(), [this](qint64 a, qint64 b) {
        return m_interactions.value(a).lastViewedAt > m_interactions.value(b).lastViewedAt;
    });
    return ids;
}

void CompanyRecencyService::pruneIfNeeded()
{
    if (m_interactions.size() <= maxEntries)
        return;
    const QList<qint64> keep = idsNewestFirst().mid(0, maxEntries);
    QHash<qint64, Interaction> kept;
    for (qint64 id : keep)
        kept.insert(id, m_interactions.value(id));
    m_interactions = std::move(kept);
}

void CompanyRecencyService::recordView(qint64 companyId)
{
    std::lock_guard guard(m_lock);
    // A company seen for the first time starts from a zero count here. Don't use the reference
    // after pruneIfNeeded(), which may replace the whole hash.
    Interaction &entry = m_interactions[companyId];
    entry.lastViewedAt = now();
    entry.viewCount += 1;
    pruneIfNeeded();
    save();
}

// Weighs recency at 0.7 and frequency at 0.3. Last viewed 168 hours ago, with 3 views where the
// most viewed company has 7: recency is 0.5, frequency log2(4) / log2(8) = 0.67, and the boost
// 0.35 + 0.2 = 0.55. An unknown company gets 0.
double CompanyRecencyService::personalBoost(qint64 companyId) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_interactions.constFind(companyId);
    if (it == m_interactions.cend())
        return 0;
    double hours = it->lastViewedAt.msecsTo(now()) / 3'600'000.0;
    // If the clock was set back, the last view lies in the future; it then counts as just now.
    if (!(hours > 0))
        hours = 0;
    const double recency = std::exp(-hours * std::log(2.0) / halfLifeHours);
    qint64 maxCount = 0;
    for (const Interaction &entry : m_interactions)
        maxCount = std::max(maxCount, entry.viewCount);
    // A hand-edited history may hold counts of 0 or less; the frequency term then adds
    // nothing rather than dividing by zero, so the boost stays finite.
    const double denominator = std::log2(double(maxCount) + 1);
    const double frequency = denominator > 0 ? std::log2(double(std::max<qint64>(it->viewCount, 0)) + 1) / denominator : 0;
    const double boost = 0.7 * recency + 0.3 * frequency;
    return std::isfinite(boost) ? std::clamp(boost, 0.0, 1.0) : 0.0;
}

QList<qint64> CompanyRecencyService::recentCompanyIds(int limit) const
{
    std::lock_guard guard(m_lock);
    // A negative length would make mid() return the whole list, so a negative limit is raised to
    // 0.
    return idsNewestFirst().mid(0, std::max(limit, 0));
}

void CompanyRecencyService::clear()
{
    {
        std::lock_guard guard(m_lock);
        m_interactions.clear();
    }
    m_defaults.remove(m_storageKey);
}

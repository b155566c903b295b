#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <mutex>

class Clock;
class UserDefaults;

// Which companies the user opened on this machine and how often, turned into a boost from
// 0 to 1 for the local company filter. At most 200 companies; persisted on every view.
// One lock guards the history, so any thread may call it.
class CompanyRecencyService
{
public:
    struct Interaction
    {
        QDateTime lastViewedAt;
        qint64 viewCount = 0;
    };

    explicit CompanyRecencyService(UserDefaults &defaults,
                                   QString storageKey = QStringLiteral("pellora_company_recency"),
                                   const Clock *clock = nullptr);

    static CompanyRecencyService &shared();

    void recordView(qint64 companyId);
    double personalBoost(qint64 companyId) const;
    QList<qint64> recentCompanyIds(int limit = 5) const;
    void clear();

    static constexpr int maxEntries = 200;
    static constexpr double halfLifeHours = 168.0;

private:
    void load();
    void save();
    void pruneIfNeeded();
    QList<qint64> idsNewestFirst() const;
    QDateTime now() const;

    UserDefaults &m_defaults;
    QString m_storageKey;
    const Clock *m_clock;
    QHash<qint64, Interaction> m_interactions;
    mutable std::mutex m_lock;
};

#pragma once

#include "description/CompanyDistribution.h"
#include "description/DistributionTimeWindow.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class APIClient;
class BrowseFilterState;

// Where the matching jobs are: per company, the jobs that match the browse filters in force,
// loaded once per appearance of the chart, shown for one time window as at most eight
// company slices and one "Other".
class JobDistributionViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the shared client and browse filters")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessageValue NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(qint64 total READ total NOTIFY totalChanged FINAL)
    Q_PROPERTY(bool hasDistribution READ hasDistribution NOTIFY distributionChanged FINAL)
    Q_PROPERTY(QString selectedWindow READ selectedWindowValue WRITE setSelectedWindowValue NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString selectedCompanyId READ selectedCompanyId NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QVariantList slices READ slices NOTIFY slicesChanged FINAL)
    Q_PROPERTY(qint64 windowTotal READ windowTotal NOTIFY slicesChanged FINAL)

public:
    struct Slice
    {
        QString id;       // the company id in decimal, or "other"
        QString label;
        qint64 value = 0; // the window count
        int colorIndex = 0;
        std::optional<QString> domain;
        bool operator==(const Slice &) const = default;
    };

    JobDistributionViewModel(APIClient &api, BrowseFilterState &filters, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorMessageValue() const { return m_errorMessage.value_or(QString()); }
    qint64 total() const { return m_total; }
    const QList<CompanyDistribution> &distribution() const { return m_distribution; }
    bool hasDistribution() const { return !m_distribution.isEmpty(); }
    DistributionTimeWindow selectedWindow() const { return m_window; }
    QString selectedWindowValue() const { return DistributionTimeWindows::rawValue(m_window); }
    void setSelectedWindowValue(const QString &raw);
    const QString &selectedCompanyId() const { return m_selectedCompanyId; }
    QVariantList slices() const;
    qint64 windowTotal() const;

    // The top eight companies by window count (ties keep the service's order), then "Other";
    // slices of no jobs are left out, colours stay with the ranks.
    static QList<Slice> buildSlices(const QList<CompanyDistribution> &companies, DistributionTimeWindow window);
    static QString requestEndpoint(const BrowseFilterState &filters);

    QCoro::Task<> load();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggleCompany(const QString &id);

signals:
    void isLoadingChanged();
    void errorMessageChanged();
    void totalChanged();
    void distributionChanged();
    void selectionChanged();
    void slicesChanged();

private:
    void setLoading(bool loading);

    QPointer<APIClient> m_api;
    BrowseFilterState &m_filters;
    QList<CompanyDistribution> m_distribution;
    qint64 m_total = 0;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    DistributionTimeWindow m_window = DistributionTimeWindow::AllTime;
    QString m_selectedCompanyId;
};

#pragma once

#include "core/KeyedListModel.h"
#include "resumes/ResumeInsights.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class APIClient;
class Clock;

// The "Resume Analysis" screen's state: one load of the current resume's analysis when
// the screen is shown, and again on "Retry". Starts in the loading state, before any
// request; a failed load shows its reason even when an earlier analysis is held.
class ResumeInsightsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed FINAL)
    // Empty while there is none.
    Q_PROPERTY(QString error READ errorText NOTIFY changed FINAL)
    Q_PROPERTY(bool hasInsights READ hasInsights NOTIFY changed FINAL)
    Q_PROPERTY(QString analyzedText READ analyzedText NOTIFY changed FINAL)
    Q_PROPERTY(QVariantMap scoreStats READ scoreStats NOTIFY changed FINAL)
    Q_PROPERTY(QVariantMap extraction READ extraction NOTIFY changed FINAL)
    // Rows of ResumeInsightsPresentation::skillGapRows, keyed by skill.
    Q_PROPERTY(RowListModel *skillGaps READ skillGapsModel CONSTANT FINAL)
    // Rows of ResumeInsightsPresentation::scoredJob, keyed by job id.
    Q_PROPERTY(RowListModel *topJobs READ topJobsModel CONSTANT FINAL)

public:
    struct Dependencies
    {
        // None: the shared client and clock.
        APIClient *api = nullptr;
        Clock *clock = nullptr;
    };

    explicit ResumeInsightsViewModel(QObject *parent = nullptr);
    explicit ResumeInsightsViewModel(Dependencies dependencies, QObject *parent = nullptr);

    static QString noInsightsMessage() { return QStringLiteral("No insights available yet. Resume may still be processing."); }

    bool isLoading() const { return m_isLoading; }
    std::optional<QString> error() const { return m_error; }
    const std::optional<ResumeInsights> &insights() const { return m_insights; }
    bool hasInsights() const { return m_insights.has_value(); }
    QString analyzedText() const;
    QVariantMap scoreStats() const;
    QVariantMap extraction() const;
    RowListModel *skillGapsModel() const { return m_skillGaps; }
    RowListModel *topJobsModel() const { return m_topJobs; }

    QCoro::Task<> loadInsights();
    Q_INVOKABLE void load();

signals:
    void changed();

private:
    QString errorText() const { return m_error.value_or(QString()); }
    void show(std::optional<ResumeInsights> insights);

    Dependencies m_deps;
    bool m_isLoading = true;
    std::optional<QString> m_error;
    std::optional<ResumeInsights> m_insights;
    KeyedListModel<QVariantMap, QString> *m_skillGaps = nullptr;
    KeyedListModel<QVariantMap, qint64> *m_topJobs = nullptr;
};

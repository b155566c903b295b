#pragma once

#include "companies/CompanyListItem.h"
#include "onboarding/OnboardingStepVisits.h"
#include "jobs/JobPosting.h"
#include "preferences/JobPreferences.h"
#include "core/TaskHandle.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class APIClient;
class AppState;

// The onboarding's hunt preview: the three newest jobs for the preferences chosen so far,
// the newest job of each selected company, and, first, the dream companies named in the
// voice interview turned into favourites. It publishes both lanes to the application
// store at the end of a load; a load cancelled (the step left the screen) publishes nothing.
//
// It acts only while shown (appear() to disappear()). Its requests run one after another;
// every result is applied only while the load lives and the onboarding session is unchanged.
class HuntPreviewViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the onboarding wizard")

    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList preferenceChips READ preferenceChips NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList companyChips READ companyChips NOTIFY changed FINAL)
    Q_PROPERTY(QStringList dreamNameChips READ dreamNameChips NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList topJobs READ topJobCards NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList favoriteJobs READ favoriteJobCards NOTIFY changed FINAL)
    Q_PROPERTY(QString topMatchesSubtitle READ topMatchesSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(QString favoriteMatchesSubtitle READ favoriteMatchesSubtitle NOTIFY changed FINAL)

public:
    struct Dependencies
    {
        AppState *store = nullptr;
        APIClient *api = nullptr;
        // The wizard's preference snapshot.
        std::function<JobPreferences()> preferences;
        // Advances the wizard.
        std::function<void()> onNext;
    };

    static constexpr int maxFavoriteCompanies = 7;
    static constexpr int maxDreamNames = 7;
    static constexpr int laneSize = 3;

    explicit HuntPreviewViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~HuntPreviewViewModel() override;

    // The step came on screen: a fresh load replaces any running one. A new visit, whose
    // number its page hands back when it goes.
    Q_INVOKABLE int appear();
    // The step left the screen: the running load is cancelled and publishes nothing.
    Q_INVOKABLE void disappear();
    // The page of `visit` went: the step leaves unless a later visit's page is up.
    Q_INVOKABLE void disappear(int visit);
    // "Continue": always available, also while loading.
    Q_INVOKABLE void continueToNext();

    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }
    QVariantList preferenceChips() const;
    QVariantList companyChips() const;
    QStringList dreamNameChips() const;
    QVariantList topJobCards() const;
    QVariantList favoriteJobCards() const;
    QString topMatchesSubtitle() const;
    QString favoriteMatchesSubtitle() const;
    QString favoriteCompanyLabel() const;

    struct FavoriteJobs
    {
        QList<JobPosting> jobs;
        bool didFail = false;
    };

signals:
    void changed();

private:
    void startLoad();
    JobPreferences preferences() const;
    QList<CompanyListItem> uniqueSelectedCompanies() const;
    QVariantList jobCards(const QList<JobPosting> &jobs) const;

    static QCoro::Task<> runLoad(QPointer<HuntPreviewViewModel> self, CancellationToken token);
    static QCoro::Task<FavoriteJobs> fetchFavoriteCompanyJobs(QPointer<HuntPreviewViewModel> self,
                                                              CancellationToken token);
    static QCoro::Task<> resolveDreamCompaniesIfNeeded(QPointer<HuntPreviewViewModel> self, CancellationToken token);

    Dependencies m_deps;
    AppState &m_store;
    QList<QMetaObject::Connection> m_connections;
    bool m_shown = false;
    OnboardingStepVisits m_visits;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    TaskHandle m_loadTask;
};

#pragma once

#include "onboardinglater/AlertPermissionAccess.h"
#include "onboardinglater/FavoriteAlertScopeStatus.h"
#include "onboardinglater/NotificationCadence.h"
#include "onboardinglater/NotificationSettingsSelection.h"
#include "onboarding/OnboardingStepVisits.h"
#include "companies/CompanyListItem.h"
#include "preferences/JobPreferences.h"
#include "core/TaskHandle.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class APIClient;
class AppState;

// The onboarding's alerts step: the delivery cadence, the favourite-company options with
// the check of the user's favourites that decides whether they can be offered, the alert
// preview and the permission request. It writes only the wizard's three alert values (the
// wizard sends them with the preferences when onboarding completes).
//
// It acts only while shown (appear() to disappear()), and each showing starts afresh from
// the wizard's values (no edits, the scope unchecked). Its one scope check runs per
// showing, onboarding session and favourite context; a result is applied only while that
// task lives and the onboarding session id is unchanged.
class AlertsStepViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the onboarding wizard")

    Q_PROPERTY(QString cadence READ cadenceName NOTIFY changed FINAL)
    // Fixed, so the option rows (and the keyboard focus on them) survive every choice.
    Q_PROPERTY(QVariantList cadenceOptions READ cadenceOptions CONSTANT FINAL)
    Q_PROPERTY(bool favoriteOnlyEnabled READ favoriteOnlyEnabled NOTIFY changed FINAL)
    Q_PROPERTY(bool favoriteDigestEnabled READ favoriteDigestEnabled NOTIFY changed FINAL)
    Q_PROPERTY(QString favoriteScopeStatus READ favoriteScopeStatusName NOTIFY changed FINAL)
    Q_PROPERTY(bool showsFavoriteControls READ shouldShowFavoriteControls NOTIFY changed FINAL)
    Q_PROPERTY(bool showsFavoriteOnlyOption READ showsFavoriteOnlyOption NOTIFY changed FINAL)
    Q_PROPERTY(QString favoriteDisclosure READ favoriteDisclosure NOTIFY changed FINAL)
    Q_PROPERTY(bool favoriteOnlyToggleEnabled READ favoriteOnlyToggleEnabled NOTIFY changed FINAL)
    Q_PROPERTY(bool favoriteDigestToggleEnabled READ favoriteDigestToggleEnabled NOTIFY changed FINAL)
    Q_PROPERTY(QString favoriteOnlySubtitle READ favoriteOnlySubtitle NOTIFY changed FINAL)
    Q_PROPERTY(QString favoriteDigestSubtitle READ favoriteDigestSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(QString favoriteOnlyDisabledSubtitle READ favoriteOnlyDisabledSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(QString favoriteDigestDisabledSubtitle READ favoriteDigestDisabledSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList previewItems READ previewItems NOTIFY changed FINAL)
    Q_PROPERTY(bool canRequestNotifications READ canRequestNotifications NOTIFY changed FINAL)
    Q_PROPERTY(bool isRequesting READ isRequesting NOTIFY changed FINAL)
    Q_PROPERTY(QString primaryButtonTitle READ primaryButtonTitle NOTIFY changed FINAL)

public:
    // The wizard's side: its three alert values and what it does with the step's results.
    struct Host
    {
        std::function<JobPreferences()> preferences;
        std::function<NotificationSettingsSelection()> boundSettings;
        std::function<void(const QString &)> writeFrequency;
        std::function<void(bool)> writeFavoritesOnly;
        std::function<void(bool)> writeDailyDigest;
        // Replaces the three values, unconfirmed, for a new onboarding session.
        std::function<void(const NotificationSettingsSelection &)> resetForSession;
        // Restored favourites still wait to be checked against the server.
        std::function<bool()> requiresReconciliation;
        std::function<void(const QList<CompanyListItem> &)> favoritesResolved;
        std::function<void()> onContinue;
        std::function<void()> onSkip;
    };

    struct Dependencies
    {
        AppState *store = nullptr;
        APIClient *api = nullptr;
        AlertPermissionAccess permission;
        Host host;
    };

    explicit AlertsStepViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~AlertsStepViewModel() override;

    // The step came on screen: a new visit, whose number its page hands back when it goes.
    // A visit still open ends first, as if its page had gone before this one came.
    Q_INVOKABLE int appear();
    // The step left the screen.
    Q_INVOKABLE void disappear();
    // The page of `visit` went: the step leaves unless a later visit's page is up.
    Q_INVOKABLE void disappear(int visit);
    // The wizard's values changed from outside the step.
    void hostChanged();

    // --- the user's actions ---
    Q_INVOKABLE void selectCadence(const QString &raw);
    void selectCadence(NotificationCadence cadence);
    Q_INVOKABLE void toggleFavoriteOnly();
    Q_INVOKABLE void toggleFavoriteDigest();
    // "Enable …": ignored while a request runs, so the buttons never stay disabled.
    Q_INVOKABLE void enableAlerts();
    Q_INVOKABLE void skip();

    // --- reads ---
    NotificationCadence selectedCadence() const { return m_selectedCadence; }
    QString cadenceName() const { return NotificationCadences::rawValue(m_selectedCadence); }
    QVariantList cadenceOptions() const;
    bool favoriteOnlyEnabled() const { return m_favoriteOnlyEnabled; }
    bool favoriteDigestEnabled() const { return m_favoriteDigestEnabled; }
    FavoriteAlertScopeStatus favoriteScopeStatus() const { return m_favoriteScopeStatus; }
    QString favoriteScopeStatusName() const { return FavoriteAlertScopeStatuses::rawValue(m_favoriteScopeStatus); }
    bool hasEditedNotificationSelection() const { return m_hasEditedNotificationSelection; }
    bool hasEditedFavoriteOnlySelection() const { return m_hasEditedFavoriteOnlySelection; }
    bool hasEditedFavoriteDigestSelection() const { return m_hasEditedFavoriteDigestSelection; }
    bool isRequesting() const { return m_isRequesting; }
    bool isShown() const { return m_shown; }

    QList<CompanyListItem> confirmedFavoriteCompanies() const;
    QStringList favoriteCompanyNames() const;
    bool hasFavoriteContext() const;
    FavoriteAlertScopeStatus effectiveFavoriteScopeStatus() const;
    bool shouldShowFavoriteControls() const;
    bool showsFavoriteOnlyOption() const;
    QString favoriteDisclosure() const;
    bool favoriteOnlyToggleEnabled() const;
    bool favoriteDigestToggleEnabled() const;
    QString favoriteOnlySubtitle() const;
    QString favoriteDigestSubtitle() const;
    QString favoriteOnlyDisabledSubtitle() const;
    QString favoriteDigestDisabledSubtitle() const;
    bool canRequestNotifications() const;
    QString primaryButtonTitle() const { return NotificationCadences::primaryButtonTitle(m_selectedCadence); }
    OnboardingNotificationPreviewSelection previewSelection() const;
    QVariantList previewItems() const;

    // Writes the on-screen choice through to the wizard (the frequency always; the rest
    // once the favourite scope allows it).
    void persistEditedNotificationSelection();

signals:
    void changed();

private:
    struct ScopeRefreshId
    {
        QString onboardingSessionId;
        bool hasFavoriteContext = false;
        bool operator==(const ScopeRefreshId &) const = default;
    };

    NotificationSettingsSelection boundNotificationSettings() const;
    void loadNotificationSelection(const NotificationSettingsSelection &settings);
    std::optional<NotificationSettingsSelection> resolvedNotificationSettings();
    void applyNotificationSettings(const NotificationSettingsSelection &settings);
    void startFreshShowing();
    void clearRequestAndEdits();
    void prepareNotificationStateForCurrentSession();
    void applyScopeStatus(FavoriteAlertScopeStatus status);
    void restartScopeTaskIfNeeded();
    void storeChanged();
    void finishRequest(const CancellationToken &token);
    void trackPermissionResult(bool granted, const QString &source);

    static QCoro::Task<> runScopeCheck(QPointer<AlertsStepViewModel> self, CancellationToken token);
    static QCoro::Task<> runRequest(QPointer<AlertsStepViewModel> self, CancellationToken token);

    Dependencies m_deps;
    AppState &m_store;
    QList<QMetaObject::Connection> m_connections;
    bool m_shown = false;
    OnboardingStepVisits m_visits;

    bool m_isRequesting = false;
    NotificationCadence m_selectedCadence = NotificationCadence::Realtime;
    bool m_favoriteOnlyEnabled = false;
    bool m_favoriteDigestEnabled = false;
    FavoriteAlertScopeStatus m_favoriteScopeStatus = FavoriteAlertScopeStatus::Checking;
    bool m_hasEditedNotificationSelection = false;
    bool m_hasEditedFavoriteOnlySelection = false;
    bool m_hasEditedFavoriteDigestSelection = false;
    TaskHandle m_requestTask;
    std::optional<QString> m_notificationStateSessionId;
    TaskHandle m_scopeTask;
    std::optional<ScopeRefreshId> m_scopeTaskId;
    NotificationSettingsSelection m_lastBoundSettings;
};

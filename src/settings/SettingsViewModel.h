#pragma once

#include "core/Result.h"
#include "core/TaskHandle.h"
#include "net/APIError.h"
#include "preferences/JobPreferences.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class AppState;
class BrowseFilterState;
class Clock;
class UserDefaults;

Q_MOC_INCLUDE("state/AppState.h")

// The settings screen's state: a working copy of the saved preferences, edited by its
// switches and stored at once in the application store, uploaded 350 ms after the last
// change, with a status line ("Saving", "Saved", "Saved locally") that clears itself 2.4 s
// after each new text. It also holds the analytics switch, the discovery summary, the
// job-function switches, the developer preview flag and the AI connector's copy feedback.
//
// Favourites-only alerts are switched on only once the user is known to have a favourite
// company: until that check passes the switch shows on but the stored copy keeps it off.
// A change still waiting for its upload when the screen goes is uploaded at once, not
// dropped. Acts between appear() and disappear(); main thread.
class SettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY sourcesChanged FINAL)

    Q_PROPERTY(bool favoritesDailyDigest READ favoritesDailyDigest WRITE setFavoritesDailyDigest NOTIFY preferencesChanged FINAL)
    Q_PROPERTY(bool notificationsFavoritesOnly READ notificationsFavoritesOnly WRITE setNotificationsFavoritesOnly NOTIFY preferencesChanged FINAL)
    Q_PROPERTY(QString notificationFrequency READ notificationFrequency WRITE setNotificationFrequency NOTIFY preferencesChanged FINAL)
    // Canonical: empty means every role.
    Q_PROPERTY(QStringList wantedJobFunctions READ wantedJobFunctions NOTIFY preferencesChanged FINAL)
    Q_PROPERTY(bool analyticsEnabled READ analyticsEnabled WRITE setAnalyticsEnabled NOTIFY analyticsEnabledChanged FINAL)
    Q_PROPERTY(bool showNoFavoritesAlert READ showNoFavoritesAlert WRITE setShowNoFavoritesAlert NOTIFY showNoFavoritesAlertChanged FINAL)

    Q_PROPERTY(bool isSaving READ isSaving NOTIFY statusChanged FINAL)
    // Empty while there is none.
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool isStatusError READ isStatusError NOTIFY statusChanged FINAL)

    Q_PROPERTY(int activeFilterCount READ activeFilterCount NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString summaryRoles READ summaryRoles NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString summaryLocation READ summaryLocation NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString summaryJobType READ summaryJobType NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString summaryMore READ summaryMore NOTIFY summaryChanged FINAL)

    Q_PROPERTY(bool searchFocusPreviewEnabled READ searchFocusPreviewEnabled WRITE setSearchFocusPreviewEnabled NOTIFY searchFocusPreviewEnabledChanged FINAL)

    Q_PROPERTY(QString mcpUrl READ mcpUrl CONSTANT FINAL)
    Q_PROPERTY(QUrl setupGuideUrl READ setupGuideUrl CONSTANT FINAL)
    Q_PROPERTY(bool didCopyMcpUrl READ didCopyMcpUrl NOTIFY didCopyMcpUrlChanged FINAL)
    Q_PROPERTY(bool canOpenDesktopAssistant READ canOpenDesktopAssistant NOTIFY desktopAssistantChanged FINAL)

    // Each {raw, name, color}, in display order.
    Q_PROPERTY(QVariantList jobFunctions READ jobFunctions CONSTANT FINAL)
    Q_PROPERTY(QString aboutVersion READ aboutVersion CONSTANT FINAL)
    Q_PROPERTY(QString updatesVersion READ updatesVersion CONSTANT FINAL)

public:
    static constexpr std::chrono::milliseconds saveDelay{350};
    static constexpr std::chrono::milliseconds statusLifetime{2400};
    static constexpr std::chrono::milliseconds copyFeedbackLifetime{1500};

    struct Dependencies
    {
        AppState *appState = nullptr;              // none: the shared store
        BrowseFilterState *browseFilters = nullptr; // none: the shared filters
        Clock *clock = nullptr;                    // none: the shared clock
        // The developer preview flag's store. None: UITestMode::persistenceDefaults().
        UserDefaults *previewDefaults = nullptr;
        std::function<void(const QString &event, const QVariantMap &properties)> track; // none: analytics
        // The number of the user's favourite companies. None: the shared client's cached count.
        std::function<QCoro::Task<Result<int, APIError>>()> favoriteCompaniesCount;
        // None: the analytics service's switch, told whether a session is signed in.
        std::function<bool()> analyticsEnabled;
        std::function<void(bool)> setAnalyticsEnabled;
        // Where the switch is kept (under AnalyticsService::enabledKey()), watched while the
        // screen is shown. None: the application's standard settings, as the service's.
        UserDefaults *analyticsDefaults = nullptr;
        // None: the clipboard, the link gate and the desktop's own assistant.
        std::function<void(const QString &)> copyText;
        std::function<bool(const QUrl &)> openUrl;
        std::function<std::optional<QString>()> findDesktopAssistant;
        std::function<bool(const QString &entry)> launchDesktopAssistant;
    };

    explicit SettingsViewModel(QObject *parent = nullptr);
    explicit SettingsViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~SettingsViewModel() override;

    AppState *appState() const { return m_appState; }
    // Before the first appearance only.
    void setAppState(AppState *appState);

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // The signed-in account left (signed out, expired or deleted): a favourites check still
    // on its way, and the alert it raised or would raise, were that account's.
    Q_INVOKABLE void forgetAccount();

    bool favoritesDailyDigest() const { return m_preferences.favoritesDailyDigest; }
    void setFavoritesDailyDigest(bool enabled);
    bool notificationsFavoritesOnly() const { return m_preferences.notificationsFavoritesOnly; }
    void setNotificationsFavoritesOnly(bool enabled);
    QString notificationFrequency() const { return m_preferences.notificationFrequency; }
    void setNotificationFrequency(const QString &frequency);
    QStringList wantedJobFunctions() const;
    Q_INVOKABLE bool isJobFunctionOn(const QString &raw) const;
    // Flips one role; the last role on stays on.
    Q_INVOKABLE void toggleJobFunction(const QString &raw);
    bool analyticsEnabled() const { return m_analyticsEnabled; }
    void setAnalyticsEnabled(bool enabled);
    bool showNoFavoritesAlert() const { return m_showNoFavoritesAlert; }
    void setShowNoFavoritesAlert(bool shown);

    bool isSaving() const { return m_isSaving; }
    QString statusMessage() const { return m_statusMessage; }
    bool isStatusError() const { return m_isStatusError; }

    int activeFilterCount() const { return m_activeFilterCount; }
    QString summaryRoles() const { return m_summaryRoles; }
    QString summaryLocation() const { return m_summaryLocation; }
    QString summaryJobType() const { return m_summaryJobType; }
    QString summaryMore() const { return m_summaryMore; }

    bool searchFocusPreviewEnabled() const;
    void setSearchFocusPreviewEnabled(bool enabled);

    QString mcpUrl() const;
    QUrl setupGuideUrl() const;
    bool didCopyMcpUrl() const { return m_didCopyMcpUrl; }
    Q_INVOKABLE void copyMcpUrl();
    Q_INVOKABLE void openSetupGuide();
    bool canOpenDesktopAssistant() const { return m_desktopAssistantEntry.has_value(); }
    // Looks for the desktop assistant again (it may have been installed meanwhile).
    Q_INVOKABLE void refreshDesktopAssistant();
    Q_INVOKABLE void openDesktopAssistant();

    QVariantList jobFunctions() const;
    QString aboutVersion() const;
    QString updatesVersion() const;
    Q_INVOKABLE QString updatesStatus(bool canCheckForUpdates) const;
    // A public page of the service, through the link gate.
    Q_INVOKABLE void openPage(const QUrl &url);

    Q_INVOKABLE void recordFiltersOpened();
    Q_INVOKABLE void recordTutorialReplayClicked();

    // The working copy, and the copy the store is given (favourites-only held back while
    // its check runs).
    const JobPreferences &preferences() const { return m_preferences; }
    JobPreferences storedCopy() const;

signals:
    void sourcesChanged();
    void preferencesChanged();
    void analyticsEnabledChanged();
    void showNoFavoritesAlertChanged();
    void statusChanged();
    void summaryChanged();
    void searchFocusPreviewEnabledChanged();
    void didCopyMcpUrlChanged();
    void desktopAssistantChanged();

private:
    void savePreferences();
    void flushPendingSave();
    static QCoro::Task<> syncPreferences(QPointer<SettingsViewModel> self);
    static QCoro::Task<> checkFavorites(QPointer<SettingsViewModel> self, int check);
    void followStore();
    void adoptPreferences(JobPreferences preferences);
    void setStatus(const QString &message, bool isError);
    void clearStatus();
    void setSaving(bool saving);
    void refreshSummary();
    void recordPreferenceChange(const QString &key, const QVariant &value);
    void readAnalyticsEnabled();
    UserDefaults &previewDefaults() const;
    UserDefaults &analyticsDefaults() const;

    Dependencies m_deps;
    QPointer<AppState> m_appState;
    QPointer<BrowseFilterState> m_browseFilters;
    Clock *m_clock;
    bool m_shown = false;
    JobPreferences m_preferences;
    bool m_analyticsEnabled = true;
    bool m_isSaving = false;
    QString m_statusMessage;
    bool m_isStatusError = false;
    bool m_showNoFavoritesAlert = false;
    // The favourites-only check that decides, while one runs; later writes replace it.
    int m_favoritesCheck = 0;
    bool m_favoritesCheckPending = false;
    bool m_savePending = false;
    // While a change waits for its upload: the server copy it was made on, so that a newer
    // copy the store takes meanwhile (the account catch-up) gets the change replayed on it.
    JobPreferences m_unsentBaseline;
    TaskHandle m_saveTask;
    TaskHandle m_statusClearTask;
    TaskHandle m_copyResetTask;
    bool m_didCopyMcpUrl = false;
    std::optional<QString> m_desktopAssistantEntry;
    int m_activeFilterCount = 0;
    QString m_summaryRoles;
    QString m_summaryLocation;
    QString m_summaryJobType;
    QString m_summaryMore;
    QList<QMetaObject::Connection> m_sourceConnections;
};

#pragma once

#include "core/Result.h"
#include "jobs/JobFeedOptions.h"
#include "preferences/DiscoveryPreferenceSaveError.h"
#include "preferences/FilterControlRoomDraft.h"
#include "preferences/JobPreferences.h"
#include "state/AppState.h"
#include "preferences/BrowseFilterState.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The state behind one open filter control room: the draft the controls edit beside the
// baseline it was seeded from (the saved preferences and the session browse filters), the
// list's own feed switches when the room was opened from a list, and the commit of Done
// with the smallest action the change needs: nothing, the browse filters alone, or a save
// of the preferences (after the store's queued upload is flushed) followed by the browse
// filters. A save conflict adopts the server's copy and keeps the user's edits.
//
// One commit at a time: `isSaving` refuses a second one, so Done sends one save; trying
// again after a failure is a new request. Main thread only. Made in QML, it reads and
// writes the store and browse filters given before it is complete (the shared ones when
// none are given), and seeds itself then; a new room makes a new model.
class FilterControlRoomModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY dependenciesChanged FINAL)
    Q_PROPERTY(BrowseFilterState *browseFilters READ browseFilters WRITE setBrowseFilters NOTIFY dependenciesChanged FINAL)

    // The draft, by server strings. Roles are canonical (empty: every role).
    Q_PROPERTY(QStringList selectedRoles READ selectedRoles NOTIFY draftChanged FINAL)
    Q_PROPERTY(QStringList regions READ regions NOTIFY draftChanged FINAL)
    Q_PROPERTY(QStringList usStates READ usStates NOTIFY draftChanged FINAL)
    Q_PROPERTY(QStringList caProvinces READ caProvinces NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString jobModality READ jobModality WRITE selectJobModality NOTIFY draftChanged FINAL)
    Q_PROPERTY(QStringList workArrangements READ workArrangements NOTIFY draftChanged FINAL)
    Q_PROPERTY(QStringList internshipLevels READ internshipLevels NOTIFY draftChanged FINAL)
    Q_PROPERTY(QStringList legacyExperienceRanges READ legacyExperienceRanges NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool needsSponsorship READ needsSponsorship WRITE setNeedsSponsorship NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString sponsorshipFilter READ sponsorshipFilter WRITE setSponsorshipFilter NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString notificationFrequency READ notificationFrequency WRITE setNotificationFrequency NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool notificationsFavoritesOnly READ notificationsFavoritesOnly WRITE setNotificationsFavoritesOnly NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool favoritesDailyDigest READ favoritesDailyDigest WRITE setFavoritesDailyDigest NOTIFY draftChanged FINAL)
    // The years picker: confirmed once an experience choice was made.
    Q_PROPERTY(bool experienceConfirmed READ experienceConfirmed NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString experienceSelectionText READ experienceSelectionText NOTIFY draftChanged FINAL)
    Q_PROPERTY(QStringList experienceChoiceTexts READ experienceChoiceTexts CONSTANT FINAL)
    // Which experience blocks show: the years picker where the store offers it and the job
    // type includes full-time jobs; the legacy ranges where ranges are still set or the
    // picker is not offered.
    Q_PROPERTY(bool candidateExperienceFilterAvailable READ candidateExperienceFilterAvailable NOTIFY shownBlocksChanged FINAL)
    Q_PROPERTY(bool showsExperiencePicker READ showsExperiencePicker NOTIFY shownBlocksChanged FINAL)
    Q_PROPERTY(bool showsLegacyExperienceRanges READ showsLegacyExperienceRanges NOTIFY shownBlocksChanged FINAL)

    // The list's feed switches, present only when the room was opened from a list.
    Q_PROPERTY(bool hasFeedOptions READ hasFeedOptions NOTIFY feedOptionsChanged FINAL)
    Q_PROPERTY(bool feedFavoritesOnly READ feedFavoritesOnly WRITE setFeedFavoritesOnly NOTIFY feedOptionsChanged FINAL)
    Q_PROPERTY(bool hasBestMatchOption READ hasBestMatchOption NOTIFY feedOptionsChanged FINAL)
    Q_PROPERTY(bool feedBestMatch READ feedBestMatch WRITE setFeedBestMatch NOTIFY feedOptionsChanged FINAL)

    // The draft's narrowing filters plus the feed switches that are on.
    Q_PROPERTY(int totalActiveFilterCount READ totalActiveFilterCount NOTIFY countsChanged FINAL)
    // The draft differs from its baseline.
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY countsChanged FINAL)
    // The draft or the feed switches differ from where the room started.
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY countsChanged FINAL)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(QString conflictMessage READ conflictMessageText NOTIFY conflictMessageChanged FINAL)

public:
    // Writes the preferences to the server and returns its copy; a conflict carries the
    // server's copy.
    using PreferenceSaver = std::function<QCoro::Task<Result<JobPreferences, DiscoveryPreferenceSaveError>>(JobPreferences)>;
    // The number of the user's favourite companies; none when it could not be read.
    using FavoriteCountLoader = std::function<QCoro::Task<std::optional<int>>()>;

    struct Dependencies
    {
        AppState *appState = nullptr;           // none: the shared store
        BrowseFilterState *browseFilters = nullptr; // none: the shared filters
        PreferenceSaver preferenceSaver;         // none: the store's client's revision-checked save
        FavoriteCountLoader favoriteCountLoader; // none: the store's client's favourite list, counted
    };

    static QString previousChangeFailedMessage();
    static QString conflictText();
    static QString favoriteCheckFailedMessage();
    static QString noFavoritesMessage();

    // For QML: seeded once complete.
    explicit FilterControlRoomModel(QObject *parent = nullptr);
    // Seeded at once.
    explicit FilterControlRoomModel(Dependencies dependencies, QObject *parent = nullptr);
    ~FilterControlRoomModel() override;

    void classBegin() override {}
    void componentComplete() override;

    const FilterControlRoomDraft &original() const { return m_original; }
    const FilterControlRoomDraft &draft() const { return m_draft; }
    // The controls' edits; a value equal to the draft notifies nobody.
    void setDraft(const FilterControlRoomDraft &draft);
    bool isDirty() const { return m_draft.isDirty(m_original); }
    bool hasUnsavedChanges() const { return isDirty() || m_feedOptions != m_originalFeedOptions; }
    bool isSaving() const { return m_isSaving; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<QString> &conflictMessage() const { return m_conflictMessage; }
    const std::optional<JobFeedOptions> &feedOptions() const { return m_feedOptions; }

    // Clears the narrowing filters (and turns the feed switches off) and the error message;
    // nothing is saved until Done.
    Q_INVOKABLE void reset();
    // Commits the draft; true when it is committed and the room may close, false when the
    // room stays open (the reason is in a message, or a commit was already running).
    QCoro::Task<bool> commit();
    // Done: commits, and once committed announces the feed switches that changed.
    Q_INVOKABLE void done();
    // The feed switches of the list that opened the room ({favoriteCompaniesOnly,
    // bestMatch}, bestMatch absent where the list has no such order), or null.
    Q_INVOKABLE void receiveFeedOptions(const QVariant &options);

    // The controls' edits, by server strings; unknown values change nothing.
    Q_INVOKABLE void toggleRole(const QString &function);
    // A region in or out; removing the last one selects them all, and codes of a country
    // no longer selected are dropped at once.
    Q_INVOKABLE void toggleRegion(const QString &region);
    Q_INVOKABLE void toggleWorkArrangement(const QString &arrangement);
    Q_INVOKABLE void toggleInternshipLevel(const QString &level);
    // A legacy range in or out; either way the years filter is switched off.
    Q_INVOKABLE void toggleLegacyExperienceRange(const QString &range);
    // Years from the picker, or undefined for no answer.
    Q_INVOKABLE void selectExperienceYears(const QVariant &years);
    // `menu` is "usStates" or "caProvinces".
    Q_INVOKABLE void toggleLocationCode(const QString &menu, const QString &code);
    Q_INVOKABLE void clearLocationCodes(const QString &menu);

    AppState *appState() const { return m_deps.appState; }
    void setAppState(AppState *appState);
    BrowseFilterState *browseFilters() const { return m_deps.browseFilters; }
    void setBrowseFilters(BrowseFilterState *browseFilters);
    QStringList selectedRoles() const;
    QStringList regions() const;
    QStringList usStates() const;
    QStringList caProvinces() const;
    QString jobModality() const;
    // The job type, with the levels following it: all of them when internships come in
    // with none chosen, none without internships.
    void selectJobModality(const QString &modality);
    QStringList workArrangements() const;
    QStringList internshipLevels() const;
    QStringList legacyExperienceRanges() const;
    bool needsSponsorship() const { return m_draft.needsSponsorship; }
    void setNeedsSponsorship(bool needs);
    QString sponsorshipFilter() const;
    void setSponsorshipFilter(const QString &mode);
    QString notificationFrequency() const { return m_draft.notificationFrequency; }
    void setNotificationFrequency(const QString &frequency);
    bool notificationsFavoritesOnly() const { return m_draft.notificationsFavoritesOnly; }
    void setNotificationsFavoritesOnly(bool favoritesOnly);
    bool favoritesDailyDigest() const { return m_draft.favoritesDailyDigest; }
    void setFavoritesDailyDigest(bool digest);
    bool experienceConfirmed() const { return m_draft.experienceFilterVersion > 0; }
    QString experienceSelectionText() const;
    QStringList experienceChoiceTexts() const;
    bool candidateExperienceFilterAvailable() const;
    bool showsExperiencePicker() const;
    bool showsLegacyExperienceRanges() const;
    bool hasFeedOptions() const { return m_feedOptions.has_value(); }
    bool feedFavoritesOnly() const { return m_feedOptions && m_feedOptions->favoriteCompaniesOnly; }
    void setFeedFavoritesOnly(bool favoritesOnly);
    bool hasBestMatchOption() const { return m_feedOptions && m_feedOptions->bestMatch.has_value(); }
    bool feedBestMatch() const { return m_feedOptions && m_feedOptions->bestMatch.value_or(false); }
    void setFeedBestMatch(bool bestMatch);
    int totalActiveFilterCount() const { return m_draft.activeFilterCount(m_feedOptions); }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    QString conflictMessageText() const { return m_conflictMessage.value_or(QString()); }

signals:
    void dependenciesChanged();
    void draftChanged();
    void shownBlocksChanged();
    void feedOptionsChanged();
    void countsChanged();
    void isSavingChanged();
    void errorMessageChanged();
    void conflictMessageChanged();
    // Done committed; `feedOptionsChange` holds the feed switches that changed
    // ({favoriteCompaniesOnly?, bestMatch?}), or is undefined when none did.
    void committed(const QVariant &feedOptionsChange);

private:
    void start();
    void setOriginal(const FilterControlRoomDraft &original);
    void setSaving(bool saving);
    void setErrorMessage(std::optional<QString> message);
    void setConflictMessage(std::optional<QString> message);
    void setFeedOptions(const std::optional<JobFeedOptions> &options);
    template<typename F>
    void editDraft(F &&edit)
    {
        FilterControlRoomDraft next = m_draft;
        std::forward<F>(edit)(next);
        setDraft(next);
    }
    QVariant feedOptionsChangeValue() const;

    static QCoro::Task<bool> runCommit(QPointer<FilterControlRoomModel> self);
    static QCoro::Task<bool> validateFavoriteAlerts(QPointer<FilterControlRoomModel> self, FilterControlRoomDraft draft);
    static QCoro::Task<bool> save(QPointer<FilterControlRoomModel> self, FilterControlRoomDraft draft,
                                  FilterControlRoomDraft baseline);
    static QCoro::Task<> runDone(QPointer<FilterControlRoomModel> self);
    // Writes the session-only fields that changed since `baseline` into `browseFilters`
    // and makes the one commit and the notifications the change needs.
    static void applyBrowseOnly(BrowseFilterState &browseFilters, const FilterControlRoomDraft &draft,
                                const FilterControlRoomDraft &baseline);

    Dependencies m_deps;
    bool m_started = false;
    FilterControlRoomDraft m_original;
    FilterControlRoomDraft m_draft;
    std::optional<JobFeedOptions> m_originalFeedOptions;
    std::optional<JobFeedOptions> m_feedOptions;
    bool m_feedOptionsReceived = false;
    bool m_isSaving = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_conflictMessage;
};

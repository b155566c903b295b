#pragma once

#include "core/KeyedListModel.h"
#include "profile/ApplicationProfileEducationRow.h"
#include "profile/ApplicationProfileFieldRow.h"
#include "profile/ApplicationProfileSchemaV2Response.h"
#include "profile/ApplicationProfileV2.h"
#include "profile/ProfileEndpoints.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class APIClient;

using ApplicationProfileFieldRowsModel = KeyedListModel<ApplicationProfileFieldRow, QString>;
using ApplicationProfileEducationRowsModel = KeyedListModel<ApplicationProfileEducationRow, int>;

// The synced application profile form's state: the server's schema, the loaded revision,
// and the user's unsaved work (answers as drafts, education rows, the storage consent and
// the confirmation). It loads schema and profile together, checks the edits against the
// field rules, and sends them in one request guarded by the revision; when another client
// saved first it reloads and keeps the edits. One instance per presentation of the form.
// The answers include sensitive ones: they stay in memory, never in a log, cache or file.
// Main thread only.
class ApplicationAgentProfileViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged FINAL)
    // Empty while there is none.
    Q_PROPERTY(QString message READ messageText NOTIFY messageChanged FINAL)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY messageChanged FINAL)
    // Both the schema and the profile are loaded, so the form can show.
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString completenessText READ completenessText NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString revisionText READ revisionText NOTIFY contentChanged FINAL)
    // The loaded profile carries a confirmation time: the confirmation cannot be taken back.
    Q_PROPERTY(bool isConfirmedOnServer READ isConfirmedOnServer NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool sensitiveConsent READ sensitiveConsent NOTIFY sensitiveConsentChanged FINAL)
    Q_PROPERTY(bool consentDirty READ consentDirty NOTIFY consentDirtyChanged FINAL)
    Q_PROPERTY(bool showDisableSensitiveConfirmation READ showDisableSensitiveConfirmation
                   WRITE setShowDisableSensitiveConfirmation NOTIFY showDisableSensitiveConfirmationChanged FINAL)
    Q_PROPERTY(bool confirmed READ confirmed WRITE setConfirmed NOTIFY confirmedChanged FINAL)
    // The field blocks of the categories shown, in schema order (ApplicationProfileFieldRow).
    Q_PROPERTY(RowListModel *fields READ fieldsModel CONSTANT FINAL)
    // The education entries (ApplicationProfileEducationRow).
    Q_PROPERTY(RowListModel *educationRows READ educationModel CONSTANT FINAL)

public:
    struct Dependencies
    {
        // None: the shared client.
        APIClient *api = nullptr;
    };

    explicit ApplicationAgentProfileViewModel(QObject *parent = nullptr);
    explicit ApplicationAgentProfileViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~ApplicationAgentProfileViewModel() override;

    static QString savedMessage() { return QStringLiteral("Profile saved"); }
    static QString saveFailedMessage() { return QStringLiteral("Save failed"); }
    static QString requiredEducationMessage()
    {
        return QStringLiteral("Complete every required education field before saving.");
    }
    static QString conflictMessage()
    {
        return QStringLiteral("This profile changed in another client. Loaded the newest revision and kept your edits.");
    }

    const std::optional<ApplicationProfileSchemaV2Response> &schema() const { return m_schema; }
    const std::optional<ApplicationProfileV2> &profile() const { return m_profile; }
    const QMap<QString, ApplicationProfileFieldValueV2> &drafts() const { return m_drafts; }
    const QSet<QString> &modifiedKeys() const { return m_modifiedKeys; }
    const QList<ApplicationEducationV2> &education() const { return m_education; }
    bool educationDirty() const { return m_educationDirty; }
    const std::optional<QString> &message() const { return m_message; }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    bool sensitiveConsent() const { return m_sensitiveConsent; }
    bool consentDirty() const { return m_consentDirty; }
    bool showDisableSensitiveConfirmation() const { return m_showDisableSensitiveConfirmation; }
    bool confirmed() const { return m_confirmed; }
    bool isAvailable() const { return m_schema && m_profile; }
    bool isConfirmedOnServer() const { return m_profile && m_profile->confirmedAt; }
    RowListModel *fieldsModel() const { return m_fieldRows; }
    RowListModel *educationModel() const { return m_educationRows; }

    void setShowDisableSensitiveConfirmation(bool show);
    void setConfirmed(bool confirmed);

    // The field's draft, else its loaded answer, else an unanswered global value.
    ApplicationProfileFieldValueV2 baseline(const QString &key) const;
    // Lets `change` edit the field's current value and keeps the result as its draft; the
    // key counts as modified until the next full load, even when the value is set back.
    void update(const QString &key, const std::function<void(ApplicationProfileFieldValueV2 &)> &change);

    Q_INVOKABLE void addEducation();
    // An index outside the rows changes nothing.
    Q_INVOKABLE void removeEducation(int index);
    Q_INVOKABLE QString educationValue(int index, const QString &key) const;
    // Marks the rows edited even when the text does not change; an unknown row or key
    // changes nothing.
    Q_INVOKABLE void updateEducation(int index, const QString &key, const QString &value);

    // The form's writers, each through update(): the state ("unknown" also makes the answer
    // global again), the value typed or picked (converted by the field's input type), one
    // option of a multiple choice, the scope (clearing its value) and the scope's value.
    Q_INVOKABLE void setFieldState(const QString &key, const QString &state);
    Q_INVOKABLE void setFieldValueText(const QString &key, const QString &text);
    Q_INVOKABLE void setFieldOption(const QString &key, const QString &optionValue, bool on);
    Q_INVOKABLE void setFieldScope(const QString &key, const QString &scope);
    Q_INVOKABLE void setFieldScopeValue(const QString &key, const QString &text);

    // The storage toggle: turning it on consents at once; turning it off only asks
    // (showDisableSensitiveConfirmation), and the answer "Remove sensitive answers"
    // withdraws the consent, which the next save sends.
    Q_INVOKABLE void enableSensitiveStorage();
    Q_INVOKABLE void requestDisableSensitiveStorage();
    Q_INVOKABLE void disableSensitiveStorage();

    // Reads schema and profile at once; with `preservingEdits` the drafts, the edited rows
    // and the changed consent stay. A failure only sets the message.
    QCoro::Task<> load(bool preservingEdits);
    // Checks the edits and sends them; true only when the server accepted them.
    QCoro::Task<bool> save();

    // The same, started from QML: the full load when the form shows, and a save, after
    // which `saved` tells the presenter of an accepted one.
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startSave();

signals:
    void isLoadingChanged();
    void isSavingChanged();
    void messageChanged();
    void contentChanged();
    void sensitiveConsentChanged();
    void consentDirtyChanged();
    void showDisableSensitiveConfirmationChanged();
    void confirmedChanged();
    // The server accepted a save started by startSave().
    void saved();

private:
    APIClient &api() const;
    QString messageText() const { return m_message.value_or(QString()); }
    bool hasMessage() const { return m_message.has_value(); }
    QString completenessText() const;
    QString revisionText() const;

    void setIsLoading(bool loading);
    void setIsSaving(bool saving);
    void setMessage(std::optional<QString> message);
    void setSensitiveConsent(bool consent);
    void setConsentDirty(bool dirty);
    void setEducationDirty() { m_educationDirty = true; }
    void apply(ApplicationProfileSchemaV2Response schema, ApplicationProfileV2 profile, bool preservingEdits);
    void takeServerEducation();

    // The first schema field with the key.
    const ApplicationProfileFieldDefinitionV2 *definition(const QString &key) const;
    // The request the edits make, or the message of the first check they fail.
    Result<ProfileEndpoints::ProfileUpdateV2, QString> prepareSave() const;
    std::optional<QString> confirmationRefusal() const;
    std::optional<QString> educationRefusal() const;
    QList<ApplicationProfileChangeV2> changes() const;
    std::optional<QString> changeRefusal(const QList<ApplicationProfileChangeV2> &changes) const;
    QCoro::Task<> saveAndTell();

    void rebuildFieldRows();
    void refreshFieldRow(const QString &key);
    void rebuildEducationRows();

    Dependencies m_deps;
    std::optional<ApplicationProfileSchemaV2Response> m_schema;
    std::optional<ApplicationProfileV2> m_profile;
    QMap<QString, ApplicationProfileFieldValueV2> m_drafts;
    QSet<QString> m_modifiedKeys;
    QList<ApplicationEducationV2> m_education;
    // One per entry of m_education, in step with it: what the form's rows are known by.
    QList<int> m_educationIdentities;
    int m_nextEducationIdentity = 1;
    bool m_educationDirty = false;
    bool m_sensitiveConsent = false;
    bool m_consentDirty = false;
    bool m_showDisableSensitiveConfirmation = false;
    bool m_confirmed = false;
    // True from creation, so the form shows its loading state before the first load.
    bool m_isLoading = true;
    bool m_isSaving = false;
    std::optional<QString> m_message;
    ApplicationProfileFieldRowsModel *m_fieldRows = nullptr;
    ApplicationProfileEducationRowsModel *m_educationRows = nullptr;
};

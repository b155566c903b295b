/*
 * Loads the application profile's schema and contents, checks the user's edits against them and
 * sends the edits as one update. A load passes both replies to apply(), which replaces the server
 * state, keeps or drops the edits, and rebuilds the rows. A save builds its request in
 * prepareSave(), where the first failed check becomes the message and nothing is sent. After an
 * accepted save or a revision conflict, save() runs load() again, so the next request carries the
 * newly loaded revision. Schema and profile are replaced together, and the checks rely on both
 * being present.
 */
#include "profile/ApplicationAgentProfileViewModel.h"

#include "core/PropertySetter.h"
#include "net/APIClient.h"
#include "profile/ApplicationProfileFieldRules.h"
#include "profile/EducationRowIdentities.h"

#include <QPointer>

#include <algorithm>

ApplicationAgentProfileViewModel::ApplicationAgentProfileViewModel(QObject *parent)
    : ApplicationAgentProfileViewModel(Dependencies{}, parent)
{
}

// Both row models are children of this object and are deleted with it. Field rows are known by
// their schema key, education rows by a local number, because a new entry may have no server id.
ApplicationAgentProfileViewModel::ApplicationAgentProfileViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(dependencies)
    , m_fieldRows(new ApplicationProfileFieldRowsModel([](const ApplicationProfileFieldRow &row) { return row.key; },
                                                       [](const ApplicationProfileFieldRow &row) { return QVariant(row.view); },
                                                       this))
    , m_educationRows(new ApplicationProfileEducationRowsModel(
          [](const ApplicationProfileEducationRow &row) { return row.identity; },
          [](const ApplicationProfileEducationRow &row) { return QVariant(row.view); }, this))
{
}

ApplicationAgentProfileViewModel::~ApplicationAgentProfileViewModel() = default;

APIClient &ApplicationAgentProfileViewModel::api() const { return m_deps.api ? *m_deps.api : APIClient::shared(); }

QString ApplicationAgentProfileViewModel::completenessText() const
{
    return m_profile ? QString::number(m_profile->completeness.percent) + u'%' : QString();
}

QString ApplicationAgentProfileViewModel::revisionText() const
{
    return m_profile ? QString::number(m_profile->revision) : QString();
}

// --- state ---------------------------------------------------------------------------------

void ApplicationAgentProfileViewModel::setIsLoading(bool loading)
{
    assignProperty(m_isLoading, loading, this, &ApplicationAgentProfileViewModel::isLoadingChanged);
}

void ApplicationAgentProfileViewModel::setIsSaving(bool saving)
{
    assignProperty(m_isSaving, saving, this, &ApplicationAgentProfileViewModel::isSavingChanged);
}

// An empty optional clears the message; an empty string would still count as one for hasMessage().
void ApplicationAgentProfileViewModel::setMessage(std::optional<QString> message)
{
    assignProperty(m_message, std::move(message), this, &ApplicationAgentProfileViewModel::messageChanged);
}

void ApplicationAgentProfileViewModel::setSensitiveConsent(bool consent)
{
    assignProperty(m_sensitiveConsent, consent, this, &ApplicationAgentProfileViewModel::sensitiveConsentChanged);
}

void ApplicationAgentProfileViewModel::setConsentDirty(bool dirty)
{
    assignProperty(m_consentDirty, dirty, this, &ApplicationAgentProfileViewModel::consentDirtyChanged);
}

void ApplicationAgentProfileViewModel::setShowDisableSensitiveConfirmation(bool show)
{
    assignProperty(m_showDisableSensitiveConfirmation, show, this,
                   &ApplicationAgentProfileViewModel::showDisableSensitiveConfirmationChanged);
}

void ApplicationAgentProfileViewModel::setConfirmed(bool confirmed)
{
    assignProperty(m_confirmed, confirmed, this, &ApplicationAgentProfileViewModel::confirmedChanged);
}

// --- loading -------------------------------------------------------------------------------

QCoro::Task<> ApplicationAgentProfileViewModel::load(bool preservingEdits)
{
    QPointer<ApplicationAgentProfileViewModel> self(this);
    // The message is left alone here and on success, so the text save() sets before its reload
    // stays visible.
    setIsLoading(true);
    // Both reads go out at once; the profile read is dropped when the schema read fails.
    const CancellationToken profileCancel;
    auto schemaRead = ProfileEndpoints::getApplicationProfileSchemaV2(api());
    auto profileRead = ProfileEndpoints::getApplicationProfileV2(api(), profileCancel);
    const auto schema = co_await schemaRead;
    if (!schema.ok() || !self) {
        profileCancel.cancel();
        // The cancelled read is still awaited, so it has finished before this frame ends.
        const auto dropped = co_await profileRead;
        Q_UNUSED(dropped);
        // Schema, profile and edits stay as they were.
        if (self) {
            // Reading the error is valid here: this branch is entered with a good schema only when
            // self is already null, and a cleared QPointer stays null.
            setMessage(schema.error().errorDescription());
            setIsLoading(false);
        }
        co_return;
    }
    const auto profile = co_await profileRead;
    if (!self)
        co_return;
    // When only the profile read fails, the new schema is dropped as well, so a new schema is
    // never paired with an older profile.
    if (!profile.ok())
        setMessage(profile.error().errorDescription());
    else
        apply(schema.value(), profile.value().profile, preservingEdits);
    setIsLoading(false);
}

void ApplicationAgentProfileViewModel::apply(ApplicationProfileSchemaV2Response schema, ApplicationProfileV2 profile,
                                             bool preservingEdits)
{
    m_schema = std::move(schema);
    m_profile = std::move(profile);
    // The flags are reset before they are tested below, so a full load takes education and consent
    // from the server.
    if (!preservingEdits) {
        m_drafts.clear();
        m_modifiedKeys.clear();
        m_educationDirty = false;
        setConsentDirty(false);
    }
    // In a reload that keeps edits, each untouched part still follows the server. With edited
    // education and unchanged consent, the rows stay and the consent is taken from the new
    // profile.
    if (!m_educationDirty)
        takeServerEducation();
    if (!m_consentDirty)
        setSensitiveConsent(m_profile->sensitiveStorage.consented);
    // A confirmation once ticked stays ticked across a reload that keeps the edits.
    setConfirmed((preservingEdits && m_confirmed) || m_profile->confirmedAt.has_value());
    // The rows are rebuilt after drafts, education and consent are settled, and contentChanged
    // comes last, so its listeners read the finished state.
    rebuildFieldRows();
    rebuildEducationRows();
    emit contentChanged();
}

// The server's rows replace the shown ones (the first load, or the reload after a save);
// each keeps the identity of the row shown for it, so an open entry stays open. A save sends
// the rows without their ids, so the server may store them anew: a row is also the shown one
// whose contents it has, whatever id either carries.
void ApplicationAgentProfileViewModel::takeServerEducation()
{
    // Each server row first gets a fresh number, and a row matched to a shown one then takes over
    // the shown number. The counter only grows, so gaps are normal and no number is handed out
    // twice.
    QList<int> identities;
    for (qsizetype i = 0; i < m_profile->education.size(); ++i)
        identities.append(m_nextEducationIdentity++);
    // Has to run before the assignments below, because it compares the server's rows with those
    // still held in m_education.
    keepEducationRowIdentities(m_profile->education, identities, m_education, m_educationIdentities,
                               [](const ApplicationEducationV2 &was, const ApplicationEducationV2 &row) {
                                   return was.foundationValue() == row.foundationValue();
                               });
    m_education = m_profile->education;
    m_educationIdentities = std::move(identities);
}

// --- saving --------------------------------------------------------------------------------

const ApplicationProfileFieldDefinitionV2 *ApplicationAgentProfileViewModel::definition(const QString &key) const
{
    if (!m_schema)
        return nullptr;
    const auto found = std::find_if(m_schema->fields.cbegin(), m_schema->fields.cend(),
                                    [&](const ApplicationProfileFieldDefinitionV2 &field) { return field.key == key; });
    // The pointer leads into m_schema and is valid only until apply() replaces the schema, so it
    // must not be kept across a co_await.
    return found == m_schema->fields.cend() ? nullptr : &*found;
}

// Checks the whole profile, not just the edits, and only when a confirmation calls for it. It
// dereferences m_schema and m_profile unchecked: prepareSave() tests the first beforehand, save()
// the second.
std::optional<QString> ApplicationAgentProfileViewModel::confirmationRefusal() const
{
    if (!applicationProfileRequiresConfirmedValidation(m_confirmed, m_profile->confirmedAt))
        return std::nullopt;
    // Required fields come first and share one general message. The second pass covers every
    // answered field, optional ones included, and returns that field's own error.
    for (const ApplicationProfileFieldDefinitionV2 &field : m_schema->fields) {
        if (!field.requiredForOnboarding)
            continue;
        const ApplicationProfileFieldValueV2 value = baseline(field.key);
        // A required field left "unknown" passes only if its allowedUnansweredStates contains
        // "unknown"; without such a list only "answered" will do.
        const bool allowedState = value.state == u"answered"
                                  || (field.allowedUnansweredStates && field.allowedUnansweredStates->contains(value.state));
        if (!allowedState || applicationProfileValidationError(value, field))
            return QStringLiteral("Complete every required application-profile field before confirming.");
    }
    for (const ApplicationProfileFieldDefinitionV2 &field : m_schema->fields) {
        const ApplicationProfileFieldValueV2 value = baseline(field.key);
        if (value.state != u"answered")
            continue;
        if (std::optional<QString> error = applicationProfileValidationError(value, field))
            return error;
    }
    return std::nullopt;
}

std::optional<QString> ApplicationAgentProfileViewModel::educationRefusal() const
{
    const bool confirming = applicationProfileRequiresConfirmedValidation(m_confirmed, m_profile->confirmedAt);
    // Edited rows are checked on every save. Unedited ones are checked only when confirming, and
    // then only if education is required or there are rows.
    const bool runs = m_educationDirty || (confirming && (m_schema->educationRequired || !m_education.isEmpty()));
    if (!runs)
        return std::nullopt;
    // Removing every entry is a valid edit unless the schema requires education.
    if (m_education.isEmpty())
        return m_schema->educationRequired ? std::optional(requiredEducationMessage()) : std::nullopt;
    // Completeness is checked across all rows before any format, so a blank required column in the
    // third row is reported ahead of a malformed year in the first.
    for (const ApplicationEducationV2 &row : m_education) {
        for (const ApplicationEducationFieldV2 &column : m_schema->educationFields) {
            // A required column outside the six keys reads "" and so can never be met.
            if (column.required && applicationProfileIsBlank(ApplicationProfileEducationRow::valueOf(row, column.key)))
                return requiredEducationMessage();
        }
    }
    for (const ApplicationEducationV2 &row : m_education) {
        for (const ApplicationEducationFieldV2 &column : m_schema->educationFields) {
            const QString value = ApplicationProfileEducationRow::valueOf(row, column.key);
            // A number column labelled "Grade" gives "Grade needs a valid number."; every other
            // input type gets the "year or date" wording.
            if (!applicationProfileEducationValueIsValid(value, column.inputType))
                return column.label + QStringLiteral(" needs a valid ")
                       + (column.inputType == u"number" ? QStringLiteral("number") : QStringLiteral("year or date"))
                       + u'.';
        }
    }
    return std::nullopt;
}

QList<ApplicationProfileChangeV2> ApplicationAgentProfileViewModel::changes() const
{
    QStringList keys(m_modifiedKeys.cbegin(), m_modifiedKeys.cend());
    // A QSet has no fixed order. Sorting makes the request, and the first refusal changeRefusal()
    // finds, the same for the same edits.
    std::sort(keys.begin(), keys.end());
    QList<ApplicationProfileChangeV2> out;
    for (const QString &key : keys) {
        // Sensitivity, source and confirmation time are the server's to set.
        const ApplicationProfileFieldValueV2 value = baseline(key);
        out.append(ApplicationProfileChangeV2{key, value.state, value.value, value.scope, value.scopeValue});
    }
    return out;
}

// Checks only the changes about to be sent and returns the first error in key order.
std::optional<QString> ApplicationAgentProfileViewModel::changeRefusal(const QList<ApplicationProfileChangeV2> &changes) const
{
    for (const ApplicationProfileChangeV2 &change : changes) {
        // A key the schema no longer defines is still sent; only its scope is checked.
        const ApplicationProfileFieldDefinitionV2 *field = definition(change.key);
        if (field) {
            // The validator takes a full field value, so one is built from an unanswered value
            // with the change's state and content.
            ApplicationProfileFieldValueV2 value = ApplicationProfileFieldValueV2::unanswered();
            value.state = change.state;
            value.value = change.value;
            if (std::optional<QString> error = applicationProfileValidationError(value, *field))
                return error;
        }
        // A missing scope value reads as an empty string and counts as blank. Unknown and global
        // answers need none.
        if (change.state != u"unknown" && change.scope != u"global"
            && applicationProfileIsBlank(change.scopeValue.value_or(QString())))
            return QStringLiteral("Provider- and company-specific answers require a scope value.");
        // The sensitivity comes from the schema, so a key without a definition skips this. The
        // consent tested is the one in the form, so a new consent and the first sensitive answer
        // can go in the same request.
        if (field && applicationProfileRequiresSensitiveStorage(change.state, field->sensitivity) && !m_sensitiveConsent)
            return QStringLiteral("Enable encrypted sensitive storage before saving sensitive answers.");
    }
    return std::nullopt;
}

// Builds the request without sending it or changing any state. The checks run from the general to
// the particular, and the schema test must precede the refusal methods, which dereference it.
Result<ProfileEndpoints::ProfileUpdateV2, QString> ApplicationAgentProfileViewModel::prepareSave() const
{
    const bool hasChanges = !m_modifiedKeys.isEmpty() || m_educationDirty || m_consentDirty;
    // m_confirmed is also true for a profile already confirmed on the server, so this stops only
    // an unconfirmed profile without edits.
    if (!hasChanges && !m_confirmed)
        return QStringLiteral("Make a profile change or confirm the profile before saving.");
    if (!m_schema)
        return QStringLiteral("The application-profile schema is unavailable. Reload and try again.");
    if (std::optional<QString> refusal = confirmationRefusal())
        return *refusal;
    if (std::optional<QString> refusal = educationRefusal())
        return *refusal;
    ProfileEndpoints::ProfileUpdateV2 update;
    update.changes = changes();
    if (std::optional<QString> refusal = changeRefusal(update.changes))
        return *refusal;
    // The revision these edits were made against; save() treats status 409 as a sign that the
    // server has moved on.
    update.expectedRevision = m_profile->revision;
    // The rows are sent as a complete list, and only when edited; otherwise the field stays unset.
    // The consent below works the same way.
    if (m_educationDirty)
        update.education = m_education;
    if (m_consentDirty)
        update.sensitiveStorageConsent = m_sensitiveConsent;
    // A confirmation is sent only until the loaded profile carries a confirmation time.
    if (m_confirmed && !m_profile->confirmedAt)
        update.confirmProfile = true;
    return update;
}

// Returns whether the server accepted the update, not whether the reload after it worked.
QCoro::Task<bool> ApplicationAgentProfileViewModel::save()
{
    // A save under way, or nothing loaded to save against: refused without a word.
    if (m_isSaving || !m_profile)
        co_return false;
    const Result<ProfileEndpoints::ProfileUpdateV2, QString> prepared = prepareSave();
    if (!prepared.ok()) {
        setMessage(prepared.error());
        co_return false;
    }
    QPointer<ApplicationAgentProfileViewModel> self(this);
    setIsSaving(true);
    // Removes the previous result, so an old error is not shown while this request is under way.
    setMessage(std::nullopt);
    // Sent once: the pipeline never repeats a PATCH on its own, and a new press is a new
    // request with its own id.
    auto send = ProfileEndpoints::updateApplicationProfileV2(api(), prepared.value());
    const auto reply = co_await send;
    if (!self)
        co_return false;
    // A reply can arrive intact and still report no success. That shows "Save failed", triggers no
    // reload and leaves the edits in place.
    const bool accepted = reply.ok() && reply.value().success;
    const bool conflict = !reply.ok() && reply.error().is(APIError::Kind::ServerErrorDetailed)
                          && reply.error().statusCode() == 409;
    if (reply.ok())
        setMessage(accepted ? savedMessage() : saveFailedMessage());
    else
        setMessage(conflict ? conflictMessage() : reply.error().errorDescription());
    // Accepted: start again from the server's state. A conflict: take the newest revision
    // and keep the edits, so that the next save can go at once. Otherwise all stays.
    if (accepted || conflict) {
        // The flag decides what happens to the edits: false after acceptance drops them, true
        // after a conflict keeps them. m_isSaving remains set throughout, so another save is
        // refused until the reload has ended. If the reload fails, its error replaces the message
        // set above.
        auto reload = load(conflict);
        co_await reload;
        if (!self)
            co_return accepted;
    }
    setIsSaving(false);
    co_return accepted;
}

QCoro::Task<> ApplicationAgentProfileViewModel::saveAndTell()
{
    QPointer<ApplicationAgentProfileViewModel> self(this);
    auto task = save();
    const bool accepted = co_await task;
    // An accepted save is announced only while the view model still exists, since the signal is
    // sent from it.
    if (self && accepted)
        emit saved();
}

// QCoro tasks run to their end once started; their frames outlive these handles.
void ApplicationAgentProfileViewModel::startLoad()
{
    // Passing false discards unsaved edits, but only once both reads have succeeded.
    auto task = load(false);
    Q_UNUSED(task);
}

void ApplicationAgentProfileViewModel::startSave()
{
    // Goes through saveAndTell() because save() itself does not emit saved().
    auto task = saveAndTell();
    Q_UNUSED(task);
}

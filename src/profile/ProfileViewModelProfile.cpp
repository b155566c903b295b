// The profile half of the profile view model: the shared load, the refresh that keeps
// unsaved edits, the save, and the form's field writes.
#include "profile/ProfileViewModel.h"

#include "analytics/AnalyticsService.h"
#include "profile/ApplicationProfileMerge.h"
#include "profile/EducationFormRow.h"
#include "profile/ProfileAnswerVocabulary.h"
#include "profile/ProfileEndpoints.h"

#include <variant>

namespace {

// A null result tells the setters below that the key names no scalar, and they then leave the
// profile untouched.
const ApplicationProfile::Scalar *scalarNamed(const QString &key)
{
    for (const ApplicationProfile::Scalar &scalar : ApplicationProfile::scalars()) {
        if (QStringView(scalar.key) == key)
            return &scalar;
    }
    return nullptr;
}

// Only these keys are answered from a fixed list. For any other key the empty result makes
// setProfileChoice refuse the write.
std::optional<ProfileAnswerVocabulary> vocabularyOf(const QString &key)
{
    if (key == u"pronouns")
        return ProfileAnswerVocabulary::Pronouns;
    if (key == u"visaType")
        return ProfileAnswerVocabulary::VisaType;
    if (key == u"workArrangement")
        return ProfileAnswerVocabulary::WorkArrangement;
    if (key == u"willingToRelocate")
        return ProfileAnswerVocabulary::WillingToRelocate;
    if (key == u"degreeType")
        return ProfileAnswerVocabulary::DegreeType;
    return std::nullopt;
}

// The ten fields the completion badge counts.
const std::optional<QString> ApplicationProfile::*const countedFields[] = {
    &ApplicationProfile::firstName,  &ApplicationProfile::lastName,     &ApplicationProfile::email,
    &ApplicationProfile::phone,      &ApplicationProfile::city,         &ApplicationProfile::state,
    &ApplicationProfile::country,    &ApplicationProfile::linkedinUrl,  &ApplicationProfile::currentCompany,
    &ApplicationProfile::currentTitle,
};

} // namespace

// --- reads ---------------------------------------------------------------------------------

QVariantMap ProfileViewModel::profileFields() const
{
    QVariantMap out;
    if (!m_profile)
        return out;
    // A field with no value gets no key in the map, so a missing key is how a reader recognises an
    // unanswered question. The visit keeps each value's own type: text goes in as a string and a
    // flag as a bool.
    for (const ApplicationProfile::Scalar &scalar : ApplicationProfile::scalars()) {
        std::visit(
            [&](auto field) {
                if (const auto &value = (*m_profile).*field)
                    out.insert(QString::fromUtf16(scalar.key), QVariant::fromValue(*value));
            },
            scalar.field);
    }
    return out;
}

int ProfileViewModel::completion(const std::optional<ApplicationProfile> &profile)
{
    if (!profile)
        return 0;
    int filled = 0;
    for (const auto field : countedFields) {
        const std::optional<QString> &value = (*profile).*field;
        // Text of only spaces counts as empty. With seven fields set and one of them blank, filled
        // ends at 6 and the result is 6 * 100 / 10 = 60.
        filled += value && !value->trimmed().isEmpty();
    }
    // Whole counts of ten: exactly 30 for three, never 29 through rounding.
    return filled * 100 / int(std::size(countedFields));
}

QStringList ProfileViewModel::pronounChoices()
{
    return ProfileAnswerVocabularies::cases(ProfileAnswerVocabulary::Pronouns);
}

QStringList ProfileViewModel::visaTypeChoices()
{
    return ProfileAnswerVocabularies::cases(ProfileAnswerVocabulary::VisaType);
}

QStringList ProfileViewModel::degreeTypeChoices()
{
    return ProfileAnswerVocabularies::cases(ProfileAnswerVocabulary::DegreeType);
}

// --- state ---------------------------------------------------------------------------------

void ProfileViewModel::setProfile(std::optional<ApplicationProfile> profile)
{
    // Row identities are carried over while m_profile still holds the old rows; after the move
    // below there would be nothing to take them from. If either side has no education list, this
    // step is skipped.
    if (profile && profile->education && m_profile && m_profile->education)
        keepApplicationEducationIdentities(*profile->education, *m_profile->education);
    m_profile = std::move(profile);
    // The rows are rebuilt before the signal, so a listener to profileChanged finds the rows model
    // already in step with m_profile.
    syncEducationRows();
    emit profileChanged();
}

// Replaces the whole contents of the rows model; no profile, or a profile without an education
// list, gives zero rows. Call it after adding or replacing entries. For a change inside one entry,
// editEducation updates just that row.
void ProfileViewModel::syncEducationRows()
{
    QList<EducationFormRow> rows;
    if (m_profile && m_profile->education) {
        for (const EducationEntry &entry : *m_profile->education)
            rows.append(EducationFormRow{entry});
    }
    static_cast<EducationRowsModel *>(m_educationRows)->setRows(std::move(rows));
}

void ProfileViewModel::setProfileLoading(bool loading)
{
    // Listeners hear only real changes, here and in setSaving, which shares the same signal.
    if (m_isProfileLoading == loading)
        return;
    m_isProfileLoading = loading;
    emit profileStateChanged();
}

void ProfileViewModel::setSaving(bool saving)
{
    if (m_isSaving == saving)
        return;
    m_isSaving = saving;
    emit profileStateChanged();
}

// --- loading -------------------------------------------------------------------------------

QCoro::Task<> ProfileViewModel::loadProfileIfNeeded()
{
    // A running load is joined even when a profile is already present, so the caller resumes only
    // once that load has ended.
    if (m_profileLoad) {
        auto running = m_profileLoad->result();
        co_await running;
        co_return;
    }
    // A failed first load still counts as attempted, so calling this again does not repeat the
    // request; retryProfileLoad does.
    if (m_profile || m_hasAttemptedInitialProfileLoad)
        co_return;
    m_hasAttemptedInitialProfileLoad = true;
    auto load = startOrJoinProfileLoad(false);
    co_await load;
}

QCoro::Task<> ProfileViewModel::retryProfileLoad()
{
    // Skips the checks of loadProfileIfNeeded. If no load is running, this starts a plain one,
    // which on success replaces m_profile along with any unsaved edits.
    auto load = startOrJoinProfileLoad(false);
    co_await load;
}

QCoro::Task<> ProfileViewModel::refreshProfilePreservingLocalEdits()
{
    QPointer<ProfileViewModel> self(this);
    if (m_profileLoad) {
        // A running refresh already brings the server's copy in; a plain load does not keep
        // edits made since it started, so a merging load follows it.
        const bool joinedRefresh = m_profileLoadPreservesLocalEdits;
        // The mode was copied above because performProfileLoad clears the flag before it returns,
        // so reading it after this wait would give false.
        auto running = m_profileLoad->result();
        co_await running;
        if (!self || joinedRefresh)
            co_return;
    }
    auto load = startOrJoinProfileLoad(true);
    co_await load;
}

// The argument takes effect only when a new load starts. A caller that joins a running load gets
// that load's mode, whatever it asked for.
QCoro::Task<> ProfileViewModel::startOrJoinProfileLoad(bool preservingLocalEdits)
{
    if (!m_profileLoad) {
        m_profileLoadPreservesLocalEdits = preservingLocalEdits;
        QPointer<ProfileViewModel> self(this);
        // The task holds a guarded pointer because it can outlast the model. If it has already
        // finished when start returns, performProfileLoad has cleared m_profileLoad by then;
        // storing the task afterwards would leave a finished load for later callers to join, and
        // no new request would be made.
        SharedTask<bool> started = SharedTask<bool>::start(
            [self, preservingLocalEdits] { return performProfileLoad(self, preservingLocalEdits); });
        // Stored before anything waits, so every later caller joins this load.
        if (!started.isFinished())
            m_profileLoad = started;
        auto finished = started.result();
        co_await finished;
        co_return;
    }
    auto running = m_profileLoad->result();
    co_await running;
}

QCoro::Task<bool> ProfileViewModel::performProfileLoad(QPointer<ProfileViewModel> self, bool preservingLocalEdits)
{
    // The pointer is used unchecked up to the first wait, so a load must be started while the
    // model is alive.
    self->setProfileLoading(true);
    self->setErrorMessage(std::nullopt);
    auto call = ProfileEndpoints::getApplicationProfile(self->api());
    const auto reply = co_await call;
    // The model may be destroyed during the request. None of its members may be touched then, not
    // even to clear m_profileLoad.
    if (!self)
        co_return false;
    // Both failure branches leave m_profile and m_lastLoadedProfile as they were, so the form
    // keeps its contents and a later refresh still merges against the last good copy.
    if (!reply.ok()) {
        self->setErrorMessage(reply.error().errorDescription());
    } else if (!reply.value().success) {
        self->setErrorMessage(preservingLocalEdits ? QStringLiteral("Failed to refresh profile")
                                                   : QStringLiteral("Failed to load profile"));
    } else {
        // A successful reply without a profile counts as an empty one. m_profile is then set,
        // which the form's setters need before they write anything.
        const ApplicationProfile server = reply.value().profile.value_or(ApplicationProfile{});
        if (preservingLocalEdits) {
            // Read now, after the reply: edits typed while it was on its way are kept.
            self->setProfile(mergeApplicationProfile(server, self->m_lastLoadedProfile, self->m_profile));
        } else {
            self->setProfile(server);
            self->analytics().track(QStringLiteral("profile_loaded"));
        }
        // The baseline names its rows as the form does, so the next refresh still sees an
        // edit in place as one and merges it row by row.
        ApplicationProfile baseline = server;
        if (baseline.education && self->m_profile && self->m_profile->education)
            keepApplicationEducationIdentities(*baseline.education, *self->m_profile->education);
        // The baseline is the server's copy, not the merged result. If the server holds the city
        // "Oslo" and the user has typed "Bergen", the baseline stays "Oslo", so the next refresh
        // can still recognise "Bergen" as an unsaved edit.
        self->m_lastLoadedProfile = std::move(baseline);
    }
    // Cleared before the loading signal and before waiting callers resume, so they can start a
    // load of their own, as refreshProfilePreservingLocalEdits does after joining a plain one.
    self->m_profileLoad.reset();
    self->m_profileLoadPreservesLocalEdits = false;
    self->setProfileLoading(false);
    // True means the request got a reply, not that a profile was loaded: a reply with success
    // false also ends here with true.
    co_return reply.ok();
}

// --- saving --------------------------------------------------------------------------------

QCoro::Task<> ProfileViewModel::saveProfile()
{
    if (!m_profile)
        co_return;
    QPointer<ProfileViewModel> self(this);
    // A snapshot, because the form can still be edited while the request is on its way.
    const ApplicationProfile sent = *m_profile;
    setSaving(true);
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);
    auto call = ProfileEndpoints::updateApplicationProfile(api(), sent);
    const auto reply = co_await call;
    if (!self)
        co_return;
    if (!reply.ok()) {
        setErrorMessage(reply.error().errorDescription());
    } else if (reply.value().success) {
        // The baseline becomes what was sent, not the current m_profile, so an edit made during
        // the save still counts as unsaved at the next refresh. A failed save leaves the old
        // baseline in place.
        m_lastLoadedProfile = sent;
        setSuccessMessage(QStringLiteral("Profile saved"));
        analytics().track(QStringLiteral("profile_saved"));
    } else {
        setErrorMessage(reply.value().error.value_or(QStringLiteral("Failed to save profile")));
    }
    setSaving(false);
}

// --- the form's writes ---------------------------------------------------------------------

void ProfileViewModel::editProfile(const std::function<void(ApplicationProfile &)> &edit)
{
    // Edits made before a profile has loaded are dropped.
    if (!m_profile)
        return;
    // The education rows are not rebuilt here, so an edit passed in must leave the education list
    // alone or the rows model falls behind m_profile.
    edit(*m_profile);
    emit profileChanged();
}

void ProfileViewModel::setProfileText(const QString &key, const QString &text)
{
    const ApplicationProfile::Scalar *scalar = scalarNamed(key);
    // The type is checked first because std::get throws when the variant holds another
    // alternative, for example when a flag's key is passed here.
    if (!scalar || !std::holds_alternative<ApplicationProfile::TextField>(scalar->field))
        return;
    const auto field = std::get<ApplicationProfile::TextField>(scalar->field);
    editProfile([&](ApplicationProfile &profile) {
        // Clearing the text removes the answer, so the key also disappears from profileFields.
        // Text of only spaces is stored as typed.
        profile.*field = text.isEmpty() ? std::nullopt : std::optional(text);
    });
}

void ProfileViewModel::setProfileChoice(const QString &key, const QString &value)
{
    const ApplicationProfile::Scalar *scalar = scalarNamed(key);
    const std::optional<ProfileAnswerVocabulary> vocabulary = vocabularyOf(key);
    if (!scalar || !vocabulary || !std::holds_alternative<ApplicationProfile::TextField>(scalar->field))
        return;
    const auto field = std::get<ApplicationProfile::TextField>(scalar->field);
    editProfile([&](ApplicationProfile &profile) {
        // What is stored is the result of the vocabulary lookup, not the value passed in.
        profile.*field = ProfileAnswerVocabularies::named(*vocabulary, value);
    });
}

void ProfileViewModel::setProfileFlag(const QString &key, bool value)
{
    const ApplicationProfile::Scalar *scalar = scalarNamed(key);
    if (!scalar || !std::holds_alternative<ApplicationProfile::BoolField>(scalar->field))
        return;
    const auto field = std::get<ApplicationProfile::BoolField>(scalar->field);
    editProfile([&](ApplicationProfile &profile) {
        // This writes true or false; an answered flag cannot be returned to unanswered through
        // this setter.
        profile.*field = value;
    });
}

void ProfileViewModel::addEducation()
{
    if (!m_profile)
        return;
    // The list itself is optional, so the first row has to create it.
    if (!m_profile->education)
        m_profile->education = QList<EducationEntry>{};
    m_profile->education->append(EducationEntry{});
    // Changed directly instead of through editProfile, because the rows must be rebuilt before
    // profileChanged goes out.
    syncEducationRows();
    emit profileChanged();
}

void ProfileViewModel::editEducation(int row, const std::function<void(EducationEntry &)> &edit)
{
    // Rows follow the order of the list, so with two entries only 0 and 1 are accepted; an index
    // left over from a longer list is ignored.
    if (!m_profile || !m_profile->education || row < 0 || row >= m_profile->education->size())
        return;
    EducationEntry &entry = (*m_profile->education)[row];
    edit(entry);
    // One row changes, so the other rows' fields (and this one's caret) stay as they are.
    static_cast<EducationRowsModel *>(m_educationRows)->updateRow(EducationFormRow{entry});
    emit profileChanged();
}

void ProfileViewModel::setEducationText(int row, const QString &key, const QString &text)
{
    QString EducationEntry::*field = key == u"schoolName"     ? &EducationEntry::schoolName
                                     : key == u"fieldOfStudy" ? &EducationEntry::fieldOfStudy
                                                              : nullptr;
    // Any other key selects no member and writes nothing. These two fields are plain strings, so
    // an empty text is stored as empty, unlike in setProfileText.
    if (!field)
        return;
    editEducation(row, [&](EducationEntry &entry) {
        entry.*field = text;
    });
}

void ProfileViewModel::setEducationChoice(int row, const QString &key, const QString &value)
{
    if (key != u"degreeType")
        return;
    editEducation(row, [&](EducationEntry &entry) {
        entry.degreeType = ProfileAnswerVocabularies::named(ProfileAnswerVocabulary::DegreeType, value);
    });
}

// --- started from QML ----------------------------------------------------------------------

QCoro::Task<> ProfileViewModel::appearForProfile()
{
    QPointer<ProfileViewModel> self(this);
    analytics().track(QStringLiteral("profile_viewed"));
    auto load = loadProfileIfNeeded();
    co_await load;
    // Emitted once loading is over, whether it succeeded, failed or was not needed, provided the
    // model still exists.
    if (self)
        emit profileShown();
}

// These starters are for callers that cannot await. The outcome reaches them only through the
// model's state and signals.
void ProfileViewModel::showProfile() { startDetached(appearForProfile()); }
void ProfileViewModel::startRetryProfileLoad() { startDetached(retryProfileLoad()); }
void ProfileViewModel::startRefreshProfilePreservingLocalEdits() { startDetached(refreshProfilePreservingLocalEdits()); }
void ProfileViewModel::startSaveProfile() { startDetached(saveProfile()); }

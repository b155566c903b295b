/*
 * Turns the wizard's saved progress into compact JSON and back. Reading goes from bytes through
 * decode to fromJson, which pulls each key through a StrictReader; the reader notes a failure in
 * one flag and carries on, and fromJson looks at that flag once at the end, so a half-read draft
 * is not returned. Writing uses the same key names, so a key renamed on one side must be renamed
 * on the other. The step is kept as text and only interpreted by formStep, so an unknown step name
 * does not fail the decoding.
 */
#include "onboarding/OnboardingWizardDraft.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Reads one key of the record. Absent or null gives the fallback unless the key is
// required; any other type than the expected one fails the record.
class StrictReader
{
public:
    explicit StrictReader(const QJsonObject &object) : m_object(object) {}

    bool ok() const { return m_ok; }

    bool boolean(const char *key, bool fallback, bool required = false)
    {
        const QJsonValue value = present(key, required);
        if (value.isUndefined())
            return fallback;
        // A wrong type returns the fallback too, but expect has failed the record by then, so the
        // value is not used.
        return expect(value.isBool()) ? value.toBool() : fallback;
    }
    QString text(const char *key, const QString &fallback, bool required = false)
    {
        const QJsonValue value = present(key, required);
        if (value.isUndefined())
            return fallback;
        return expect(value.isString()) ? value.toString() : fallback;
    }
    std::optional<qint64> integer(const char *key)
    {
        const QJsonValue value = present(key, false);
        // Absence is tested before the type, since an absent key is allowed here while 2.5 or "3"
        // fails the record.
        if (value.isUndefined() || !expect(isInteger(value)))
            return std::nullopt;
        return value.toInteger();
    }
    QStringList texts(const char *key, bool required = false)
    {
        QStringList out;
        for (const QJsonValue &element : array(key, required)) {
            // One bad element discards the whole list: ["a", 3] gives an empty list and a failed
            // record, not ["a"].
            if (!expect(element.isString()))
                return {};
            out.append(element.toString());
        }
        return out;
    }
    QList<qint64> integers(const char *key)
    {
        QList<qint64> out;
        for (const QJsonValue &element : array(key, false)) {
            if (!expect(isInteger(element)))
                return {};
            out.append(element.toInteger());
        }
        return out;
    }
    // Gives an empty array both for an absent key and for a wrong type, so callers can loop over
    // the result without a check; for an optional key only the flag tells the two apart.
    QJsonArray array(const char *key, bool required)
    {
        const QJsonValue value = present(key, required);
        if (value.isUndefined() || !expect(value.isArray()))
            return {};
        return value.toArray();
    }
    // The flag only ever goes from true to false, so a later good key cannot undo an earlier
    // failure. The return value speaks for this one condition alone.
    bool expect(bool condition)
    {
        m_ok = m_ok && condition;
        return condition;
    }

private:
    // toInteger gives 0 for a number with a fraction, so 2.5 is compared with 0 and refused, while
    // 3.0 matches 3 and passes. isDouble comes first because a non-number would give 0 on both
    // sides.
    static bool isInteger(const QJsonValue &value)
    {
        return value.isDouble() && value.toDouble() == double(value.toInteger());
    }
    // Undefined stands for absent or null.
    QJsonValue present(const char *key, bool required)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) {
            if (required)
                m_ok = false;
            return QJsonValue(QJsonValue::Undefined);
        }
        return value;
    }

    // A reference, not a copy: the object handed to the constructor must outlive the reader, as
    // the parameter of fromJson does.
    const QJsonObject &m_object;
    bool m_ok = true;
};

QJsonArray toArray(const QStringList &values)
{
    return QJsonArray::fromStringList(values);
}

QJsonArray toArray(const QList<qint64> &values)
{
    QJsonArray out;
    for (qint64 value : values)
        out.append(value);
    return out;
}

} // namespace

std::optional<OnboardingStep> OnboardingWizardDraft::formStep() const
{
    const std::optional<OnboardingStep> step = OnboardingSteps::fromRawValue(stepRawValue);
    // An unknown name and a known step outside the form list both end up as none, so a returned
    // step is always in formSteps.
    if (!step || !OnboardingSteps::formSteps().contains(*step))
        return std::nullopt;
    return step;
}

std::optional<OnboardingWizardDraft> OnboardingWizardDraft::fromJson(const QJsonObject &object)
{
    StrictReader r(object);
    OnboardingWizardDraft d;
    d.accountId = r.integer("accountId");
    // Required means present with the right type, not filled in: "" and [] pass.
    d.stepRawValue = r.text("stepRawValue", {}, true);
    d.wantedJobFunctions = r.texts("wantedJobFunctions", true);
    d.includesFullTime = r.boolean("includesFullTime", false, true);
    d.includesInternships = r.boolean("includesInternships", false, true);
    d.internshipLevels = r.texts("internshipLevels", true);
    d.locationFilterRawValue = r.text("locationFilterRawValue", {}, true);
    d.needsSponsorship = r.boolean("needsSponsorship", false, true);
    // The fallback is the struct's own initial value, so this default is set in one place; the
    // literal fallbacks below repeat the header's initial values and must change with them.
    d.notificationFrequency = r.text("notificationFrequency", d.notificationFrequency);
    d.notificationsFavoritesOnly = r.boolean("notificationsFavoritesOnly", false);
    d.favoritesDailyDigest = r.boolean("favoritesDailyDigest", true);
    d.rolesSelectionConfirmed = r.boolean("rolesSelectionConfirmed", false);
    d.modalitySelectionConfirmed = r.boolean("modalitySelectionConfirmed", false);
    d.locationSelectionConfirmed = r.boolean("locationSelectionConfirmed", false);
    d.workAuthorizationSelectionConfirmed = r.boolean("workAuthorizationSelectionConfirmed", false);
    d.notificationSelectionConfirmed = r.boolean("notificationSelectionConfirmed", false);
    for (const QJsonValue &element : r.array("selectedCompanies", false)) {
        // An element that is not an object counts as a failed company, and one failed company
        // fails the whole draft.
        const std::optional<OnboardingDraftCompany> company =
            element.isObject() ? OnboardingDraftCompany::fromJson(element.toObject()) : std::nullopt;
        if (!r.expect(company.has_value()))
            break;
        d.selectedCompanies.append(*company);
    }
    d.favoritedCompanyIds = r.integers("favoritedCompanyIds");
    d.pendingUnfavoriteCompanyIds = r.integers("pendingUnfavoriteCompanyIds");
    d.requestedCompanyNames = r.texts("requestedCompanyNames");
    d.companySelectionInitialized = r.boolean("companySelectionInitialized", false);
    // Left empty when absent, so "no answer" stays distinct from 0 years.
    if (const std::optional<qint64> years = r.integer("candidateExperienceYears"))
        d.candidateExperienceYears = int(*years);
    d.experienceFilterVersion = r.integer("experienceFilterVersion").value_or(0);
    d.experienceFilterActive = r.boolean("experienceFilterActive", false);
    d.experienceSelectionConfirmed = r.boolean("experienceSelectionConfirmed", false);
    if (!r.ok())
        return std::nullopt;
    return d;
}

std::optional<OnboardingWizardDraft> OnboardingWizardDraft::decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A JSON array parses without error, hence the second test.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

QJsonObject OnboardingWizardDraft::toJson() const
{
    QJsonArray companies;
    for (const OnboardingDraftCompany &company : selectedCompanies)
        companies.append(company.toJson());
    QJsonObject out{
        {QStringLiteral("stepRawValue"), stepRawValue},
        {QStringLiteral("wantedJobFunctions"), toArray(wantedJobFunctions)},
        {QStringLiteral("includesFullTime"), includesFullTime},
        {QStringLiteral("includesInternships"), includesInternships},
        {QStringLiteral("internshipLevels"), toArray(internshipLevels)},
        {QStringLiteral("locationFilterRawValue"), locationFilterRawValue},
        {QStringLiteral("needsSponsorship"), needsSponsorship},
        {QStringLiteral("notificationFrequency"), notificationFrequency},
        {QStringLiteral("notificationsFavoritesOnly"), notificationsFavoritesOnly},
        {QStringLiteral("favoritesDailyDigest"), favoritesDailyDigest},
        {QStringLiteral("rolesSelectionConfirmed"), rolesSelectionConfirmed},
        {QStringLiteral("modalitySelectionConfirmed"), modalitySelectionConfirmed},
        {QStringLiteral("locationSelectionConfirmed"), locationSelectionConfirmed},
        {QStringLiteral("workAuthorizationSelectionConfirmed"), workAuthorizationSelectionConfirmed},
        {QStringLiteral("notificationSelectionConfirmed"), notificationSelectionConfirmed},
        {QStringLiteral("selectedCompanies"), companies},
        {QStringLiteral("favoritedCompanyIds"), toArray(favoritedCompanyIds)},
        {QStringLiteral("pendingUnfavoriteCompanyIds"), toArray(pendingUnfavoriteCompanyIds)},
        {QStringLiteral("requestedCompanyNames"), toArray(requestedCompanyNames)},
        {QStringLiteral("companySelectionInitialized"), companySelectionInitialized},
        {QStringLiteral("experienceFilterVersion"), experienceFilterVersion},
        {QStringLiteral("experienceFilterActive"), experienceFilterActive},
        {QStringLiteral("experienceSelectionConfirmed"), experienceSelectionConfirmed},
    };
    // The two optional values are left out rather than written as null; fromJson reads either form
    // as none.
    if (accountId)
        out.insert(QStringLiteral("accountId"), *accountId);
    if (candidateExperienceYears)
        out.insert(QStringLiteral("candidateExperienceYears"), *candidateExperienceYears);
    return out;
}

QByteArray OnboardingWizardDraft::encode() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

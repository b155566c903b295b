/*
 * Reads the application profile from JSON and writes it in two forms, with the table in scalars()
 * driving all three. Reading walks the table and treats willingToRelocate apart from it. Both
 * writers start from scalarObject(), which turns the table into a full object with nulls; toJson()
 * then filters the nulls out, while updateBody() keeps them. Education is a list, not a scalar, so
 * each of them handles it separately.
 */
#include "profile/ApplicationProfile.h"

#include "net/APIResponses.h"

#include <QJsonArray>

namespace {

// A text passes through unchanged, even an empty one, and true becomes "Yes". Null, numbers,
// arrays and objects give nullopt.
std::optional<QString> relocationText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    return std::nullopt;
}

// Only a missing value becomes null; a present false, 0 or "" is written as itself.
template<typename T>
QJsonValue jsonOf(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The member pointer picks the form of each row, so the list and its rows are written in the same
// form.
QJsonArray educationArray(const QList<EducationEntry> &rows, QJsonObject (EducationEntry::*form)() const)
{
    QJsonArray out;
    for (const EducationEntry &row : rows)
        out.append((row.*form)());
    return out;
}

// Every scalar under its key (missing ones as null).
QJsonObject scalarObject(const ApplicationProfile &profile)
{
    QJsonObject out;
    for (const ApplicationProfile::Scalar &scalar : ApplicationProfile::scalars()) {
        const QString key = QString::fromUtf16(scalar.key);
        // The variant holds one of three member pointer types, and the generic lambda is compiled
        // for each, so jsonOf() gets the field's real type.
        std::visit([&](auto field) { out.insert(key, jsonOf(profile.*field)); }, scalar.field);
    }
    return out;
}

} // namespace

const QList<ApplicationProfile::Scalar> &ApplicationProfile::scalars()
{
    // Built once, on first use. An entry added here is read and written without further code,
    // provided its type is one of the variant's three.
    static const QList<Scalar> table{
        {u"firstName", &ApplicationProfile::firstName},
        {u"lastName", &ApplicationProfile::lastName},
        {u"email", &ApplicationProfile::email},
        {u"phone", &ApplicationProfile::phone},
        {u"linkedinUrl", &ApplicationProfile::linkedinUrl},
        {u"portfolioUrl", &ApplicationProfile::portfolioUrl},
        {u"workAuthorization", &ApplicationProfile::workAuthorization},
        {u"streetAddress", &ApplicationProfile::streetAddress},
        {u"city", &ApplicationProfile::city},
        {u"state", &ApplicationProfile::state},
        {u"zipCode", &ApplicationProfile::zipCode},
        {u"country", &ApplicationProfile::country},
        {u"pronouns", &ApplicationProfile::pronouns},
        {u"currentCompany", &ApplicationProfile::currentCompany},
        {u"currentTitle", &ApplicationProfile::currentTitle},
        {u"githubUrl", &ApplicationProfile::githubUrl},
        {u"legallyAuthorized", &ApplicationProfile::legallyAuthorized},
        {u"requiresSponsorship", &ApplicationProfile::requiresSponsorship},
        {u"visaType", &ApplicationProfile::visaType},
        {u"desiredSalaryMin", &ApplicationProfile::desiredSalaryMin},
        {u"desiredSalaryMax", &ApplicationProfile::desiredSalaryMax},
        {u"earliestStartDate", &ApplicationProfile::earliestStartDate},
        {u"workArrangement", &ApplicationProfile::workArrangement},
        {u"willingToRelocate", &ApplicationProfile::willingToRelocate},
    };
    return table;
}

std::optional<ApplicationProfile> ApplicationProfile::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfile profile;
    for (const ApplicationProfile::Scalar &scalar : ApplicationProfile::scalars()) {
        const QStringView key(scalar.key);
        // May arrive as a boolean, which the strict text read below would count as a failure of
        // the whole profile.
        if (key == u"willingToRelocate")
            continue;
        std::visit([&](auto field) {
            using Value = typename std::remove_reference_t<decltype(profile.*field)>::value_type;
            // Value is the type inside the optional, such as qint64 for desiredSalaryMin, and so
            // sets the JSON type the reader accepts.
            profile.*field = r.optional<Value>(key);
        }, scalar.field);
    }
    // Takes the raw JSON value whatever its type; a missing one becomes a null value, which
    // relocationText() turns into nullopt.
    profile.willingToRelocate = relocationText(r.lenient<QJsonValue>(u"willingToRelocate").value_or(QJsonValue()));
    profile.education = r.optional<QList<EducationEntry>>(u"education");
    if (!r.ok())
        return std::nullopt;
    return profile;
}

QJsonObject ApplicationProfile::toJson() const
{
    QJsonObject out;
    const QJsonObject all = scalarObject(*this);
    for (auto it = all.begin(); it != all.end(); ++it) {
        // Null can only mean missing here, since jsonOf() never gives it for a present value.
        if (!it.value().isNull())
            out.insert(it.key(), it.value());
    }
    if (education)
        out.insert(QStringLiteral("education"), educationArray(*education, &EducationEntry::toJson));
    return out;
}

QJsonObject ApplicationProfile::updateBody() const
{
    QJsonObject out = scalarObject(*this);
    // An empty list is written as an empty array, while a missing one leaves the key out, so the
    // two stay distinct in the body.
    if (education)
        out.insert(QStringLiteral("education"), educationArray(*education, &EducationEntry::updateBody));
    return out;
}

/*
 * Answers every question about a role family from one constant table holding its server string,
 * label, symbol and colour. Lookups by enum value index straight into the table, while lookups by
 * server string scan it, and the list of all families is built from it as well. A new family
 * therefore needs its enum value and its row at the same position in both.
 */
#include "jobs/JobFunction.h"

#include <QSet>
#include <algorithm>
#include <array>

namespace {

// One row of the table. The views point at string literals, so they stay valid for the whole run.
struct FunctionInfo
{
    JobFunction function;
    QLatin1StringView raw;
    QLatin1StringView displayName;
    QLatin1StringView icon;
    QRgb color; // the dark-appearance palette; the app is always dark
};

// Row order must follow the enum, since info uses the enum's number as the index; a swapped pair
// would give each family the other's label. Legal and Support hold 0 because color handles them
// before it reads this field.
constexpr std::array<FunctionInfo, 14> functionTable{{
    {JobFunction::Product, QLatin1StringView("product"), QLatin1StringView("Product"), QLatin1StringView("cube.fill"), 0xFF0A84FF},
    {JobFunction::Engineering, QLatin1StringView("engineering"), QLatin1StringView("Engineering"),
     QLatin1StringView("chevron.left.forwardslash.chevron.right"), 0xFFBF5AF2},
    {JobFunction::Design, QLatin1StringView("design"), QLatin1StringView("Design"), QLatin1StringView("paintbrush.fill"), 0xFFFF375F},
    {JobFunction::Data, QLatin1StringView("data"), QLatin1StringView("Data"), QLatin1StringView("chart.bar.fill"), 0xFF64D2FF},
    {JobFunction::Marketing, QLatin1StringView("marketing"), QLatin1StringView("Marketing"), QLatin1StringView("megaphone.fill"), 0xFFFF9F0A},
    {JobFunction::Sales, QLatin1StringView("sales"), QLatin1StringView("Sales"), QLatin1StringView("dollarsign.circle.fill"), 0xFF30D158},
    {JobFunction::Partnerships, QLatin1StringView("partnerships"), QLatin1StringView("BD & Partnerships"),
     QLatin1StringView("person.line.dotted.person.fill"), 0xFF5E5CE6},
    {JobFunction::Finance, QLatin1StringView("finance"), QLatin1StringView("Finance"), QLatin1StringView("banknote.fill"), 0xFF66D4CF},
    {JobFunction::Strategy, QLatin1StringView("strategy"), QLatin1StringView("Strategy"), QLatin1StringView("target"), 0xFFFFD60A},
    {JobFunction::Operations, QLatin1StringView("operations"), QLatin1StringView("Operations"), QLatin1StringView("gearshape.2.fill"), 0xFF40C8E0},
    {JobFunction::People, QLatin1StringView("people"), QLatin1StringView("People"), QLatin1StringView("person.2.fill"), 0xFFAC8E68},
    {JobFunction::Legal, QLatin1StringView("legal"), QLatin1StringView("Legal"), QLatin1StringView("scale.3d"), 0},
    {JobFunction::Support, QLatin1StringView("support"), QLatin1StringView("Support"), QLatin1StringView("questionmark.bubble.fill"), 0},
    {JobFunction::Other, QLatin1StringView("other"), QLatin1StringView("Other"), QLatin1StringView("ellipsis.circle.fill"), 0xFF8E8E93},
}};

// No range check is made, so the value must be one of the enumerators.
const FunctionInfo &info(JobFunction function)
{
    return functionTable[std::size_t(function)];
}

} // namespace

namespace JobFunctions {

const QList<JobFunction> &allCases()
{
    static const QList<JobFunction> cases = [] {
        QList<JobFunction> out;
        for (const auto &entry : functionTable)
            out.append(entry.function);
        return out;
    }();
    return cases;
}

QString rawValue(JobFunction function) { return info(function).raw; }

std::optional<JobFunction> fromRawValue(QStringView raw)
{
    for (const auto &entry : functionTable) {
        if (raw == entry.raw)
            return entry.function;
    }
    return std::nullopt;
}

QString displayName(JobFunction function) { return info(function).displayName; }

QString icon(JobFunction function) { return info(function).icon; }

QColor color(JobFunction function)
{
    // Two families have fixed sRGB colours rather than palette ones.
    if (function == JobFunction::Legal)
        return QColor::fromRgbF(0.55f, 0.27f, 0.07f, 1.0f);
    if (function == JobFunction::Support)
        return QColor::fromRgbF(0.0f, 0.55f, 0.55f, 1.0f);
    // fromRgba keeps the alpha byte, so a row needs a leading 0xFF to be opaque.
    return QColor::fromRgba(info(function).color);
}

// Gives equal selections the same list whatever their order, case or repeats: " Sales", "data",
// "sales" and an unknown word give "data", "sales". If no entry is known, the result is empty too.
QStringList canonicalList(const QStringList &functions)
{
    QSet<QString> known;
    for (const QString &entry : functions) {
        const QString key = entry.trimmed().toLower();
        if (fromRawValue(key))
            known.insert(key);
    }
    // Comparing sizes is enough, because the set holds only distinct, recognised server strings.
    if (known.size() == allCases().size())
        return {};
    QStringList out = known.values();
    // QSet has no dependable order, so without the sort the same selection could come out
    // differently from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace JobFunctions

// The string is matched as it stands, without the trimming and lower-casing that canonicalList
// does, so "Sales" fails here.
template<>
std::optional<JobFunction> Json::fromValue<JobFunction>(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return JobFunctions::fromRawValue(value.toString());
}

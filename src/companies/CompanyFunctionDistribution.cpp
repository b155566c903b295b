/*
 * Turns a company's job counts per function into coloured chart slices, with the total and
 * percentages that go with them. The slices take their names and colours from one constant table,
 * built on first use and never changed. A key missing from the table still gets a title-cased name
 * and the colour of "other".
 */
#include "companies/CompanyFunctionDistribution.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace CompanyFunctionDistribution {

namespace {

struct Entry
{
    QString label;
    QColor color;
};

const QHash<QString, Entry> &table()
{
    // Later calls return this same object, which label() and color() rely on when they compare an
    // iterator from one call with the end from another.
    static const QHash<QString, Entry> entries{
        {QStringLiteral("product"), {QStringLiteral("Product"), QColor(0x0A, 0x84, 0xFF)}},
        {QStringLiteral("engineering"), {QStringLiteral("Engineering"), QColor(0xBF, 0x5A, 0xF2)}},
        {QStringLiteral("design"), {QStringLiteral("Design"), QColor(0xFF, 0x37, 0x5F)}},
        {QStringLiteral("data"), {QStringLiteral("Data"), QColor(0x64, 0xD2, 0xFF)}},
        {QStringLiteral("marketing"), {QStringLiteral("Marketing"), QColor(0xFF, 0x9F, 0x0A)}},
        {QStringLiteral("sales"), {QStringLiteral("Sales"), QColor(0x30, 0xD1, 0x58)}},
        {QStringLiteral("partnerships"), {QStringLiteral("BD & Partnerships"), QColor(0x5E, 0x5C, 0xE6)}},
        {QStringLiteral("finance"), {QStringLiteral("Finance"), QColor(0x66, 0xD4, 0xCF)}},
        {QStringLiteral("strategy"), {QStringLiteral("Strategy"), QColor(0xFF, 0xD6, 0x0A)}},
        {QStringLiteral("operations"), {QStringLiteral("Operations"), QColor(0x40, 0xC8, 0xE0)}},
        {QStringLiteral("people"), {QStringLiteral("People"), QColor(0xAC, 0x8E, 0x68)}},
        {QStringLiteral("legal"), {QStringLiteral("Legal"), QColor::fromRgbF(0.55f, 0.27f, 0.07f)}},
        {QStringLiteral("support"), {QStringLiteral("Support"), QColor::fromRgbF(0.0f, 0.55f, 0.55f)}},
        {QStringLiteral("other"), {QStringLiteral("Other"), QColor(0x98, 0x98, 0x9D)}},
    };
    return entries;
}

// Splits at spaces only and keeps empty pieces, so repeated spaces survive: "customer SUCCESS"
// gives "Customer Success", but "data_science" gives "Data_science".
QString titleCase(const QString &key)
{
    QStringList words = key.split(u' ');
    for (QString &word : words)
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    return words.join(u' ');
}

} // namespace

QString label(const QString &key)
{
    const auto found = table().constFind(key);
    return found != table().cend() ? found->label : titleCase(key);
}

QColor color(const QString &key)
{
    const auto found = table().constFind(key);
    // The "other" entry must stay in the table; without it this would return an invalid colour.
    return found != table().cend() ? found->color : table().value(QStringLiteral("other")).color;
}

QList<Slice> slices(const QMap<QString, qint64> &functionCounts)
{
    QList<Slice> out;
    for (auto it = functionCounts.cbegin(); it != functionCounts.cend(); ++it)
        if (it.value() >= 1)
            out.append({it.key(), label(it.key()), it.value(), color(it.key())});
    // The map runs in key order and the sort is stable: design 3, data 3, sales 5 come out as
    // sales, data, design.
    std::stable_sort(out.begin(), out.end(), [](const Slice &a, const Slice &b) { return a.value > b.value; });
    return out;
}

qint64 totalJobs(const QMap<QString, qint64> &functionCounts)
{
    qint64 total = 0;
    for (qint64 count : functionCounts)
        total += count;
    return total;
}

int sharePercent(qint64 value, qint64 total)
{
    if (total < 1)
        return 0;
    // Each share is rounded on its own, so shares need not add up to 100: three equal ones give 33
    // each, and 1 of 8 gives 13.
    return int(std::lround(double(value) * 100.0 / double(total)));
}

} // namespace CompanyFunctionDistribution

#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

// How a company's open jobs split across job functions, as its distribution chart shows
// them. The names and colours are the chart's own, not the job function vocabulary's: the
// server may send keys the vocabulary does not know, and each still gets a slice.
namespace CompanyFunctionDistribution {

struct Slice
{
    QString id;
    QString label;
    qint64 value = 0;
    QColor color;

    bool operator==(const Slice &) const = default;
};

// The functions with at least one job, most jobs first; equal counts keep the map's order.
QList<Slice> slices(const QMap<QString, qint64> &functionCounts);
// Every count, including the ones too small for a slice.
qint64 totalJobs(const QMap<QString, qint64> &functionCounts);
// A whole percentage, halves away from zero; 0 while there are no jobs.
int sharePercent(qint64 value, qint64 total);
// The chart's name of a key; an unknown key in title case.
QString label(const QString &key);
QColor color(const QString &key);

} // namespace CompanyFunctionDistribution

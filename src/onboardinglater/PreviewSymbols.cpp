/*
 * Swaps a symbol name for its substitute through a fixed table and hands any other name back as it
 * came.
 */
#include "onboardinglater/PreviewSymbols.h"

#include <QHash>

namespace PreviewSymbols {

// The table is consulted once per call, not followed as a chain. No substitute is itself a key, so
// passing a result in again changes nothing; keep that true when adding rows. Several names may
// share one substitute, as "radar" and "target" both give "scope".
QString drawable(const QString &name)
{
    static const QHash<QString, QString> nearest{
        {QStringLiteral("bell.badge.fill"), QStringLiteral("bell.badge")},
        {QStringLiteral("sun.max.fill"), QStringLiteral("clock")},
        {QStringLiteral("tray.full.fill"), QStringLiteral("tray.full")},
        {QStringLiteral("radar"), QStringLiteral("scope")},
        {QStringLiteral("location.fill"), QStringLiteral("mappin.and.ellipse")},
        {QStringLiteral("banknote.fill"), QStringLiteral("chart.bar.fill")},
        // The role families' symbols.
        {QStringLiteral("cube.fill"), QStringLiteral("square.grid.2x2")},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("keyboard")},
        {QStringLiteral("paintbrush.fill"), QStringLiteral("pencil")},
        {QStringLiteral("megaphone.fill"), QStringLiteral("paperplane.fill")},
        {QStringLiteral("dollarsign.circle.fill"), QStringLiteral("chart.pie")},
        {QStringLiteral("person.line.dotted.person.fill"), QStringLiteral("person.2")},
        {QStringLiteral("target"), QStringLiteral("scope")},
        {QStringLiteral("gearshape.2.fill"), QStringLiteral("gearshape")},
        {QStringLiteral("person.2.fill"), QStringLiteral("person.2")},
        {QStringLiteral("scale.3d"), QStringLiteral("hand.raised")},
        {QStringLiteral("questionmark.bubble.fill"), QStringLiteral("questionmark.circle")},
        {QStringLiteral("ellipsis.circle.fill"), QStringLiteral("ellipsis")},
    };
    // The second argument is the fallback: "pencil" has no row and comes back as "pencil".
    return nearest.value(name, name);
}

} // namespace PreviewSymbols

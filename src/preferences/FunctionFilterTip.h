/*
 * Supplies the fixed identity, wording and image name of one tip through the overrides of Tip.
 */
#pragma once

#include "ui/Tip.h"

#include <QCoreApplication>

// On narrowing the feed by role family; eligible from the start.
class FunctionFilterTip final : public Tip
{
public:
    QString id() const override { return QStringLiteral("FunctionFilterTip"); }
    QString title() const override { return QCoreApplication::translate("Tips", "Filter by Role"); }
    QString message() const override
    {
        // The context "Tips" and the English text together form the lookup key, so rewording the
        // text detaches its existing translations.
        return QCoreApplication::translate(
            "Tips", "Tap function chips to narrow results by job function: Product, Engineering, Design, and more.");
    }
    QString image() const override { return QStringLiteral("line.3.horizontal.decrease.circle"); }
};

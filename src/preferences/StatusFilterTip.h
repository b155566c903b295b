#pragma once

#include "ui/Tip.h"
#include "ui/TipCenter.h"

#include <QCoreApplication>

// On the sidebar's status sections; eligible once the user has taken a first job action,
// since before that the sections are empty.
class StatusFilterTip final : public Tip
{
public:
    // The parameter's name in the tips store.
    static QString hasPerformedJobActionName() { return QStringLiteral("+hasPerformedJobAction"); }
    static bool hasPerformedJobAction(const TipCenter &center = TipCenter::shared())
    {
        return center.boolParameter(hasPerformedJobActionName(), false);
    }
    static void setHasPerformedJobAction(bool value, TipCenter &center = TipCenter::shared())
    {
        center.setBoolParameter(hasPerformedJobActionName(), value);
    }

    QString id() const override { return QStringLiteral("StatusFilterTip"); }
    QString title() const override { return QCoreApplication::translate("Tips", "Track Your Progress"); }
    QString message() const override
    {
        return QCoreApplication::translate(
            "Tips", "Use the sidebar sections to review jobs you've applied to, saved for later, or skipped.");
    }
    QString image() const override { return QStringLiteral("checkmark.circle"); }
    bool rulesSatisfied(const TipCenter &center) const override { return hasPerformedJobAction(center); }
};

/*
 * Supplies the identity, wording and image name of one tip through overrides of Tip.
 */
#pragma once

#include "ui/Tip.h"

#include <QCoreApplication>

// On the single-key triage shortcuts; eligible from the start.
class KeyboardShortcutTip final : public Tip
{
public:
    QString id() const override { return QStringLiteral("KeyboardShortcutTip"); }
    QString title() const override { return QCoreApplication::translate("Tips", "Keyboard Shortcuts"); }
    QString message() const override
    {
        // The adjacent literals join into one source string, which is the translation key, so
        // changing any piece of it needs the translations updated too.
        return QCoreApplication::translate("Tips",
                                           "Press A for Applied, S for Check Later, D for Not Interested. Use Z to "
                                           "undo. Triage jobs without touching the mouse.");
    }
    QString image() const override { return QStringLiteral("keyboard"); }
};

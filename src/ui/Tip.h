#pragma once

#include <QString>

class TipCenter;

// One in-app tip: fixed texts, a symbol, and the rule that makes it eligible.
class Tip
{
public:
    virtual ~Tip() = default;

    virtual QString id() const = 0; // stable; dismissals and displays are stored under it
    virtual QString title() const = 0;
    virtual QString message() const = 0;
    virtual QString image() const = 0; // symbol name, mapped to an icon by the screens
    // Eligible from the start unless a tip says otherwise.
    virtual bool rulesSatisfied(const TipCenter &) const { return true; }
};

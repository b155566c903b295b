#pragma once

#include <QString>
#include <QStringList>

// A question or a notice of the updater, shown as a modal dialog. The first button is the
// default one (Return); the answer is the index of the chosen button.
struct UpdateAlert
{
    QString title;
    QString text;
    QStringList buttons;

    bool operator==(const UpdateAlert &) const = default;
};

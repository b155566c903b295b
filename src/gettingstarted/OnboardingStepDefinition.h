#pragma once

#include <QList>
#include <QString>

#include <optional>

class AppState;

// One task of the getting-started checklist as its rows show it: its number, title, the
// tint of its badge while open, whether it is done, and its sub-tasks. Each task is done when
// one first-run flag of the application store is true; its one sub-task shares that flag.
// Values only: built afresh from the store whenever they are read.
struct OnboardingStepDefinition
{
    // Where a sub-task's Go leads.
    enum class GoAction { NewJobs, Settings, CommandPalette, Companies, NetworkImport };

    struct OnboardingSubTask
    {
        QString title;
        QString description;
        bool isComplete = false;
        // None: the sub-task has no Go button.
        std::optional<GoAction> onGo;
    };

    int stepNumber = 0;
    QString title;
    // A colour token of the rows: "accent", "purple", "warning", "accentHover", "orange" or
    // "linkedIn".
    QString tint;
    bool isComplete = false;
    QList<OnboardingSubTask> subTasks;
    // The step's analytics value ("browse_inbox" …).
    QString identifier;

    static constexpr int count = 6;

    // The six tasks in their fixed order, from the store's flags as they stand now.
    static QList<OnboardingStepDefinition> checklist(const AppState &store);
    // Whether the task at this 0-based position is done, read from the store.
    static bool isCompleteIn(const AppState &store, int index);
    // The analytics target of a Go action ("newJobs", "settings", "commandPalette",
    // "companyAll", "networkImport"); for the sidebar ones also the section it selects.
    static QString target(GoAction action);
};

/*
 * Builds the getting-started checklist from the application store. checklist() makes six rows in a
 * fixed order and takes each row's done flag from isCompleteIn(), a switch over the row's
 * position. That position is 0-based while the number on the row is 1-based, so row 1 reads case
 * 0. The rows keep no link to the store, so a changed flag shows only in a list built afterwards.
 */
#include "gettingstarted/OnboardingStepDefinition.h"

#include "state/AppState.h"
#include "ui/ShortcutCatalog.h"

#include <QCoreApplication>

namespace {

// The English text is itself the lookup key, and comes back as it stands when it has no
// translation. Rewording a literal below therefore detaches it from its translations.
QString checklistText(const char *text)
{
    return QCoreApplication::translate("OnboardingChecklist", text);
}

using GoAction = OnboardingStepDefinition::GoAction;

// One flag fills both the step and its sub-task, so the two cannot disagree. The sub-task's title
// arrives already translated, because some titles get their shortcut keys filled in after the
// lookup.
OnboardingStepDefinition makeStep(int number, const char *title, const char *tint, bool done, QString subTaskTitle,
                              const char *description, const char *identifier, std::optional<GoAction> go)
{
    return {number,
            checklistText(title),
            QString::fromLatin1(tint),
            done,
            {{std::move(subTaskTitle), checklistText(description), done, go}},
            QString::fromLatin1(identifier)};
}

} // namespace

bool OnboardingStepDefinition::isCompleteIn(const AppState &store, int index)
{
    // The case order has to match the row order in checklist(), which passes the indexes 0 to 5 as
    // literals.
    switch (index) {
    case 0: return store.hasVisitedInbox();
    case 1: return store.hasChangedPreferencesFromSettings();
    case 2: return store.hasTakenFirstJobAction();
    case 3: return store.hasUsedCommandPalette();
    case 4: return store.hasStarredCompany();
    case 5: return store.hasImportedNetworkContacts();
    // An index outside 0 to 5 counts as not done.
    default: return false;
    }
}

QList<OnboardingStepDefinition> OnboardingStepDefinition::checklist(const AppState &store)
{
    // The keys are the catalogue's, so the copy names what the handlers answer (Ctrl on Linux).
    const QString triageKeys = ShortcutCatalog::triageKeysText();
    const QString paletteKeys = ShortcutCatalog::commandPalette().keys;
    return {
        makeStep(1, "Browse your inbox", "accent", isCompleteIn(store, 0), checklistText("Open New Jobs"),
             "Your inbox updates daily with new jobs", "browse_inbox", GoAction::NewJobs),
        makeStep(2, "Customize preferences", "purple", isCompleteIn(store, 1), checklistText("Choose your job functions"),
             "Select the roles you're looking for", "customize_preferences", GoAction::Settings),
        makeStep(3, "Take your first action", "warning", isCompleteIn(store, 2), checklistText("Use %1 on a job").arg(triageKeys),
             "Mark applied, check later, or dismiss", "take_first_action", std::nullopt),
        makeStep(4, "Try Command Palette", "accentHover", isCompleteIn(store, 3), checklistText("Press %1").arg(paletteKeys),
             "Quick-navigate to any section or trigger actions", "command_palette", GoAction::CommandPalette),
        makeStep(5, "Star a company", "orange", isCompleteIn(store, 4), checklistText("Browse the Companies tab"),
             "See all tracked companies and open roles", "star_company", GoAction::Companies),
        makeStep(6, "Add your LinkedIn network", "linkedIn", isCompleteIn(store, 5), checklistText("Import LinkedIn connections"),
             "See who you know inside matching jobs", "import_linkedin", GoAction::NetworkImport),
    };
}

QString OnboardingStepDefinition::target(GoAction action)
{
    // With no default case, a compiler that checks enum switches can point at a new GoAction left
    // without a target.
    switch (action) {
    case GoAction::NewJobs: return QStringLiteral("newJobs");
    case GoAction::Settings: return QStringLiteral("settings");
    case GoAction::CommandPalette: return QStringLiteral("commandPalette");
    case GoAction::Companies: return QStringLiteral("companyAll");
    case GoAction::NetworkImport: return QStringLiteral("networkImport");
    }
    return {};
}

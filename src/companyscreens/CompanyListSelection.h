#pragma once

#include <QList>
#include <QString>

#include <optional>

// Which company the company list shows selected, given what is on screen: a company the
// owner asked to open (pending) wins once the mode's list has settled; a selection stands
// while its company is a row or a similar-name suggestion; otherwise the first row is
// chosen when nothing is typed, and the selection is dropped when a search hides it.
namespace CompanyListSelection {

struct Input
{
    std::optional<qint64> pending;
    std::optional<qint64> selected;
    bool modeSettled = false;
    QList<qint64> companies; // every row loaded for the mode
    QList<qint64> displayed; // the rows the list shows
    QList<qint64> similar;   // similar names of the last server search
    QString searchText;
};

struct Decision
{
    enum class Kind {
        Keep,   // nothing changes
        Select, // `company` becomes the selection and the owner hears it
        Clear,  // no selection, and the owner hears none
    };
    Kind kind = Kind::Keep;
    std::optional<qint64> company;
    bool clearPending = false;
    bool clearSearch = false;
    bool giveUpToast = false; // "Couldn't open that company."

    bool operator==(const Decision &) const = default;
};

Decision resolve(const Input &input);

} // namespace CompanyListSelection

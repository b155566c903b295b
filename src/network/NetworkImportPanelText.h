#pragma once

#include <QString>

#include <optional>

// The words of the network screen's import panel and its status pill, from where the
// import stands. Shared by the import sheet's success line.
namespace NetworkImportPanelText {

struct State
{
    // The stored count of an import made from this screen, if one was.
    std::optional<qint64> lastImportStored;
    bool importStatusFailed = false;
    bool hasImportedConnections = false;
    bool hasLoadedImportStatus = false;
    // The best known number of stored connections; 0 when unknown.
    qint64 importedConnectionCount = 0;
};

struct Texts
{
    QString title;
    QString subtitle;
    bool operator==(const Texts &) const = default;
};

// "Stored 1 connection", "Stored 250 connections".
QString storedConnections(qint64 count);

// The first that holds: a fresh import, a failed check, connections held, none held, or
// the check still running.
Texts panel(const State &state);

// The pill: the count (or "Active", or "Private") over "imported" or "vault"; drawn in the
// success colour exactly when connections are held.
Texts pill(const State &state);

} // namespace NetworkImportPanelText

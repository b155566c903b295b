/*
 * Turns the import's state into display words by testing conditions in a fixed order and returning
 * at the first match, so the order of the tests decides what a mixed state shows. Nothing is kept
 * between calls.
 */
#include "network/NetworkImportPanelText.h"

namespace NetworkImportPanelText {

QString storedConnections(qint64 count)
{
    return QStringLiteral("Stored ") + QString::number(count)
           + (count == 1 ? QStringLiteral(" connection") : QStringLiteral(" connections"));
}

Texts panel(const State &state)
{
    // Outranks the status: with 250 just stored and a failed check, the panel still says "Stored
    // 250 connections".
    if (state.lastImportStored)
        return {storedConnections(*state.lastImportStored),
                QStringLiteral("Open any job to see contacts at that company.")};
    if (state.importStatusFailed)
        return {QStringLiteral("Couldn't check LinkedIn status"),
                QStringLiteral("Pellora couldn't verify your private vault. Retry, or import your Connections.csv "
                               "if this is a new setup.")};
    if (state.hasImportedConnections)
        return {QStringLiteral("Connections.csv active"),
                QStringLiteral("Warm intro matches appear inside job details when Pellora finds an overlap.")};
    if (state.hasLoadedImportStatus)
        return {QStringLiteral("Import LinkedIn connections"),
                QStringLiteral("Pellora stores contacts in a private vault and never sends messages.")};
    return {QStringLiteral("Checking LinkedIn status"),
            QStringLiteral("Pellora is checking whether a Connections.csv is already in your private vault.")};
}

Texts pill(const State &state)
{
    QString title;
    // The count shows from 1 up whatever the flag says: 12 with no import flagged reads "12" over
    // "vault", and 0 falls back to a word.
    if (state.importedConnectionCount >= 1)
        title = QString::number(state.importedConnectionCount);
    else
        title = state.hasImportedConnections ? QStringLiteral("Active") : QStringLiteral("Private");
    return {title, state.hasImportedConnections ? QStringLiteral("imported") : QStringLiteral("vault")};
}

} // namespace NetworkImportPanelText

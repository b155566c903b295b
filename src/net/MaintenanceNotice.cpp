/*
 * Holds the fixed English wording for the maintenance notice.
 */
#include "net/MaintenanceNotice.h"

// normalize() falls back to this when the reply has no error text, or just blanks.
QString MaintenanceNotice::defaultTitle()
{
    return QStringLiteral("Pellora is getting a planned server upgrade");
}

// normalize() uses this when the reply has neither a message nor an error text; an error alone is
// shown instead of it.
QString MaintenanceNotice::defaultMessage()
{
    return QStringLiteral(
        "Pellora is getting a planned server upgrade. We recently crossed 500+ users, so I'm moving "
        "us to a stronger setup before the next wave. We are in this job search together, and I "
        "want the app to stay fast when you need it most.");
}

QString MaintenanceNotice::migrationPreviewMessage()
{
    return QStringLiteral(
        "Pellora is getting a planned server upgrade. We recently crossed 500+ users, so I'm moving "
        "us to a stronger setup before the next wave. This migration may take a few hours, so please "
        "come back later today. We are in this job search together, and I want the app to stay fast "
        "when you need it most.");
}

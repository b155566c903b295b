/*
 * Maps a tool's wire name to display text with one lookup in a constant table.
 */
#include "chatscreens/ChatToolLabels.h"

#include <QHash>

QString ChatToolLabels::label(const QString &toolName)
{
    // Static, so the table is built on the first call and reused afterwards.
    static const QHash<QString, QString> friendlyNames{
        {QStringLiteral("search_jobs"), QStringLiteral("Searching jobs")},
        {QStringLiteral("semantic_search_jobs"), QStringLiteral("Finding similar jobs")},
        {QStringLiteral("get_job"), QStringLiteral("Loading job")},
        {QStringLiteral("list_my_jobs"), QStringLiteral("Pulling your saved jobs")},
        {QStringLiteral("get_my_profile"), QStringLiteral("Reading your profile")},
        {QStringLiteral("update_application_status"), QStringLiteral("Preparing update")},
        {QStringLiteral("search_companies"), QStringLiteral("Searching companies")},
        {QStringLiteral("get_company"), QStringLiteral("Loading company")},
    };
    // The second argument is what a miss returns; value() adds no entry for it.
    return friendlyNames.value(toolName, toolName);
}

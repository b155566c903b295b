#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "profile/ApplicationEducationFieldV2.h"
#include "profile/ApplicationEducationV2.h"

// One education entry of the synced profile form: its title and one text per column of the
// schema. The row is known by the entry's identity, so a view keeps each entry's own state
// (open or closed) when another is removed; `index` is its place now, for the edits.
struct ApplicationProfileEducationRow
{
    // Given by the view model to each entry it holds; new rows have no server id yet.
    int identity = 0;
    int index = 0;
    // Read by QML: index, title, values [{key, label, text}] in the schema's column order.
    QVariantMap view;

    static ApplicationProfileEducationRow make(int identity, int index, const ApplicationEducationV2 &row,
                                               const QList<ApplicationEducationFieldV2> &columns);

    // The text of a column by its key ("school", "degree", "fieldOfStudy", "gpa",
    // "startDate", "endDate"); a missing value, and any other key, read as "".
    static QString valueOf(const ApplicationEducationV2 &row, const QString &key);
    // Writes a column; false for a key outside the six. Only "school" keeps a blank text;
    // the others store a blank as missing and any other text as given.
    static bool write(ApplicationEducationV2 &row, const QString &key, const QString &value);

    bool operator==(const ApplicationProfileEducationRow &) const = default;
};

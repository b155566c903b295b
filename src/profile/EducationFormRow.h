#pragma once

#include "core/KeyedListModel.h"
#include "profile/EducationEntry.h"

#include <QVariantMap>

// One education row as the profile form lists it, keyed by its local identity. Unlike the
// entry itself (equal by identity alone), two form rows are equal only when every field
// is, so an edit reaches the view as a change of that one row.
struct EducationFormRow
{
    EducationEntry entry;

    bool operator==(const EducationFormRow &other) const
    {
        const EducationEntry &a = entry;
        const EducationEntry &b = other.entry;
        return a.localId == b.localId && a.id == b.id && a.schoolName == b.schoolName
            && a.degreeType == b.degreeType && a.fieldOfStudy == b.fieldOfStudy && a.gpa == b.gpa
            && a.startDate == b.startDate && a.endDate == b.endDate;
    }

    QVariant toVariant() const
    {
        return QVariantMap{{QStringLiteral("localId"), entry.localId.toString(QUuid::WithoutBraces)},
                           {QStringLiteral("schoolName"), entry.schoolName},
                           {QStringLiteral("fieldOfStudy"), entry.fieldOfStudy},
                           {QStringLiteral("degreeType"), entry.degreeType.value_or(QString())}};
    }
};

using EducationRowsModel = KeyedListModel<EducationFormRow, QUuid>;

/*
 * Maps schema column keys to the members of an education entry, for reading, editing and drawing
 * it. Both valueOf() and write() handle the school first, as it is a plain text, and find the rest
 * through optionalColumn(). make() asks valueOf() for each schema column.
 */
#include "profile/ApplicationProfileEducationRow.h"

#include "profile/ApplicationProfileFieldRules.h"

#include <QVariantList>

namespace {

// The optional columns, by key.
std::optional<QString> ApplicationEducationV2::*optionalColumn(const QString &key)
{
    if (key == u"degree")
        return &ApplicationEducationV2::degree;
    if (key == u"fieldOfStudy")
        return &ApplicationEducationV2::fieldOfStudy;
    if (key == u"gpa")
        return &ApplicationEducationV2::gpa;
    if (key == u"startDate")
        return &ApplicationEducationV2::startDate;
    if (key == u"endDate")
        return &ApplicationEducationV2::endDate;
    // A null member pointer marks an unknown key; callers must test for it before applying it to a
    // row.
    return nullptr;
}

} // namespace

QString ApplicationProfileEducationRow::valueOf(const ApplicationEducationV2 &row, const QString &key)
{
    if (key == u"school")
        return row.school;
    const auto column = optionalColumn(key);
    return column ? (row.*column).value_or(QString()) : QString();
}

bool ApplicationProfileEducationRow::write(ApplicationEducationV2 &row, const QString &key, const QString &value)
{
    if (key == u"school") {
        row.school = value;
        return true;
    }
    const auto column = optionalColumn(key);
    if (!column)
        return false;
    // A blank becomes nullopt, which valueOf() reads back as "", so a cleared column looks empty
    // but is stored as missing.
    row.*column = applicationProfileIsBlank(value) ? std::nullopt : std::optional(value);
    return true;
}

ApplicationProfileEducationRow ApplicationProfileEducationRow::make(int identity, int index, const ApplicationEducationV2 &row,
                                                                    const QList<ApplicationEducationFieldV2> &columns)
{
    QVariantList values;
    for (const ApplicationEducationFieldV2 &column : columns) {
        // A schema column outside the known keys still gets its label, with an empty text, though
        // write() refuses edits to it.
        values.append(QVariantMap{{QStringLiteral("key"), column.key},
                                  {QStringLiteral("label"), column.label},
                                  {QStringLiteral("text"), valueOf(row, column.key)}});
    }
    // The placeholder is for display only and never enters the entry; a school made of spaces is
    // not empty and stays as the title.
    const QString title = row.school.isEmpty() ? QStringLiteral("New education") : row.school;
    return ApplicationProfileEducationRow{
        identity, index, QVariantMap{{QStringLiteral("index"), index}, {QStringLiteral("title"), title}, {QStringLiteral("values"), values}}};
}

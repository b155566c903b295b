/*
 * Builds the map a view reads for each resume and remembers, by id, the upload text handed out.
 * rowOf records that text; retellUploadTimes computes it afresh and signals the rows where it
 * differs, and the next read records the new wording.
 */
#include "profile/ResumeRowsModel.h"

#include "core/Clock.h"
#include "core/DateParsing.h"
#include "jobs/JobFormatters.h"

#include <QSet>
#include <QVariantMap>

// The row function captures this before m_clock is bound, so it must not run during base
// construction.
ResumeRowsModel::ResumeRowsModel(Clock &clock, QObject *parent)
    : KeyedListModel([](const Resume &resume) { return resume.id; },
                     [this](const Resume &resume) { return rowOf(resume); }, parent)
    , m_clock(clock)
{
}

QString ResumeRowsModel::uploadedText(const Resume &resume) const
{
    const std::optional<QDateTime> uploaded = DateParsing::parse(resume.uploadedAt);
    return uploaded ? JobFormatters::timeAgo(*uploaded, m_clock.now()) : resume.uploadedAt;
}

QVariant ResumeRowsModel::rowOf(const Resume &resume) const
{
    const QString told = uploadedText(resume);
    m_toldUploadTexts.insert(resume.id, told);
    return QVariantMap{
        {QStringLiteral("id"), resume.id},
        {QStringLiteral("label"), resume.label},
        {QStringLiteral("isDefault"), resume.isDefault},
        {QStringLiteral("isParsed"), resume.isParsed},
        {QStringLiteral("fileName"), resume.fileName},
        {QStringLiteral("uploadedAt"), resume.uploadedAt},
        {QStringLiteral("uploadedText"), told},
    };
}

void ResumeRowsModel::retellUploadTimes()
{
    QSet<qint64> listed;
    for (int row = 0; row < rowCount(); ++row) {
        const Resume &resume = at(row);
        listed.insert(resume.id);
        const auto told = m_toldUploadTexts.constFind(resume.id);
        // A row that was never read has no remembered text and needs no signal.
        if (told != m_toldUploadTexts.cend() && *told != uploadedText(resume))
            emit dataChanged(index(row), index(row), {RowDataRole});
    }
    // Forgets resumes no longer listed, so the hash cannot keep growing.
    m_toldUploadTexts.removeIf([&listed](const auto &entry) { return !listed.contains(entry.key()); });
}

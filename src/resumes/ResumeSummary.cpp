/*
 * Reads the resume summary field by field through one reader, and gives either the whole summary
 * or nothing.
 */
#include "resumes/ResumeSummary.h"

#include "net/APIResponses.h"

std::optional<ResumeSummary> ResumeSummary::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumeSummary summary;
    summary.fileName = r.optional<QString>(u"fileName");
    summary.fileType = r.optional<QString>(u"fileType");
    summary.fileSize = r.optional<qint64>(u"fileSize");
    summary.updatedAt = r.optional<QString>(u"updatedAt");
    summary.uploadedAt = r.optional<QString>(u"uploadedAt");
    summary.fileSha256 = r.optional<QString>(u"fileSha256");
    summary.fileMime = r.optional<QString>(u"fileMime");
    summary.processingStatus = r.optional<QString>(u"processingStatus");
    summary.keywords = r.optional<QList<QString>>(u"keywords");
    // Checked once after the last read, because the reader keeps the failure of an earlier one; a
    // half-filled summary never leaves this function.
    if (!r.ok())
        return std::nullopt;
    return summary;
}

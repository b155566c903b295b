#include "profile/ApplicationProfileMerge.h"

#include "profile/EducationRowIdentities.h"

#include <QSet>

#include <variant>

namespace {

using EducationText = std::optional<QString> EducationEntry::*;

// The six texts of a row the form or the server may change, in their merge order.
struct RowText
{
    QString EducationEntry::*required = nullptr;
    EducationText optional = nullptr;
};
const RowText rowTexts[] = {
    {&EducationEntry::schoolName, nullptr}, {nullptr, &EducationEntry::degreeType},
    {&EducationEntry::fieldOfStudy, nullptr}, {nullptr, &EducationEntry::gpa},
    {nullptr, &EducationEntry::startDate},    {nullptr, &EducationEntry::endDate},
};

std::optional<QString> textOf(const EducationEntry &row, const RowText &text)
{
    return text.required ? std::optional(row.*text.required) : row.*text.optional;
}

bool sameContents(const EducationEntry &a, const EducationEntry &b)
{
    for (const RowText &text : rowTexts) {
        if (textOf(a, text) != textOf(b, text))
            return false;
    }
    return true;
}

// The fields the user changed since the baseline go into `target`, which keeps its id and
// takes the local identity, so the form's row stays the row it shows.
void mergeApplicationEducationFields(const EducationEntry &baseline, const EducationEntry &local,
                                     EducationEntry &target)
{
    for (const RowText &text : rowTexts) {
        if (textOf(local, text) == textOf(baseline, text))
            continue;
        if (text.required)
            target.*text.required = local.*text.required;
        else
            target.*text.optional = local.*text.optional;
    }
    target.localId = local.localId;
}

// Whether the list's shape is the baseline's: same length, and at every place the same id
// and the same local identity.
bool sameShape(const QList<EducationEntry> &baseline, const QList<EducationEntry> &local)
{
    if (baseline.size() != local.size())
        return false;
    for (qsizetype i = 0; i < baseline.size(); ++i) {
        if (baseline.at(i).id != local.at(i).id || baseline.at(i).localId != local.at(i).localId)
            return false;
    }
    return true;
}

} // namespace

void keepApplicationEducationIdentities(QList<EducationEntry> &rows, const QList<EducationEntry> &shown)
{
    const auto localIds = [](const QList<EducationEntry> &list) {
        QList<QUuid> ids;
        ids.reserve(list.size());
        for (const EducationEntry &row : list)
            ids.append(row.localId);
        return ids;
    };
    QList<QUuid> identities = localIds(rows);
    // Only a row shown without an id (added here, saved since) is found again by contents.
    keepEducationRowIdentities(rows, identities, shown, localIds(shown),
                               [](const EducationEntry &was, const EducationEntry &row) {
                                   return !was.id && sameContents(was, row);
                               });
    for (qsizetype at = 0; at < rows.size(); ++at)
        rows[at].localId = identities.at(at);
}

ApplicationEducationSnapshot applicationEducationSnapshot(const std::optional<QList<EducationEntry>> &rows)
{
    if (!rows)
        return std::nullopt;
    QList<QList<std::optional<QString>>> out;
    out.reserve(rows->size());
    for (const EducationEntry &row : *rows) {
        QList<std::optional<QString>> entry{row.id ? std::optional(QString::number(*row.id)) : std::nullopt};
        for (const RowText &text : rowTexts)
            entry.append(textOf(row, text));
        out.append(entry);
    }
    return out;
}

std::optional<QList<EducationEntry>> mergeApplicationEducation(const std::optional<QList<EducationEntry>> &server,
                                                               const std::optional<QList<EducationEntry>> &baseline,
                                                               const std::optional<QList<EducationEntry>> &local)
{
    if (applicationEducationSnapshot(local) == applicationEducationSnapshot(baseline))
        return server;
    if (!baseline || !local || !sameShape(*baseline, *local) || !server)
        return local;

    QList<EducationEntry> result = *server;
    // Server rows a baseline row has claimed; rows whose id a baseline row carries are
    // claimed by that row from the start.
    QSet<qsizetype> claimed;
    QSet<qint64> baselineIds;
    for (const EducationEntry &row : *baseline) {
        if (row.id)
            baselineIds.insert(*row.id);
    }
    for (qsizetype i = 0; i < server->size(); ++i) {
        if (server->at(i).id && baselineIds.contains(*server->at(i).id))
            claimed.insert(i);
    }

    for (qsizetype j = 0; j < baseline->size(); ++j) {
        const EducationEntry &b = baseline->at(j);
        const EducationEntry &l = local->at(j);
        qsizetype match = -1;
        if (b.id) {
            for (qsizetype i = 0; i < result.size() && match < 0; ++i) {
                if (result.at(i).id == b.id)
                    match = i;
            }
        } else {
            for (qsizetype i = 0; i < server->size() && match < 0; ++i) {
                if (!claimed.contains(i) && sameContents(server->at(i), b))
                    match = i;
            }
            if (match >= 0)
                claimed.insert(match);
        }
        // A row the server no longer holds stays only if the user changed it here; one left
        // as it was is gone, or the next save would make it again.
        if (match >= 0)
            mergeApplicationEducationFields(b, l, result[match]);
        else if (!sameContents(b, l))
            result.append(l);
    }
    return result;
}

ApplicationProfile mergeApplicationProfile(const ApplicationProfile &server,
                                           const std::optional<ApplicationProfile> &baseline,
                                           const std::optional<ApplicationProfile> &local)
{
    if (!baseline || !local)
        return server;
    ApplicationProfile result = server;
    for (const ApplicationProfile::Scalar &scalar : ApplicationProfile::scalars()) {
        std::visit(
            [&](auto field) {
                if ((*local).*field != (*baseline).*field)
                    result.*field = (*local).*field;
            },
            scalar.field);
    }
    result.education = mergeApplicationEducation(server.education, baseline->education, local->education);
    return result;
}

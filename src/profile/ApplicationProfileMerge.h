#pragma once

#include "profile/ApplicationProfile.h"

#include <QList>

#include <optional>

// The refresh that keeps unsaved edits: three copies of the profile, the server's new one,
// the baseline the user's edits started from (the last one loaded or saved) and the local
// one in the form. Per field the server wins unless the local value differs from the
// baseline. Education rows edited in place merge field by field into the server's matching
// rows; a local change to the list's shape (rows added, removed, reordered) keeps the whole
// local list. A row the server no longer holds is kept only when it was edited here.
//
// A baseline row without a server id (a row added here and saved since) is matched to the
// first server row not otherwise claimed whose contents equal it: after a save the server
// holds that row under a new id, and appending the local copy beside it would make the next
// save store the row twice.

ApplicationProfile mergeApplicationProfile(const ApplicationProfile &server,
                                           const std::optional<ApplicationProfile> &baseline,
                                           const std::optional<ApplicationProfile> &local);

std::optional<QList<EducationEntry>> mergeApplicationEducation(const std::optional<QList<EducationEntry>> &server,
                                                               const std::optional<QList<EducationEntry>> &baseline,
                                                               const std::optional<QList<EducationEntry>> &local);

// Rows of a list that replaces `shown` (a load or a refresh) take the local identity of the
// row shown for them, as keepEducationRowIdentities matches them, so the form keeps that
// row's fields, focus and caret instead of making the row again.
void keepApplicationEducationIdentities(QList<EducationEntry> &rows, const QList<EducationEntry> &shown);

// A list's comparable contents: per row its id (in decimal) and its six texts; the local
// identity is left out. An absent list gives none, an empty list an empty snapshot.
using ApplicationEducationSnapshot = std::optional<QList<QList<std::optional<QString>>>>;
ApplicationEducationSnapshot applicationEducationSnapshot(const std::optional<QList<EducationEntry>> &rows);

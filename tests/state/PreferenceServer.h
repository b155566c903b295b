#pragma once

#include "FakeBackend.h"
#include "preferences/JobPreferences.h"

#include <QJsonObject>

// The preferences resource of the backend, as far as the revision check goes: it keeps one
// copy with a revision, accepts a save made against that revision (raising it by one) and
// refuses any other with a 409 that carries its copy. Replies queued on the route with
// FakeBackend::enqueue answer before it.
struct PreferenceServer
{
    static QString path() { return QStringLiteral("/api/roleseek/preferences"); }

    explicit PreferenceServer(FakeBackend &backend)
    {
        backend.on(QStringLiteral("PUT"), path(), [this](const RecordedRequest &request) { return answer(request); });
    }

    FakeReply answer(const RecordedRequest &request)
    {
        const QJsonObject body = request.jsonObject();
        const qint64 expected = body.value(QStringLiteral("expectedPreferenceRevision")).toInteger(-1);
        FakeReply reply;
        if (expected != copy.discoveryPreferenceRevision || refuseEverySave) {
            // Another device saved meanwhile: its revision moves on.
            if (refuseEverySave)
                ++copy.discoveryPreferenceRevision;
            reply = FakeReply::json(409, QJsonObject{{"message", "preference_revision_conflict"},
                                                     {"authoritativePreferences", copy.toJson()}});
        } else {
            JobPreferences saved = *JobPreferences::fromJson(body);
            saved.discoveryPreferenceRevision = copy.discoveryPreferenceRevision + 1;
            copy = saved;
            reply = FakeReply::json(200, QJsonObject{{"success", true}, {"authoritativePreferences", copy.toJson()}});
        }
        return holdGate.isEmpty() ? reply : reply.heldUntil(holdGate);
    }

    // The server's copy; its revision is the one a save must name.
    JobPreferences copy;
    // Answers wait for FakeBackend::releaseGate(holdGate) while set.
    QString holdGate;
    // Every save conflicts, as if another device kept saving.
    bool refuseEverySave = false;
};

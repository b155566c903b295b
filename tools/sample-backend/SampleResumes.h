#pragma once

#include "FakeReply.h"
#include "RecordedRequest.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The sample user's resume library: two stored resumes (the default one a generated PDF),
// the analysis of the default one, uploads, default changes and deletions for the life of
// the process.
class SampleResumes
{
public:
    SampleResumes();

    // The reply for "/api/roleseek/resume..." and "/api/roleseek/resumes..."; nothing for
    // other paths.
    std::optional<FakeReply> answer(const RecordedRequest &request);

    static QJsonObject insights();

private:
    struct Stored
    {
        qint64 id;
        QString label;
        QString fileName;
        QString uploadedAt;
        QByteArray bytes;
        bool parsed;
        std::optional<int> avgScore;
        int scoreCount;
    };

    const Stored *current() const;
    QJsonObject resumeJson(const Stored &resume) const;
    FakeReply summary() const;
    FakeReply file(const Stored *resume) const;
    FakeReply upload(const RecordedRequest &request);
    FakeReply remove(qint64 id);

    QList<Stored> m_resumes;
    qint64 m_defaultId = 0;
    qint64 m_nextId = 7303;
};

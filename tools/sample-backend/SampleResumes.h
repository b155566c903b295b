#pragma once

#include "FakeReply.h"
#include "RecordedRequest.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>

#include <optional>

// The sample user's resume library: two stored resumes (the default one a generated PDF),
// the analysis of the default one, uploads, default changes and deletions for the life of
// the process. An upload goes through the service's stages in under a minute: parsing
// (8 s), queued (6 s), scoring 148 jobs (26 s), completed; the scoring progress reports it.
class SampleResumes
{
public:
    // An account that has not been through onboarding has no resume on file yet.
    enum class Library { Sample, Empty };
    explicit SampleResumes(Library library = Library::Sample);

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
    FakeReply scoringProgress() const;
    // Seconds since the last upload; none before any.
    std::optional<qint64> runSeconds() const;
    bool isParsed(const Stored &resume) const;

    QList<Stored> m_resumes;
    qint64 m_defaultId = 0;
    qint64 m_nextId = 7303;
    // The scoring run of the last upload.
    QElapsedTimer m_run;
    qint64 m_runResumeId = 0;
    int m_runNumber = 0;
};

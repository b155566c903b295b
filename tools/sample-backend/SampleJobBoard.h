#pragma once

#include "FakeReply.h"
#include "RecordedRequest.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>

#include <optional>

// The sample backend's job board: a few hundred generated jobs spread over the folders,
// some dozens of companies with locally served SVG logos, favourites, search focuses and
// the pipeline notice.
// Generated from a fixed seed, so every run shows the same data. Triage and favourites
// change it for the life of the process.
class SampleJobBoard
{
public:
    // An account that has not been through onboarding has picked no company yet.
    enum class Favorites { Sample, None };
    explicit SampleJobBoard(quint32 seed = 7, Favorites favorites = Favorites::Sample);

    // The reply for the job, company, count and focus endpoints; nothing for other paths.
    std::optional<FakeReply> answer(const RecordedRequest &request);

    // An action the chat assistant proposed and the user confirmed, as the service carries
    // it out: "update_application_status" files the preview's job under its status,
    // "favorite_company" stars or unstars its company. Other tools change nothing.
    void applyConfirmedChatAction(const QString &toolName, const QJsonObject &preview);

    // The company and title of a job, for the services that answer about it; none for an
    // unknown id.
    struct JobSummary
    {
        QString company;
        QString title;
    };
    std::optional<JobSummary> jobSummary(qint64 id) const;

private:
    struct Job
    {
        qint64 id;
        int company;
        QString title;
        QString function;
        QString modality;
        QString arrangement;
        QString sponsorship;
        QString status; // empty for an open job
        QString postedAt;
        int score;
    };

    QJsonObject jobJson(const Job &job) const;
    // The detail of a job: its card plus the description, match analysis and sponsorship evidence.
    QJsonObject jobDetailJson(const Job &job) const;
    // `origin` ("http://host:port") makes the logo address absolute, as the service sends it.
    QJsonObject companyJson(int index, const QString &origin = {}) const;
    QList<const Job *> folder(const RecordedRequest &request) const;
    FakeReply jobs(const RecordedRequest &request) const;
    FakeReply focusJobs(const RecordedRequest &request) const;
    FakeReply createFocus(const RecordedRequest &request);
    FakeReply count(const RecordedRequest &request) const;
    FakeReply counts() const;
    FakeReply companies(const RecordedRequest &request, bool favoritesOnly) const;
    FakeReply companySearch(const RecordedRequest &request) const;
    // How a typed company name resolves: "exact", "corrected" or "missing", with the
    // matching companies' indexes and, when missing, those sharing its first letter.
    struct CompanyMatch
    {
        QString kind;
        QList<int> matches;
        QList<int> similar;
    };
    CompanyMatch matchCompanies(const QString &typed) const;
    // A pasted list, one name a line, resolved line by line.
    FakeReply resolveBulk(const RecordedRequest &request) const;
    FakeReply jobAction(qint64 id, const RecordedRequest &request);
    FakeReply logo(int index) const;
    QJsonArray focusList() const;

    QStringList m_companies;
    QList<Job> m_jobs;
    QSet<int> m_favorites;
    QList<QJsonObject> m_focuses;
    // The pipeline notice is pending until the client acknowledges it.
    // Company requests awaiting review; like the service, a sixth is refused.
    int m_pendingCompanyRequests = 0;
    bool m_pipelineNoticeAcknowledged = false;
};

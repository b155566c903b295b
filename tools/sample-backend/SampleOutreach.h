#pragma once

#include "FakeReply.h"
#include "RecordedRequest.h"
#include "SampleJobBoard.h"
#include "SampleNetwork.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The people the sample user knows at a job's company and the outreach actions on them:
// the people of her imported connections at that company plus the contacts she already
// tracks there (some companies have none, one in five has more than a page), a hiring
// manager for every third job, the ensure call, the four paid actions (brief, alumni
// check, e-mail lookup, draft) under a monthly allowance of `monthlyAllowance` actions,
// so that the next one is refused with the limit code and a rating survey, and the
// rating, which grants 20 bonus actions once. The hostile account gets the same, plus
// people whose profile links are javascript: and file: addresses and a brief whose
// references are broken in every way the screens must survive.
class SampleOutreach
{
public:
    explicit SampleOutreach(int monthlyAllowance = 3);

    // The reply for the people, hiring-manager, draft and outreach paths; nothing for others.
    std::optional<FakeReply> answer(const RecordedRequest &request, bool hostile, const SampleJobBoard &board,
                                     const SampleNetwork &network);

    static constexpr int bonusGrant = 20;

private:
    struct Person
    {
        qint64 id;
        QString sourceTable;
        QString name;
        QString title;
        QString company;
        QString linkedinUrl;
        QString email;
        QString engagement;
        qint64 relevance;
        QString connectedOn;
    };
    struct Prepared
    {
        Person person;
        qint64 jobId;
        bool briefDone = false;
    };
    // What one account has spent and been granted this month, and its prepared people.
    struct Account
    {
        int used = 0;
        int bonus = 0;
        bool rated = false;
        QHash<QString, qint64> personIds; // "job/table/id" -> person id
        QHash<qint64, Prepared> prepared; // person id -> the person
    };

    QList<Person> peopleAt(const SampleJobBoard::JobSummary &job, bool hostile, const SampleNetwork &network) const;
    FakeReply people(const RecordedRequest &request, qint64 jobId, bool hostile, const SampleJobBoard &board,
                     const SampleNetwork &network) const;
    FakeReply ensure(const RecordedRequest &request, qint64 jobId, Account &account, const SampleJobBoard &board,
                     const SampleNetwork &network, bool hostile);
    FakeReply action(const RecordedRequest &request, qint64 planId, qint64 personId, const QString &action,
                     Account &account, bool hostile);
    FakeReply feedback(const RecordedRequest &request, Account &account);
    // A hiring manager for every third job.
    static QJsonArray hiringManagers(qint64 jobId, const SampleJobBoard::JobSummary &job, bool hostile);
    FakeReply limitReached(const Account &account, const QString &actionType) const;

    int m_allowance;
    Account m_sample;
    Account m_hostile;
    qint64 m_nextPersonId = 801;
};

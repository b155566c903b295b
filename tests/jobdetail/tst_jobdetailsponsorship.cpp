/*
 * Checks how the detail screen joins a sponsorship sentence, found asynchronously, to a section
 * that is already showing. HeldResolver takes the place of the real lookup: it keeps a promise for
 * each question, and the test decides when and in which order they are answered. The screen has to
 * be rebuilt with that resolver before a job is loaded, or the questions go to its own worker,
 * which the last test uses on purpose. The served description and the held answer use the same
 * sentence(id), so each result can be traced to its job.
 */
#include "harness/TestRegistry.h"
#include "JobDetailFixture.h"

#include "description/SponsorshipHighlightController.h"
#include "jobs/JobUserStatus.h"

#include <QPromise>

#include <memory>

// The sponsorship sentence of a description is looked for off the main thread: the section
// shows the status at once and the sentence when it is found; an answer for a job the user
// has left is dropped; a status change keeps the sentence found.
class tst_jobdetailsponsorship : public QObject
{
    Q_OBJECT

    // Answers the screen's questions when the test says so, in any order.
    struct HeldResolver
    {
        // QPromise can only be moved, so a shared pointer lets the list and the lambda both hold
        // it. Answered entries stay in the list, which makes asked() a total over the test and not
        // a count of open questions.
        QList<std::pair<qint64, std::shared_ptr<QPromise<ResolvedSponsorshipEvidence>>>> held;

        auto function()
        {
            return [this](const JobPosting &job, const JobDescriptionState &) {
                auto promise = std::make_shared<QPromise<ResolvedSponsorshipEvidence>>();
                // A started but unfinished future is what the screen would see while a lookup is
                // still running.
                promise->start();
                held.append({job.id(), promise});
                return promise->future();
            };
        }
        int asked(qint64 id) const
        {
            return int(std::count_if(held.begin(), held.end(), [id](const auto &entry) { return entry.first == id; }));
        }
        void answer(qint64 id)
        {
            // The screen may have asked more than once about a job, so every open question for the
            // id is answered. The isFinished() check keeps a second call from finishing a promise
            // twice.
            for (const auto &[heldId, promise] : held)
                if (heldId == id && !promise->future().isFinished()) {
                    promise->addResult(found(id));
                    promise->finish();
                }
            // Lets whatever the finished future has queued on this thread run before the test
            // looks at the screen.
            QCoreApplication::processEvents();
        }
    };

    static QString sentence(qint64 id) { return QStringLiteral("We sponsor work visas for role %1.").arg(id); }

    static ResolvedSponsorshipEvidence found(qint64 id)
    {
        ResolvedSponsorshipEvidence resolved;
        resolved.displayEvidence = sentence(id);
        resolved.matchCandidates = {sentence(id)};
        resolved.statusKeywords = {QStringLiteral("sponsor")};
        return resolved;
    }

    static void serveSponsoring(JobDetailFixture &x, qint64 id)
    {
        QJsonObject job = detailJobJson(id);
        job.insert("sponsorship_status", "yes");
        // The sentence must stand in the description word for word, because the real resolver gets
        // no other source for it.
        job.insert("description", QStringLiteral("Great team. ") + sentence(id));
        x.f.backend.on("GET", x.detailPath(id), FakeReply::json(200, detailReplyJson(job)));
    }

    static QString evidence(JobDetailFixture &x) { return x.screen->sponsorshipPresentation().value("evidence").toString(); }

private slots:
    void theSentenceJoinsTheSectionWhenFound()
    {
        JobDetailFixture x;
        HeldResolver resolver;
        x.screen = x.makeScreen(resolver.function());
        serveSponsoring(x, 1);
        x.load(1);
        // At least one, since the number of questions a load raises is not fixed here; the later
        // check compares against a count taken after the answer instead.
        QVERIFY(resolver.asked(1) >= 1);
        // The status at once, without the sentence.
        QCOMPARE(x.screen->sponsorshipPresentation().value("title").toString(), QStringLiteral("Sponsors Visas"));
        QCOMPARE(evidence(x), QString());
        QVERIFY(!x.screen->highlight()->isActive());
        QSignalSpy changed(x.screen.get(), &JobDetailScreen::sponsorshipChanged);
        resolver.answer(1);
        QTRY_COMPARE(evidence(x), sentence(1));
        QVERIFY(changed.size() >= 1);
        QVERIFY(x.screen->highlight()->isActive());
        QCOMPARE(x.screen->highlight()->matchCandidates(), QStringList{sentence(1)});
        // A status change keeps the sentence: nothing is asked again.
        const int asked = resolver.asked(1);
        x.model().handleLocalStatusChange(1, JobUserStatus::CheckLater);
        QCOMPARE(evidence(x), sentence(1));
        QCOMPARE(resolver.asked(1), asked);
        QVERIFY(x.screen->highlight()->isActive());
    }

    void aLateAnswerForAJobTheUserLeftIsDropped()
    {
        JobDetailFixture x;
        HeldResolver resolver;
        x.screen = x.makeScreen(resolver.function());
        serveSponsoring(x, 1);
        serveSponsoring(x, 2);
        x.load(1);
        // Job 1's question is still open when job 2 takes over, which is what makes its answer
        // late.
        x.load(2);
        QVERIFY(resolver.asked(2) >= 1);
        QSignalSpy changed(x.screen.get(), &JobDetailScreen::sponsorshipChanged);
        resolver.answer(1);
        QCoreApplication::processEvents();
        // Checking the signal as well as the text catches a redraw caused by job 1's answer even
        // where the evidence would end up empty again.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(evidence(x), QString());
        QVERIFY(!x.screen->highlight()->isActive());
        resolver.answer(2);
        QTRY_COMPARE(evidence(x), sentence(2));
        QCOMPARE(x.screen->highlight()->matchCandidates(), QStringList{sentence(2)});
    }

    // The screen's own worker, over the real resolver.
    void theWorkerFindsTheSentence()
    {
        JobDetailFixture x;
        serveSponsoring(x, 3);
        x.load(3);
        // No resolver is passed, so the lookup runs in its own time and the result has to be
        // waited for.
        QTRY_COMPARE(evidence(x), sentence(3));
        QTRY_VERIFY(x.screen->highlight()->isActive());
    }
};

#include "tst_jobdetailsponsorship.moc"
PELLORA_TEST_MAIN(tst_jobdetailsponsorship)

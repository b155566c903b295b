import QtQuick
import QtTest
import Pellora
import Pellora.Core

// Renders the job detail pane over the fake backend as a loaded job, a job still loading,
// a job that failed to load and a saved job whose listing is gone, and saves each picture into the working directory for
// docs/screenshots. Not part of the suite: run it by hand,
//   tst_qml -input tests/jobdetail/screens
Item {
    id: root
    width: 760
    height: 900

    Component {
        id: detailComponent
        JobDetailView { anchors.fill: parent }
    }

    TestCase {
        name: "JobDetailScreens"
        when: windowShown

        function save(item, file) {
            let saved = false
            item.grabToImage(result => { result.saveToFile(file); saved = true })
            tryVerify(() => saved)
        }
        function sampleJob(id) {
            return { id: id, title: "Senior Product Manager, Payments", company: { id: 1, name: "Northwind Labs" },
                     location: "New York, NY", job_url: "https://jobs.example.com/" + id,
                     first_seen_at: "2026-12-01T10:00:00Z", sponsorship_status: "yes",
                     source_reference: { label: "Req", value: "PM-2291", disambiguates_title: true },
                     salary_min: 180000, salary_max: 220000, salary_currency: "USD", salary_period: "year",
                     description: "Northwind Labs is hiring a product manager for its payments platform.\n\nWe sponsor work visas for this role.",
                     match_score: 86, match_label: "Strong match",
                     match_explanation: "Your payments and marketplace experience lines up with most of what the team asks for.",
                     match_reasons: ["Payments platform experience", "Cross-functional leadership", "B2B SaaS"],
                     missing_skills: ["SQL", "Fraud tooling"],
                     dimension_scores: [{ dimension: "Required Skills Match", score: 88, weight: 0.5 },
                                        { dimension: "Experience Level", score: 72, weight: 0.3 },
                                        { dimension: "Location", score: 95, weight: 0.2 }] }
        }
        function open(id, status, body, gate) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            if (gate)
                testWorld.replyHeld("GET", "/api/roleseek/jobs/" + id, status, body, gate)
            else
                testWorld.reply("GET", "/api/roleseek/jobs/" + id, status, body)
            const screen = testWorld.makeJobDetailScreen()
            return createTemporaryObject(detailComponent, root, { screen: screen, jobId: id })
        }

        function test_loadedJob() {
            const view = open(41, 200, { success: true, job: sampleJob(41) })
            tryCompare(view.screen, "face", "job")
            testWorld.advanceClock(0.05)
            tryVerify(() => view.screen.contentAppeared)
            tryVerify(() => (view.screen.sponsorship.evidence || "").length > 0)
            waitForRendering(view)
            wait(400) // the entrance and the bars
            save(view, "jobdetail-loaded.png")
        }

        function test_unavailableJob() {
            const job = sampleJob(44)
            job.user_status = "check_later"
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.reply("GET", "/api/roleseek/jobs/44", 200, { success: true, job: job })
            testWorld.reply("GET", "/api/roleseek/tracker/jobs/44/timeline", 200, {
                success: true,
                availability: { state: "no_longer_available", observed_at: "2026-12-05T15:07:00Z" },
                display_timeline: [{ kind: "posted", label: "Posted", date: "2026-11-20" },
                                   { kind: "saved", label: "Saved", timestamp: "2026-12-01T10:00:00Z" }] })
            const screen = testWorld.makeJobDetailScreen()
            const view = createTemporaryObject(detailComponent, root, { screen: screen, jobId: 44 })
            tryCompare(view.screen, "face", "job")
            tryVerify(() => view.screen.isUnavailable, 5000)
            testWorld.advanceClock(0.05)
            tryVerify(() => view.screen.contentAppeared)
            waitForRendering(view)
            wait(400) // the entrance and the bars
            save(view, "jobdetail-unavailable.png")
        }

        function test_loadingJob() {
            const view = open(42, 200, { success: true, job: sampleJob(42) }, "never")
            tryCompare(view.screen, "face", "loading")
            waitForRendering(view)
            save(view, "jobdetail-loading.png")
        }

        function test_failedJob() {
            const view = open(43, 404, { success: false })
            tryCompare(view.screen, "face", "error")
            waitForRendering(view)
            save(view, "jobdetail-failed.png")
        }
    }
}

#pragma once

#include "preferences/PreferenceEndpoints.h"
#include "net/ClientFixture.h"
#include "state/AppState.h"
#include "core/AppStateKeys.h"
#include "core/ManualClock.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

// A store wired to the fixture's client against the loopback backend, on a manual clock
// and an in-memory defaults domain that a second store can reload.
struct OnboardingFixture
{
    static QString preferencesPath() { return QStringLiteral("/api/roleseek/preferences"); }

    explicit OnboardingFixture(std::function<QCoro::Task<bool>()> rereadAccount = {})
        : revalidator(std::move(rereadAccount))
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        store = makeStore();
    }

    std::unique_ptr<AppState> makeStore()
    {
        AppState::Dependencies dependencies;
        dependencies.userDefaults = defaults.get();
        dependencies.apiClient = client.client.get();
        dependencies.completionAuthValidator = [this] { return signedIn; };
        dependencies.completionAttemptTimeout = std::chrono::seconds(8);
        APIClient *api = client.client.get();
        dependencies.preferencesUploader = [api, answered = answeredUploads](JobPreferences preferences,
                                                                             std::optional<QString> sessionId,
                                                                             CancellationToken cancel) {
            return counted(PreferenceEndpoints::updatePreferencesWithMetadata(*api, std::move(preferences),
                                                                              std::move(sessionId), std::move(cancel)),
                           answered);
        };
        // The preference queue's revision-checked save, which a conflict's flush goes through.
        dependencies.discoveryPreferencesUploader = [api](JobPreferences preferences) {
            return PreferenceEndpoints::updateDiscoveryPreferences(*api, std::move(preferences));
        };
        dependencies.pendingCompletionSnapshotRevalidator = revalidator;
        dependencies.clock = &clock;
        return std::make_unique<AppState>(std::move(dependencies));
    }

    using UploadResult = Result<PreferenceUploadResult, APIError>;
    // Counts the uploads whose answer the store has received.
    static QCoro::Task<UploadResult> counted(QCoro::Task<UploadResult> upload, std::shared_ptr<int> answered)
    {
        UploadResult result = co_await upload;
        ++*answered;
        co_return result;
    }

    // Replies to the next preference uploads, in order.
    void reply(const FakeReply &fakeReply) { client.backend.enqueue("PUT", preferencesPath(), fakeReply); }
    void replyAccepted(const QByteArray &requestId = "req-ok")
    {
        reply(FakeReply::json(200, QJsonObject{{"success", true}}).withHeader("X-Request-Id", requestId));
    }
    // Accepts the next revision-checked save with `saved` as the server's copy.
    void replySaved(const JobPreferences &saved)
    {
        reply(FakeReply::json(200, QJsonObject{{"success", true}, {"authoritativePreferences", saved.toJson()}}));
    }
    // Holds the next upload until release().
    void holdNextUpload(const FakeReply &fakeReply = FakeReply::json(200, QJsonObject{{"success", true}}))
    {
        reply(fakeReply.heldUntil(QStringLiteral("upload")));
    }
    void release() { client.backend.releaseGate(QStringLiteral("upload")); }

    int uploads() const { return client.backend.requestCount("PUT", preferencesPath()); }
    bool waitForUploads(int count) { return client.backend.waitForRequestCount(count); }
    QJsonObject uploadBody(int index) const
    {
        return QJsonDocument::fromJson(client.backend.requests("PUT", preferencesPath()).at(index).body).object();
    }

    QList<ClientFixture::Event> events(const QString &name) const { return client.eventsNamed(name); }
    QVariantMap lastEvent(const QString &name) const
    {
        const auto list = events(name);
        return list.isEmpty() ? QVariantMap() : list.constLast().properties;
    }

    // A stored completion as a previous run left it.
    void storePendingEnvelope(const JobPreferences &preferences, std::optional<qint64> accountId,
                              std::optional<JobPreferences> baseline = std::nullopt)
    {
        defaults->setValue(AppStateKeys::pendingServerCompletionEnvelope(),
                           PendingServerCompletionEnvelope{preferences, baseline, accountId}.encode());
    }

    ManualClock clock;
    ClientFixture client;
    std::shared_ptr<int> answeredUploads = std::make_shared<int>(0);
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    bool signedIn = true;
    std::function<QCoro::Task<bool>()> revalidator;
    std::unique_ptr<AppState> store;
};

// The result of a coroutine started now and left to run on the event loop.
template<typename T>
std::shared_ptr<std::optional<T>> startTask(QCoro::Task<T> task)
{
    auto out = std::make_shared<std::optional<T>>();
    auto run = [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> result) -> QCoro::Task<> {
        result->emplace(co_await t);
    };
    run(std::move(task), out);
    return out;
}

inline QCoro::Task<bool> answer(bool value)
{
    co_return value;
}

inline JobPreferences wizardPreferences(qint64 revision = 0)
{
    JobPreferences p;
    p.wantedJobFunctions = {QStringLiteral("Product"), QStringLiteral("operations")};
    p.wantsPartnerships = true; // normalisation derives the flags from the families
    p.jobModality = JobModality::All;
    p.internshipLevels = {QStringLiteral("mba")};
    p.needsSponsorship = true;
    p.discoveryPreferenceRevision = revision;
    return p;
}

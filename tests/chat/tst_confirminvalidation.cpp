/*
 * Checks the side effects of ChatConfirmInvalidation::invalidateAfterConfirm, which takes a tool
 * name, a preview of the action, a callback and two receivers. The effects show in three places:
 * the calls noted by Receivers, a counter raised by the callback, and the signals of the shared
 * AppEvents object, caught by spies. The spies must exist before the call, since they see only
 * what is emitted afterwards. As AppEvents outlives the single test, each test makes new spies and
 * receivers so that its counts start at zero.
 */
#include "chat/ChatConfirmInvalidation.h"
#include "core/AppEvents.h"
#include "harness/TestRegistry.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// What a confirmed agent action tells the rest of the application, seen on the app events.

namespace {

// Stands in for both receiver interfaces and writes into one list, so the order of calls is
// checked across the two as well: the first action is noted before a follow-up is scheduled or
// cancelled.
struct Receivers final : ChatNudgeScheduling, ChatOnboardingRecording
{
    QStringList calls;
    void scheduleFollowUp(qint64 jobId) override { calls.append(u"schedule "_qs + QString::number(jobId)); }
    void cancelFollowUp(qint64 jobId) override { calls.append(u"cancel "_qs + QString::number(jobId)); }
    void recordFirstJobActionTaken() override { calls.append(u"first action"_qs); }
    void recordCompanyStarred() override { calls.append(u"starred"_qs); }
};

// The summary is fixed because no test looks at it. The optional arguments let a test leave out
// just the field it is about.
ConfirmationPreview preview(std::optional<qint64> jobId, std::optional<QString> action,
                            std::optional<qint64> companyId = {}, std::optional<bool> isFavorite = {})
{
    return {u"summary"_qs, jobId, action, companyId, isFavorite};
}

} // namespace

class TestConfirmInvalidation : public QObject
{
    Q_OBJECT
private slots:
    // Rows with an empty actionWord and status stand for actions that are not recognised; the test
    // takes that as the sign to expect no details.
    void applicationStatus_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("actionWord");
        QTest::addColumn<QString>("status");
        QTest::newRow("applied") << u"applied"_qs << QStringList{u"first action"_qs, u"cancel 12"_qs}
                                 << u"confirm_applied"_qs << u"applied_confirmed"_qs;
        // The word applying is translated: it is reported as check_later, both as action and as
        // status, and schedules a follow-up where applied and not_interested cancel one.
        QTest::newRow("applying") << u"applying"_qs << QStringList{u"first action"_qs, u"schedule 12"_qs}
                                  << u"check_later"_qs << u"check_later"_qs;
        QTest::newRow("check_later") << u"check_later"_qs << QStringList{u"first action"_qs, u"schedule 12"_qs}
                                     << u"check_later"_qs << u"check_later"_qs;
        QTest::newRow("not_interested") << u"not_interested"_qs << QStringList{u"first action"_qs, u"cancel 12"_qs}
                                        << u"not_interested"_qs << u"not_interested"_qs;
        // The match is case-sensitive. An unknown word still counts as a first action and still
        // invalidates, but it touches no follow-up.
        QTest::newRow("Applied is unknown") << u"Applied"_qs << QStringList{u"first action"_qs} << QString() << QString();
        QTest::newRow("archived is unknown") << u"archived"_qs << QStringList{u"first action"_qs} << QString() << QString();
    }
    void applicationStatus()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, calls);
        QFETCH(QString, actionWord);
        QFETCH(QString, status);
        Receivers receivers;
        int invalidations = 0;
        QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        QSignalSpy confirmed(&AppEvents::shared(), &AppEvents::pelloraActionConfirmed);
        // The same object is passed twice because the function takes the two interfaces as
        // separate arguments.
        ChatConfirmInvalidation::invalidateAfterConfirm(u"update_application_status"_qs, preview(12, action),
                                                        [&] { ++invalidations; }, receivers, receivers);
        QCOMPARE(receivers.calls, calls);
        QCOMPARE(invalidations, 1);
        QCOMPARE(changed.size(), 1);
        const QVariantMap info = changed.first().first().toMap();
        // For an unknown action the change signal is still sent, with an empty map, so listeners
        // learn that something changed but not what. No confirmation is announced.
        if (actionWord.isEmpty()) {
            QVERIFY(info.isEmpty());
            QCOMPARE(confirmed.size(), 0);
            return;
        }
        // A QVariantMap is sorted by key, so the keys can be compared as a list in this order.
        QCOMPARE(info.keys(), (QStringList{u"action"_qs, u"jobId"_qs, u"status"_qs, u"statusOperationID"_qs}));
        QCOMPARE(info.value(u"jobId"_qs).toLongLong(), 12);
        QCOMPARE(info.value(u"action"_qs).toString(), actionWord);
        QCOMPARE(info.value(u"status"_qs).toString(), status);
        // The operation id is a UUID in uppercase without braces; QUuid's own text form is
        // lowercase, so the case is part of the check.
        QVERIFY(QRegularExpression(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_qs)
                    .match(info.value(u"statusOperationID"_qs).toString()).hasMatch());
        QCOMPARE(confirmed.size(), 1);
        // The whole map is compared, which shows that the operation id is left out of this second
        // signal.
        QCOMPARE(confirmed.first().first().toMap(),
                 (QVariantMap{{u"jobId"_qs, qint64(12)}, {u"action"_qs, actionWord}, {u"status"_qs, status}}));
    }

    // A missing preview is handled like an unknown action: the change is announced without
    // details, and with no job id no follow-up is scheduled or cancelled.
    void applicationStatusWithoutAJob()
    {
        Receivers receivers;
        int invalidations = 0;
        QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        ChatConfirmInvalidation::invalidateAfterConfirm(u"update_application_status"_qs, std::nullopt,
                                                        [&] { ++invalidations; }, receivers, receivers);
        QCOMPARE(receivers.calls, QStringList{u"first action"_qs});
        QCOMPARE(invalidations, 1);
        QCOMPARE(changed.size(), 1);
        QVERIFY(changed.first().first().toMap().isEmpty());
    }

    void favoriteCompany_data()
    {
        // QVariant columns are used because an invalid QVariant can stand for an absent field,
        // which must stay distinct from false.
        QTest::addColumn<QVariant>("companyId");
        QTest::addColumn<QVariant>("isFavorite");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QVariant>("reported");
        QTest::newRow("unstarred") << QVariant(5) << QVariant(false) << QStringList{} << QVariant(false);
        // A missing flag counts as starring, so the call is recorded and true is reported.
        // Unstarring is announced too but is not recorded.
        QTest::newRow("starred by default") << QVariant(5) << QVariant() << QStringList{u"starred"_qs} << QVariant(true);
        // Without a company id nothing can be reported, even with the flag set, yet the
        // invalidation still takes place.
        QTest::newRow("no company") << QVariant() << QVariant(true) << QStringList{} << QVariant();
    }
    void favoriteCompany()
    {
        QFETCH(QVariant, companyId);
        QFETCH(QVariant, isFavorite);
        QFETCH(QStringList, calls);
        QFETCH(QVariant, reported);
        Receivers receivers;
        int invalidations = 0;
        QSignalSpy favorites(&AppEvents::shared(), &AppEvents::pelloraCompanyFavoriteDidChange);
        const auto toOptionalId = companyId.isValid() ? std::optional(companyId.toLongLong()) : std::nullopt;
        const auto toOptionalFlag = isFavorite.isValid() ? std::optional(isFavorite.toBool()) : std::nullopt;
        ChatConfirmInvalidation::invalidateAfterConfirm(u"favorite_company"_qs,
                                                        preview(std::nullopt, std::nullopt, toOptionalId, toOptionalFlag),
                                                        [&] { ++invalidations; }, receivers, receivers);
        QCOMPARE(invalidations, 1);
        QCOMPARE(receivers.calls, calls);
        // The number of signals is checked first, so first() below is reached only when there is
        // one.
        QCOMPARE(favorites.size(), reported.isValid() ? 1 : 0);
        if (reported.isValid())
            QCOMPARE(favorites.first().first().toMap(),
                     (QVariantMap{{u"companyId"_qs, qint64(5)}, {u"isFavorite"_qs, reported.toBool()}}));
    }

    void otherToolsChangeNothing()
    {
        Receivers receivers;
        int invalidations = 0;
        QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        // The preview would be valid for a status update, so only the tool name, unknown in one
        // pass and absent in the other, can keep the effects from happening.
        for (const std::optional<QString> &tool : {std::optional(u"search_jobs"_qs), std::optional<QString>()})
            ChatConfirmInvalidation::invalidateAfterConfirm(tool, preview(1, u"applied"_qs), [&] { ++invalidations; },
                                                            receivers, receivers);
        QCOMPARE(invalidations, 0);
        QVERIFY(receivers.calls.isEmpty());
        QCOMPARE(changed.size(), 0);
    }
};

// The class carries Q_OBJECT inside a .cpp file, so its generated moc code is included at the end,
// where the full class definition is known.
PELLORA_TEST_GUILESS_MAIN(TestConfirmInvalidation)
#include "tst_confirminvalidation.moc"

/*
 * Checks the rules behind the chat screens with table rows and hand-built states, with no backend
 * involved. Small builders make timeline items, which go straight to static predicates or into a
 * conversation through its state setter. Models, the follower, the text feed and the confirm gate
 * listen to that conversation or to a Markdown model, and the checks read their values and signals
 * right after each change, without running an event loop. Time comes from fixed dates or a manual
 * clock, so no result depends on when the run happens. Signal spies are attached after the
 * starting state is in place where only later changes should count.
 */
#include "chat/AutoContext.h"
#include "chat/ChatConversation.h"
#include "chat/ChatMarkdownModel.h"
#include "chat/ChatTimelineModel.h"
#include "chatscreens/IdleChatService.h"
#include "chatscreens/ChatBlockTextFeed.h"
#include "chatscreens/ChatCompanyCard.h"
#include "chatscreens/ChatComposerState.h"
#include "chatscreens/ChatErrorActions.h"
#include "chatscreens/ChatHistoryRowText.h"
#include "chatscreens/ChatJobCard.h"
#include "chatscreens/ChatMarkdownListItems.h"
#include "chatscreens/ChatReplyMarkdown.h"
#include "chatscreens/ChatScreen.h"
#include "chatscreens/ChatTimelineFollower.h"
#include "chatscreens/ChatTimelinePredicates.h"
#include "chatscreens/ChatToolLabels.h"
#include "chatscreens/ConfirmGateController.h"
#include "core/ApplicationInfo.h"
#include "core/ManualClock.h"
#include "harness/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

// The chat screens' rules, over plain values and a conversation whose state is set
// directly: the typing and tool-status predicates, the composer's byte budget, the confirm
// countdown, the cards' texts and the timeline's follow rule.

namespace {

using Item = ChatTimelineItem;

// The text is fixed, so rows built here differ only by id, which is what lets a test say "the same
// message" or "a new one".
Item user(const QString &id) { return {id, Item::UserMessage{QStringLiteral("hi")}}; }
// Streaming and animating are separate flags because a reply can have ended on the wire and still
// be animating; the typing and follow rows use both combinations.
Item reply(const QString &id, bool streaming, bool animate, const QString &text = QStringLiteral("x"))
{
    return {id, Item::AssistantMessage{text, streaming, animate, {}}};
}
// The one id serves as both the item's id and the run's id; the name is what the predicates match
// against the current tool.
Item tool(const QString &id, const QString &name, bool running) { return {id, Item::ToolRun{id, name, running, {}, {}, {}}}; }
Item error(const QString &id) { return {id, Item::Error{AgentErrorCode::Network, "down"}}; }
Item plan(const QString &id) { return {id, Item::PlanChecklist{{{"a", PlanStepStatus::Started}}}}; }

// Everything but the items keeps its default, so setting such a state on a conversation also
// replaces whatever else the earlier state held, a pending confirmation included.
ChatConversationState stateOf(QList<Item> items)
{
    ChatConversationState state;
    state.items = std::move(items);
    return state;
}

// Stands for a text item: counts what is written to its text.
class TextTarget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        // There is no comparison with the old text: writing an equal value still counts, which is
        // how a needless write by the feed shows up.
        m_text = text;
        ++writes;
    }
    // Starts at 0 for each target and is read directly by the tests, which compare differences and
    // not totals.
    int writes = 0;

private:
    QString m_text;
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Every test builds its own objects, so none relies on another having run first.
class TestChatScreenRules : public QObject
{
    Q_OBJECT
private slots:
    // The typing sign and the tool row exclude each other: a current tool rules out typing, and no
    // current tool rules out the tool row. Both also need a streaming turn, and typing needs at
    // least one item.
    void typingAndToolRow_data()
    {
        QTest::addColumn<QList<Item>>("items");
        QTest::addColumn<bool>("streaming");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<bool>("toolRow");
        QTest::newRow("empty list") << QList<Item>{} << true << QString() << false << false;
        QTest::newRow("after the user's message") << QList<Item>{user("u")} << true << QString() << true << false;
        QTest::newRow("not streaming") << QList<Item>{user("u")} << false << QString() << false << false;
        QTest::newRow("last is an error") << QList<Item>{user("u"), error("e")} << true << QString() << false << false;
        QTest::newRow("last is a finished reply") << QList<Item>{user("u"), reply("a", false, false)} << true
                                                  << QString() << false << false;
        // A reply still streaming hides the typing sign wherever it stands in the list, even ahead
        // of the latest user message. The tool check below differs: it looks only after that
        // message.
        QTest::newRow("a streaming reply before the user") << QList<Item>{reply("a", true, false), user("u")} << true
                                                           << QString() << false << false;
        // The last item is a plan, which alone would allow typing, as the next row shows; the
        // reply still animating before it is what hides the sign.
        QTest::newRow("animating reply then a plan") << QList<Item>{user("u"), reply("a", false, true), plan("p")}
                                                     << true << QString() << false << false;
        QTest::newRow("after a plan") << QList<Item>{user("u"), plan("p")} << true << QString() << true << false;
        QTest::newRow("after a finished tool") << QList<Item>{user("u"), tool("t", "search_jobs", false)} << true
                                               << QString() << true << false;
        QTest::newRow("tool current, no row yet") << QList<Item>{user("u")} << true << "search_jobs" << false << true;
        QTest::newRow("tool current with its running row")
            << QList<Item>{user("u"), tool("t", "search_jobs", true)} << true << "search_jobs" << false << false;
        // The running row must carry the current tool's name to stand in for the status row. Here
        // get_job runs while search_jobs is current, so the status row still shows.
        QTest::newRow("running row of another tool") << QList<Item>{user("u"), tool("t", "get_job", true)} << true
                                                     << "search_jobs" << false << true;
        // A running row left from before the latest user message belongs to an earlier turn and
        // does not hide the status row.
        QTest::newRow("running row before the latest user")
            << QList<Item>{tool("t", "search_jobs", true), user("u")} << true << "search_jobs" << false << true;
        // With no user message there is no starting point to search from, so the whole list is
        // searched and the running row is found.
        QTest::newRow("no user message: every row counts") << QList<Item>{tool("t", "search_jobs", true)} << true
                                                           << "search_jobs" << false << false;
        QTest::newRow("tool current, not streaming") << QList<Item>{user("u")} << false << "search_jobs" << false
                                                     << false;
    }
    void typingAndToolRow()
    {
        QFETCH(QList<Item>, items);
        QFETCH(bool, streaming);
        QFETCH(QString, tool);
        QFETCH(bool, typing);
        QFETCH(bool, toolRow);
        // The table writes "no current tool" as an empty string; the predicates take an optional,
        // so it is turned into nullopt here.
        const std::optional<QString> current = tool.isEmpty() ? std::nullopt : std::optional<QString>(tool);
        QCOMPARE(ChatTimelinePredicates::shouldShowAssistantTyping(items, streaming, current), typing);
        QCOMPARE(ChatTimelinePredicates::shouldShowToolStatusRow(items, streaming, current), toolRow);
    }

    void runningToolWithoutName()
    {
        // With no name given, a running tool of whatever name matches; a finished one still does
        // not.
        QVERIFY(ChatTimelinePredicates::hasRunningToolAfterLatestUser({user("u"), tool("t", "x", true)}, std::nullopt));
        QVERIFY(!ChatTimelinePredicates::hasRunningToolAfterLatestUser({user("u"), tool("t", "x", false)}, std::nullopt));
    }

    // The limit is 2048 bytes less the reserved ones, and reaching it exactly is still allowed.
    // The counter appears at 1844, the first whole number past nine tenths of 2048 (1843.2).
    void composerBudget_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reserved");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("counter");
        QTest::addColumn<bool>("over");
        QTest::addColumn<bool>("canSend");
        QTest::newRow("1843 bytes: no counter") << QString(1843, u'a') << 0 << 1843 << false << false << true;
        QTest::newRow("1844 bytes: counter") << QString(1844, u'a') << 0 << 1844 << true << false << true;
        QTest::newRow("2048 bytes: sendable") << QString(2048, u'a') << 0 << 2048 << true << false << true;
        QTest::newRow("2049 bytes: red") << QString(2049, u'a') << 0 << 2049 << true << true << false;
        // This emoji is two UTF-16 units in a QString but four bytes in UTF-8, so a budget based
        // on the string's size would count 2 and let too much through.
        QTest::newRow("an emoji is 4 bytes") << QStringLiteral("😀") << 0 << 4 << false << false << true;
        QTest::newRow("a Latin-1 accent is 2") << QStringLiteral("é") << 0 << 2 << false << false << true;
        QTest::newRow("surrounding blanks not counted") << QStringLiteral("  ok  \n") << 0 << 2 << false << false << true;
        // Being under the limit is not enough to send: after trimming, 0 bytes are left and there
        // is nothing to send.
        QTest::newRow("only blanks") << QStringLiteral(" \n \n") << 0 << 0 << false << false << false;
        // 2048 less 145 leaves 1903, so 1904 bytes is one too many. The reported length stays
        // 1904: the reserve lowers the limit and is not added to the count.
        QTest::newRow("job context reserves 145") << QString(1904, u'a') << 145 << 1904 << true << true << false;
        QTest::newRow("budget all reserved") << QStringLiteral("a") << 2048 << 1 << true << true << false;
    }
    void composerBudget()
    {
        QFETCH(QString, text);
        QFETCH(int, reserved);
        ChatComposerState composer;
        composer.setReservedBytes(reserved);
        composer.setText(text);
        // QTEST reads the expected value from the named column itself, so these four columns need
        // no QFETCH.
        QTEST(composer.byteLength(), "bytes");
        QTEST(composer.counterVisible(), "counter");
        QTEST(composer.overLimit(), "over");
        QTEST(composer.canSend(), "canSend");
    }

    // Taking the message while a reply streams gives back nothing and leaves the draft untouched,
    // blanks included. Once streaming ends, the same call returns the trimmed text and clears the
    // draft, so a caller must not take a message it might not send.
    void composerKeepsRefusedText()
    {
        ChatComposerState composer;
        composer.setText(QStringLiteral("  hello "));
        composer.setStreaming(true);
        QCOMPARE(composer.takeMessage(), QString());
        QCOMPARE(composer.text(), QStringLiteral("  hello "));
        composer.setStreaming(false);
        QCOMPARE(composer.takeMessage(), QStringLiteral("hello"));
        QCOMPARE(composer.text(), QString());
    }

    // Part of a second counts as a whole one: 0.3 s gives 1 and 59.001 s gives 60, so the count
    // reaches 0 only when the time is really up. Past times stop at 0 instead of going negative.
    void secondsRemaining_data()
    {
        QTest::addColumn<QString>("expiresAt");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.3 s ahead") << "2026-01-01T00:00:00.300Z" << 1 << "0:01";
        QTest::newRow("exactly 60 s") << "2026-01-01T00:01:00Z" << 60 << "1:00";
        QTest::newRow("59.001 s") << "2026-01-01T00:00:59.001Z" << 60 << "1:00";
        // 3725 s is 62 minutes and 5 seconds; minutes run past 59 because the format has no hours.
        QTest::newRow("3725 s") << "2026-01-01T01:02:05Z" << 3725 << "62:05";
        QTest::newRow("past") << "2025-12-31T23:59:59Z" << 0 << "0:00";
        QTest::newRow("not a date") << "soon" << 0 << "0:00";
        // The day named is later than the fixed now, yet the result is 0: a date without a time is
        // treated like unreadable text, and so as already expired.
        QTest::newRow("a bare day") << "2026-01-02" << 0 << "0:00";
    }
    void secondsRemaining()
    {
        QFETCH(QString, expiresAt);
        QFETCH(int, seconds);
        const QDateTime now = QDateTime::fromString("2026-01-01T00:00:00Z", Qt::ISODate);
        QCOMPARE(ConfirmGateController::secondsRemaining(expiresAt, now), seconds);
        // The formatter gets the expected seconds and not the computed ones, so its check stands
        // apart from the countdown's.
        QTEST(ConfirmGateController::formatRemaining(seconds), "text");
    }

    // The bar shows the time left from the start, ticks from the wall clock, and lets a
    // second press through only once the first call is over.
    void confirmGateCountsAndConfirmsOnce()
    {
        // Declared before the conversation and the gate, which both work from it, so that it is
        // destroyed after them.
        ManualClock clock;
        ChatConversation conversation(std::make_shared<IdleChatService>(), ChatReducer(), std::nullopt,
                                      ChatSurface::Pellora, &clock);
        ConfirmGateController gate(conversation, clock);
        QVERIFY(!gate.hasPending());
        ChatConversationState state;
        // The expiry is built from the manual clock, so exactly three seconds are left however
        // long the test takes to run.
        state.pendingConfirmation = PendingConfirmation{
            "act", "update_application_status",
            clock.now().addSecs(3).toString(Qt::ISODateWithMs), ConfirmationPreview{"Mark it applied"}};
        conversation.setState(state);
        QCOMPARE(gate.remaining(), 3);
        QVERIFY(!gate.expired());
        // Moving the clock by hand brings the gate's count up to date before the call returns: 3
        // less 1 reads "0:02", and two more seconds make it expired.
        clock.advance(std::chrono::seconds(1));
        QCOMPARE(gate.remainingText(), QStringLiteral("0:02"));
        clock.advance(std::chrono::seconds(2));
        QVERIFY(gate.expired());
        // A default state holds no pending confirmation, so this takes the action away from the
        // conversation and the gate alike.
        conversation.setState(ChatConversationState{});
        QVERIFY(!conversation.pendingConfirmation());
        QVERIFY(!gate.hasPending());

        // An action that arrives already expired, after none: the expired face is told
        // although the seconds stay at 0.
        QSignalSpy told(&gate, &ConfirmGateController::remainingChanged);
        // The local state still holds the first confirmation, so the optional can be dereferenced;
        // only the id and the expiry are replaced before it is set again.
        state.pendingConfirmation->actionId = QStringLiteral("act-2");
        state.pendingConfirmation->expiresAt = clock.now().addSecs(-5).toString(Qt::ISODateWithMs);
        conversation.setState(state);
        QVERIFY(gate.expired());
        QVERIFY(told.count() > 0);
    }

    // Labels are looked up by exact, case-sensitive name, and a name that has no label is shown as
    // it is.
    void toolLabels()
    {
        QCOMPARE(ChatToolLabels::label("get_job"), QStringLiteral("Loading job"));
        QCOMPARE(ChatToolLabels::label("Get_Job"), QStringLiteral("Get_Job"));
        QCOMPARE(ChatToolLabels::label("draft_email"), QStringLiteral("draft_email"));
    }

    // Amounts come in cents: 12550000 is 125,500 and prints as 125.5k. A missing currency reads as
    // USD, while one that is present is kept even when empty. The period is added only when given.
    void salary_data()
    {
        QTest::addColumn<QVariantMap>("card");
        QTest::addColumn<QString>("text");
        // Left-out arguments still put their key in the map with an invalid QVariant, so the
        // formatter has to treat an invalid value as absent, not just a missing key.
        const auto cents = [](QVariant min, QVariant max, QVariant currency = {}, QVariant period = {}) {
            return QVariantMap{{"salaryMinCents", min}, {"salaryMaxCents", max}, {"salaryCurrency", currency},
                               {"salaryPeriod", period}};
        };
        QTest::newRow("range per year") << cents(4000000, 6000000, {}, "/yr") << "USD 40k\u2013USD 60k /yr";
        QTest::newRow("minimum alone") << cents(12550000, {}) << "USD 125.5k";
        QTest::newRow("per hour") << cents(4500, {}, {}, "/hr") << "USD 45 /hr";
        QTest::newRow("999.5k") << cents(99950000, {}) << "USD 999.5k";
        // 12505000 cents is 125.05 thousand, not a whole number of thousands, so the decimal is
        // kept even though it comes out as 0; compare 40k in the first row.
        QTest::newRow("125.0k") << cents(12505000, {}) << "USD 125.0k";
        // 1,999,950 is 1999.95 thousand and rounds up to 2000.0k; there is no larger unit than k.
        QTest::newRow("2000.0k") << cents(199995000, {}) << "USD 2000.0k";
        // 999.99 rounds to 1000 before the unit is chosen, hence "USD 1k" and not "USD 1000". The
        // next row, 999.49, rounds down to 999 and keeps plain units.
        QTest::newRow("999.99 rounds to 1k") << cents(99999, {}) << "USD 1k";
        QTest::newRow("999") << cents(99949, {}) << "USD 999";
        QTest::newRow("maximum alone") << cents({}, 6000000) << "USD 60k";
        // A minimum above the maximum is printed in the order given, not swapped.
        QTest::newRow("reversed kept") << cents(6000000, 4000000) << "USD 60k\u2013USD 40k";
        QTest::newRow("empty currency") << cents(4500, {}, "") << " 45";
        QTest::newRow("none") << cents({}, {}) << QString();
    }
    void salary()
    {
        QFETCH(QVariantMap, card);
        QTEST(ChatJobCard::formatSalary(card).value_or(QString()), "text");
    }

    // Sponsorship is matched without regard to case, but only "yes" and "no" make a chip; other
    // words make none. The age chip comes before the salary chip.
    void jobCardFooter_data()
    {
        QTest::addColumn<QVariantMap>("card");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("fit");
        QTest::newRow("yes sponsors") << QVariantMap{{"sponsorshipStatus", "yes"}} << QStringList{"Sponsors"} << "";
        QTest::newRow("Yes in capitals") << QVariantMap{{"sponsorshipStatus", "YES"}} << QStringList{"Sponsors"} << "";
        QTest::newRow("no") << QVariantMap{{"sponsorshipStatus", "No"}} << QStringList{"No sponsorship"} << "";
        QTest::newRow("another word") << QVariantMap{{"sponsorshipStatus", "sponsors"}} << QStringList{} << "";
        QTest::newRow("unknown") << QVariantMap{{"sponsorshipStatus", "unknown"}} << QStringList{} << "";
        // 86.5 becomes 87; rounding halves to the even number would give 86.
        QTest::newRow("fit rounds half away") << QVariantMap{{"fitScore", 86.5}} << QStringList{} << "Fit 87";
        QTest::newRow("posted and salary") << QVariantMap{{"postedAt", "2026-01-01T10:00:00Z"},
                                                          {"salaryMinCents", 4500}}
                                           << QStringList{"2h ago", "USD 45"} << "";
        QTest::newRow("unreadable posted") << QVariantMap{{"postedAt", "yesterday"}} << QStringList{} << "";
        // A score that is not finite gives no label, since there is no whole number to round it
        // to.
        QTest::newRow("infinite fit") << QVariantMap{{"fitScore", qInf()}} << QStringList{} << "";
    }
    void jobCardFooter()
    {
        QFETCH(QVariantMap, card);
        const QDateTime now = QDateTime::fromString("2026-01-01T12:00:00Z", Qt::ISODate);
        QTEST(ChatJobCard::chips(card, now), "chips");
        QTEST(ChatJobCard::fitLabel(card), "fit");
    }

    // Only http and https addresses that name a host and carry no user name or password give a
    // link. The test asks just whether a URL comes back, so nothing is opened.
    void postingOpensThroughTheLinkGate_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://jobs.example.com/a" << true;
        QTest::newRow("http") << "http://jobs.example.com/a" << true;
        // Three slashes leave the host empty, so the right scheme alone is not enough.
        QTest::newRow("no host") << "https:///a" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("user info") << "https://me:pw@jobs.example.com/" << false;
        QTest::newRow("not a url") << "::" << false;
    }
    void postingOpensThroughTheLinkGate()
    {
        QFETCH(QString, url);
        QTEST(ChatJobCard::postingUrl({{"jobUrl", url}}).has_value(), "opens");
    }

    // The subtitle joins industry and stage and falls back to the domain when neither gives text.
    // The logo address is built from the domain alone.
    void companyCard_data()
    {
        QTest::addColumn<QVariantMap>("card");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("logo");
        QTest::newRow("industry and stage") << QVariantMap{{"industry", "Fintech"}, {"companyStage", "Late Stage"}}
                                            << "Fintech \u00B7 Late Stage" << "";
        QTest::newRow("funding stage alone") << QVariantMap{{"fundingStage", "Series B"}} << "Series B" << "";
        // The company stage wins whenever its key is present, even with an empty value, so "Series
        // B" is not used and the subtitle drops through to the domain.
        QTest::newRow("empty company stage hides funding")
            << QVariantMap{{"companyStage", ""}, {"fundingStage", "Series B"}, {"domain", "acme.io"}} << "acme.io"
            << "https://t1.gstatic.com/faviconV2?client=SOCIAL&type=FAVICON&fallback_opts=TYPE,SIZE,URL&url=http://"
               "acme.io&size=128";
        // The domain is placed inside the logo address's query, where "&" and "#" would add a
        // parameter or start a fragment. Such a value gets no logo, though the subtitle still
        // shows it as plain text.
        QTest::newRow("a domain that is no host name") << QVariantMap{{"domain", "acme.io&size=1#x"}}
                                                       << "acme.io&size=1#x" << "";
        QTest::newRow("nothing") << QVariantMap{} << "" << "";
    }
    void companyCard()
    {
        QFETCH(QVariantMap, card);
        QTEST(ChatCompanyCard::subtitle(card).value_or(QString()), "subtitle");
        QTEST(ChatCompanyCard::logoUrl(card).value_or(QUrl()).toString(), "logo");
    }

    // The follow rule: near the bottom means less than 64 points below it; the user's own
    // message and a swapped conversation always scroll.
    void followRule_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<QList<Item>>("next");
        QTest::addColumn<bool>("scrolls");
        // Same ids as the starting state, with the reply's text grown from "x" to "x more": a
        // reply streaming on, and no new row.
        const QList<Item> growing{user("u"), reply("a", true, true, "x more")};
        QTest::newRow("63 points below: follows") << 63.0 << growing << true;
        QTest::newRow("64 points below: stays") << 64.0 << growing << false;
        QTest::newRow("user sends while far up") << 500.0 << QList<Item>{user("u"), reply("a", false, true), user("v")}
                                                 << true;
        QTest::newRow("another conversation") << 500.0 << QList<Item>{user("z")} << true;
        // At distance 0 the follower is near the bottom, yet nothing scrolls: the ids and the text
        // are the same and only the two flags go off.
        QTest::newRow("a reply changing in place") << 0.0 << QList<Item>{user("u"), reply("a", false, false)} << false;
    }
    void followRule()
    {
        QFETCH(double, distance);
        QFETCH(QList<Item>, next);
        ChatConversation conversation(std::make_shared<IdleChatService>());
        // Set before the follower is attached, so that the later state is a change measured
        // against this one.
        conversation.setState(stateOf({user("u"), reply("a", true, true)}));
        ChatTimelineFollower follower;
        follower.setConversation(&conversation);
        follower.appear();
        follower.measure(distance);
        // Created after appearing and measuring, so scroll requests made during the setup are not
        // counted.
        QSignalSpy scrolls(&follower, &ChatTimelineFollower::scrollToEndRequested);
        conversation.setState(stateOf(next));
        QTEST(scrolls.count() > 0, "scrolls");
    }

    // A context preamble takes its UTF-8 bytes and the two line feeds that join it to the
    // message out of the composer's budget (a job preamble of 143 bytes reserves 145).
    void reservedBytes()
    {
        // With no context nothing is reserved, not even the two joining line feeds. The accented
        // letter is 2 bytes plus 2, so 4; counting characters would give 3.
        QCOMPARE(ChatScreen::reservedBytes(QVariant()), 0);
        QCOMPARE(ChatScreen::reservedBytes(QVariant(QString(143, u'a'))), 145);
        QCOMPARE(ChatScreen::reservedBytes(QVariant(QStringLiteral("é"))), 4);
    }

    // A history row's title: the user's own words, else "Untitled chat".
    void historyTitle_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::newRow("absent") << QString() << u"Untitled chat"_qs;
        QTest::newRow("blanks and newlines") << u"  \n\t "_qs << u"Untitled chat"_qs;
        // The preamble is built by the same function the application uses, so these rows keep up
        // with its wording. Once it is removed nothing is left, which leads to the fallback title.
        QTest::newRow("a preamble alone") << AutoContext::jobPreamble(42) << u"Untitled chat"_qs;
        QTest::newRow("preamble and question") << AutoContext::jobPreamble(42) + u"\n\nIs it remote?"_qs
                                               << u"Is it remote?"_qs;
        QTest::newRow("trimmed") << u"  Staff PM roles \n"_qs << u"Staff PM roles"_qs;
    }
    void historyTitle()
    {
        QFETCH(QString, raw);
        QTEST(ChatHistoryRowText::title(raw), "title");
    }

    // A history row's age, abbreviated, told against the moment it is drawn.
    void historyAge_data()
    {
        // Only the largest unit is shown: 7259 seconds is two hours and 59 seconds and reads "2
        // hr. ago". A negative value puts the moment after now and changes the wording to "in".
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("five minutes") << qint64(5 * 60) << u"5 min. ago"_qs;
        QTest::newRow("two hours") << qint64(2 * 3600 + 59) << u"2 hr. ago"_qs;
        QTest::newRow("one day") << qint64(86400) << u"1 day ago"_qs;
        QTest::newRow("three days") << qint64(3 * 86400) << u"3 days ago"_qs;
        QTest::newRow("just now") << qint64(0) << u"0 sec. ago"_qs;
        QTest::newRow("in the future") << qint64(-10 * 60) << u"in 10 min."_qs;
    }
    void historyAge()
    {
        QFETCH(qint64, secondsAgo);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        QTEST(ChatHistoryRowText::relative(now.addSecs(-secondsAgo), now), "text");
    }

    // Without a time of day there is no age to tell, so an absent value or a bare date gives no
    // subtitle. Fractions of a second are accepted. Only the ending is compared, as the exact
    // wording is covered by the age rows.
    void historySubtitleNeedsADateTime()
    {
        const QDateTime now = QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(ChatHistoryRowText::subtitle(QString(), now), QString());
        QCOMPARE(ChatHistoryRowText::subtitle(u"2024-05-01"_qs, now), QString());
        QVERIFY(ChatHistoryRowText::subtitle(u"2024-05-01T10:00:00Z"_qs, now).endsWith(u" ago"));
        QVERIFY(ChatHistoryRowText::subtitle(u"2024-05-01T10:00:00.250Z"_qs, now).endsWith(u" ago"));
    }

    // The request-access draft: to the deployment's support mailbox, a fixed subject, and
    // nothing in the query but subject and an empty body.
    void requestAccessDraft()
    {
        const QUrl draft = ChatErrorActions::requestAccessUrl();
        QVERIFY(draft.isValid());
        QCOMPARE(draft.scheme(), u"mailto"_qs);
        QCOMPARE(draft.path(), ApplicationInfo::supportMailbox());
        // Comparing the whole encoded address catches an extra recipient or parameter as well. The
        // space must be %20, because mail programs read a "+" in a mailto address literally.
        QCOMPARE(draft.toString(QUrl::FullyEncoded),
                 u"mailto:"_qs + ApplicationInfo::supportMailbox() + u"?subject=Pellora%20Chat%20access&body="_qs);
    }

    // A reply's Markdown follows its own timeline row, whatever else changes.
    void replyMarkdownFollowsItsRow()
    {
        ChatConversation conversation(std::make_shared<IdleChatService>());
        conversation.setState(stateOf({user("u"), reply("a", true, true, u"Hel"_qs)}));
        ChatReplyMarkdown markdown;
        QSignalSpy hasText(&markdown, &ChatReplyMarkdown::hasTextChanged);
        markdown.setTimeline(conversation.itemsModel());
        // Row 0 is the user's message, so the reply under test is row 1.
        markdown.setRow(1);
        QCOMPARE(markdown.text(), u"Hel"_qs);
        QCOMPARE(hasText.size(), 1);

        conversation.setState(stateOf({user("u"), reply("a", true, true, u"Hello **there**"_qs)}));
        QCOMPARE(markdown.text(), u"Hello **there**"_qs);
        QCOMPARE(markdown.count(), 1);
        // Rows after it leave it alone.
        QSignalSpy textChanged(&markdown, &ChatMarkdownModel::textChanged);
        // Row 1 does change here, as its streaming flag goes off, but its text is equal, so no
        // text change may be announced.
        conversation.setState(stateOf({user("u"), reply("a", false, true, u"Hello **there**"_qs), user("u2")}));
        QCOMPARE(textChanged.size(), 0);
        // A new conversation in its place: the row now holds another item.
        conversation.setState(stateOf({user("x")}));
        // Only row 0 is left, so nothing stands at row 1 any more and the text is emptied.
        QCOMPARE(markdown.text(), QString());
        QCOMPARE(markdown.hasText(), false);
        // One signal for gaining text and one for losing it; growing from "Hel" to the longer text
        // gave none.
        QCOMPARE(hasText.size(), 2);
    }

    // A list streaming in changes only its growing item and appends new ones; the items
    // drawn so far are never rebuilt.
    void listItemsChangeRowByRow()
    {
        ChatMarkdownModel reply;
        // The blank line splits this into block 0, the paragraph, and block 1, a list whose last
        // item is still being written.
        reply.setText(u"Intro\n\n- one\n- tw"_qs);
        ChatMarkdownListItems items;
        items.setReply(&reply);
        items.setBlockIndex(1);
        QCOMPARE(items.rowCount(), 2);
        QSignalSpy changed(&items, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&items, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&items, &QAbstractItemModel::modelReset);

        reply.setText(u"Intro\n\n- one\n- two\n- thr"_qs);
        // "tw" growing into "two" is one change at row 1, and "thr" is one insertion at row 2; the
        // finished item at row 0 is left out of both.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(inserted.size(), 1);
        // The arguments of rowsInserted are parent, first and last, so index 1 is the first new
        // row.
        QCOMPARE(inserted.at(0).at(1).toInt(), 2);
        QCOMPARE(items.rowCount(), 3);
        QCOMPARE(items.data(items.index(1), ChatMarkdownListItems::HtmlRole).toString(), u"two"_qs);

        // Text after the list leaves it alone.
        changed.clear();
        inserted.clear();
        reply.setText(u"Intro\n\n- one\n- two\n- thr\n\nAfter"_qs);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(inserted.size(), 0);
        // This spy was not cleared between the steps, so it covers both updates. A reset would
        // make the view build every item again.
        QCOMPARE(reset.size(), 0);

        // A block that is no list, or none at all, has no items.
        items.setBlockIndex(0);
        QCOMPARE(items.rowCount(), 0);
        items.setBlockIndex(1);
        reply.setText(QString());
        QCOMPARE(items.rowCount(), 0);
    }

    // A block's text item is given its row's role, the link style before rich text only
    // when the colour is a colour, and nothing for a row or role that is not there.
    void blockTextFeed_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("linkColor");
        QTest::addColumn<QString>("expected");
        // The expected colour is in lower case while the rows pass "#8B5CF6": the value is parsed
        // as a colour and written out anew, not pasted in.
        const QString style = u"<style>a { color: #8b5cf6; text-decoration: none; }</style>"_qs;
        QTest::newRow("paragraph, links coloured")
            << u"Hi **there**"_qs << 0 << u"html"_qs << u"#8B5CF6"_qs << style + u"Hi <strong>there</strong>"_qs;
        QTest::newRow("escaped as the renderer made it")
            << u"a <img src=x>"_qs << 0 << u"html"_qs << u"#8B5CF6"_qs << style + u"a &lt;img src=x&gt;"_qs;
        // The text would close the style rule and open another if it were copied in. As it does
        // not parse as a colour, the style is left out and the paragraph stands alone.
        QTest::newRow("not a colour: no style")
            << u"Hi"_qs << 0 << u"html"_qs << u"red; } body { display: none"_qs << u"Hi"_qs;
        QTest::newRow("code, verbatim") << u"```\n<b>x</b>\n```"_qs << 0 << u"code"_qs << QString() << u"<b>x</b>"_qs;
        QTest::newRow("no such row") << u"Hi"_qs << 3 << u"html"_qs << u"#8B5CF6"_qs << QString();
        QTest::newRow("no such role") << u"Hi"_qs << 0 << u"nope"_qs << u"#8B5CF6"_qs << QString();
    }
    void blockTextFeed()
    {
        QFETCH(QString, markdown);
        QFETCH(int, row);
        QFETCH(QString, role);
        QFETCH(QString, linkColor);
        ChatMarkdownModel reply;
        reply.setText(markdown);
        TextTarget target;
        ChatBlockTextFeed feed;
        // The target comes last here and first in the next test; the feed has to give the same
        // text in either order.
        feed.setRole(role);
        feed.setLinkColor(linkColor);
        feed.setModel(&reply);
        feed.setRow(row);
        feed.setTarget(&target);
        QTEST(target.text(), "expected");
    }

    // As a reply streams in, a block's text item is written only when its own block
    // changes, and emptied when the block turns into something without that role.
    void blockTextFeedWritesOnlyChanges()
    {
        ChatMarkdownModel reply;
        reply.setText(u"Intro\n\nHel"_qs);
        TextTarget target;
        ChatBlockTextFeed feed;
        feed.setTarget(&target);
        feed.setRole(u"html"_qs);
        feed.setModel(&reply);
        feed.setRow(1);
        QCOMPARE(target.text(), u"Hel"_qs);
        // Setting up may write more than once, so the count so far is taken as the base and only
        // later writes are compared.
        const int first = target.writes;

        reply.setText(u"Intro\n\nHello"_qs);
        QCOMPARE(target.text(), u"Hello"_qs);
        QCOMPARE(target.writes, first + 1);
        // Another block changing, or one appended, leaves it alone.
        reply.setText(u"Intro, more\n\nHello"_qs);
        reply.setText(u"Intro, more\n\nHello\n\nAfter"_qs);
        // Covers both updates above: neither touches block 1, so neither may write to its target.
        QCOMPARE(target.writes, first + 1);
        // The paragraph becomes a list: its items are shown elsewhere.
        reply.setText(u"Intro, more\n\n- Hello"_qs);
        // The block is still at row 1 but is now a list with no rich text of its own; leaving the
        // old text would show "Hello" twice.
        QCOMPARE(target.text(), QString());
        // A new target starts from nothing.
        TextTarget other;
        // The row moves while the old target is still attached; the new target must then be filled
        // at once, without waiting for the next change in the reply.
        feed.setRow(0);
        feed.setTarget(&other);
        QCOMPARE(other.text(), u"Intro, more"_qs);
    }

    // A row that changes names only the roles that changed: a streaming reply its text, a
    // growing block its rich text.
    void changedRowsNameTheirRoles()
    {
        ChatConversation conversation(std::make_shared<IdleChatService>());
        conversation.setState(stateOf({user("u"), reply("a", true, true, u"Hel"_qs)}));
        QSignalSpy timelineChanged(conversation.itemsModel(), &QAbstractItemModel::dataChanged);
        conversation.setState(stateOf({user("u"), reply("a", true, true, u"Hello"_qs)}));
        QCOMPARE(timelineChanged.size(), 1);
        // The third argument of dataChanged lists the changed roles. An empty list would mean
        // every role and make the view read the whole row again.
        QCOMPARE(timelineChanged.at(0).at(2).value<QList<int>>(), QList<int>{ChatTimelineModel::TextRole});
        conversation.setState(stateOf({user("u"), reply("a", false, true, u"Hello!"_qs)}));
        // The inner parentheses keep the preprocessor from splitting the braced list at its comma.
        // The order of the roles matters too, since the lists are compared item by item.
        QCOMPARE(timelineChanged.at(1).at(2).value<QList<int>>(),
                 (QList<int>{ChatTimelineModel::TextRole, ChatTimelineModel::StreamingRole}));

        ChatMarkdownModel markdown;
        markdown.setText(u"Hel"_qs);
        QSignalSpy blockChanged(&markdown, &QAbstractItemModel::dataChanged);
        markdown.setText(u"Hello"_qs);
        QCOMPARE(blockChanged.at(0).at(2).value<QList<int>>(), QList<int>{ChatMarkdownModel::HtmlRole});
        markdown.setText(u"- Hello"_qs);
        // A paragraph turning into a list keeps its row, so this arrives as a change naming all
        // three affected roles and not as a removal and an insertion.
        QCOMPARE(blockChanged.at(1).at(2).value<QList<int>>(),
                 (QList<int>{ChatMarkdownModel::KindRole, ChatMarkdownModel::HtmlRole, ChatMarkdownModel::ItemsRole}));
    }

    // The view tells the follower the distance by writing a property: the same rule.
    void followerDistanceProperty()
    {
        ChatTimelineFollower follower;
        // setProperty returns true only for a declared property, so a renamed one fails here
        // instead of quietly becoming a dynamic property that the follower never sees.
        QVERIFY(follower.setProperty("distanceBelowBottom", 64.0));
        QCOMPARE(follower.nearBottom(), false);
        QVERIFY(follower.setProperty("distanceBelowBottom", 63.0));
        QCOMPARE(follower.nearBottom(), true);
        QCOMPARE(follower.distanceBelowBottom(), 63.0);
    }

    // A width of 0 gives -1, which stays distinct from the 0 given for a width too small to hold a
    // bubble, such as 20; the result does not go below 0 for a real width.
    void bubbleWidth()
    {
        QCOMPARE(ChatTimelineFollower::maxBubbleWidth(0), -1.0);
        QCOMPARE(ChatTimelineFollower::maxBubbleWidth(432), 340.0);
        QCOMPARE(ChatTimelineFollower::maxBubbleWidth(20), 0.0);
    }
};

// The moc file is included below because the classes marked Q_OBJECT are declared in this source
// file and not in a header; without it their meta-object code would be missing at link time.
PELLORA_TEST_GUILESS_MAIN(TestChatScreenRules)
#include "tst_chatscreenrules.moc"

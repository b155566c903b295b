/*
 * Feeds fixed inputs to the text and limit functions of three headers and compares the results
 * exactly, with no backend or clock involved. Qt Test pairs a slot with the slot of the same name
 * ending in _data and runs it once per row, so a new case is normally just a new row. Two small
 * helpers turn pager items into a readable string and build limit records from the few values a
 * case needs. The last two tests also touch shared state, the link gate's opener and the
 * application's event object, so they install a recording opener and replace it again before
 * checking anything.
 */
#include "ConnectionsTestTypes.h"
#include "connections/ConnectionLimitSurveySession.h"
#include "connections/ConnectionLinks.h"
#include "connections/ConnectionsSectionText.h"
#include "connections/OutreachText.h"
#include "core/AppEvents.h"
#include "core/LinkGate.h"
#include "harness/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

// The pure rules of the people-at-company area and the outreach actions: pages, the
// section's lines, names and plurals, the e-mail result's lines, the provider scrubbing,
// the readiness of a draft, the survey's scale and texts, and which profile links open.

namespace {

// Flattens the pager to one string so that a row can state its expectation as readable text. The
// page number of a gap item is never read.
QString pagerText(const QList<ConnectionsSectionText::PageItem> &items)
{
    QStringList words;
    for (const auto &item : items)
        words.append(item.isGap() ? QStringLiteral("…") : QString::number(item.page));
    return words.join(u' ');
}

// Names only the four values these tests vary; the rest of the record stays absent. The defaults
// let a case leave out the available count and the survey.
ConnectionActionMonthlyLimit limitWith(std::optional<int> limit, std::optional<int> used,
                                       std::optional<int> available = std::nullopt,
                                       std::optional<ConnectionActionLimitSurvey> survey = std::nullopt)
{
    // The arguments go by position: limit is third, available sixth, used seventh and survey
    // ninth. This differs from the helper's own order, where used comes before available. Both are
    // optional ints, so swapping them would still compile and quietly change what the survey tests
    // check.
    return ConnectionActionMonthlyLimit(std::nullopt, std::nullopt, limit, std::nullopt, std::nullopt, available, used,
                                        std::nullopt, survey);
}

} // namespace

// Being a QObject with private slots is what lets Qt Test find the tests by name. As the class is
// defined in a .cpp file, the moc output has to be included at the end of that same file.
class TestConnectionsText : public QObject
{
    Q_OBJECT

private slots:
    void totalPages_data()
    {
        // The type of a column must be the exact type that the rows stream and that QFETCH names.
        // That is why counts are written as qint64(20): a bare 20 is an int and would stop the run
        // with a type mismatch.
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("pages");
        // An empty list still has one page, so "page 1 of 1" stays a valid position and callers
        // never divide or clamp against zero pages.
        QTest::newRow("none") << qint64(0) << qint64(1);
        QTest::newRow("one full page") << qint64(20) << qint64(1);
        // Twenty people fill a page and a part page counts as a whole one: 21 gives 2, and 45
        // gives 3 (20 + 20 + 5).
        QTest::newRow("one over") << qint64(21) << qint64(2);
        QTest::newRow("forty-five") << qint64(45) << qint64(3);
        // A negative total is treated like an empty list, not as an error.
        QTest::newRow("negative") << qint64(-3) << qint64(1);
    }
    void totalPages()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, pages);
        QCOMPARE(ConnectionsSectionText::totalPages(total), pages);
    }

    void pageItems_data()
    {
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QString>("shown");
        // Up to seven pages are listed in full. From eight on, the first page, the last page and
        // the current page with its direct neighbours remain, and what lies between becomes a gap.
        QTest::newRow("seven, no gap") << qint64(7) << qint64(4) << "1 2 3 4 5 6 7";
        QTest::newRow("eight from the first") << qint64(8) << qint64(1) << "1 2 … 8";
        // On page 4 of 8 the kept pages are 1, 3, 4, 5 and 8. The first gap hides only page 2, yet
        // it is still drawn as a gap and not replaced by the number.
        QTest::newRow("a single hidden page is a gap") << qint64(8) << qint64(4) << "1 … 3 4 5 … 8";
        QTest::newRow("ten, first") << qint64(10) << qint64(1) << "1 2 … 10";
        // On page 3 the neighbours are 2 and 4. Page 2 directly follows page 1, so no gap appears
        // on the left, while 5 to 9 collapse on the right.
        QTest::newRow("ten, third") << qint64(10) << qint64(3) << "1 2 3 4 … 10";
        QTest::newRow("ten, middle") << qint64(10) << qint64(5) << "1 … 4 5 6 … 10";
        QTest::newRow("ten, ninth") << qint64(10) << qint64(9) << "1 … 8 9 10";
        // At either end the missing neighbour is simply left out: page 10 of 10 keeps 9 but no 11.
        QTest::newRow("ten, last") << qint64(10) << qint64(10) << "1 … 9 10";
    }
    void pageItems()
    {
        QFETCH(qint64, pages);
        QFETCH(qint64, current);
        QFETCH(QString, shown);
        QCOMPARE(pagerText(ConnectionsSectionText::pageItems(pages, current)), shown);
    }

    void resultAndEmptyLines_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("networkTotal");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("empty");
        // The page part appears only when there is more than one page: 45 matches make 3 pages, so
        // "page 2 of 3" is added, while the single-page rows below show the count alone.
        QTest::newRow("search over pages") << "ada" << qint64(45) << qint64(2) << qint64(60)
                                           << "45 matches · page 2 of 3" << "No contacts match \u201Cada\u201D.";
        QTest::newRow("one match") << "ada" << qint64(1) << qint64(1) << qint64(60) << "1 match"
                                   << "No contacts match \u201Cada\u201D.";
        QTest::newRow("no match") << "zz" << qint64(0) << qint64(1) << qint64(60) << "0 matches"
                                  << "No contacts match \u201Czz\u201D.";
        // The search is not trimmed here: two spaces are a non-empty search, so the line counts
        // matches and the empty text quotes the spaces as typed.
        QTest::newRow("spaces count as a search") << "  " << qint64(3) << qint64(1) << qint64(3) << "3 matches"
                                                  << "No contacts match \u201C  \u201D.";
        QTest::newRow("people, no search") << "" << qint64(3) << qint64(1) << qint64(3)
                                           << "Your most recent connections are first." << "No connections yet.";
        // Without a search, the hint about recent connections depends on there being someone in
        // the network; with nobody there is no line.
        QTest::newRow("nobody") << "" << qint64(0) << qint64(1) << qint64(0) << "" << "No connections yet.";
    }
    void resultAndEmptyLines()
    {
        QFETCH(QString, search);
        QFETCH(qint64, total);
        QFETCH(qint64, page);
        QFETCH(qint64, networkTotal);
        QFETCH(QString, line);
        QFETCH(QString, empty);
        // The page count comes from the tested function itself, so the "of 3" in the first row
        // also depends on the twenty-per-page rule.
        const qint64 pages = ConnectionsSectionText::totalPages(total);
        // An absent line is folded into an empty string, so a row expecting "" accepts either
        // form.
        QCOMPARE(ConnectionsSectionText::resultLine(search, total, page, pages, networkTotal).value_or(QString()), line);
        QCOMPARE(ConnectionsSectionText::emptyStateText(search), empty);
    }

    void firstName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        QTest::newRow("two words") << "Ada Lovelace" << "Ada";
        // Leading spaces and runs of spaces produce no empty first word.
        QTest::newRow("leading and repeated spaces") << "  Ada   Byron" << "Ada";
        QTest::newRow("one word") << "Ada" << "Ada";
        QTest::newRow("empty") << "" << "";
        // With no word to take, the name comes back unchanged, spaces included, instead of
        // becoming empty.
        QTest::newRow("spaces only") << "   " << "   ";
        // Only the space character separates words, so a name joined by a tab counts as one word.
        QTest::newRow("a tab is no separator") << "Ada\tByron" << "Ada\tByron";
    }
    void firstName()
    {
        QFETCH(QString, name);
        QFETCH(QString, first);
        QCOMPARE(ConnectionsSectionText::firstName(name), first);
    }

    void badgePlurals_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("noun");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("accessible");
        QTest::addColumn<QString>("notice");
        // The headline noun carries a trailing space, in the plural too, which the exact
        // comparison requires. Trimming it in the function would fail these rows.
        QTest::newRow("one") << qint64(1) << "connection" << "person " << "Jump to your 1 connection at Acme"
                             << "You know 1 person at Acme. Tap to view connections."
                             << "Imported 1 connection. No matches at Acme yet.";
        // Only a count of exactly 1 takes the singular; zero is plural, as in "0 connections".
        QTest::newRow("none") << qint64(0) << "connections" << "people " << "Jump to your 0 connections at Acme"
                              << "You know 0 people at Acme. Tap to view connections."
                              << "Imported 0 connections. No matches at Acme yet.";
        QTest::newRow("many") << qint64(245) << "connections" << "people " << "Jump to your 245 connections at Acme"
                              << "You know 245 people at Acme. Tap to view connections."
                              << "Imported 245 connections. No matches at Acme yet.";
    }
    void badgePlurals()
    {
        QFETCH(qint64, count);
        QFETCH(QString, noun);
        QFETCH(QString, headline);
        QFETCH(QString, toolTip);
        QFETCH(QString, accessible);
        QFETCH(QString, notice);
        QCOMPARE(ConnectionsSectionText::connectionNoun(count), noun);
        QCOMPARE(ConnectionsSectionText::headlineNoun(count), headline);
        QCOMPARE(ConnectionsSectionText::chipToolTip(count, "Acme"), toolTip);
        QCOMPARE(ConnectionsSectionText::chipAccessibleName(count, "Acme"), accessible);
        QCOMPARE(ConnectionsSectionText::importNoticeText(count, "Acme"), notice);
    }

    void emailMetadata_data()
    {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<std::optional<double>>("confidence");
        QTest::addColumn<QString>("line");
        // Status and confidence are joined by a middle dot, and the confidence is rounded to a
        // whole percent: 87.5 becomes 88, while 87.4 in the next row becomes 87. The string type
        // is spelled out because deduction from a literal would give an optional of a char
        // pointer, which does not match the column.
        QTest::newRow("status and a half") << std::optional<QString>("valid") << std::optional(87.5)
                                           << "valid · 88% confidence";
        QTest::newRow("confidence alone") << std::optional<QString>() << std::optional(87.4) << "87% confidence";
        QTest::newRow("neither") << std::optional<QString>() << std::optional<double>() << "";
        // A status of spaces counts as absent, so neither it nor the separator is shown.
        QTest::newRow("blank status") << std::optional<QString>("  ") << std::optional(12.0) << "12% confidence";
        // Halves round away from zero, so -0.5 gives -1 and not 0. Negative values are shown, not
        // clamped.
        QTest::newRow("half below zero rounds away") << std::optional<QString>() << std::optional(-0.5)
                                                     << "-1% confidence";
        // A confidence that is no number drops out by itself; the status beside it is still shown.
        QTest::newRow("not a number") << std::optional<QString>("valid")
                                      << std::optional(std::numeric_limits<double>::quiet_NaN()) << "valid";
        QTest::newRow("beyond 64 bits") << std::optional<QString>()
                                        << std::optional(std::numeric_limits<double>::infinity()) << "";
        // A finite value can be out of range too: 1e30 is far above the largest 64-bit integer,
        // about 9.2e18, so the confidence is left out, just as for infinity.
        QTest::newRow("huge") << std::optional<QString>() << std::optional(1e30) << "";
    }
    void emailMetadata()
    {
        QFETCH(std::optional<QString>, status);
        QFETCH(std::optional<double>, confidence);
        QFETCH(QString, line);
        QCOMPARE(OutreachText::emailMetadataLine(status, confidence), line);
    }

    void riskyLine_data()
    {
        QTest::addColumn<std::optional<bool>>("usable");
        QTest::addColumn<bool>("acceptAll");
        QTest::addColumn<bool>("risky");
        // Either condition is enough: an address known to be unusable, or a domain that accepts
        // all mail even when the address is marked usable, as in the next row.
        QTest::newRow("not usable") << std::optional(false) << false << true;
        QTest::newRow("accept all") << std::optional(true) << true << true;
        // An unknown usability is not read as false; alone it raises no warning.
        QTest::newRow("usable unknown alone") << std::optional<bool>() << false << false;
        QTest::newRow("usable") << std::optional(true) << false << false;
    }
    void riskyLine()
    {
        QFETCH(std::optional<bool>, usable);
        QFETCH(bool, acceptAll);
        QFETCH(bool, risky);
        QCOMPARE(OutreachText::isRiskyEmail(usable, acceptAll), risky);
    }

    void friendlyVendorError_data()
    {
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<QString>("shown");
        // The same text is written out again in the test function below, so the two must be
        // changed together.
        const QString fallback = QStringLiteral("No email found yet.");
        QTest::newRow("absent") << std::optional<QString>() << fallback;
        QTest::newRow("empty") << std::optional<QString>("") << fallback;
        // A message with provider or request details is replaced as a whole by the fallback;
        // nothing is cut out of it to keep the rest.
        QTest::newRow("request id") << std::optional<QString>("Server error: 502 (Request ID: abc)") << fallback;
        QTest::newRow("provider, any case") << std::optional<QString>("HUNTER quota") << fallback;
        // The match ignores case and word boundaries, so a longer, harmless word that happens to
        // contain a listed name also brings up the fallback.
        QTest::newRow("inside a longer word") << std::optional<QString>("Headliner offline") << fallback;
        QTest::newRow("leadmagic") << std::optional<QString>("LeadMagic said no") << fallback;
        QTest::newRow("job outreach") << std::optional<QString>("Job outreach request failed") << fallback;
        QTest::newRow("kept whole") << std::optional<QString>("Mailbox full") << "Mailbox full";
    }
    void friendlyVendorError()
    {
        QFETCH(std::optional<QString>, message);
        QFETCH(QString, shown);
        QCOMPARE(OutreachText::friendlyVendorError(message, QStringLiteral("No email found yet.")), shown);
    }

    // The first unmet rule, in the order drafting needs them.
    void readinessPrecedence_data()
    {
        // The state is filled by position with six bools. Reordering the members of the struct
        // would still compile, but would give the rows below another meaning.
        QTest::addColumn<OutreachText::DraftReadiness>("state");
        QTest::addColumn<QString>("detail");
        using R = OutreachText::DraftReadiness;
        // This row and the next differ only in the first flag, which shows that a running draft
        // outranks a finished one.
        QTest::newRow("drafting wins") << R{true, true, false, false, false, false}
                                       << "Drafting with job, profile, and contact research";
        QTest::newRow("a draft") << R{false, true, false, false, false, false} << "Ready";
        // The later flags are set on purpose: a missing job is reported first even when everything
        // after it is in place.
        QTest::newRow("no job") << R{false, false, false, true, true, true} << "Waiting for job";
        QTest::newRow("no brief") << R{false, false, true, false, true, false} << "Waiting for contact research";
        // The last two flags are alternatives. This row sets only the fifth and the next only the
        // sixth, and both are ready; with neither, the last row waits for the profile.
        QTest::newRow("profile") << R{false, false, true, true, true, false} << "Ready to draft";
        QTest::newRow("limited consent") << R{false, false, true, true, false, true} << "Ready to draft";
        QTest::newRow("nothing of the user") << R{false, false, true, true, false, false} << "Waiting for profile";
    }
    void readinessPrecedence()
    {
        QFETCH(OutreachText::DraftReadiness, state);
        QFETCH(QString, detail);
        QCOMPARE(OutreachText::draftDetail(state), detail);
    }

    void readinessSubtitle_data()
    {
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<std::optional<QString>>("company");
        QTest::addColumn<QString>("subtitle");
        // The parts are trimmed before they are joined, so " CTO " leaves no extra space before
        // the dot.
        QTest::newRow("both") << std::optional<QString>(" CTO ") << std::optional<QString>("Acme") << "CTO · Acme";
        QTest::newRow("the job's company") << std::optional<QString>() << std::optional<QString>() << "Globex";
        // Absent and blank differ: an absent company falls back to the job's, here Globex, while a
        // blank one suppresses the fallback and leaves the subtitle empty.
        QTest::newRow("blank company, no fallback") << std::optional<QString>() << std::optional<QString>("  ") << "";
    }
    void readinessSubtitle()
    {
        QFETCH(std::optional<QString>, title);
        QFETCH(std::optional<QString>, company);
        QFETCH(QString, subtitle);
        QCOMPARE(OutreachText::readinessSubtitle(title, company, QStringLiteral("Globex")), subtitle);
    }

    void alumniEvidence_data()
    {
        QTest::addColumn<std::optional<QString>>("raw");
        QTest::addColumn<std::optional<QString>>("evidence");
        // The first line, the yes or no answer, is dropped. The others lose their bracketed
        // numbers and blank lines and are joined by single spaces: "Studied at UCLA (1)" and "MBA
        // [2] there" become "Studied at UCLA MBA there".
        QTest::newRow("three lines") << std::optional<QString>("No\nStudied at UCLA (1)\n\nMBA [2] there")
                                     << std::optional<QString>("Studied at UCLA MBA there");
        // An answer with no further line gives an absent value, not an empty string, and the
        // comparison of optionals tells the two apart.
        QTest::newRow("one line") << std::optional<QString>("Yes!") << std::optional<QString>();
        QTest::newRow("absent") << std::optional<QString>() << std::optional<QString>();
    }
    void alumniEvidence()
    {
        QFETCH(std::optional<QString>, raw);
        QFETCH(std::optional<QString>, evidence);
        QCOMPARE(OutreachText::alumniEvidence(raw), evidence);
    }

    void surveyScale_data()
    {
        QTest::addColumn<std::optional<int>>("min");
        QTest::addColumn<std::optional<int>>("max");
        QTest::addColumn<bool>("hasSurvey");
        QTest::addColumn<QList<int>>("scale");
        QTest::newRow("no survey") << std::optional<int>() << std::optional<int>() << false
                                   << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Both ends are held within 1 to 10, so 0 becomes 1 and 15 becomes 10.
        QTest::newRow("0 to 15") << std::optional(0) << std::optional(15) << true
                                 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // When the maximum lies below the minimum, the minimum wins and the scale shrinks to that
        // one step; it never comes out empty.
        QTest::newRow("8 to 3") << std::optional(8) << std::optional(3) << true << QList<int>{8};
        // A minimum of 12 is lowered to 10, which leaves a single step even though no maximum was
        // given.
        QTest::newRow("12") << std::optional(12) << std::optional<int>() << true << QList<int>{10};
    }
    void surveyScale()
    {
        QFETCH(std::optional<int>, min);
        QFETCH(std::optional<int>, max);
        QFETCH(bool, hasSurvey);
        QFETCH(QList<int>, scale);
        // Without a survey the record carries none at all, which is a different case from a survey
        // whose bounds are absent.
        const auto survey = hasSurvey ? std::optional(ConnectionActionLimitSurvey{{}, {}, min, max}) : std::nullopt;
        QCOMPARE(ConnectionLimitSurveySession::scale(limitWith(30, 30, std::nullopt, survey)), scale);
    }

    void surveyCounts_data()
    {
        QTest::addColumn<std::optional<int>>("monthlyLimit");
        QTest::addColumn<std::optional<int>>("monthlyUsed");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("allowance");
        // A missing used count is taken to be the whole limit, 30 of 30; with the limit missing as
        // well, both fall back to 20.
        QTest::newRow("used from the limit") << std::optional(30) << std::optional<int>() << qint64(30) << qint64(30);
        QTest::newRow("neither: 20 of 20") << std::optional<int>() << std::optional<int>() << qint64(20) << qint64(20);
        QTest::newRow("both") << std::optional(30) << std::optional(12) << qint64(12) << qint64(30);
    }
    void surveyCounts()
    {
        QFETCH(std::optional<int>, monthlyLimit);
        QFETCH(std::optional<int>, monthlyUsed);
        QFETCH(qint64, used);
        QFETCH(qint64, allowance);
        const ConnectionActionMonthlyLimit limit = limitWith(monthlyLimit, monthlyUsed);
        QCOMPARE(ConnectionLimitSurveySession::usedCount(limit), used);
        QCOMPARE(ConnectionLimitSurveySession::allowance(limit), allowance);
    }

    void surveyReward_data()
    {
        QTest::addColumn<std::optional<bool>>("granted");
        QTest::addColumn<std::optional<qint64>>("bonus");
        QTest::addColumn<std::optional<int>>("available");
        QTest::addColumn<qint64>("count");
        // The count is looked for in order: the bonus in the reply, then the available count of
        // the refusal, then 20.
        QTest::newRow("granted, no counts: 20") << std::optional(true) << std::optional<qint64>() << std::optional<int>()
                                                << qint64(20);
        QTest::newRow("granted, the refusal's") << std::optional(true) << std::optional<qint64>() << std::optional(5)
                                                << qint64(5);
        // A bonus of 0 is a real answer, so it is used and the refusal's 5 is not.
        QTest::newRow("granted 0") << std::optional(true) << std::optional<qint64>(0) << std::optional(5) << qint64(0);
        QTest::newRow("not granted") << std::optional(false) << std::optional<qint64>(20) << std::optional(5) << qint64(0);
        // The reward needs an explicit true. With the grant absent the result is 0, even though
        // the reply names a bonus of 20.
        QTest::newRow("granted absent") << std::optional<bool>() << std::optional<qint64>(20) << std::optional<int>()
                                        << qint64(0);
    }
    void surveyReward()
    {
        QFETCH(std::optional<bool>, granted);
        QFETCH(std::optional<qint64>, bonus);
        QFETCH(std::optional<int>, available);
        QFETCH(qint64, count);
        ConnectionActionLimitFeedbackResponse reply;
        reply.success = true;
        reply.granted = granted;
        reply.bonusActions = bonus;
        QCOMPARE(ConnectionLimitSurveySession::rewardActionCount(limitWith(20, 20, available), reply), count);
    }

    void profileLinks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("profile") << "https://www.linkedin.com/in/ada" << true;
        // The host must be the domain itself or end in a dot followed by it, which is why the row
        // further down with the same letters but no dot is refused.
        QTest::newRow("the domain itself") << "https://linkedin.com/in/ada" << true;
        QTest::newRow("a subdomain") << "https://uk.linkedin.com/in/ada" << true;
        QTest::newRow("plain http") << "http://www.linkedin.com/in/ada" << false;
        // QUrl lower-cases the scheme when it parses, so a check of the parsed scheme alone could
        // not refuse this row.
        QTest::newRow("upper-case scheme") << "HTTPS://www.linkedin.com/in/ada" << false;
        QTest::newRow("same letters, no dot") << "https://evillinkedin.com/in/ada" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("not an address") << "linkedin" << false;
        // The host is right here; the user name in front of it is enough for a refusal.
        QTest::newRow("user info") << "https://x@www.linkedin.com/in/ada" << false;
    }
    void profileLinks()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QList<QUrl> opened;
        // The opener records addresses instead of starting a browser. It holds a reference to a
        // local list, so it must not stay installed once this function returns.
        LinkGate::setOpener([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        // One refused is told, as the gate tells the addresses it refuses.
        QSignalSpy told(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        // The expected warning has to be registered before the call that logs it. Qt Test fails
        // the test if a registered message never comes, so accepted addresses must not register
        // one.
        if (!opens)
            QTest::ignoreMessage(QtWarningMsg, "Refused to open a link that is not a plain web address");
        ConnectionLinks::openProfile(address);
        // The opener is replaced before the first comparison because a failing QCOMPARE returns at
        // once, which would leave the gate holding a reference to a dead local.
        LinkGate::setOpener({});
        // hasProfile must agree with openProfile on the same address, so that a link is offered
        // exactly when it would open.
        QCOMPARE(ConnectionLinks::hasProfile(address), opens);
        QCOMPARE(opened.size(), opens ? 1 : 0);
        // This also guards the next check: on a mismatch the function returns here, so first() is
        // not called on an empty spy.
        QCOMPARE(told.size(), opens ? 0 : 1);
        if (!opens)
            QCOMPARE(told.first().first().toMap().value("message").toString(), LinkGate::refusedMessage());
    }

    void jobLinks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://jobs.example.com/1" << true;
        // Job links are wider than profile links: any host will do, and plain http opens too.
        QTest::newRow("http") << "http://jobs.example.com/1" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        // An empty address is its own case: nothing opens, and nothing is told either.
        QTest::newRow("empty") << "" << false;
    }
    void jobLinks()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        int opened = 0;
        LinkGate::setOpener([&opened](const QUrl &) {
            ++opened;
            return true;
        });
        QSignalSpy told(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        // Separates a refusal from having no link at all. Expecting the warning for the empty
        // address would fail the test, since it is never logged.
        const bool refused = !opens && !address.isEmpty();
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, "Refused to open a link that is not a plain web address");
        ConnectionLinks::openJob(address);
        // As in the profile test, the opener that refers to the local counter goes before a
        // failing check can leave the function.
        LinkGate::setOpener({});
        QCOMPARE(opened, opens ? 1 : 0);
        QCOMPARE(told.size(), refused ? 1 : 0);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestConnectionsText)
#include "tst_connectionstext.moc"

#include "harness/TestRegistry.h"
#include "core/AppEvents.h"
#include "core/ChildEnvironment.h"
#include "core/LinkGate.h"
#include "core/ManualClock.h"
#include "core/UrlBuilder.h"
#include "harness/DesktopOpenerOnPath.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

class TestUrls : public QObject
{
    Q_OBJECT
private slots:
    void pathSegmentsAreEncoded_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("encodedUrl");
        QTest::newRow("plain") << "42" << "https://api.test/api/jobs/42";
        QTest::newRow("slash") << "a/b" << "https://api.test/api/jobs/a%2Fb";
        QTest::newRow("question mark") << "a?x=1" << "https://api.test/api/jobs/a%3Fx%3D1";
        QTest::newRow("hash") << "a#frag" << "https://api.test/api/jobs/a%23frag";
        QTest::newRow("all together") << "../x/?#" << "https://api.test/api/jobs/..%2Fx%2F%3F%23";
        QTest::newRow("unicode and space") << "Zoë Co" << "https://api.test/api/jobs/Zo%C3%AB%20Co";
    }
    void pathSegmentsAreEncoded()
    {
        QFETCH(QString, segment);
        QFETCH(QString, encodedUrl);
        const QUrl url = UrlBuilder(QUrl("https://api.test")).path(u"/api/jobs").segment(segment).url();
        QCOMPARE(QString::fromLatin1(url.toEncoded()), encodedUrl);
        // The segment stays one segment: the path has exactly three parts.
        QCOMPARE(url.path(QUrl::FullyEncoded).count(u'/'), 3);
        QVERIFY(url.fragment().isEmpty());
        QVERIFY(!url.hasQuery());
    }

    // Dot segments cannot be encoded so that they survive QUrl, and an empty one would
    // change which resource is named: the builder refuses them.
    void dotAndEmptySegmentsGiveAnInvalidUrl_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::newRow("dot dot") << "..";
        QTest::newRow("single dot") << ".";
        QTest::newRow("empty") << "";
    }
    void dotAndEmptySegmentsGiveAnInvalidUrl()
    {
        QFETCH(QString, segment);
        const QUrl url = UrlBuilder(QUrl("https://api.test")).path(u"/api/jobs").segment(segment).url();
        QVERIFY(!url.isValid());
    }

    void queryValuesCannotAddParameters()
    {
        const QUrl url = UrlBuilder(QUrl("https://api.test/base/"))
                             .path(u"api/search")
                             .query("q", "c++ & rust=fast#1")
                             .queryList("functions", {"software_engineering", "a,b"})
                             .queryNumber("limit", 20)
                             .url();
        QCOMPARE(QString::fromLatin1(url.toEncoded()),
                 "https://api.test/base/api/search?q=c%2B%2B%20%26%20rust%3Dfast%231"
                 "&functions=software_engineering,a%2Cb&limit=20");
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems().size(), 3);
        QCOMPARE(query.queryItemValue("q", QUrl::FullyDecoded), "c++ & rust=fast#1");
    }

    void linkGate_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://example.com/jobs/1" << true;
        QTest::newRow("http") << "http://example.com" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "pellora://auth/callback" << false;
        // A server's address never opens a mail draft: the share dialog builds its own.
        QTest::newRow("mailto") << "mailto:a@example.com" << false;
        QTest::newRow("mailto with attach") << "mailto:x@y?attach=/home/u/.ssh/id_rsa" << false;
        QTest::newRow("mailto without recipient") << "mailto:?subject=A%20job&body=https%3A%2F%2Fexample.com" << false;
        QTest::newRow("mailto with a host") << "mailto://evil.example.com/x" << false;
        QTest::newRow("upper-case javascript") << "JavaScript:alert(document.cookie)" << false;
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
        QTest::newRow("file with a host") << "file://host/share/x" << false;
        QTest::newRow("relative without slash") << "jobs/1" << false;
        QTest::newRow("scheme-relative") << "//evil.example/x" << false;
        QTest::newRow("http with credentials") << "http://admin:hunter2@evil.example/" << false;
        QTest::newRow("ftp") << "ftp://example.com/x" << false;
        QTest::newRow("https with port and query") << "https://jobs.example.com:8443/a?b=c#d" << true;
        QTest::newRow("missing host") << "https:///path" << false;
        QTest::newRow("relative") << "/jobs/1" << false;
        QTest::newRow("user info") << "https://user@example.com" << false;
        QTest::newRow("user and password") << "https://user:secret@example.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void linkGate()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QUrl opened;
        LinkGate::setOpener([&](const QUrl &url) {
            opened = url;
            return true;
        });
        const QUrl url(address);
        QSignalSpy told(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        QCOMPARE(LinkGate::isAllowed(url), allowed);
        QCOMPARE(LinkGate::open(url), allowed);
        QCOMPARE(opened.isEmpty(), !allowed);
        // A refused link says why in the information toast; no address at all is no link.
        QCOMPARE(told.count(), allowed || address.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QCOMPARE(told.first().first().toMap().value("message").toString(), LinkGate::refusedMessage());
        LinkGate::setOpener({});
    }

    // The desktop's opener is told the address as one argument, read by no shell, and one
    // that cannot open it (no browser, or no opener at all) is told to the user in the
    // information toast, after the press returned. One that has not ended when its time is up
    // (it hangs, or runs the browser itself) is told that the link may not have opened.
    void theDesktopOpenersEndIsTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told");
        QTest::newRow("opened") << 0 << QString();
        QTest::newRow("no method available") << 3 << LinkGate::notOpenedMessage();
        QTest::newRow("no xdg-open") << DesktopOpenerOnPath::missing << LinkGate::notOpenedMessage();
        QTest::newRow("hangs") << DesktopOpenerOnPath::hangs << LinkGate::stalledMessage();
    }
    void theDesktopOpenersEndIsTold()
    {
        QFETCH(int, status);
        QFETCH(QString, told);
        ManualClock clock;
        LinkGate::setClock(&clock);
        const auto restore = qScopeGuard([] { LinkGate::setClock(nullptr); });
        DesktopOpenerOnPath opener(status);
        const QUrl url(QStringLiteral("https://jobs.example.com/a b?x=$(touch pwned)&y='1';z=`id`"));
        QSignalSpy toasts(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        QVERIFY(LinkGate::open(url));
        QCOMPARE(toasts.count(), 0);
        if (status >= 0 || status == DesktopOpenerOnPath::hangs)
            QTRY_COMPARE(opener.arguments(), url.toString(QUrl::FullyEncoded).toUtf8() + '\n');
        if (status == DesktopOpenerOnPath::hangs) {
            QCOMPARE(toasts.count(), 0);
            clock.advance(std::chrono::seconds(10));
        }
        if (told.isEmpty())
            return;
        QTRY_COMPARE(toasts.count(), 1);
        QCOMPARE(toasts.first().first().toMap().value("message").toString(), told);
    }

    // A program started from here gets the user's session bus, also where this process stopped
    // using it (a bus that did not answer the start in time): it has its own deadlines.
    void theOpenerGetsTheUsersSessionBus()
    {
        const QByteArray variable("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray before = qgetenv(variable.constData());
        ChildEnvironment::keepUserValue(variable, "unix:path=/run/user/test/bus");
        qputenv(variable.constData(), "unix:path=/dev/null");
        const auto restore = qScopeGuard([&] {
            ChildEnvironment::keepUserValue(variable, before);
            qputenv(variable.constData(), before);
        });
        DesktopOpenerOnPath opener(0);
        QVERIFY(LinkGate::open(QUrl(QStringLiteral("https://jobs.example.com/1"))));
        QTRY_COMPARE(opener.busAddress(), QByteArray("unix:path=/run/user/test/bus\n"));
    }

    // The share dialog's draft: nothing but a subject and a body, however hostile their
    // texts, so no header (attach=, cc=, to) can be smuggled in.
    void mailDraftCarriesOnlySubjectAndBody_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain") << "Engineer at Acme" << "https://jobs.example.com/1";
        QTest::newRow("header injection") << "x&attach=/home/u/.ssh/id_rsa&cc=evil@example.com"
                                          << "https://a.io/?q=1&to=evil@example.com#frag";
        QTest::newRow("markup and newlines") << "<b>Lead</b>\r\nBcc: evil@example.com" << "line\nline";
        QTest::newRow("unicode") << "Ingénieur · Zürich" << "";
    }
    void mailDraftCarriesOnlySubjectAndBody()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QList<QUrl> opened;
        LinkGate::setOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QVERIFY(LinkGate::openMailDraft(subject, body));
        LinkGate::setOpener({});
        QCOMPARE(opened.size(), 1);
        const QUrl draft = opened.first();
        QCOMPARE(draft, LinkGate::mailDraft(subject, body));
        QCOMPARE(draft.scheme(), u"mailto");
        QVERIFY(draft.path().isEmpty()); // no recipient
        QVERIFY(draft.host().isEmpty());
        const QUrlQuery query(draft);
        const auto items = query.queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).first, u"subject");
        QCOMPARE(items.at(0).second, subject);
        QCOMPARE(items.at(1).first, u"body");
        QCOMPARE(items.at(1).second, body);
        // The gate for server addresses still refuses it.
        QVERIFY(!LinkGate::isAllowed(draft));
    }

    // A reply's mail link keeps its one address; anything that could add a recipient or a
    // header through the address is refused whole.
    void mailDraftToKeepsOnePlainAddress_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<bool>("opened");
        QTest::newRow("plain") << "jobs@example.com" << true;
        QTest::newRow("plus and dots") << "first.last+jobs@mail.example.co.uk" << true;
        QTest::newRow("second address") << "a@example.com,evil@example.com" << false;
        QTest::newRow("query smuggled") << "a@example.com?cc=evil@example.com" << false;
        QTest::newRow("header by ampersand") << "a@example.com&attach=/etc/passwd" << false;
        QTest::newRow("display name") << "Boss <boss@example.com>" << false;
        QTest::newRow("spaces") << "a @example.com" << false;
        QTest::newRow("encoded comma") << "a%2Cb@example.com" << false;
        QTest::newRow("no host") << "a@" << false;
        QTest::newRow("empty") << "" << false;
    }
    void mailDraftToKeepsOnePlainAddress()
    {
        QFETCH(QString, recipient);
        QFETCH(bool, opened);
        QList<QUrl> handed;
        LinkGate::setOpener([&](const QUrl &url) {
            handed.append(url);
            return true;
        });
        const QString subject = QStringLiteral("Hi & bye");
        const QString body = QStringLiteral("x&cc=evil@example.com");
        QCOMPARE(LinkGate::openMailDraftTo(recipient, subject, body), opened);
        LinkGate::setOpener({});
        QCOMPARE(handed.size(), opened ? 1 : 0);
        if (!opened)
            return;
        const QUrl draft = handed.first();
        QCOMPARE(draft.scheme(), u"mailto");
        QCOMPARE(draft.path(QUrl::FullyDecoded), recipient);
        const auto items = QUrlQuery(draft).queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0), qMakePair(QStringLiteral("subject"), subject));
        QCOMPARE(items.at(1), qMakePair(QStringLiteral("body"), body));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestUrls)
#include "tst_urls.moc"

/*
 * Checks what a list item works out from a company's JSON: its domain, aliases, logo addresses and
 * funding badge, and what it takes over from an item kept earlier. Literal JSON is decoded to an
 * APICompany and then made into an item. The last test starts from a bulk identity instead, where
 * a missing domain stays missing.
 */
#include "harness/TestRegistry.h"
#include "companies/BulkCompanyIdentity.h"
#include "companies/CompanyListItem.h"

#include "core/Json.h"

#include <QTest>
#include <QUrlQuery>

namespace {

// kept is the earlier item whose fields fill gaps in the new JSON. JSON that does not decode is a
// mistake in the test itself, so the run aborts there.
CompanyListItem listItemFrom(const QByteArray &json, const std::optional<CompanyListItem> &kept = std::nullopt)
{
    auto decoded = Json::decode<APICompany>(json);
    if (!decoded)
        qFatal("company did not decode: %s", json.constData());
    return CompanyListItem(decoded.value(), kept);
}

} // namespace

class TestCompanyListItem : public QObject
{
    Q_OBJECT
private slots:
    void domainAndAliases_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("aliases");
        // With no domain given, one is guessed from the name: "&" becomes "and", the spaces go and
        // ".com" is added. The aliases are the single words and the joined name, in sorted order.
        QTest::newRow("guessed domain") << QByteArray("{\"id\":1,\"name\":\"Acme & Sons\"}") << "acmeandsons.com"
                                        << QStringList{"acme", "acmeandsons", "and", "sons"};
        QTest::newRow("global aliases") << QByteArray("{\"id\":2,\"name\":\"Meta\",\"domain\":\"meta.com\"}") << "meta.com"
                                        << QStringList{"facebook", "fb", "meta"};
        QTest::newRow("io domain word") << QByteArray("{\"id\":3,\"name\":\"Linear App\",\"domain\":\"linear.io\"}") << "linear.io"
                                        << QStringList{"app", "linear", "linearapp"};
    }
    void domainAndAliases()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, domain);
        QFETCH(QStringList, aliases);
        const CompanyListItem item = listItemFrom(json);
        QCOMPARE(item.domain.value_or(QString()), domain);
        QCOMPARE(item.aliases, aliases);
    }

    void preservedFieldsFillWhatTheServerLeftOut()
    {
        const CompanyListItem kept = listItemFrom("{\"id\":1,\"name\":\"Acme\",\"domain\":\"acme.io\",\"total_job_count\":12,\"is_favorite\":true}");
        const CompanyListItem fresh = listItemFrom("{\"id\":1,\"name\":\"Acme\"}", kept);
        QCOMPARE(fresh.domain.value_or(QString()), "acme.io");
        QCOMPARE(fresh.totalJobCount, 12);
        QVERIFY(fresh.isFavorite && fresh.isFavoriteKnown);
        const CompanyListItem bare = listItemFrom("{\"id\":1,\"name\":\"Acme\"}");
        // Neither the JSON nor a kept item speaks of a star here, so it is off and also marked as
        // not known.
        QVERIFY(!bare.isFavorite && !bare.isFavoriteKnown);
        CompanyListItem starred = bare;
        starred.isFavorite = true;
        // The star takes part in the comparison, so a change of star alone makes two items differ.
        QVERIFY(starred != bare);
    }

    // The domain is checked as a host name before it enters the favicon address, and
    // percent-encoded there.
    void logoAddresses_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("server logo, favicon fallback")
            << QByteArray("{\"id\":1,\"name\":\"Acme\",\"domain\":\"acme.com\",\"logo_url\":\"https://cdn.example.com/acme.png\"}")
            << "https://cdn.example.com/acme.png" << "acme.com";
        // The favicon moves up to be the logo, which leaves nothing further to fall back on.
        QTest::newRow("retired logo service ignored")
            << QByteArray("{\"id\":1,\"name\":\"Acme\",\"domain\":\"acme.com\",\"logo_url\":\"https://logo.clearbit.com/acme.com\"}")
            << "acme.com" << "";
        // The doubled backslash leaves the escape to the JSON parser, which reads it as #.
        QTest::newRow("domain with a query is refused")
            << QByteArray("{\"id\":1,\"name\":\"Acme\",\"domain\":\"acme.com&size=1\\u0023x\"}") << "" << "";
        QTest::newRow("domain with a path is refused")
            << QByteArray("{\"id\":1,\"name\":\"Acme\",\"domain\":\"acme.com/evil\"}") << "" << "";
        QTest::newRow("guessed domain of an odd name is refused") << QByteArray("{\"id\":1,\"name\":\"A/B?\"}") << "" << "";
    }
    void logoAddresses()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, logo);
        QFETCH(QString, fallback);
        const CompanyListItem item = listItemFrom(json);
        // Takes the company's domain back out of a favicon address, decoded, so that rows can
        // state the bare domain. No address gives an empty string; an address on another host
        // comes back whole and fails the comparison.
        auto faviconDomain = [](const std::optional<QUrl> &url) {
            if (!url || url->host() != "t1.gstatic.com")
                return url ? url->toString() : QString();
            return QUrlQuery(*url).queryItemValue("url", QUrl::FullyDecoded).remove("http://");
        };
        if (logo.startsWith("https://"))
            QCOMPARE(item.logoURL().value_or(QUrl()).toString(), logo);
        else
            QCOMPARE(faviconDomain(item.logoURL()), logo);
        QCOMPARE(faviconDomain(item.fallbackLogoURL()), fallback);
    }

    void fundingBadge_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("badge");
        QTest::newRow("billion") << QByteArray("{\"id\":1,\"name\":\"A\",\"funding_series\":\"Series B\",\"valuation_millions\":1000}")
                                 << QString::fromUtf8("Series B \u00B7 $1B");
        // 999.6 is rounded to 1000 for display, but the unit follows the unrounded value, which is
        // below 1000, so it stays in M.
        QTest::newRow("just under") << QByteArray("{\"id\":1,\"name\":\"A\",\"funding_series\":\"Series B\",\"valuation_millions\":999.6}")
                                    << QString::fromUtf8("Series B \u00B7 $1000M");
        QTest::newRow("no stage, no badge") << QByteArray("{\"id\":1,\"name\":\"A\",\"valuation_millions\":50}") << "";
    }
    void fundingBadge()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, badge);
        QCOMPARE(listItemFrom(json).fundingBadgeText().value_or(QString()), badge);
    }

    void resolvedIdentityKeepsItsMissingDomain()
    {
        // An explicit null domain is accepted, while a missing name yields no identity.
        const auto identity = BulkCompanyIdentity::fromJson(QJsonObject{{"id", 7}, {"name", "Acme"}, {"domain", QJsonValue()}});
        QVERIFY(identity && !identity->domain);
        QVERIFY(!BulkCompanyIdentity::fromJson(QJsonObject{{"id", 7}}));
        const CompanyListItem item(*identity);
        QVERIFY(!item.domain);
        QVERIFY(item.aliases.contains("acme"));
        // The item's domain stays empty, yet the logo address still uses the one guessed from the
        // name.
        QVERIFY(item.logoURL().value_or(QUrl()).toString().contains("acme.com"));
    }
};

PELLORA_TEST_MAIN(TestCompanyListItem)
#include "tst_companylistitem.moc"

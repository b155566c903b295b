/*
 * Decodes JSON text into the company wire types and checks what is dropped, defaulted or refused.
 * The company list is lenient: a bad entry or field is lost and the rest stays, while the favorite
 * and search intent replies fail as a whole. The later tests pass a decoded APICompany on to
 * Company, which fills in defaults, derives a domain and builds the logo URL. The company() helper
 * joins the two stages and expects input that decodes.
 */
#include "harness/TestRegistry.h"
#include "companies/CompaniesResponse.h"
#include "companies/Company.h"
#include "companies/CompanyFavoriteResponse.h"
#include "companies/SearchIntentResponse.h"

#include "core/Json.h"

#include <QTest>
#include <QUrlQuery>

namespace {

// Ends the process when decoding fails, because QVERIFY returns without a value and so cannot be
// used in a function that returns one. Input that is meant to be refused has to go through
// Json::decode directly.
APICompany company(const QByteArray &json)
{
    auto decoded = Json::decode<APICompany>(json);
    if (!decoded)
        qFatal("company did not decode: %s", json.constData());
    return decoded.value();
}

} // namespace

class TestCompanyWire : public QObject
{
    Q_OBJECT
private slots:
    void listDropsBadCompaniesInOrder()
    {
        // Three of the five entries are unusable: one has no id, one has a text id and one is not
        // an object. Ids 1 and 3 must remain, in that order.
        const auto reply = Json::decode<CompaniesResponse>(R"({
            "count": "12",
            "companies": [
                {"id": 1, "name": "First"},
                {"name": "No id"},
                {"id": "2", "name": "Text id"},
                "not an object",
                {"id": 3, "name": "Third"}
            ]})");
        QVERIFY(reply.ok());
        const CompaniesResponse &r = reply.value();
        QCOMPARE(r.success, false); // missing
        // A count sent as text reads as absent; it is not converted to 12 and does not fail the
        // reply.
        QVERIFY(!r.count);
        QCOMPARE(r.companies.size(), 2);
        QCOMPARE(r.companies[0].name, u"First");
        QCOMPARE(r.companies[1].id, 3);
    }

    void listShapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        // Missing, null and wrongly typed companies all decode to an empty list. Only a body that
        // is not an object fails.
        QTest::newRow("companies missing") << QByteArray(R"({"success":true})") << true;
        QTest::newRow("companies null") << QByteArray(R"({"success":true,"companies":null})") << true;
        QTest::newRow("companies object") << QByteArray(R"({"success":true,"companies":{"id":1}})") << true;
        QTest::newRow("body is a list") << QByteArray(R"([{"id":1}])") << false;
    }
    void listShapes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const auto reply = Json::decode<CompaniesResponse>(json);
        QCOMPARE(reply.ok(), decodes);
        // A failed decode has no value to read, so the list is looked at only for rows that
        // decode.
        if (decodes)
            QVERIFY(reply.value().companies.isEmpty());
    }

    void companyWithOnlyIdHasDefaults()
    {
        const APICompany c = company(R"({"id": 4})");
        QCOMPARE(c.name, u"Unknown Company");
        // These stay unset, so a caller can tell "not sent" from zero or false.
        QVERIFY(!c.domain && !c.logoUrl && !c.tier && !c.isActive && !c.isFavorite && !c.functionCounts
                && !c.valuationMillions && !c.companyDescription);
    }

    void companyFieldsLenientlyAndBothKeyForms()
    {
        // Snake case and camel case keys are mixed on purpose, next to values of the wrong type:
        // pmJobCount is text and tier has a fraction, and both must read as absent.
        const APICompany c = company(R"({
            "id": 4, "name": "R&amp;D Labs", "industry": "AI &amp; ML",
            "total_job_count": 31, "pmJobCount": "7", "valuation_millions": 1200,
            "is_favorite": true, "tier": 1.5,
            "description": "We &amp; you", "companyDescription": "ignored",
            "function_counts": {"product": 3, "engineering": 9}
        })");
        QCOMPARE(c.name, u"R&D Labs");
        QCOMPARE(c.industry, u"AI &amp; ML"); // only the name is entity-decoded
        QCOMPARE(c.totalJobCount, 31);
        QVERIFY(!c.pmJobCount);
        QCOMPARE(c.valuationMillions, 1200.0);
        QCOMPARE(c.isFavorite, true);
        QVERIFY(!c.tier);
        // With both keys present, description supplies the value, and its entities stay as sent.
        QCOMPARE(c.companyDescription, u"We &amp; you");
        QCOMPARE(c.functionCounts->value(QStringLiteral("engineering")), 9);

        // The snake case form of this key is not read, unlike total_job_count or is_favorite
        // above.
        QVERIFY(!company(R"({"id":1,"company_description":"x"})").companyDescription);
        // The map is absent as a whole, the valid product count included, when design is given as
        // text.
        QVERIFY(!company(R"({"id":1,"functionCounts":{"product":3,"design":"2"}})").functionCounts);
        QVERIFY(!company(R"({"id":1,"valuationMillions":"12"})").valuationMillions);
    }

    void favoriteAndSearchIntentAreStrict_data()
    {
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("favourite ok") << true << QByteArray(R"({"success":true,"is_favorite":false})") << true;
        // A null state is accepted, while a text state two rows below fails the reply.
        QTest::newRow("favourite null state") << true << QByteArray(R"({"success":true,"isFavorite":null})") << true;
        // The success flag is required here; the company list reads a missing one as false.
        QTest::newRow("favourite no success") << true << QByteArray(R"({"isFavorite":true})") << false;
        QTest::newRow("favourite text state") << true << QByteArray(R"({"success":true,"isFavorite":"yes"})") << false;
        QTest::newRow("intent empty") << false << QByteArray(R"({"industries":[]})") << true;
        // One number among the strings fails the whole reply instead of being skipped.
        QTest::newRow("intent number") << false << QByteArray(R"({"industries":["AI",3]})") << false;
        // The industries key must be present, though its list may be empty as in the first intent
        // row.
        QTest::newRow("intent missing") << false << QByteArray(R"({})") << false;
    }
    void favoriteAndSearchIntentAreStrict()
    {
        QFETCH(bool, favorite);
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        // The decoded type is a template argument, so the row's flag has to choose between two
        // calls.
        const bool ok = favorite ? Json::decode<CompanyFavoriteResponse>(json).ok()
                                 : Json::decode<SearchIntentResponse>(json).ok();
        QCOMPARE(ok, decodes);
    }

    void companyRecordDefaultsAndDerivedDomain()
    {
        const Company c(company(R"({"id": 7, "name": "Smith & Jones Inc."})"));
        // The name is lowercased, "&" becomes "and", spaces and the full stop go, and ".com" is
        // added.
        QCOMPARE(c.domain, u"smithandjonesinc.com");
        QCOMPARE(c.atsType, u"unknown");
        QCOMPARE(c.tier, 0);
        // The wire type leaves these fields unset; the record turns them into plain values, with a
        // company counted as active.
        QCOMPARE(c.isActive, true);
        QCOMPARE(Company(company(R"({"id":7,"name":"X","domain":""})")).domain, QString());
    }

    void companyRecordEqualityUsesEveryField()
    {
        const Company a(company(R"({"id": 7, "name": "A", "valuationMillions": 10})"));
        // Differs from the first record in the valuation only, so comparing just id and name would
        // fail the test.
        const Company b(company(R"({"id": 7, "name": "A", "valuationMillions": 11})"));
        QVERIFY(a != b);
        QVERIFY(a == Company(company(R"({"id": 7, "name": "A", "valuationMillions": 10})")));
        // Equal records must hash alike, or a QHash or QSet would not find one by its equal.
        QCOMPARE(qHash(a), qHash(Company(company(R"({"id": 7, "name": "A", "valuationMillions": 10})"))));
    }

    void companyLogoEncodesTheDomain()
    {
        // The JSON escape stands for "#". Put into the URL unencoded, "&" would start a second
        // size parameter and "#" would start a fragment.
        const Company c(company(R"({"id": 7, "name": "A", "domain": "evil.com&size=1\u0023x"})"));
        const QUrl logo = *c.logoURL();
        QCOMPARE(logo.host(), u"t1.gstatic.com");
        const QUrlQuery query(logo);
        QCOMPARE(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), u"http://evil.com&size=1#x");
        // Exactly one size may be present, so the domain's "size=1" has not become a parameter.
        QCOMPARE(query.allQueryItemValues(QStringLiteral("size")), QStringList{QStringLiteral("128")});
        QVERIFY(logo.fragment().isEmpty());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestCompanyWire)
#include "tst_companywire.moc"

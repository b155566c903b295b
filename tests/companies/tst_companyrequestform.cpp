/*
 * Checks a company request from typed fields to server answer, and how strictly a search reply is
 * read. The form is filled through its setters and judged by its message and canSubmit, or sent to
 * a fake backend whose status and body decide the outcome. The reply tests need no backend: they
 * parse JSON and ask which nested records survived.
 */
#include "harness/TestRegistry.h"
#include "companies/CompaniesFixture.h"

#include "companies/CompanyRequestForm.h"
#include "companies/CompanySearchResponse.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

class TestCompanyRequestForm : public QObject
{
    Q_OBJECT
private slots:
    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");
        // An empty name brings no complaint, yet the form can't be submitted; spaces alone do
        // bring the message.
        QTest::newRow("empty name, no message") << "" << "" << "";
        QTest::newRow("blank name") << "   " << "" << "Enter a company name.";
        QTest::newRow("160 scalars") << QString(160, u'a') << "" << "";
        // 160 letters and a blank make 161: the limit counts the text as typed, before the
        // trimming done for sending.
        QTest::newRow("161 with trailing blank") << QString(160, u'a') + " " << "" << "Company names can be up to 160 characters.";
        QTest::newRow("tab") << "Acme\tCo" << "" << "Remove unsupported characters from the company name.";
        // U+200D is invisible, so this name would look like AB while comparing as a different one.
        QTest::newRow("joiner") << QString::fromUtf8("A\u200DB") << "" << "Remove unsupported characters from the company name.";
        QTest::newRow("capital scheme") << "Acme" << "HTTPS://acme.com/jobs" << "";
        QTest::newRow("plain http") << "Acme" << "http://acme.com" << "Use a valid HTTPS website address.";
        QTest::newRow("no scheme") << "Acme" << "acme.com" << "Use a valid HTTPS website address.";
        QTest::newRow("user info") << "Acme" << "https://u:p@acme.com" << "Use a valid HTTPS website address.";
    }
    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(QString, message);
        CompaniesFixture f;
        CompanyRequestForm form(*f.client.client);
        form.setCompanyName(name);
        form.setCompanyUrl(url);
        QCOMPARE(form.validationMessageText(), message);
        // An empty message isn't enough, because the empty name has none either; hence the second
        // condition.
        QCOMPARE(form.canSubmit(), message.isEmpty() && !name.trimmed().isEmpty());
    }

    void serverAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << 200 << QJsonObject{{"success", true}} << "";
        QTest::newRow("already requested") << 409 << QJsonObject{{"success", false}} << "You already requested this company.";
        QTest::newRow("too many") << 429 << QJsonObject{{"success", false}} << "You have five requests awaiting review.";
        // The status alone doesn't decide: 200 with success false is still a refusal.
        QTest::newRow("not accepted") << 200 << QJsonObject{{"success", false}} << "Couldn't submit this request. Try again.";
    }
    void serverAnswers()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, message);
        CompaniesFixture f;
        f.client.backend.on("POST", "/api/roleseek/companies/request", FakeReply::json(status, body));
        CompanyRequestForm form(*f.client.client);
        // The spy has to exist before the form is submitted, or it would miss the signal.
        QSignalSpy submitted(&form, &CompanyRequestForm::submitted);
        // U+FF21 is the fullwidth A. The name is sent as Acme Labs: ends trimmed, the three inner
        // blanks made one, the wide letter turned into a plain A.
        form.setCompanyName(QString::fromUtf8("  \uFF21cme   Labs "));
        form.setCompanyUrl("  https://acme.example/careers ");
        const bool accepted = Pending<bool>(form.submitRequest()).result();
        QCOMPARE(accepted, message.isEmpty());
        QCOMPARE(form.errorMessage(), message);
        QVERIFY(!form.isSubmitting());
        // Checked for refused requests too, since the fields are tidied before the server answers.
        const QJsonObject sent = f.client.backend.lastRequest().jsonObject();
        QCOMPARE(sent.value("company_name").toString(), "Acme Labs");
        QCOMPARE(sent.value("company_url").toString(), "https://acme.example/careers");
        QCOMPARE(submitted.size(), accepted ? 1 : 0);
        // The signal carries the name in lower case, unlike the one sent.
        if (accepted)
            QCOMPARE(submitted[0][0].toString(), "acme labs");
    }

    void searchReplyReadsNestedRecordsStrictly_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("hasResolution");
        QTest::addColumn<bool>("hasRequest");
        QTest::addColumn<bool>("success");
        // A null confidence doesn't cost the reply its resolution.
        QTest::newRow("complete") << QByteArray("{\"success\":true,\"resolution\":{\"kind\":\"exact\",\"engine\":\"e\",\"strategy\":\"alias\",\"confidence\":null},\"request\":{\"available\":true,\"company_name\":\"A\",\"endpoint\":\"/x\"}}") << true << true << true;
        // An unreadable nested record is dropped alone; the reply and its success flag survive.
        QTest::newRow("kind in capitals") << QByteArray("{\"success\":true,\"resolution\":{\"kind\":\"Exact\",\"engine\":\"e\",\"strategy\":\"name\"}}") << false << false << true;
        QTest::newRow("no engine") << QByteArray("{\"success\":true,\"resolution\":{\"kind\":\"exact\",\"strategy\":\"name\"}}") << false << false << true;
        // Without a success key the flag reads as false, and a reply is still returned.
        QTest::newRow("offer without endpoint") << QByteArray("{\"request\":{\"available\":true,\"companyName\":\"A\"}}") << false << false << false;
    }
    void searchReplyReadsNestedRecordsStrictly()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, hasResolution);
        QFETCH(bool, hasRequest);
        QFETCH(bool, success);
        const auto reply = CompanySearchResponse::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(reply);
        QCOMPARE(reply->resolution.has_value(), hasResolution);
        QCOMPARE(reply->request.has_value(), hasRequest);
        QCOMPARE(reply->success, success);
    }
};

PELLORA_TEST_MAIN(TestCompanyRequestForm)
#include "tst_companyrequestform.moc"

/*
 * Tests the profile's fixed answer lists and the three-way merge done on a refresh. For a merge
 * row, edited() applies a small edit script to a copy of the baseline, the server's profile is
 * read separately, and the merged result is compared with the expected profile as JSON text. The
 * copy matters: local rows keep the hidden identities of the baseline rows, while the server's
 * rows get their own. A plain field that differs between baseline and local copy is the user's,
 * otherwise the server's; education rows have finer rules, which the later table rows go through.
 */
#include "harness/TestRegistry.h"
#include "profile/ApplicationProfileMerge.h"
#include "profile/ProfileAnswerVocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The profile's fixed answers, and the refresh merge of the server's new profile into the
// user's unsaved edits against the baseline they started from.

namespace profilemerge {

// A profile that cannot be read ends the whole program through qFatal, as that is a mistake in the
// test data and not a failed comparison.
ApplicationProfile profileFrom(const QByteArray &json)
{
    const auto profile = ApplicationProfile::fromJson(QJsonDocument::fromJson(json).object());
    if (!profile)
        qFatal("bad test profile: %s", json.constData());
    return *profile;
}

// Profiles are compared by this text. It does not carry the rows' local identities, and
// QJsonObject writes its keys sorted, so the order in which a literal lists them does not matter.
QByteArray written(const ApplicationProfile &profile)
{
    return QJsonDocument(profile.toJson()).toJson(QJsonDocument::Compact);
}

// The local copy: the baseline (same rows, same identities) with the user's edits, each
// "verb arguments", separated by ";": set FIELD TEXT, empty FIELD, clear FIELD (any type),
// flag FIELD true|false, edu ROW FIELD TEXT, add, remove ROW, redecode (the same rows read
// again, with new identities).
ApplicationProfile edited(ApplicationProfile local, const QString &edits)
{
    // Edits run from left to right, each on the result of the one before. word.value() gives an
    // empty string past the end, so short verbs such as add need no length check.
    for (const QString &edit : edits.split(u';', Qt::SkipEmptyParts)) {
        const QStringList word = edit.trimmed().split(u' ');
        const QString verb = word.value(0);
        for (const ApplicationProfile::Scalar &scalar : ApplicationProfile::scalars()) {
            if (QStringView(scalar.key) != word.value(1))
                continue;
            // The field is a pointer to member whose type depends on the scalar. Clearing suits
            // all types, but the other verbs sit behind if constexpr, because assigning a text to
            // a switch, for example, would not compile. A verb that does not suit the field's type
            // changes nothing.
            std::visit(
                [&](auto field) {
                    if (verb == u"clear")
                        local.*field = std::nullopt;
                    if constexpr (std::is_same_v<decltype(field), ApplicationProfile::TextField>) {
                        if (verb == u"set")
                            local.*field = word.mid(2).join(u' ');
                        // Leaves the field present but empty, which the merge tells apart from an
                        // absent one.
                        if (verb == u"empty")
                            local.*field = QString();
                    }
                    if constexpr (std::is_same_v<decltype(field), ApplicationProfile::BoolField>) {
                        if (verb == u"flag")
                            local.*field = word.value(2) == u"true";
                    }
                },
                scalar.field);
        }
        if (verb == u"edu") {
            EducationEntry &row = (*local.education)[word.value(1).toInt()];
            // All words after the field name form the text, so "edu 0 school MIT Sloan" sets the
            // school to "MIT Sloan".
            const QString text = word.mid(3).join(u' ');
            if (word.value(2) == u"gpa")
                row.gpa = text;
            else if (word.value(2) == u"school")
                row.schoolName = text;
        } else if (verb == u"add") {
            // An absent list becomes an empty one first, so that a row can also be added to a
            // profile without education.
            local.education = local.education.value_or(QList<EducationEntry>{});
            local.education->append(EducationEntry{});
        } else if (verb == u"remove") {
            local.education->removeAt(word.value(1).toInt());
        } else if (verb == u"redecode") {
            // Going through JSON keeps contents and ids but gives the rows new local identities.
            local = profileFrom(written(local));
        }
    }
    return local;
}

} // namespace profilemerge

using namespace profilemerge;

class TestProfileMerge : public QObject
{
    Q_OBJECT
private slots:
    // A text must match an answer to the letter: nothing is trimmed, case is not folded, and a
    // typographic apostrophe is not taken for the plain one.
    void vocabularies_data()
    {
        QTest::addColumn<int>("vocabulary");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("names");
        const int pronouns = int(ProfileAnswerVocabulary::Pronouns);
        const int degree = int(ProfileAnswerVocabulary::DegreeType);
        const int visa = int(ProfileAnswerVocabulary::VisaType);
        QTest::newRow("He/Him") << pronouns << "He/Him" << true;
        QTest::newRow("he/him refused") << pronouns << "he/him" << false;
        QTest::newRow("padded refused") << pronouns << " He/Him" << false;
        QTest::newRow("Bachelor's") << degree << "Bachelor's" << true;
        QTest::newRow("Bachelors refused") << degree << "Bachelors" << false;
        QTest::newRow("bachelor's refused") << degree << "bachelor's" << false;
        QTest::newRow("typographic apostrophe refused") << degree << QString::fromUtf8("Bachelor\u2019s") << false;
        QTest::newRow("F-1 OPT") << visa << "F-1 OPT" << true;
        QTest::newRow("f1opt refused") << visa << "f1opt" << false;
        QTest::newRow("empty refused") << visa << "" << false;
    }
    void vocabularies()
    {
        QFETCH(int, vocabulary);
        QFETCH(QString, text);
        QFETCH(bool, names);
        const auto found = ProfileAnswerVocabularies::named(ProfileAnswerVocabulary(vocabulary), text);
        // A failed QCOMPARE returns at once, so found is dereferenced below only when it holds a
        // name.
        QCOMPARE(found.has_value(), names);
        if (names)
            QCOMPARE(*found, text);
    }

    // Pins the length of each list and a few positions, so adding or removing an answer needs a
    // change here too.
    void vocabularyOrders()
    {
        using namespace ProfileAnswerVocabularies;
        QCOMPARE(cases(ProfileAnswerVocabulary::Pronouns).size(), 4);
        QCOMPARE(cases(ProfileAnswerVocabulary::DegreeType).size(), 9);
        QCOMPARE(cases(ProfileAnswerVocabulary::VisaType).size(), 10);
        QCOMPARE(cases(ProfileAnswerVocabulary::WorkArrangement).size(), 4);
        QCOMPARE(cases(ProfileAnswerVocabulary::WillingToRelocate).size(), 3);
        QCOMPARE(cases(ProfileAnswerVocabulary::VisaType).first(), QStringLiteral("US Citizen"));
        QCOMPARE(cases(ProfileAnswerVocabulary::VisaType).last(), QStringLiteral("Other"));
        QCOMPARE(cases(ProfileAnswerVocabulary::DegreeType).at(2), QStringLiteral("Bachelor's"));
        QCOMPARE(cases(ProfileAnswerVocabulary::WorkArrangement).last(), QStringLiteral("No Preference"));
    }

    void merge_data()
    {
        QTest::addColumn<QByteArray>("baseline");
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QByteArray>("expected");

        // phone and legallyAuthorized are left out, so that rows below can set an empty text or
        // false against a field that is absent from the baseline.
        const QByteArray names = R"({"firstName":"Maya","lastName":"Chen","city":"SF","desiredSalaryMin":100})";
        QTest::newRow("user's first name, server's last name")
            << names << QByteArray(R"({"firstName":"Maya","lastName":"Lee","city":"SF","desiredSalaryMin":100})")
            << "set firstName Ann" << QByteArray(R"({"firstName":"Ann","lastName":"Lee","city":"SF","desiredSalaryMin":100})");
        QTest::newRow("both changed the city: the user's wins")
            << names << QByteArray(R"({"firstName":"Maya","lastName":"Chen","city":"LA","desiredSalaryMin":100})")
            << "set city NYC" << QByteArray(R"({"firstName":"Maya","lastName":"Chen","city":"NYC","desiredSalaryMin":100})");
        QTest::newRow("an empty text typed over an absent field wins")
            << names << QByteArray(R"({"firstName":"Maya","lastName":"Chen","city":"SF","desiredSalaryMin":100,"phone":"555"})")
            << "empty phone" << QByteArray(R"({"firstName":"Maya","lastName":"Chen","city":"SF","desiredSalaryMin":100,"phone":""})");
        // No value against the baseline's 100 is an edit like any other, so the server's 120 does
        // not bring the salary back.
        QTest::newRow("a cleared salary stays cleared")
            << names << QByteArray(R"({"firstName":"Maya","lastName":"Chen","city":"SF","desiredSalaryMin":120})")
            << "clear desiredSalaryMin" << QByteArray(R"({"firstName":"Maya","lastName":"Chen","city":"SF"})");
        QTest::newRow("false over an absent switch is a change")
            << names << QByteArray(R"({"firstName":"Maya","lastName":"Chen","city":"SF","desiredSalaryMin":100,"legallyAuthorized":true})")
            << "flag legallyAuthorized false"
            << QByteArray(R"({"firstName":"Maya","lastName":"Chen","city":"SF","desiredSalaryMin":100,"legallyAuthorized":false})");
        // Only the end states count: Maya against Maya is no edit, whatever was typed in between,
        // so the server's Mia is taken.
        QTest::newRow("changed and set back: the server's")
            << names << QByteArray(R"({"firstName":"Mia","lastName":"Chen","city":"SF","desiredSalaryMin":100})")
            << "set firstName Ann; set firstName Maya" << QByteArray(R"({"firstName":"Mia","lastName":"Chen","city":"SF","desiredSalaryMin":100})");

        const QByteArray oneRow = R"({"education":[{"id":1,"schoolName":"MIT","fieldOfStudy":"CS","gpa":"3.5"}]})";
        // The rows have new identities but the same contents as the baseline, so the list counts
        // as untouched. If identities decided, the server's change to Math would be lost.
        QTest::newRow("rows read again, same contents: the server's list")
            << oneRow << QByteArray(R"({"education":[{"id":1,"schoolName":"MIT","fieldOfStudy":"Math"}]})") << "redecode"
            << QByteArray(R"({"education":[{"id":1,"schoolName":"MIT","fieldOfStudy":"Math"}]})");
        // The row is merged field by field: gpa 3.9 differs from the baseline's 3.5 and is kept,
        // Physics comes from the server, and the row added there stays.
        QTest::newRow("server added a row, user edited a gpa in place")
            << oneRow
            << QByteArray(R"({"education":[{"id":1,"schoolName":"MIT","fieldOfStudy":"Physics","gpa":"3.5"},{"id":2,"schoolName":"CMU","fieldOfStudy":"HCI"}]})")
            << "edu 0 gpa 3.9"
            << QByteArray(R"({"education":[{"id":1,"schoolName":"MIT","fieldOfStudy":"Physics","gpa":"3.9"},{"id":2,"schoolName":"CMU","fieldOfStudy":"HCI"}]})");
        // Adding or removing a row makes the whole list the user's, so the server's Harvard is not
        // merged in. The new row is written without an id.
        QTest::newRow("user added a row: the user's list")
            << oneRow << QByteArray(R"({"education":[{"id":1,"schoolName":"Harvard","fieldOfStudy":"CS"}]})") << "add"
            << QByteArray(R"({"education":[{"id":1,"schoolName":"MIT","fieldOfStudy":"CS","gpa":"3.5"},{"schoolName":"","fieldOfStudy":""}]})");
        QTest::newRow("user removed a row: the user's list")
            << oneRow << QByteArray(R"({"education":[{"id":1,"schoolName":"Harvard","fieldOfStudy":"CS"}]})") << "remove 0"
            << QByteArray(R"({"education":[]})");
        // The server no longer has the edited row, yet the edit is not lost: the row goes behind
        // the server's rows with its old id 1.
        QTest::newRow("edited here, deleted there: appended")
            << oneRow << QByteArray(R"({"education":[{"id":2,"schoolName":"CMU","fieldOfStudy":"HCI"}]})") << "edu 0 gpa 4.0"
            << QByteArray(R"({"education":[{"id":2,"schoolName":"CMU","fieldOfStudy":"HCI"},{"id":1,"schoolName":"MIT","fieldOfStudy":"CS","gpa":"4.0"}]})");
        const QByteArray twoRows = R"({"education":[{"id":1,"schoolName":"MIT","fieldOfStudy":"CS"},{"id":2,"schoolName":"CMU","fieldOfStudy":"HCI"}]})";
        // Row 1 was not edited here, so its deletion on the server stands; only an edited row is
        // put back.
        QTest::newRow("another row edited here, deleted there: stays deleted")
            << twoRows << QByteArray(R"({"education":[{"id":2,"schoolName":"CMU","fieldOfStudy":"HCI"}]})") << "edu 1 gpa 4.0"
            << QByteArray(R"({"education":[{"id":2,"schoolName":"CMU","fieldOfStudy":"HCI","gpa":"4.0"}]})");
        QTest::newRow("edited here, no list there: the user's list")
            << oneRow << QByteArray("{}") << "edu 0 gpa 4.0"
            << QByteArray(R"({"education":[{"id":1,"schoolName":"MIT","fieldOfStudy":"CS","gpa":"4.0"}]})");
        // One edit goes into one server row, so the second row with id 1 keeps its gpa of 3.5.
        QTest::newRow("two server rows share an id: the first is updated")
            << oneRow
            << QByteArray(R"({"education":[{"id":1,"schoolName":"MIT","fieldOfStudy":"CS","gpa":"3.5"},{"id":1,"schoolName":"MIT","fieldOfStudy":"CS","gpa":"3.5"}]})")
            << "edu 0 gpa 3.9"
            << QByteArray(R"({"education":[{"id":1,"schoolName":"MIT","fieldOfStudy":"CS","gpa":"3.9"},{"id":1,"schoolName":"MIT","fieldOfStudy":"CS","gpa":"3.5"}]})");

        // A row added here and saved has no id in the baseline; the server holds it under one.
        const QByteArray savedRow = R"({"education":[{"schoolName":"MIT","fieldOfStudy":"CS"}]})";
        // Without an id the match is made on the baseline's contents, not on the edited ones: MIT
        // with CS finds row 9, which takes the new school name and keeps its id.
        QTest::newRow("saved row edited in place: merged into the server's copy")
            << savedRow << QByteArray(R"({"education":[{"id":9,"schoolName":"MIT","fieldOfStudy":"CS"}]})")
            << "edu 0 school MIT Sloan" << QByteArray(R"({"education":[{"id":9,"schoolName":"MIT Sloan","fieldOfStudy":"CS"}]})");
        // No server row has the baseline's MIT and CS, so the edited row is appended, still
        // without an id.
        QTest::newRow("saved row without a server copy: appended")
            << savedRow << QByteArray(R"({"education":[{"id":9,"schoolName":"Yale","fieldOfStudy":"Law"}]})")
            << "edu 0 school MIT Sloan"
            << QByteArray(R"({"education":[{"id":9,"schoolName":"Yale","fieldOfStudy":"Law"},{"schoolName":"MIT Sloan","fieldOfStudy":"CS"}]})");
        // The first row finds no match, because its school was changed on the server. As the user
        // did not edit it, it is dropped and not appended; otherwise the same entry would be
        // listed twice.
        QTest::newRow("untouched saved row changed there: the server's copy alone")
            << QByteArray(R"({"education":[{"schoolName":"MIT","fieldOfStudy":"CS"},{"id":2,"schoolName":"CMU","fieldOfStudy":"HCI"}]})")
            << QByteArray(R"({"education":[{"id":9,"schoolName":"MIT Sloan","fieldOfStudy":"CS"},{"id":2,"schoolName":"CMU","fieldOfStudy":"HCI"}]})")
            << "edu 1 gpa 3.0"
            << QByteArray(R"({"education":[{"id":9,"schoolName":"MIT Sloan","fieldOfStudy":"CS"},{"id":2,"schoolName":"CMU","fieldOfStudy":"HCI","gpa":"3.0"}]})");
        // A server row is matched only once: the first MIT row takes id 8, so the edited second
        // one goes on to id 9. If both took id 8, the gpa would land in the wrong row.
        QTest::newRow("two equal saved rows take two server copies")
            << QByteArray(R"({"education":[{"schoolName":"MIT","fieldOfStudy":"CS"},{"schoolName":"MIT","fieldOfStudy":"CS"}]})")
            << QByteArray(R"({"education":[{"id":8,"schoolName":"MIT","fieldOfStudy":"CS"},{"id":9,"schoolName":"MIT","fieldOfStudy":"CS"}]})")
            << "edu 1 gpa 3.0"
            << QByteArray(R"({"education":[{"id":8,"schoolName":"MIT","fieldOfStudy":"CS"},{"id":9,"schoolName":"MIT","fieldOfStudy":"CS","gpa":"3.0"}]})");
    }
    void merge()
    {
        QFETCH(QByteArray, baseline);
        QFETCH(QByteArray, server);
        QFETCH(QString, edits);
        QFETCH(QByteArray, expected);
        const ApplicationProfile base = profileFrom(baseline);
        const ApplicationProfile local = edited(base, edits);
        const ApplicationProfile merged = mergeApplicationProfile(profileFrom(server), base, local);
        // The expected text is read and written the same way as the result, so its spacing and key
        // order do not matter.
        QCOMPARE(written(merged), written(profileFrom(expected)));
    }

    void withoutBaselineOrLocalTheServerWins()
    {
        const ApplicationProfile server = profileFrom(R"({"city":"LA","education":[{"id":1,"schoolName":"A","fieldOfStudy":"B"}]})");
        const ApplicationProfile local = profileFrom(R"({"city":"NYC"})");
        // Without a baseline there is no telling which local fields were edited, so NYC is dropped
        // and the server's profile is returned whole, education included.
        QCOMPARE(written(mergeApplicationProfile(server, std::nullopt, local)), written(server));
        QCOMPARE(written(mergeApplicationProfile(server, local, std::nullopt)), written(server));
    }

    // The merged row keeps the server's place and id and the form's identity, so the form
    // goes on showing (and editing) the same row.
    void aMatchedRowKeepsTheFormsIdentity()
    {
        const ApplicationProfile base = profileFrom(R"({"education":[{"schoolName":"MIT","fieldOfStudy":"CS"}]})");
        const ApplicationProfile local = edited(base, "edu 0 gpa 3.9");
        // The matching row stands second on the server, so a merge that went by position would
        // pick Yale.
        const ApplicationProfile server = profileFrom(R"({"education":[{"id":4,"schoolName":"Yale","fieldOfStudy":"Law"},{"id":9,"schoolName":"MIT","fieldOfStudy":"CS"}]})");
        const ApplicationProfile merged = mergeApplicationProfile(server, base, local);
        QCOMPARE(merged.education->size(), 2);
        QCOMPARE(merged.education->at(1).id, std::optional<qint64>(9));
        QCOMPARE(merged.education->at(1).localId, local.education->at(0).localId);
        // A row that only the server has keeps the identity it was read with.
        QCOMPARE(merged.education->at(0).localId, server.education->at(0).localId);
    }

    void snapshots()
    {
        // No list and an empty list must stay different, as one is an absent field and the other a
        // list without rows.
        QCOMPARE(applicationEducationSnapshot(std::nullopt), std::nullopt);
        QCOMPARE(applicationEducationSnapshot(QList<EducationEntry>{})->size(), 0);
        EducationEntry row;
        row.id = 12;
        row.schoolName = "MIT";
        const auto snapshot = applicationEducationSnapshot(QList<EducationEntry>{row});
        QCOMPARE(snapshot->first().size(), 7);
        // The id is turned into text like the other values of the row, and a field that is not set
        // is nullopt, not an empty text.
        QCOMPARE(snapshot->first().at(0), std::optional<QString>("12"));
        QCOMPARE(snapshot->first().at(2), std::nullopt);
    }
};

PELLORA_TEST_APPLESS_MAIN(TestProfileMerge)
#include "tst_profilemerge.moc"

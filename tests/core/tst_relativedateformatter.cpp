#include "harness/TestRegistry.h"
#include "core/RelativeDateFormatter.h"

#include <QTest>

namespace {

using Units = RelativeDateFormatter::Units;

const QDateTime reference(QDate(2024, 6, 15), QTime(12, 0), QTimeZone::utc());

QDateTime secondsBefore(qint64 seconds) { return reference.addSecs(-seconds); }

} // namespace

class TestRelativeDateFormatter : public QObject
{
    Q_OBJECT

private slots:
    // The largest whole unit, rounded down, in the locale's own words.
    void format_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Units>("units");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("text");
        const QString en = u"en_US"_qs;
        const Units abbreviated = Units::Abbreviated;
        QTest::newRow("zero") << en << abbreviated << reference << u"0 sec. ago"_qs;
        QTest::newRow("half a second ahead") << en << abbreviated << reference.addMSecs(500) << u"0 sec. ago"_qs;
        QTest::newRow("59 seconds") << en << abbreviated << secondsBefore(59) << u"59 sec. ago"_qs;
        QTest::newRow("one minute") << en << abbreviated << secondsBefore(60) << u"1 min. ago"_qs;
        QTest::newRow("5 min 59 s") << en << abbreviated << secondsBefore(5 * 60 + 59) << u"5 min. ago"_qs;
        QTest::newRow("2 hr 59 min") << en << abbreviated << secondsBefore(2 * 3600 + 59 * 60) << u"2 hr. ago"_qs;
        QTest::newRow("22 hours") << en << abbreviated << secondsBefore(22 * 3600) << u"22 hr. ago"_qs;
        QTest::newRow("one day") << en << abbreviated << secondsBefore(86400) << u"1 day ago"_qs;
        QTest::newRow("6 days 23 hr") << en << abbreviated << secondsBefore(7 * 86400 - 3600) << u"6 days ago"_qs;
        QTest::newRow("one week") << en << abbreviated << secondsBefore(7 * 86400) << u"1 wk. ago"_qs;
        QTest::newRow("20 days") << en << abbreviated << secondsBefore(20 * 86400) << u"2 wk. ago"_qs;
        QTest::newRow("two months") << en << abbreviated << QDateTime(QDate(2024, 4, 10), QTime(12, 0), QTimeZone::utc())
                                    << u"2 mo. ago"_qs;
        QTest::newRow("13 months") << en << abbreviated << QDateTime(QDate(2023, 5, 1), QTime(12, 0), QTimeZone::utc())
                                   << u"1 yr. ago"_qs;
        QTest::newRow("future minutes") << en << abbreviated << reference.addSecs(10 * 60) << u"in 10 min."_qs;
        QTest::newRow("future days") << en << abbreviated << reference.addSecs(3 * 86400 + 5) << u"in 3 days"_qs;
        QTest::newRow("full units") << en << Units::Full << secondsBefore(5 * 60) << u"5 minutes ago"_qs;
        QTest::newRow("short units") << en << Units::Short << secondsBefore(5 * 60) << u"5m ago"_qs;
        QTest::newRow("C locale") << u"C"_qs << abbreviated << secondsBefore(2 * 3600) << u"2 hr. ago"_qs;
        const QString de = u"de_DE"_qs;
        QTest::newRow("de minutes") << de << abbreviated << secondsBefore(5 * 60) << u"vor 5 Min."_qs;
        QTest::newRow("de days") << de << abbreviated << secondsBefore(3 * 86400) << u"vor 3 Tagen"_qs;
        QTest::newRow("de future") << de << abbreviated << reference.addSecs(2 * 3600) << u"in 2 Std."_qs;
    }
    void format()
    {
        QFETCH(QString, locale);
        QFETCH(Units, units);
        QFETCH(QDateTime, instant);
        const RelativeDateFormatter formatter(units, QLocale(locale));
        QTEST(formatter.format(instant, reference), "text");
    }

    void invalidMomentsGiveNoText()
    {
        const RelativeDateFormatter formatter(Units::Abbreviated, QLocale(u"en_US"_qs));
        QCOMPARE(formatter.format(QDateTime(), reference), QString());
        QCOMPARE(formatter.format(reference, QDateTime()), QString());
    }

    void icuLocaleIds_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("id");
        QTest::newRow("C") << u"C"_qs << QByteArray("en_US_POSIX");
        QTest::newRow("likely territory") << u"de_DE"_qs << QByteArray("de");
        QTest::newRow("other territory") << u"de_CH"_qs << QByteArray("de_CH");
        QTest::newRow("script kept") << u"sr_Latn_RS"_qs << QByteArray("sr_Latn");
    }
    void icuLocaleIds()
    {
        QFETCH(QString, locale);
        QTEST(RelativeDateFormatter::icuLocaleId(QLocale(locale)), "id");
    }
};

PELLORA_TEST_GUILESS_MAIN(TestRelativeDateFormatter)
#include "tst_relativedateformatter.moc"

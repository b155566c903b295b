// The tour's sample-company logos: our SVGs in the resources, the path data they are drawn
// from, and what a damaged or unknown drawing leaves (nothing, never part of one).
#include "harness/TestRegistry.h"

#include "tour/SvgPathData.h"
#include "tour/TutorialBrandLogoArtwork.h"

#include <QImage>
#include <QPainter>
#include <QTest>

class TestTourLogos : public QObject
{
    Q_OBJECT
private slots:
    void pathData_data();
    void pathData();
    void everySampleCompanyHasItsLogo_data();
    void everySampleCompanyHasItsLogo();
    void aDrawingKeepsOnlyWhatItCanDraw();
    void aBrokenDrawingIsEmpty_data();
    void aBrokenDrawingIsEmpty();
    void theArtworkIsCentredAndKeepsItsProportions();
};

void TestTourLogos::pathData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QRectF>("bounds");
    QTest::newRow("absolute lines") << "M0 0 L10 0 L10 10 L0 10 Z" << true << QRectF(0, 0, 10, 10);
    // The move goes to 5,5 and the pairs after it are steps: to 15,5, then 15,15, then 5,15. Read
    // as absolute points they would give other bounds.
    QTest::newRow("relative, pairs after a move are lines") << "m5 5 10 0 0 10 -10 0 z" << true << QRectF(5, 5, 10, 10);
    QTest::newRow("horizontal and vertical") << "M0 0 H8 V4 h-8 Z" << true << QRectF(0, 0, 8, 4);
    // 1e1 is 10 and 2E1 is 20, so the triangle runs from 10 to 20 across and from 0 to 10 down.
    QTest::newRow("commas and exponents") << "M1e1,0 L2E1,0 L20,1e1 Z" << true << QRectF(10, 0, 10, 10);
    // The first curve peaks at three quarters of its control height, 8 * 0.75 = 6. S mirrors the
    // control point 10,8 about 10,0 to 10,-8, so the second curve dips to -6 and the height is 12.
    QTest::newRow("cubic then smooth cubic") << "M0 0 C0 8 10 8 10 0 S20 -8 20 0" << true << QRectF(0, -6, 20, 12);
    // A quadratic reaches half its control height, here 5. T mirrors 5,10 about 10,0 to 15,-10,
    // which gives -5.
    QTest::newRow("quadratic then smooth quadratic") << "M0 0 Q5 10 10 0 T20 0" << true << QRectF(0, -5, 20, 10);
    // One unsupported command refuses the whole path, so half an outline is never returned.
    QTest::newRow("an arc is not read") << "M0 0 A5 5 0 0 1 10 0" << false << QRectF();
    QTest::newRow("a missing number") << "M0 0 L10" << false << QRectF();
    QTest::newRow("numbers with no command") << "10 10" << false << QRectF();
    // A close takes no numbers, so the pair after it is not read as another line.
    QTest::newRow("numbers after a close") << "M0 0 L1 1 Z 4 4" << false << QRectF();
}

void TestTourLogos::pathData()
{
    QFETCH(QString, data);
    QFETCH(bool, read);
    QFETCH(QRectF, bounds);
    const auto path = SvgPathData::parse(data);
    QCOMPARE(path.has_value(), read);
    if (!path)
        return;
    const QRectF drawn = path->boundingRect();
    // Edges are compared with a small tolerance because the extremes of a curve are computed in
    // floating point.
    QVERIFY2(qAbs(drawn.left() - bounds.left()) < 0.01 && qAbs(drawn.right() - bounds.right()) < 0.01
                 && qAbs(drawn.top() - bounds.top()) < 0.01 && qAbs(drawn.bottom() - bounds.bottom()) < 0.01,
             qPrintable(QStringLiteral("drawn over %1,%2 %3x%4")
                            .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
}

void TestTourLogos::everySampleCompanyHasItsLogo_data()
{
    QTest::addColumn<QString>("asset");
    for (const char *asset : {"TourLogoPaylark", "TourLogoBrushloft", "TourLogoMindarbor", "TourLogoDealcrest",
                              "TourLogoCardwick"})
        QTest::newRow(asset) << QString::fromLatin1(asset);
}

void TestTourLogos::everySampleCompanyHasItsLogo()
{
    QFETCH(QString, asset);
    const TutorialBrandLogoArtwork::Drawing &drawing = TutorialBrandLogoArtwork::drawing(asset);
    QCOMPARE(drawing.viewBox, QRectF(0, 0, 64, 64));
    // Paths that cannot be read are dropped silently, so the count catches a logo that has lost
    // most of its parts.
    QVERIFY(drawing.shapes.size() >= 2);
    for (const TutorialBrandLogoArtwork::Shape &shape : drawing.shapes)
        QVERIFY(drawing.viewBox.contains(shape.path.boundingRect()));
}

void TestTourLogos::aDrawingKeepsOnlyWhatItCanDraw()
{
    // Four paths go in. The second has an arc and the third no valid colour, so the first and the
    // fourth are left, in their order.
    const auto drawing = TutorialBrandLogoArtwork::read(R"(<svg viewBox="0 0 10 10">
        <path fill="#ffffff" d="M0 0 L1 1 L0 1 Z"/>
        <path fill="#000000" d="M0 0 A1 1 0 0 1 1 1"/>
        <path fill="not a colour" d="M0 0 L1 0 L1 1 Z"/>
        <path fill="#635BFF" fill-rule="evenodd" d="M0 0 H4 V4 H0 Z M1 1 H3 V3 H1 Z"/>
    </svg>)");
    QCOMPARE(drawing.shapes.size(), 2);
    // With no fill-rule, SVG means nonzero. QPainterPath starts out as odd-even, so the reader has
    // to set this itself.
    QCOMPARE(drawing.shapes.at(0).path.fillRule(), Qt::WindingFill);
    QCOMPARE(drawing.shapes.at(1).fill, QColor(0x63, 0x5B, 0xFF));
    // Even-odd leaves the inner square a hole.
    QCOMPARE(drawing.shapes.at(1).path.fillRule(), Qt::OddEvenFill);
    // The point lies inside both squares, and two crossings are even, so it is outside. Both
    // squares run the same way round, so the winding rule would have filled it.
    QVERIFY(!drawing.shapes.at(1).path.contains(QPointF(2, 2)));
}

void TestTourLogos::aBrokenDrawingIsEmpty_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::newRow("no view box") << QByteArray(R"(<svg><path fill="#fff" d="M0 0 L1 1 Z"/></svg>)");
    // A width of zero leaves nothing to scale by, even though the path itself is good.
    QTest::newRow("a view box of no size") << QByteArray(R"(<svg viewBox="0 0 0 10"><path fill="#fff" d="M0 0 L1 1 Z"/></svg>)");
    // The path is complete but the svg element never closes, so a shape already read has to be
    // thrown away again.
    QTest::newRow("cut short") << QByteArray(R"(<svg viewBox="0 0 10 10"><path fill="#fff" d="M0 0 L1 1 Z"/>)");
    QTest::newRow("not XML") << QByteArray("M0 0 L1 1 Z");
}

void TestTourLogos::aBrokenDrawingIsEmpty()
{
    QFETCH(QByteArray, svg);
    QVERIFY(TutorialBrandLogoArtwork::read(svg).shapes.isEmpty());
}

void TestTourLogos::theArtworkIsCentredAndKeepsItsProportions()
{
    // Cardwick's card is wider than tall: white stays above and below it, none beside it.
    TutorialBrandLogoArtwork artwork;
    artwork.setSize(QSizeF(64, 64));
    artwork.setAssetName(QStringLiteral("TourLogoCardwick"));
    QVERIFY(!artwork.isEmpty());
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // Starts fully transparent, so an alpha above zero proves that the artwork painted there.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    artwork.paint(&painter);
    // Painting must be finished before the pixels are read.
    painter.end();
    QCOMPARE(qAlpha(image.pixel(32, 6)), 0);
    QCOMPARE(qAlpha(image.pixel(32, 40)), 255);
    // An unpainted pixel has a red of 0, so this shows that the drawing reaches almost to the left
    // edge.
    QVERIFY(qRed(image.pixel(6, 40)) > 200);

    TutorialBrandLogoArtwork unknown;
    unknown.setAssetName(QStringLiteral("TourLogoNowhere"));
    QVERIFY(unknown.isEmpty());
}

PELLORA_TEST_MAIN(TestTourLogos)
#include "tst_tourlogos.moc"

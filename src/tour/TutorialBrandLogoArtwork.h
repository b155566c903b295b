#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// One sample-company logo of the tour (TutorialBrand), drawn from its SVG in the
// application's resources (":/tour-logos/<asset name>.svg") and fitted, its proportions
// kept, into the item's square, centred. The SVGs are our own and simple: a view box and
// filled <path> elements. An asset with no SVG draws nothing. Each SVG is read once per
// process.
class TutorialBrandLogoArtwork : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString assetName READ assetName WRITE setAssetName NOTIFY assetNameChanged FINAL)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY assetNameChanged FINAL)

public:
    struct Shape
    {
        QPainterPath path;
        QColor fill;
    };
    struct Drawing
    {
        QRectF viewBox;
        QList<Shape> shapes;
    };

    explicit TutorialBrandLogoArtwork(QQuickItem *parent = nullptr);

    QString assetName() const { return m_assetName; }
    void setAssetName(const QString &name);
    bool isEmpty() const { return m_drawing.shapes.isEmpty(); }

    // The drawing of an SVG text; empty when it has no view box or no path it can read.
    static Drawing read(const QByteArray &svg);
    // The drawing of a logo asset, cached.
    static const Drawing &drawing(const QString &assetName);

    void paint(QPainter *painter) override;

signals:
    void assetNameChanged();

private:
    QString m_assetName;
    Drawing m_drawing;
};

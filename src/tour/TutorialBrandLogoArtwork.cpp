/*
 * Loads a logo by asset name, reduces its SVG to a view box and filled shapes, and paints those
 * scaled into the item. Setting the name fetches the drawing from a process-wide table, which
 * reads the resource on first use. The item keeps its own copy, so painting touches neither the
 * file nor the table.
 */
#include "tour/TutorialBrandLogoArtwork.h"

#include "core/Logging.h"
#include "tour/SvgPathData.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

std::optional<QRectF> viewBoxOf(QStringView text)
{
    // Accepts blanks, commas or both between the numbers: "0 0 24 24" and "0,0,24,24" read alike.
    const QList<QStringView> parts = text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    QList<double> values;
    for (QStringView part : parts) {
        bool ok = false;
        values.append(part.toDouble(&ok));
        if (!ok)
            return std::nullopt;
    }
    // paint() divides by the width and height, so neither may be zero or negative.
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRectF(values[0], values[1], values[2], values[3]);
}

} // namespace

TutorialBrandLogoArtwork::TutorialBrandLogoArtwork(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TutorialBrandLogoArtwork::setAssetName(const QString &name)
{
    if (m_assetName == name)
        return;
    m_assetName = name;
    // Replaced before the signal goes out, since isEmpty is announced by the same signal and is
    // computed from this drawing.
    m_drawing = drawing(name);
    update();
    emit assetNameChanged();
}

TutorialBrandLogoArtwork::Drawing TutorialBrandLogoArtwork::read(const QByteArray &svg)
{
    Drawing drawing;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"svg") {
            // A missing or malformed view box becomes a null rectangle, which the check after the
            // loop turns into an empty drawing.
            drawing.viewBox = viewBoxOf(attributes.value(QLatin1String("viewBox"))).value_or(QRectF());
        } else if (xml.name() == u"path") {
            auto path = SvgPathData::parse(attributes.value(QLatin1String("d")));
            const QColor fill = QColor::fromString(attributes.value(QLatin1String("fill")));
            // Skips just this path; the others stay. A fill that is absent or "none" is not a
            // valid colour and lands here too.
            if (!path || !fill.isValid())
                continue;
            // SVG fills by the non-zero rule unless told otherwise.
            path->setFillRule(attributes.value(QLatin1String("fill-rule")) == u"evenodd" ? Qt::OddEvenFill : Qt::WindingFill);
            drawing.shapes.append(Shape{*path, fill});
        }
    }
    // A syntax error discards the shapes gathered before it as well.
    if (xml.hasError() || drawing.viewBox.isEmpty())
        return {};
    return drawing;
}

const TutorialBrandLogoArtwork::Drawing &TutorialBrandLogoArtwork::drawing(const QString &assetName)
{
    // Lives as long as the process and has no lock, so calls must not overlap across threads. A
    // later insert may move the entries, so copy the result instead of holding the reference.
    static QHash<QString, Drawing> drawings;
    const auto found = drawings.constFind(assetName);
    if (found != drawings.constEnd())
        return *found;
    QFile file(QStringLiteral(":/tour-logos/%1.svg").arg(assetName));
    Drawing read;
    if (file.open(QIODevice::ReadOnly))
        read = TutorialBrandLogoArtwork::read(file.readAll());
    else if (!assetName.isEmpty())
        qCWarning(lcUi) << "No tour logo" << assetName;
    // A drawing that failed to load is stored too, so its warning is logged once per name.
    return *drawings.insert(assetName, read);
}

void TutorialBrandLogoArtwork::paint(QPainter *painter)
{
    if (isEmpty())
        return;
    const QRectF box = m_drawing.viewBox;
    // The smaller ratio fits both sides. A 24 by 12 box in a 48 by 48 item gets scale 2 and is
    // moved down by (48 - 24) / 2 = 12.
    const double scale = std::min(width() / box.width(), height() / box.height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->translate((width() - box.width() * scale) / 2, (height() - box.height() * scale) / 2);
    painter->scale(scale, scale);
    // Painter transforms act on the shapes last one first: the box's corner goes to the origin,
    // then the scale applies, then the centring.
    painter->translate(-box.topLeft());
    for (const Shape &shape : m_drawing.shapes) {
        painter->setBrush(shape.fill);
        painter->drawPath(shape.path);
    }
}

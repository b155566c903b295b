/*
 * Paints the globe of the sign-in panel as projected lines and dots that fade with depth. advance
 * moves the scene on and requests a repaint; paint then takes one pose from the scene and uses it
 * for both rings and markers, so the two stay aligned. Shapes are first sorted into depth batches,
 * and each batch is drawn with a single fogged colour, which spares a pen change per line.
 */
#include "auth/SignInGlobeItem.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// More batches make the fading smoother but add pen changes and draw calls; both bucket functions
// and the arrays in the paint methods follow this value.
constexpr int depthBuckets = 8;
constexpr double fogDensity = 0.08;
const QColor fogColor(0x09, 0x09, 0x0B);
const QColor gridColor(Qt::white);

// The scene darkens with distance: an exponential fog towards the panel's background.
QColor fogged(const QColor &base, double depth, double opacity)
{
    // At depth 10, d is 0.8 and f is 1 - exp(-0.64), about 0.47, so the colour lies nearly halfway
    // to the fog colour. At depth 0 the base colour is unchanged.
    const double d = fogDensity * depth;
    const double f = 1 - std::exp(-d * d);
    return QColor::fromRgbF(float(base.redF() + (fogColor.redF() - base.redF()) * f),
                            float(base.greenF() + (fogColor.greenF() - base.greenF()) * f),
                            float(base.blueF() + (fogColor.blueF() - base.blueF()) * f), float(opacity));
}

// Depth to one of the batches, nearest first; each batch is drawn in one colour.
int bucketOf(double depth)
{
    const double nearest = SignInGlobeScene::cameraZ - SignInGlobeScene::globeRadius;
    const double span = 2 * SignInGlobeScene::globeRadius;
    // The globe's depths run from cameraZ - globeRadius to cameraZ + globeRadius. A point at
    // cameraZ gives 0.5 * 8 = 4; the farthest point gives 8 and is clamped to 7. The clamp also
    // takes in shapes that reach outside the sphere, which would otherwise index past the arrays.
    return std::clamp(int(std::floor((depth - nearest) / span * depthBuckets)), 0, depthBuckets - 1);
}

// The depth at the middle of a batch, used to colour all of it: batch 0 lies globeRadius / 8
// behind the nearest point.
double bucketDepth(int bucket)
{
    const double nearest = SignInGlobeScene::cameraZ - SignInGlobeScene::globeRadius;
    return nearest + (bucket + 0.5) * 2 * SignInGlobeScene::globeRadius / depthBuckets;
}

} // namespace

SignInGlobeItem::SignInGlobeItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setFillColor(Qt::transparent);
    setAntialiasing(true);
    setOpaquePainting(false);
}

void SignInGlobeItem::setSceneSize(const QSizeF &size)
{
    if (size == m_sceneSize)
        return;
    m_sceneSize = size;
    // The item covers just the rectangle the scene needs, not the whole panel, so its position and
    // size are set here from the scene size.
    const QRectF square = SignInGlobeScene::bounds(size);
    setPosition(square.topLeft());
    setSize(square.size());
    update();
    emit sceneSizeChanged();
}

void SignInGlobeItem::setAccentColor(const QColor &color)
{
    if (color == m_accent)
        return;
    m_accent = color;
    update();
    emit accentColorChanged();
}

void SignInGlobeItem::advance(int steps)
{
    // Zero or a negative count still moves the scene by one step.
    m_scene.advance(std::max(1, steps));
    update();
    emit advanced();
}

void SignInGlobeItem::paint(QPainter *painter)
{
    if (m_sceneSize.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The painter starts at the item's own corner, while projected points are in scene
    // coordinates. With the item at (100, 40), this puts scene point (150, 60) at (50, 20) in the
    // item.
    painter->translate(-position());
    const SignInGlobeScene::Pose pose = m_scene.pose(m_sceneSize);
    paintRings(painter, pose);
    paintMarkers(painter, pose);
}

void SignInGlobeItem::paintRings(QPainter *painter, const SignInGlobeScene::Pose &pose)
{
    std::array<QList<QLineF>, depthBuckets> batches;
    const auto &points = m_scene.dashPoints();
    // Points are taken in pairs, each the two ends of one dash; a last point without a partner is
    // left out.
    for (qsizetype i = 0; i + 1 < points.size(); i += 2) {
        const auto a = SignInGlobeScene::project(points[i], pose);
        const auto b = SignInGlobeScene::project(points[i + 1], pose);
        // A dash gets one colour, chosen by the mean depth of its ends.
        batches[bucketOf((a.depth + b.depth) / 2)].append(QLineF(a.point, b.point));
    }
    for (int b = 0; b < depthBuckets; ++b) {
        painter->setPen(QPen(fogged(gridColor, bucketDepth(b), 0.34), 1));
        painter->drawLines(batches[b]);
    }
}

void SignInGlobeItem::paintMarkers(QPainter *painter, const SignInGlobeScene::Pose &pose)
{
    std::array<QList<QLineF>, depthBuckets> spikes;
    std::array<QList<QPolygonF>, depthBuckets> dots;
    for (const auto &marker : m_scene.markers()) {
        const auto &p = marker.position, &d = marker.direction;
        const double k = marker.scale;
        const auto base = SignInGlobeScene::project(p, pose);
        // The spike runs from the marker's position along its direction, with a length set by its
        // scale.
        const auto tip = SignInGlobeScene::project({p[0] + d[0] * k, p[1] + d[1] * k, p[2] + d[2] * k}, pose);
        QPolygonF dot;
        for (const auto &corner : marker.dot)
            dot << SignInGlobeScene::project(corner, pose).point;
        // The base's depth places the whole marker, so its spike and its dot land in the same
        // batch and get the same fog.
        const int bucket = bucketOf(base.depth);
        spikes[bucket].append(QLineF(base.point, tip.point));
        dots[bucket].append(dot);
    }
    for (int b = 0; b < depthBuckets; ++b) {
        painter->setPen(QPen(fogged(m_accent, bucketDepth(b), 0.8), 1));
        painter->drawLines(spikes[b]);
        // Dots are filled without an outline. The pen is set again at the top of each round, so
        // the next batch's spikes are still drawn.
        painter->setPen(Qt::NoPen);
        painter->setBrush(fogged(m_accent, bucketDepth(b), 1));
        for (const QPolygonF &dot : dots[b])
            painter->drawPolygon(dot);
    }
}

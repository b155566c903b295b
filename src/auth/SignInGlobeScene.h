#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <functional>

// The sign-in panel's wire-frame globe as numbers: dashed latitude and longitude rings and
// forty markers on a sphere, turning slowly, seen through a perspective camera. Motion
// advances in 60 Hz steps, so a redraw at a lower rate covers the steps that passed and
// lands where single steps would have. Drawing is SignInGlobeItem's.
class SignInGlobeScene
{
public:
    using Point3 = std::array<double, 3>;

    struct Marker
    {
        Point3 position;
        Point3 direction; // towards the centre: spikes grow inwards
        std::array<Point3, 8> dot;
        double maxHeight = 0.2;
        double phase = 0;
        double scale = 0.01;
    };

    // The current pose seen on an item of a given size.
    struct Pose
    {
        double cx, sx, cy, sy, focal, centerX, centerY;
    };
    // Where a point lands on the item, and its depth.
    struct Projection
    {
        QPointF point;
        double depth = 0;
    };

    static constexpr double globeRadius = 1.8;
    static constexpr double cameraY = 0.4;
    static constexpr double cameraZ = 5.4;
    static constexpr double fieldOfViewDegrees = 45;

    // `random` gives numbers in [0, 1) for the markers' heights and phases.
    explicit SignInGlobeScene(const std::function<double()> &random = {});

    // `steps` 60 Hz steps of motion.
    void advance(int steps = 1);

    double time() const { return m_time; }
    double rotationX() const { return m_rotationX; }
    double rotationY() const { return m_rotationY; }
    // Dash end points in pairs, in globe space.
    const QList<Point3> &dashPoints() const { return m_dashPoints; }
    const QList<Marker> &markers() const { return m_markers; }
    QList<Marker> &markers() { return m_markers; }

    // The square around the globe's silhouette on an item of `size` (with room for the
    // dots), cut to the item.
    static QRectF bounds(const QSizeF &size);
    Pose pose(const QSizeF &size) const;
    static Projection project(const Point3 &p, const Pose &pose);

private:
    void buildRings();
    void buildMarkers(const std::function<double()> &random);

    QList<Point3> m_dashPoints;
    QList<Marker> m_markers;
    double m_time = 0;
    double m_rotationX = 0;
    double m_rotationY = 0;
};

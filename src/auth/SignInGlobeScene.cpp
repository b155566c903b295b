/*
 * Builds the globe's dashed rings and markers once, in the constructor, and leaves their points in
 * globe space. advance() moves a clock, from which the tilt and the marker scales follow, and adds
 * to the turn. To draw, pose() turns the angles and an item size into sines, a focal length and a
 * centre, and project() takes points through them. bounds() needs no angles, because turning a
 * sphere about its centre leaves its outline alone.
 */
#include "auth/SignInGlobeScene.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Point3 = SignInGlobeScene::Point3;
constexpr double pi = std::numbers::pi;

// Euler angles applied x, then y, then z (the matrix Rx·Ry·Rz).
Point3 rotated(const Point3 &p, double ax, double ay, double az)
{
    // The point itself turns about z first, since Rz stands next to it in the product.
    double c = std::cos(az), s = std::sin(az);
    const double x1 = c * p[0] - s * p[1], y1 = s * p[0] + c * p[1], z1 = p[2];
    c = std::cos(ay);
    s = std::sin(ay);
    const double x2 = c * x1 + s * z1, y2 = y1, z2 = -s * x1 + c * z1;
    c = std::cos(ax);
    s = std::sin(ax);
    return {x2, c * y2 - s * z2, s * y2 + c * z2};
}

// A ring of 64 segments in the horizontal plane, dashed every 0.05 along its length, as
// dash end points; `angles` turns it into a meridian.
void dashedRing(double radius, double height, const Point3 *angles, QList<Point3> &out)
{
    constexpr double dash = 0.05;
    // Carried across corners so the pattern does not restart at each segment. At radius 1.8 a
    // segment is about 0.177 long: it holds dashes at 0 to 0.05 and 0.10 to 0.15, and the next one
    // begins at phase 0.077, inside a gap.
    double distance = 0;
    for (int i = 0; i < 64; ++i) {
        const double a0 = 2 * pi * i / 64, a1 = 2 * pi * (i + 1) / 64;
        const Point3 p0{radius * std::cos(a0), height, radius * std::sin(a0)};
        const Point3 p1{radius * std::cos(a1), height, radius * std::sin(a1)};
        const double length = std::hypot(p1[0] - p0[0], p1[2] - p0[2]);
        for (double t = 0; t < length;) {
            const double phase = std::fmod(distance + t, 2 * dash);
            // Ends at the dash, gap or segment boundary, whichever is nearest, so a dash across a
            // corner becomes two pairs of points.
            const double step = std::min((phase < dash ? dash : 2 * dash) - phase, length - t);
            if (phase < dash) {
                const double f0 = t / length, f1 = (t + step) / length;
                const Point3 a{p0[0] + (p1[0] - p0[0]) * f0, height, p0[2] + (p1[2] - p0[2]) * f0};
                const Point3 b{p0[0] + (p1[0] - p0[0]) * f1, height, p0[2] + (p1[2] - p0[2]) * f1};
                out << (angles ? rotated(a, (*angles)[0], (*angles)[1], (*angles)[2]) : a)
                    << (angles ? rotated(b, (*angles)[0], (*angles)[1], (*angles)[2]) : b);
            }
            // Rounding can leave a step of zero at a boundary; the minimum keeps the loop moving.
            t += std::max(step, 1e-6);
        }
        distance += length;
    }
}

} // namespace

SignInGlobeScene::SignInGlobeScene(const std::function<double()> &random)
{
    buildRings();
    buildMarkers(random ? random : [] { return QRandomGenerator::global()->generateDouble(); });
}

void SignInGlobeScene::buildRings()
{
    for (int k = 1; k <= 7; ++k)
        dashedRing(globeRadius * std::sin(k * pi / 8), globeRadius * std::cos(k * pi / 8), nullptr, m_dashPoints);
    dashedRing(globeRadius, 0, nullptr, m_dashPoints);
    // Each ring is a full circle, so eight turns of pi / 8 are enough: k = 8 would repeat the
    // plane of k = 0.
    for (int k = 0; k < 8; ++k) {
        const Point3 angles{pi / 2, k * pi / 8, pi / 2};
        dashedRing(globeRadius, 0, &angles, m_dashPoints);
    }
}

// Forty markers along a spiral; each faces the centre.
void SignInGlobeScene::buildMarkers(const std::function<double()> &random)
{
    for (int i = 0; i < 40; ++i) {
        // Even steps of the cosine put the markers 0.09 apart along z, from -1.8 to 1.71, and so
        // spread them evenly over the sphere's area.
        const double phi = std::acos(-1 + 2.0 * i / 40);
        const double theta = std::sqrt(40 * pi) * phi;
        const Point3 p{globeRadius * std::cos(theta) * std::sin(phi), globeRadius * std::sin(theta) * std::sin(phi),
                       globeRadius * std::cos(phi)};
        const double length = std::hypot(p[0], p[1], p[2]);
        const Point3 zAxis{-p[0] / length, -p[1] / length, -p[2] / length};
        const double xLength = std::hypot(zAxis[2], zAxis[0]); // up × z, up = (0, 1, 0)
        // For a marker on the y axis the cross product vanishes and cannot be normalised, so a
        // fixed axis is used.
        const Point3 xAxis = xLength < 1e-6 ? Point3{1, 0, 0} : Point3{zAxis[2] / xLength, 0, -zAxis[0] / xLength};
        Marker marker;
        marker.position = p;
        marker.direction = zAxis;
        for (int s = 0; s < 8; ++s) {
            const double a = 2 * pi * s / 8;
            for (int c = 0; c < 3; ++c)
                marker.dot[s][c] = p[c] + 0.02 * (std::cos(a) * xAxis[c] + std::sin(a) * zAxis[c]);
        }
        // One draw sets both values: r = 0.5 gives a height of 0.6 and a phase of pi.
        const double r = random();
        marker.maxHeight = 0.2 + 0.8 * r;
        marker.phase = 2 * pi * r;
        m_markers << marker;
    }
}

void SignInGlobeScene::advance(int steps)
{
    // Repeated addition rounds exactly as single calls would. Tilt and scales depend on the final
    // time alone, so they are set once afterwards.
    for (int i = 0; i < steps; ++i) {
        m_time += 0.01;
        m_rotationY += 0.0015;
    }
    m_rotationX = 0.1 * std::sin(0.2 * m_time);
    for (Marker &marker : m_markers)
        marker.scale = std::max(0.01, marker.maxHeight * (std::sin(3 * m_time + marker.phase) + 1) / 2);
}

QRectF SignInGlobeScene::bounds(const QSizeF &size)
{
    // pose() repeats this focal length; the two must agree, or the drawing leaves these bounds.
    const double focal = (size.height() / 2) / std::tan(fieldOfViewDegrees * pi / 360);
    // The outline is seen under the angle asin(radius / distance). On an 800 by 800 item this
    // gives about 350 around (400, 471.5), so the result starts at (49, 121) and is 702 wide but
    // only 679 high, cut at the bottom.
    const double radius =
        1.02 * focal * std::tan(std::asin(globeRadius / std::hypot(cameraY, cameraZ))) + 3;
    const double centerX = size.width() / 2, centerY = size.height() / 2 + focal * cameraY / cameraZ;
    const double left = std::max(0.0, std::floor(centerX - radius)), top = std::max(0.0, std::floor(centerY - radius));
    return QRectF(left, top, std::max(0.0, std::min(size.width(), std::ceil(centerX + radius)) - left),
                  std::max(0.0, std::min(size.height(), std::ceil(centerY + radius)) - top));
}

SignInGlobeScene::Pose SignInGlobeScene::pose(const QSizeF &size) const
{
    return {std::cos(m_rotationX), std::sin(m_rotationX), std::cos(m_rotationY), std::sin(m_rotationY),
            (size.height() / 2) / std::tan(fieldOfViewDegrees * pi / 360), size.width() / 2, size.height() / 2};
}

// The globe's pose (about y, then x), then the camera's perspective.
SignInGlobeScene::Projection SignInGlobeScene::project(const Point3 &p, const Pose &pose)
{
    const double x1 = pose.cy * p[0] + pose.sy * p[2];
    const double z1 = -pose.sy * p[0] + pose.cy * p[2];
    // Points on or inside the globe keep the depth between 3.6 and 7.2, so the divisions below
    // never meet zero.
    const double depth = cameraZ - (pose.sx * p[1] + pose.cx * z1);
    return {QPointF(pose.centerX + pose.focal * x1 / depth,
                    pose.centerY - pose.focal * (pose.cx * p[1] - pose.sx * z1 - cameraY) / depth),
            depth};
}

#pragma once

#include "auth/SignInGlobeScene.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Paints the sign-in globe with QPainter. Without a GPU every frame is painted by the CPU,
// so the drawing is native and covers only the globe's silhouette: the item places itself
// on that square of `sceneSize` (the area the globe is framed in, in its parent's
// coordinates) and repaints only when the scene advances or the size changes.
class SignInGlobeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF sceneSize READ sceneSize WRITE setSceneSize NOTIFY sceneSizeChanged FINAL)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY accentColorChanged FINAL)
    Q_PROPERTY(double time READ time NOTIFY advanced FINAL)
    Q_PROPERTY(double rotationX READ rotationX NOTIFY advanced FINAL)
    Q_PROPERTY(double rotationY READ rotationY NOTIFY advanced FINAL)
public:
    explicit SignInGlobeItem(QQuickItem *parent = nullptr);

    QSizeF sceneSize() const { return m_sceneSize; }
    void setSceneSize(const QSizeF &size);
    QColor accentColor() const { return m_accent; }
    void setAccentColor(const QColor &color);
    double time() const { return m_scene.time(); }
    double rotationX() const { return m_scene.rotationX(); }
    double rotationY() const { return m_scene.rotationY(); }
    SignInGlobeScene &scene() { return m_scene; }

    // `steps` 60 Hz steps of motion, then one repaint.
    Q_INVOKABLE void advance(int steps = 1);

    void paint(QPainter *painter) override;

signals:
    void sceneSizeChanged();
    void accentColorChanged();
    void advanced();

private:
    void paintRings(QPainter *painter, const SignInGlobeScene::Pose &pose);
    void paintMarkers(QPainter *painter, const SignInGlobeScene::Pose &pose);

    SignInGlobeScene m_scene;
    QSizeF m_sceneSize;
    QColor m_accent = QColor(0x8B, 0x5C, 0xF6);
};

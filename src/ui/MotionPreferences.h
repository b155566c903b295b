#pragma once

#include "core/UserDefaults.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether animations should be reduced. Linux desktops share no such setting, so the
// application's own setting decides when the user set it, else GNOME's "enable-animations"
// where that schema is installed, else motion stays on. Read anew on every query; the
// change signal follows both sources.
class MotionPreferences : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool prefersReducedMotion READ prefersReducedMotion NOTIFY prefersReducedMotionChanged FINAL)
public:
    // Boolean; absent means "follow the desktop".
    static inline const QString settingKey = QStringLiteral("pellora_reduce_motion_v1");

    explicit MotionPreferences(UserDefaults &defaults, QObject *parent = nullptr);
    ~MotionPreferences() override;

    static MotionPreferences &shared();
    static MotionPreferences *create(QQmlEngine *, QJSEngine *);

    bool prefersReducedMotion() const;
    // The application setting: true or false, or cleared to follow the desktop again.
    Q_INVOKABLE void setReduceMotion(bool reduce);
    Q_INVOKABLE void followDesktop();

    // GNOME's setting; false where it cannot be read.
    static bool desktopReducesMotion();

signals:
    void prefersReducedMotionChanged();

private:
    void watchDesktop();

    UserDefaults &m_defaults;
    void *m_settings = nullptr; // GSettings of org.gnome.desktop.interface, when installed
};

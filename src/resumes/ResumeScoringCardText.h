#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The words of the sidebar's scoring card for each phase (named as the coordinator names
// it, with its counts): title, detail, action, the remaining-time line, whether the bar
// shows and how full, and whether the card may be dismissed.
class ResumeScoringCardText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString title(const QString &phase);
    // Counts grouped for the user's locale ("1,500 of 2,000 jobs scored.").
    Q_INVOKABLE static QString detail(const QString &phase, qint64 scored, qint64 total);
    Q_INVOKABLE static QString actionLabel(const QString &phase);
    // The estimate's label, else "Usually under 1 minute" while parsing, else empty.
    Q_INVOKABLE static QString timeLine(const QString &phase, const QVariant &estimatedSecondsRemaining);
    Q_INVOKABLE static bool showsProgress(const QString &phase, qint64 total);
    // scored / total within 0 to 1.
    Q_INVOKABLE static double progressValue(qint64 scored, qint64 total);
    Q_INVOKABLE static bool canDismiss(const QString &phase);
    // What assistive technology reads: the phase's spoken progress.
    Q_INVOKABLE static QString accessibilityValue(const QString &phase, qint64 scored, qint64 total);
};

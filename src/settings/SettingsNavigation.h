#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Asks the settings screen to open at one of its cards: whoever leads the user to settings
// (the getting-started checklist's roles step, for one) names the card here and then shows
// the settings section; the next settings screen shown scrolls the card into view and
// takes the request. Cards: "jobFunctions", "notifications", "discoveryFilters".
class SettingsNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString requestedCard READ requestedCard NOTIFY requestedCardChanged FINAL)

public:
    using QObject::QObject;
    static SettingsNavigation &shared();
    static SettingsNavigation *create(QQmlEngine *, QJSEngine *);

    QString requestedCard() const { return m_requestedCard; }
    Q_INVOKABLE void showCard(const QString &card);
    // The card asked for, once; empty when none is.
    Q_INVOKABLE QString takeRequestedCard();

signals:
    void requestedCardChanged();

private:
    QString m_requestedCard;
};

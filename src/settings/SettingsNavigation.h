#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Asks the settings screen to open at one of its cards: whoever leads the user to settings
// (the getting-started checklist's roles step, for one) names the card here and then shows
// the settings section; the next settings screen shown scrolls the card into view and
// takes the request. Cards: "jobFunctions", "notifications", "discoveryFilters".
// The settings window and the main window's settings section may be on screen together, so
// a request names the window it is for, and only a screen in that window takes it.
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
    // For the settings screen in `window`; none: for whichever screen shows first.
    Q_INVOKABLE void showCard(const QString &card, QWindow *window);
    // The card asked for, once, when the screen in `window` may take it; empty otherwise.
    Q_INVOKABLE QString takeRequestedCard(QWindow *window);

signals:
    void requestedCardChanged();

private:
    QString m_requestedCard;
    QPointer<QWindow> m_window;
};

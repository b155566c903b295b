#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class APIClient;
class AppState;
class BrowseFilterState;
class QJSEngine;
class QQmlEngine;
class UserDefaults;

// As the root view chooses the main shell, asks for the first page its job list will ask
// for, so that the page is on its way while the shell's screens are made; the list's first
// load takes the answer as its own. Over the shared services, as the list's are. Main thread
// only.
class MainShellFeedAhead : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static MainShellFeedAhead &shared();
    static MainShellFeedAhead *create(QQmlEngine *, QJSEngine *);

    // Nothing is asked where New Jobs shows the search focus workspace instead of a list, nor
    // when a company staged for the shell opens the companies first.
    static void ask(APIClient &api, const AppState &store, const BrowseFilterState &browseFilters,
                    const UserDefaults &defaults);
    Q_INVOKABLE void mainShellChosen();

private:
    using QObject::QObject;
};

#pragma once

#include "mainwindow/CommandItem.h"
#include "core/KeyedListModel.h"
#include "jobs/JobAction.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class APIClient;
class AppState;
class ApplyConfirmationCoordinator;
class SidebarViewModel;

// The keyboard-first launcher over the main window: fourteen fixed commands (sidebar
// destinations, the getting-started checklist, triage of the current job and opening its
// listing), filtered by a contiguous match of the title. Its job actions are the one
// triage path that is not optimistic: the status update goes first and the job-status
// event follows only after the server confirmed it. Main thread only.
class CommandPaletteViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged FINAL)
    // The matching commands, changed row by row as the query changes.
    Q_PROPERTY(RowListModel *results READ resultsModel CONSTANT FINAL)

public:
    struct Dependencies
    {
        // None: the shared REST client, coordinator and store.
        APIClient *apiClient = nullptr;
        ApplyConfirmationCoordinator *applyConfirmationCoordinator = nullptr;
        AppState *appState = nullptr;
    };

    explicit CommandPaletteViewModel(QObject *parent = nullptr);
    explicit CommandPaletteViewModel(Dependencies dependencies, QObject *parent = nullptr);

    bool isPresented() const { return m_isPresented; }
    void setPresented(bool presented);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    SidebarViewModel *sidebarViewModel() const { return m_sidebar; }
    const QList<CommandItem> &commandRegistry() const { return m_registry; }

    // Binds the window's sidebar model and builds the commands (the only place they are built).
    void bind(SidebarViewModel *sidebar);
    QList<CommandItem> filteredResults() const;

    void execute(const CommandItem &item);
    // A click on the row at `index` of the results.
    Q_INVOKABLE void executeAt(int index);
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void moveSelectionUp();
    Q_INVOKABLE void moveSelectionDown();
    Q_INVOKABLE void executeSelected();

    // The job a triage command acts on: the detail job, else the list selection.
    std::optional<qint64> currentJobId() const;
    QCoro::Task<> performSelectedJobAction(JobAction action);
    QCoro::Task<> openSelectedJobInBrowser();

signals:
    void isPresentedChanged();
    void searchTextChanged();
    void selectedIndexChanged();
    void resultsChanged();

private:
    void rebuildCommandRegistry();
    RowListModel *resultsModel() const { return m_results; }
    void refreshResults();
    APIClient &api() const;
    AppState &appState() const;
    ApplyConfirmationCoordinator &coordinator() const;

    Dependencies m_dependencies;
    bool m_isPresented = false;
    QString m_searchText;
    int m_selectedIndex = 0;
    QPointer<SidebarViewModel> m_sidebar;
    QList<CommandItem> m_registry;
    KeyedListModel<QVariantMap, QString> *m_results = nullptr;
};

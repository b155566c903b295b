#pragma once

#include "gettingstarted/OnboardingStepDefinition.h"
#include "network/NetworkImportController.h"
#include "state/AppState.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <array>

class APIClient;


// The getting-started checklist of the main window: its six tasks as rows (rebuilt from the
// store's first-run flags on every read; it keeps no progress of its own), whether the panel
// is there at all, its two faces (pill or card), the jump each task's Go makes, skipping, and
// the network import started from it.
//
// It reports a task completed only for a flag that turns true while the panel is displayed
// (there and `shown`): values found when it appears, and changes made while it is hidden,
// send nothing, now or later. It decides those events before it lets the host remove the
// panel, so the change that completes the list still reports it when it also takes the panel
// away. A hidden panel acts on nothing.
class OnboardingChecklistModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(AppState *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    // The host's window shows the main view.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged FINAL)
    // The host builds the panel: forced by "Show Onboarding", or neither completed nor skipped.
    Q_PROPERTY(bool presented READ isPresented NOTIFY presentedChanged FINAL)
    Q_PROPERTY(bool expanded READ isExpanded NOTIFY expandedChanged FINAL)
    Q_PROPERTY(bool importPresented READ isImportPresented NOTIFY importChanged FINAL)
    // A fresh one for each opening of the import sheet; none while it is closed.
    Q_PROPERTY(NetworkImportController *importController READ importController NOTIFY importChanged FINAL)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY progressChanged FINAL)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool isComplete READ isComplete NOTIFY progressChanged FINAL)
    // "2/6 complete", or "Setup Complete" once all six are done.
    Q_PROPERTY(QString pillText READ pillText NOTIFY progressChanged FINAL)
    // "2/6".
    Q_PROPERTY(QString countText READ countText NOTIFY progressChanged FINAL)
    // How to bring the finished list back, with the palette's keys.
    Q_PROPERTY(QString reopenHint READ reopenHint CONSTANT FINAL)

public:
    enum Role { StepNumberRole = Qt::UserRole + 1, TitleRole, TintRole, IsCompleteRole, SubTasksRole, IdentifierRole };

    explicit OnboardingChecklistModel(QObject *parent = nullptr);
    ~OnboardingChecklistModel() override;

    // The client the import sheet sends through; none: the shared one.
    void setNetworkClient(APIClient *api) { m_api = api; }

    AppState *store() const { return m_store; }
    void setStore(AppState *store);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    bool isPresented() const { return m_presented; }
    bool isExpanded() const { return m_expanded; }
    bool isImportPresented() const { return m_importController != nullptr; }
    NetworkImportController *importController() const { return m_importController; }
    int completedCount() const;
    int stepCount() const { return OnboardingStepDefinition::count; }
    double progress() const;
    bool isComplete() const;
    QString pillText() const;
    QString countText() const;
    static QString reopenHint();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The pill was clicked: the card shows.
    Q_INVOKABLE void expand();
    // The card's close button: back to the pill, and a forced panel is no longer forced.
    Q_INVOKABLE void collapse();
    // "Skip for now": the list goes away until "Show Onboarding".
    Q_INVOKABLE void skip();
    // The Go of the sub-task of the step at `row`; only an open sub-task with a place to go.
    Q_INVOKABLE void go(int row);
    // The import sheet closed without an import.
    Q_INVOKABLE void closeImport();

signals:
    void storeChanged();
    void shownChanged();
    void presentedChanged();
    void expandedChanged();
    void importChanged();
    void progressChanged();
    // Go asks for a sidebar section ("newJobs", "settings", "companyAll").
    void navigateToSection(const QString &section);
    // Go asks to toggle the command palette.
    void openCommandPaletteRequested();

private:
    bool isDisplayed() const { return m_presented && m_shown; }
    void onStoreChanged();
    void reportNewlyCompleted();
    void takeSnapshot();
    void updatePresented();
    void setExpanded(bool expanded);
    void openImport();

    QPointer<AppState> m_store;
    QMetaObject::Connection m_storeConnection;
    APIClient *m_api = nullptr;
    QPointer<NetworkImportController> m_importController;
    bool m_shown = false;
    bool m_presented = false;
    bool m_expanded = false;
    // The flags as the panel last saw them while displayed, and as the rows last showed them.
    std::array<bool, OnboardingStepDefinition::count> m_seen{};
    bool m_seenComplete = false;
    std::array<bool, OnboardingStepDefinition::count> m_rows{};
};

#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The docked co-pilot panel of one main window: whether it is open and which job or company
// it talks about. It docks only where the window has room beside the detail column.
class CoPilotController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_PROPERTY(bool isOpen READ isOpen WRITE setOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QVariant companyDetailJobId READ companyDetailJobIdValue NOTIFY companyDetailJobIdChanged)
    Q_PROPERTY(QVariant contextJobId READ contextJobIdValue NOTIFY contextChanged)

public:
    // The job the main window's sidebar has in focus (detail, else list selection).
    using SelectedJobSource = std::function<std::optional<qint64>()>;

    explicit CoPilotController(QObject *parent = nullptr);
    ~CoPilotController() override;

    // True while any window's co-pilot is docked open.
    static bool isAnyDockOpen();
    // Room to dock: 1480 wide with the sidebar shown, 1160 without.
    Q_INVOKABLE static bool canDock(double windowWidth, bool sidebarVisible);

    bool isOpen() const { return m_isOpen; }
    void setOpen(bool open);
    Q_INVOKABLE void toggle();

    void bind(SelectedJobSource selectedJob);
    // Re-reads the context after a selection change.
    Q_INVOKABLE void contextDidChange();
    // The job of the current context: the sidebar's job, else the company-detail job.
    std::optional<qint64> contextJobId() const;

    std::optional<qint64> companyDetailJobId() const { return m_companyDetailJobId; }
    void setCompanyDetailJobId(std::optional<qint64> jobId);
    Q_INVOKABLE void showCompanyDetailJob(qint64 jobId);
    // Clears the company-detail job only while it still names `jobId`.
    Q_INVOKABLE void leaveCompanyDetailJob(qint64 jobId);

signals:
    void isOpenChanged();
    void companyDetailJobIdChanged();
    void contextChanged();

private:
    QVariant companyDetailJobIdValue() const;
    QVariant contextJobIdValue() const;

    bool m_isOpen = false;
    std::optional<qint64> m_companyDetailJobId;
    std::optional<qint64> m_contextJobId;
    SelectedJobSource m_selectedJob;
};

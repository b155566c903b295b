#pragma once

#include "chat/ChatService.h"
#include "chat/CoPilotContext.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ChatConversation;
Q_MOC_INCLUDE("chat/ChatConversation.h")

// The docked co-pilot panel of one main window: whether it is open, its own conversation,
// and its context, the job or company the user is looking at, which every message carries
// as a preamble and the panel shows as a chip. The context comes from the window's
// selection (held weakly) and the job opened inside a company detail; the user may dismiss
// it until the selection moves. A job context is labelled with the job's title, fetched
// once per job. It docks only where the window has room beside the detail column.
class CoPilotController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_PROPERTY(bool isOpen READ isOpen WRITE setOpen NOTIFY isOpenChanged FINAL)
    Q_PROPERTY(QVariant companyDetailJobId READ companyDetailJobIdValue NOTIFY companyDetailJobIdChanged FINAL)
    Q_PROPERTY(QVariant contextJobId READ contextJobIdValue NOTIFY contextChanged FINAL)
    // {"kind": "job" | "company", "id", "label", "key", "preamble", "contextType"}, or
    // undefined without an active context.
    Q_PROPERTY(QVariant activeContext READ activeContextValue NOTIFY contextChanged FINAL)
    Q_PROPERTY(ChatConversation *conversation READ conversation CONSTANT FINAL)

public:
    // The main window's selection as the co-pilot reads it.
    struct Selection
    {
        // The job shown in the detail column.
        std::optional<qint64> detailJobId;
        // The company selected in the companies list.
        std::optional<qint64> companyId;
        QString companyName;
    };
    using SelectionReader = std::function<Selection(QObject &selectionSource)>;
    // The job the main window's sidebar has in focus (detail, else list selection).
    using SelectedJobSource = std::function<std::optional<qint64>()>;
    // A job's title, or nothing when the job could not be fetched or has none.
    using JobTitleFetcher = std::function<QCoro::Task<std::optional<QString>>(qint64 jobId)>;

    static constexpr double dockMinWindowWidth = 1480;
    static constexpr double dockMinContentWidth = 1160;

    explicit CoPilotController(QObject *parent = nullptr);
    // With its own conversation over `service`, and job titles from `fetchJobTitle`.
    CoPilotController(std::shared_ptr<ChatService> service, JobTitleFetcher fetchJobTitle, QObject *parent = nullptr);
    ~CoPilotController() override;

    // True while any window's co-pilot is docked open.
    static bool isAnyDockOpen();
    // Room to dock: 1480 wide with the sidebar shown, 1160 without.
    Q_INVOKABLE static bool canDock(double windowWidth, bool sidebarVisible);

    bool isOpen() const { return m_isOpen; }
    void setOpen(bool open);
    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    Q_INVOKABLE void toggle();
    ChatConversation *conversation() const { return m_conversation; }

    // `selectionSource` is held weakly: once it is gone there is no context.
    void bind(QObject *selectionSource, SelectionReader read);
    void bind(SelectedJobSource selectedJob);

    // Re-reads the context after a selection change; a dismissal ends once the context it
    // named is no longer the one in view.
    Q_INVOKABLE void contextDidChange();
    Q_INVOKABLE void refreshActiveJobLabel();
    Q_INVOKABLE void dismissContext(const QString &key);
    std::optional<CoPilotContext> activeContext() const;
    std::optional<QString> dismissedContextKey() const { return m_dismissedContextKey; }
    const QHash<qint64, QString> &resolvedJobLabels() const { return m_resolvedJobLabels; }
    // The job of the current context: the sidebar's job, else the company-detail job.
    std::optional<qint64> contextJobId() const;

    std::optional<qint64> companyDetailJobId() const { return m_companyDetailJobId; }
    void setCompanyDetailJobId(std::optional<qint64> jobId);
    Q_INVOKABLE void setCompanyDetailJob(qint64 jobId);
    // Clears the company-detail job only while it still names `jobId`.
    Q_INVOKABLE void clearCompanyDetailJob(qint64 jobId);
    Q_INVOKABLE void showCompanyDetailJob(qint64 jobId) { setCompanyDetailJob(jobId); }
    Q_INVOKABLE void leaveCompanyDetailJob(qint64 jobId) { clearCompanyDetailJob(jobId); }

    // Starts one title fetch for a job unless its title is known or being fetched.
    void resolveJobLabelIfNeeded(qint64 jobId);

signals:
    void isOpenChanged();
    void companyDetailJobIdChanged();
    void contextChanged();

private:
    std::optional<CoPilotContext> rawContext() const;
    void recordOpening();
    void notifyContext();
    static QCoro::Task<> fetchLabel(QPointer<CoPilotController> self, JobTitleFetcher fetch, qint64 jobId);
    QVariant companyDetailJobIdValue() const;
    QVariant contextJobIdValue() const;
    QVariant activeContextValue() const;

    bool m_isOpen = false;
    ChatConversation *m_conversation = nullptr;
    JobTitleFetcher m_fetchJobTitle;
    std::function<std::optional<Selection>()> m_readSelection;
    std::optional<QString> m_dismissedContextKey;
    QHash<qint64, QString> m_resolvedJobLabels;
    QSet<qint64> m_inFlightLabelJobIds;
    std::optional<qint64> m_companyDetailJobId;
    std::optional<CoPilotContext> m_lastActiveContext;
    std::optional<qint64> m_lastContextJobId;
};

#pragma once

#include "core/Clock.h"
#include "core/TaskHandle.h"
#include "jobs/JobPosting.h"
#include "jobs/JobSharingLink.h"
#include "net/APIError.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class APIClient;

// The share dialog of one job: asks the service for a public link (one operation key per
// opening series, kept across retries and re-openings), shows it ready to copy, or offers
// the posting's original address when no link can be made. All state starts fresh for
// another job (a new view model) and after any change of the sign-in.
class JobShareViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the job detail pane for its job")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged FINAL)
    Q_PROPERTY(bool preparing READ preparing NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged FINAL)
    Q_PROPERTY(QString viewState READ viewState NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString linkUrl READ linkUrl NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString originalUrl READ originalUrl NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool canEmail READ canEmail NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString companyLine READ companyLine CONSTANT FINAL)
    Q_PROPERTY(QString companyName READ companyName CONSTANT FINAL)
    Q_PROPERTY(QUrl companyLogoUrl READ companyLogoUrl CONSTANT FINAL)
    Q_PROPERTY(QVariantList recencyRows READ recencyRows NOTIFY recencyChanged FINAL)
    Q_PROPERTY(bool hasDateRows READ hasDateRows CONSTANT FINAL)

public:
    using LinkRequest = std::function<QCoro::Task<Result<JobSharingLink, APIError>>(qint64 jobId, QString operationKey)>;

    JobShareViewModel(JobPosting job, LinkRequest request, Clock &clock = Clock::shared(), QObject *parent = nullptr);
    // Links from the shared client's share-link endpoint.
    JobShareViewModel(JobPosting job, APIClient &api, Clock &clock = Clock::shared(), QObject *parent = nullptr);
    ~JobShareViewModel() override;

    bool presented() const { return m_presented; }
    bool preparing() const { return m_preparing; }
    bool copied() const { return m_copied; }
    QString viewState() const; // "preparing", "ready" or "unavailable"
    QString linkUrl() const;
    QString originalUrl() const;
    // Whether there is a link to send by e-mail.
    bool canEmail() const { return !emailLink().isEmpty(); }
    QString title() const { return m_job.title(); }
    QString companyLine() const;
    QString companyName() const { return m_job.companyName(); }
    // The card's logo; empty when the job names none and no domain can be had for it.
    QUrl companyLogoUrl() const { return m_job.companyLogoURL().value_or(QUrl()); }
    QVariantList recencyRows() const { return m_recencyRows; }
    bool hasDateRows() const;
    const std::optional<QString> &operationKey() const { return m_operationKey; }

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    Q_INVOKABLE void prepare();
    Q_INVOKABLE void reset();
    // Puts `url` on the clipboard; `copied` tells whether it got there.
    Q_INVOKABLE void copy(const QString &url);
    // A new e-mail with the job's title and company as the subject and the link as the body,
    // built by the link gate from these parts alone; false when there is no link.
    Q_INVOKABLE bool email() const;
    // Recomputes the relative dates against the clock (the dialog does so every 30 s).
    Q_INVOKABLE void refreshRecency();

signals:
    void presentedChanged();
    void stateChanged();
    void copiedChanged();
    void recencyChanged();

private:
    QCoro::Task<> requestLink(QString key, CancellationToken token);
    void setPreparing(bool preparing);
    void setCopied(bool copied);
    std::optional<QUrl> original() const;
    QString emailLink() const;

    JobPosting m_job;
    LinkRequest m_request;
    Clock &m_clock;
    bool m_presented = false;
    bool m_preparing = false;
    bool m_copied = false;
    std::optional<JobSharingLink> m_link;
    std::optional<QString> m_operationKey;
    QVariantList m_recencyRows;
    TaskHandle m_task;
};

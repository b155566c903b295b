#pragma once

#include "connections/ConnectionActionViewModel.h"
#include "net/ConnectionActionMonthlyLimit.h"
#include "network/ConnectionActionLimitFeedbackResponse.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One showing of the monthly-limit survey sheet: the refusal it was opened for, the rating
// and comment typed, the sending, and the reward. Made afresh for every refusal. "Not now"
// tells the person's model the survey was declined (recorded once); closing the sheet
// otherwise (Escape, its row closing) clears the refusal without a record. Main thread.
class ConnectionLimitSurveySession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The person's model; the refusal is read from it when set.
    Q_PROPERTY(ConnectionActionViewModel *actions READ actions WRITE setActions NOTIFY limitChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY limitChanged FINAL)
    Q_PROPERTY(QString prompt READ prompt NOTIFY limitChanged FINAL)
    // "You used 20 of 20 beta actions this month."
    Q_PROPERTY(QString usageText READ usageText NOTIFY limitChanged FINAL)
    Q_PROPERTY(QVariantList scale READ scaleValue NOTIFY limitChanged FINAL)
    // 0 while none is chosen.
    Q_PROPERTY(int rating READ rating NOTIFY changed FINAL)
    Q_PROPERTY(QString feedback READ feedback WRITE setFeedback NOTIFY changed FINAL)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed FINAL)
    Q_PROPERTY(QString submitError READ submitError NOTIFY changed FINAL)
    Q_PROPERTY(bool hasReward READ hasReward NOTIFY changed FINAL)
    Q_PROPERTY(QString rewardTitle READ rewardTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString rewardMessage READ rewardMessage NOTIFY changed FINAL)
    Q_PROPERTY(QString rewardButtonTitle READ rewardButtonTitle NOTIFY changed FINAL)

public:
    static QString retryText() { return QStringLiteral("Could not unlock more actions. Try again."); }

    explicit ConnectionLimitSurveySession(QObject *parent = nullptr);
    ~ConnectionLimitSurveySession() override;

    // Actions used this month: `monthlyUsed`, else the allowance, else 20.
    static qint64 usedCount(const ConnectionActionMonthlyLimit &limit);
    // `monthlyLimit`, else 20.
    static qint64 allowance(const ConnectionActionMonthlyLimit &limit);
    // The survey's scale held within 1 to 10 (1 to 10 without a survey).
    static QList<int> scale(const ConnectionActionMonthlyLimit &limit);
    // Bonus actions unlocked by a granted reply: its count, else the refusal's, else 20.
    static qint64 rewardActionCount(const ConnectionActionMonthlyLimit &limit,
                                    const std::optional<ConnectionActionLimitFeedbackResponse> &reward);

    ConnectionActionViewModel *actions() const { return m_actions; }
    void setActions(ConnectionActionViewModel *actions);
    QString title() const;
    QString prompt() const;
    QString usageText() const;
    QVariantList scaleValue() const;
    int rating() const { return m_rating.value_or(0); }
    QString feedback() const { return m_feedback; }
    void setFeedback(const QString &feedback);
    bool isSubmitting() const { return m_isSubmitting; }
    QString submitError() const { return m_submitError.value_or(QString()); }
    bool hasReward() const { return m_reward.has_value(); }
    QString rewardTitle() const;
    QString rewardMessage() const;
    QString rewardButtonTitle() const;

    Q_INVOKABLE void choose(int value);
    // Sends the chosen rating and the trimmed comment; nothing without a rating or while sending.
    Q_INVOKABLE void send();
    // "Not now": the survey is declined.
    Q_INVOKABLE void notNow();
    // The reward's button: on with the person's actions.
    Q_INVOKABLE void useReward();
    // The sheet went away: the refusal is cleared, and nothing is recorded.
    Q_INVOKABLE void closed();

signals:
    void limitChanged();
    void changed();

private:
    static QCoro::Task<> submit(QPointer<ConnectionLimitSurveySession> self, QPointer<ConnectionActionViewModel> actions,
                                qint64 rating, std::optional<QString> feedback);
    qint64 rewardCount() const;

    QPointer<ConnectionActionViewModel> m_actions;
    std::optional<ConnectionActionMonthlyLimit> m_limit;
    std::optional<int> m_rating;
    QString m_feedback;
    bool m_submitted = false;
    bool m_isSubmitting = false;
    std::optional<QString> m_submitError;
    std::optional<ConnectionActionLimitFeedbackResponse> m_reward;
};

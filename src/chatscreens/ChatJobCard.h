#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What a job card of the chat timeline shows of a job the agent put forward (the card's
// fields as the timeline model gives them, camelCase keys): the snippet, the footer's
// chips and fit label, and the posting link. The title opens the job in the window; the
// posting opens in the browser through the link gate, as every posting link does.
class ChatJobCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap card READ card WRITE setCard NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString snippet READ snippet NOTIFY cardChanged FINAL)
    Q_PROPERTY(QStringList chips READ chips NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString fitLabel READ fitLabel NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString region READ region NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool canOpenPosting READ canOpenPosting NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString postingHost READ postingHost NOTIFY cardChanged FINAL)

public:
    using QObject::QObject;

    QVariantMap card() const { return m_card; }
    void setCard(const QVariantMap &card);

    QString snippet() const;
    QStringList chips() const { return chips(m_card, QDateTime::currentDateTimeUtc()); }
    QString fitLabel() const { return fitLabel(m_card); }
    QString region() const;
    bool canOpenPosting() const { return postingUrl(m_card).has_value(); }
    QString postingHost() const;

    // "USD 40k–USD 60k /yr"; none without either amount.
    static std::optional<QString> formatSalary(const QVariantMap &card);
    // "Sponsors" for yes, "No sponsorship" for no, in any letter case; nothing otherwise.
    static std::optional<QString> sponsorshipChip(const QVariantMap &card);
    // Posted, salary and sponsorship, those that exist, in that order.
    static QStringList chips(const QVariantMap &card, const QDateTime &now);
    // "Fit 87"; empty without a finite score.
    static QString fitLabel(const QVariantMap &card);
    // The posting's address when the link gate lets it open (http or https with a host).
    static std::optional<QUrl> postingUrl(const QVariantMap &card);

    // Asks the window to open the job (with its posting address, when it has one).
    Q_INVOKABLE void openJob() const;
    Q_INVOKABLE bool openPosting() const;

signals:
    void cardChanged();

private:
    QVariantMap m_card;
};

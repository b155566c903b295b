#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What a company card of the chat timeline shows of a company the agent put forward: the
// favicon of its domain (a plain host name only, percent-encoded in the address), the
// subtitle and the open-roles badge. A click opens the company in the window.
class ChatCompanyCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap card READ card WRITE setCard NOTIFY cardChanged FINAL)
    Q_PROPERTY(QUrl logoUrl READ logoUrl NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY cardChanged FINAL)
    Q_PROPERTY(int openRoleCount READ openRoleCount NOTIFY cardChanged FINAL)

public:
    using QObject::QObject;

    QVariantMap card() const { return m_card; }
    void setCard(const QVariantMap &card);
    QUrl logoUrl() const { return logoUrl(m_card).value_or(QUrl()); }
    QString subtitle() const { return subtitle(m_card).value_or(QString()); }
    // 0 when no badge shows.
    int openRoleCount() const;

    static std::optional<QUrl> logoUrl(const QVariantMap &card);
    // "Fintech · Late Stage", else the domain, else none.
    static std::optional<QString> subtitle(const QVariantMap &card);

    Q_INVOKABLE void openCompany() const;

signals:
    void cardChanged();

private:
    QVariantMap m_card;
};

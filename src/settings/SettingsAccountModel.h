#pragma once

#include "settings/AccountDeletion.h"
#include "settings/AccountSignOut.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The account card: sign-out, and the deletion behind an inline confirmation. A failed
// deletion shows one fixed line and keeps its idempotency key, so a retry repeats the same
// request; Cancel forgets the key, so the next confirmed deletion is a new one. Main thread.
class SettingsAccountModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showDeleteConfirmation READ showDeleteConfirmation NOTIFY changed FINAL)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY changed FINAL)
    // Empty while there is none.
    Q_PROPERTY(QString deleteError READ deleteError NOTIFY changed FINAL)
    Q_PROPERTY(bool isSigningOut READ isSigningOut NOTIFY changed FINAL)

public:
    explicit SettingsAccountModel(QObject *parent = nullptr);
    SettingsAccountModel(AccountDeletion::Dependencies deletion, AccountSignOut::Dependencies signOut,
                         QObject *parent = nullptr);

    static QString deleteFailedMessage() { return QStringLiteral("Failed to delete account. Please try again."); }

    bool showDeleteConfirmation() const { return m_showDeleteConfirmation; }
    bool isDeleting() const { return m_deletion->isDeleting(); }
    QString deleteError() const { return m_deleteError; }
    bool isSigningOut() const { return m_signOut->isSigningOut(); }

    Q_INVOKABLE void signOut() { m_signOut->signOut(); }
    Q_INVOKABLE void openDeleteConfirmation();
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void confirmDelete();
    // The signed-in account left (signed out here or elsewhere): a kept screen shows the next
    // one no confirmation, message or retry key of the last.
    Q_INVOKABLE void forgetAccount();

    AccountDeletion &deletion() const { return *m_deletion; }

signals:
    void changed();

private:
    void connectParts();

    AccountDeletion *m_deletion;
    AccountSignOut *m_signOut;
    bool m_showDeleteConfirmation = false;
    QString m_deleteError;
};

/*
 * Joins deletion and sign-out for the account card and passes their state changes on as one
 * signal. An open confirmation is what lets confirmDelete start; the outcome returns through the
 * finished signal, which either clears the card or sets the error line.
 */
#include "settings/SettingsAccountModel.h"

SettingsAccountModel::SettingsAccountModel(QObject *parent)
    : QObject(parent), m_deletion(new AccountDeletion(this)), m_signOut(new AccountSignOut(this))
{
    connectParts();
}

SettingsAccountModel::SettingsAccountModel(AccountDeletion::Dependencies deletion, AccountSignOut::Dependencies signOut,
                                           QObject *parent)
    : QObject(parent), m_deletion(new AccountDeletion(std::move(deletion), this)),
      m_signOut(new AccountSignOut(std::move(signOut), this))
{
    connectParts();
}

void SettingsAccountModel::connectParts()
{
    connect(m_deletion, &AccountDeletion::isDeletingChanged, this, &SettingsAccountModel::changed);
    connect(m_signOut, &AccountSignOut::isSigningOutChanged, this, &SettingsAccountModel::changed);
    connect(m_deletion, &AccountDeletion::finished, this, [this](bool accepted) {
        // An accepted deletion signs out, and the confirmation goes with the account: a kept
        // settings window must not open on the next account with it ready to press.
        if (accepted) {
            // forgetAccount returns early while isDeleting is true, so this relies on that state
            // having ended before finished is emitted.
            forgetAccount();
            return;
        }
        m_deleteError = deleteFailedMessage();
        emit changed();
    });
}

void SettingsAccountModel::forgetAccount()
{
    // A running deletion keeps its confirmation and its attempt until it has finished.
    if (m_deletion->isDeleting())
        return;
    m_showDeleteConfirmation = false;
    m_deleteError.clear();
    m_deletion->resetAttempt();
    emit changed();
}

void SettingsAccountModel::openDeleteConfirmation()
{
    if (m_showDeleteConfirmation)
        return;
    m_showDeleteConfirmation = true;
    emit changed();
}

void SettingsAccountModel::cancelDelete()
{
    forgetAccount();
}

void SettingsAccountModel::confirmDelete()
{
    if (!m_showDeleteConfirmation || m_deletion->isDeleting())
        return;
    // The old error goes before the retry, while the confirmation stays open so that a failure can
    // be retried from it.
    m_deleteError.clear();
    m_deletion->start();
    emit changed();
}

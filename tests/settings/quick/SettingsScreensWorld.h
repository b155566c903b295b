#pragma once

#include "settings/SettingsFixture.h"

#include <QObject>
#include <QVariantList>

#include <memory>

class AuthService;
class MainViewModel;

// The real settings objects for the Qt Quick tests of the settings screen: two settings
// models over one store (the window's and the main window's), a main window model reading
// the same preview flag, a signed-in client on the loopback backend and a manual clock.
class SettingsScreensWorld : public QObject
{
    Q_OBJECT

public:
    explicit SettingsScreensWorld(QObject *parent = nullptr);
    ~SettingsScreensWorld() override;

    // Forgets the models, routes, requests and recorded events.
    Q_INVOKABLE void reset();
    Q_INVOKABLE QObject *model();
    // A second settings model over the same store, as the other host has.
    Q_INVOKABLE QObject *secondModel();
    Q_INVOKABLE QObject *appState();
    // A main window model whose preview flag is the settings' one.
    Q_INVOKABLE QObject *mainShell();
    // A sign-in over the world's client, signed in to account 1 once settle() has run its
    // start-up check; its signOut(false) signs out as the account's screens do.
    Q_INVOKABLE QObject *authService();
    // Signs authService() in again by e-mail as account `accountId`.
    Q_INVOKABLE void signIn(int accountId);
    Q_INVOKABLE void advanceClock(int milliseconds);
    Q_INVOKABLE void settle();
    Q_INVOKABLE int eventCount(const QString &name) const;
    Q_INVOKABLE QVariantList events(const QString &name) const;
    Q_INVOKABLE QStringList copiedTexts() const;
    // An update service, started, over an update engine the world plays: its alerts come from
    // the checks below, each as if the user had asked.
    Q_INVOKABLE QObject *updateService();
    // The check found nothing newer: the one-button alert.
    Q_INVOKABLE void reportUpToDate();
    // The check found an installable update and no toast can show it: the two-button alert.
    Q_INVOKABLE void offerUpdate();

private:
    struct ShellParts;
    struct Updates;
    void dropAll();

    std::unique_ptr<SettingsFixture> m_fixture;
    std::unique_ptr<ShellParts> m_parts;
    std::unique_ptr<SettingsViewModel> m_second;
    std::unique_ptr<MainViewModel> m_shell;
    std::unique_ptr<Updates> m_updates;
    std::unique_ptr<AuthService> m_auth;
};

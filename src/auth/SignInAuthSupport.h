#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// What the sign-in panel and the access sheet need besides the authentication service's
// state: the access rules, the early-access page, opening outside pages, and the e-mail
// sign-in that developer builds offer against a loopback backend (the browser sign-in
// cannot come back to a build that is not installed with its URL handler).
class SignInAuthSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl earlyAccessURL READ earlyAccessURL CONSTANT FINAL)
    Q_PROPERTY(QString earlyAccessLabel READ earlyAccessLabel CONSTANT FINAL)
    Q_PROPERTY(bool offersDeveloperSignIn READ offersDeveloperSignIn CONSTANT FINAL)

public:
    using QObject::QObject;

    // "/early-access" on the service's fixed public web origin, whatever API base URL is set.
    static QUrl earlyAccessURL();
    // The page's host name followed by "/early-access".
    static QString earlyAccessLabel();

    // Only a developer build pointed at a loopback backend.
    static bool offersDeveloperSignIn();

    Q_INVOKABLE static bool isValidAccessEmail(const QString &email);
    // Whether the code (dashes read as underscores, any case) ends a held signup intent.
    Q_INVOKABLE static bool isTerminalSignupIntentCode(const QString &code);
    // Through LinkGate: http(s) pages only.
    Q_INVOKABLE static bool openExternal(const QUrl &url);
};

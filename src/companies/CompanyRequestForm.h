#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class APIClient;

// The request-a-company sheet's inputs, their validation and the one request it sends.
// Main thread only.
class CompanyRequestForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString companyName READ companyName WRITE setCompanyName NOTIFY inputChanged FINAL)
    Q_PROPERTY(QString companyUrl READ companyUrl WRITE setCompanyUrl NOTIFY inputChanged FINAL)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY inputChanged FINAL)
    Q_PROPERTY(QString validationMessage READ validationMessageText NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
public:
    explicit CompanyRequestForm(QObject *parent = nullptr);
    explicit CompanyRequestForm(APIClient &api, QObject *parent = nullptr);

    QString companyName() const { return m_companyName; }
    void setCompanyName(const QString &name);
    QString companyUrl() const { return m_companyUrl; }
    void setCompanyUrl(const QString &url);
    QString notes() const { return m_notes; }
    void setNotes(const QString &notes);

    // NFKC, blanks collapsed to single spaces; the name the request sends.
    static QString normalizedName(const QString &typed);
    // The same, lower-cased: two requests for one company compare equal.
    Q_INVOKABLE static QString canonicalName(const QString &typed);
    static bool isValidWebsite(const QString &trimmed);

    std::optional<QString> validationMessage() const;
    QString validationMessageText() const { return validationMessage().value_or(QString()); }
    bool canSubmit() const { return !m_isSubmitting && !validationMessage() && !normalizedName(m_companyName).isEmpty(); }
    bool isSubmitting() const { return m_isSubmitting; }
    QString errorMessage() const { return m_errorMessage; }

    // Sends the request; emits sent(name as sent) and submitted(canonical name) when the
    // service accepted it.
    Q_INVOKABLE void submit();
    QCoro::Task<bool> submitRequest();

signals:
    void inputChanged();
    void stateChanged();
    void sent(const QString &name);
    void submitted(const QString &canonicalName);

private:
    static QCoro::Task<bool> run(QPointer<CompanyRequestForm> self, QPointer<APIClient> api, QString name,
                                 std::optional<QString> url, std::optional<QString> notes);

    QPointer<APIClient> m_api;
    QString m_companyName;
    QString m_companyUrl;
    QString m_notes;
    bool m_isSubmitting = false;
    QString m_errorMessage;
};

/*
 * Checks what the user typed for a company request and sends it, one request at a time.
 * submitRequest() marks the form busy, copies the cleaned inputs and hands them to the coroutine
 * run(), which clears the mark when the answer arrives. The setters emit both signals because the
 * text also decides canSubmit, which QML re-reads on stateChanged.
 */
#include "companies/CompanyRequestForm.h"

#include "companies/CompanyEndpoints.h"
#include "net/APIClient.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// Counts code points, not UTF-16 units, so an emoji stored as a surrogate pair counts once.
int scalarCount(const QString &text) { return int(text.toUcs4().size()); }

// Format characters include invisible ones such as the zero-width space. A tab is a control
// character, so it is refused in the typed name although normalizedName() would collapse it.
bool hasControlCharacters(const QString &text)
{
    for (char32_t c : text.toUcs4()) {
        const auto category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

} // namespace

CompanyRequestForm::CompanyRequestForm(QObject *parent) : CompanyRequestForm(APIClient::shared(), parent) {}

CompanyRequestForm::CompanyRequestForm(APIClient &api, QObject *parent) : QObject(parent), m_api(&api) {}

void CompanyRequestForm::setCompanyName(const QString &name)
{
    if (name == m_companyName)
        return;
    m_companyName = name;
    emit inputChanged();
    emit stateChanged();
}

void CompanyRequestForm::setCompanyUrl(const QString &url)
{
    if (url == m_companyUrl)
        return;
    m_companyUrl = url;
    emit inputChanged();
    emit stateChanged();
}

void CompanyRequestForm::setNotes(const QString &notes)
{
    if (notes == m_notes)
        return;
    m_notes = notes;
    emit inputChanged();
    emit stateChanged();
}

QString CompanyRequestForm::normalizedName(const QString &typed)
{
    // NFKC comes first because it turns no-break spaces into plain ones, which the split then
    // finds.
    return typed.normalized(QString::NormalizationForm_KC)
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
        .join(u' ');
}

QString CompanyRequestForm::canonicalName(const QString &typed) { return normalizedName(typed).toLower(); }

// Only an https address with a host and no user info, at most 2,048 characters.
bool CompanyRequestForm::isValidWebsite(const QString &trimmed)
{
    if (scalarCount(trimmed) > 2048)
        return false;
    // Strict mode rejects a malformed address where the default mode would try to repair it.
    const QUrl url(trimmed, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 && !url.host().isEmpty()
        && url.userInfo().isEmpty();
}

// Reports the first problem only. An untouched name gives no message, yet canSubmit() still
// refuses it; a name of blanks alone does give one.
std::optional<QString> CompanyRequestForm::validationMessage() const
{
    const QString name = normalizedName(m_companyName);
    if (name.isEmpty())
        return m_companyName.isEmpty() ? std::nullopt : std::optional<QString>(tr("Enter a company name."));
    // Both forms are measured because NFKC can lengthen a name: the single ligature "ﬁ" becomes
    // two letters.
    if (scalarCount(m_companyName) > 160 || scalarCount(name) > 160)
        return tr("Company names can be up to 160 characters.");
    if (hasControlCharacters(m_companyName))
        return tr("Remove unsupported characters from the company name.");
    const QString url = m_companyUrl.trimmed();
    if (!url.isEmpty() && !isValidWebsite(url))
        return tr("Use a valid HTTPS website address.");
    if (scalarCount(m_notes) > 1000)
        return tr("Notes can be up to 1,000 characters.");
    return std::nullopt;
}

void CompanyRequestForm::submit()
{
    // Dropping the task does not cancel it; the coroutine runs on to its end.
    auto task = submitRequest();
    Q_UNUSED(task);
}

QCoro::Task<bool> CompanyRequestForm::submitRequest()
{
    // With a null form, run() finishes at once with false, sending nothing and leaving the form's
    // state alone.
    if (!canSubmit())
        return run(nullptr, nullptr, {}, {}, {});
    // Set before any signal, so a handler that submits again is turned away by canSubmit().
    m_isSubmitting = true;
    m_errorMessage.clear();
    emit stateChanged();
    const QString url = m_companyUrl.trimmed();
    const QString notes = m_notes.trimmed();
    return run(QPointer<CompanyRequestForm>(this), m_api, normalizedName(m_companyName),
               url.isEmpty() ? std::nullopt : std::optional<QString>(url),
               notes.isEmpty() ? std::nullopt : std::optional<QString>(notes));
}

// Static, with parameters by value, so that the coroutine owns all it needs if the form is deleted
// while it waits.
QCoro::Task<bool> CompanyRequestForm::run(QPointer<CompanyRequestForm> self, QPointer<APIClient> api, QString name,
                                          std::optional<QString> url, std::optional<QString> notes)
{
    if (!self || !api)
        co_return false;
    auto request = CompanyEndpoints::requestCompany(*api, name, url, notes);
    const auto outcome = co_await request;
    // The form is gone, but the caller still learns whether the request succeeded.
    if (!self)
        co_return outcome.ok();
    self->m_isSubmitting = false;
    if (outcome.ok()) {
        emit self->stateChanged();
        emit self->sent(name);
        // A handler of sent may delete the form, so the pointer is tested again.
        if (self)
            emit self->submitted(canonicalName(name));
        co_return true;
    }
    // Only the server's own statuses count; an access gate's status says nothing here.
    const APIError &error = outcome.error();
    self->m_errorMessage = error.isServerStatus(409) ? tr("You already requested this company.")
        : error.isServerStatus(429)                  ? tr("You have five requests awaiting review.")
                                                     : tr("Couldn't submit this request. Try again.");
    emit self->stateChanged();
    co_return false;
}

#include "profile/ApplicationAgentProfileAvailability.h"

#include "core/PropertySetter.h"
#include "net/APIClient.h"
#include "profile/ProfileEndpoints.h"

#include <QPointer>

ApplicationAgentProfileAvailability::ApplicationAgentProfileAvailability(QObject *parent)
    : ApplicationAgentProfileAvailability(Dependencies{}, parent)
{
}

ApplicationAgentProfileAvailability::ApplicationAgentProfileAvailability(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(dependencies)
{
}

APIClient &ApplicationAgentProfileAvailability::api() const
{
    return m_deps.api ? *m_deps.api : APIClient::shared();
}

void ApplicationAgentProfileAvailability::setAvailable(bool available)
{
    assignProperty(m_isAvailable, available, this, &ApplicationAgentProfileAvailability::isAvailableChanged);
}

QCoro::Task<> ApplicationAgentProfileAvailability::check()
{
    QPointer<ApplicationAgentProfileAvailability> self(this);
    auto read = ProfileEndpoints::getApplicationProfileSchemaV2(api());
    const auto schema = co_await read;
    // The screen that asked may be gone; nothing is shown or logged either way.
    if (self)
        setAvailable(schema.ok() && schema.value().success);
}

// QCoro tasks run to their end once started; the frame outlives this handle.
void ApplicationAgentProfileAvailability::startCheck()
{
    auto task = check();
    Q_UNUSED(task);
}

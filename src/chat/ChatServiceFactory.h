#pragma once

#include "chat/ChatService.h"

#include <QString>

#include <memory>

class APIClient;

// The chat service of the application. It always talks to the server: a test host that
// wants a recorded chat builds a FixtureChatService itself and hands it to the models.
namespace ChatServiceFactory {

// The recorded chat shipped among the resources (":/chat-fixtures/<name>.json").
inline QString chatFixtureName() { return QStringLiteral("nyc_pm_internships"); }

std::shared_ptr<ChatService> make(APIClient &api);

} // namespace ChatServiceFactory

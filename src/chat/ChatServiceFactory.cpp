/*
 * Hands out the server-backed chat service, bound to the caller's client.
 */
#include "chat/ChatServiceFactory.h"

#include "chat/LiveChatService.h"

namespace ChatServiceFactory {

std::shared_ptr<ChatService> make(APIClient &api) { return std::make_shared<LiveChatService>(api); }

} // namespace ChatServiceFactory

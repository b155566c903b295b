#pragma once

#include "chat/ChatConfirmOutcome.h"
#include "chat/ChatSessionRecords.h"
#include "core/Result.h"
#include "net/APIError.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class APIClient;

// The chat calls other than the turn itself: stored sessions and confirming a proposed
// action.
namespace ChatEndpoints {

// "GET" "/api/chat/sessions", in the server's order.
QCoro::Task<Result<QList<ChatSessionSummary>, APIError>> chatSessions(APIClient &api);
// "GET" "/api/chat/sessions/{id}".
QCoro::Task<Result<ChatSessionDetail, APIError>> chatSessionDetail(APIClient &api, qint64 id);
// "DELETE" "/api/chat/sessions/{id}"; only 2xx succeeds.
QCoro::Task<Outcome<APIError>> deleteChatSession(APIClient &api, qint64 id);

// The server names its actions freely ("a.b", "x:y", "~"): any id of 1 to 128 characters
// is sent, encoded whole as one path segment, so no "/", "?" or "#" in it can aim the
// request elsewhere. Only the ids that no encoding keeps in their place are never sent:
// the empty one, "." and "..", which a URL resolves as steps of the path.
bool isValidActionId(const QString &actionId);

// "POST" "/api/chat/confirm/{actionId}" without a body, under the sign-in generation read
// when it starts. Every status is an outcome (200 success, 410 expired, 409 consumed, else
// failed); an invalid action id is failed without a request. A 401 with a refresh token
// held gets one refresh and one new request; a refresh that fails for a reason other than
// a changed session is failed. Fails with stale once the sign-in changes, and with the
// transport's error.
QCoro::Task<Result<ChatConfirmOutcome, APIError>> confirmChatAction(APIClient &api, QString actionId);

} // namespace ChatEndpoints

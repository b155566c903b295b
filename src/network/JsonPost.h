#pragma once

#include "core/Cancellation.h"
#include "net/APIClient.h"

#include <QJsonObject>

#include <optional>

// One POST of a JSON body through the client's request road, sent once: the contact and
// outreach calls all take this road. `session`, when given, replaces the main session.
template<typename T>
QCoro::Task<Result<T, APIError>> postJson(APIClient &api, QString endpoint, QJsonObject body,
                                          QNetworkAccessManager *session = nullptr,
                                          std::optional<CancellationToken> cancel = std::nullopt)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = std::move(body);
    options.sendOnce = true;
    options.urlSession = session;
    options.cancel = std::move(cancel);
    auto call = api.makeRequest<T>(std::move(endpoint), std::move(options));
    co_return co_await call;
}

#pragma once

#include <QString>
#include <QUrl>

// Where the service's MCP endpoint and its connector guide live. Fixed addresses of the
// service, not derived from the configured API base URL.
namespace ConnectAIConfig {

QString mcpUrlString();
QUrl setupGuideUrl();

} // namespace ConnectAIConfig

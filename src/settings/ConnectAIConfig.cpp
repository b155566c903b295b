#include "settings/ConnectAIConfig.h"

namespace ConnectAIConfig {

QString mcpUrlString() { return QStringLiteral("https://mcp.pellora.app/api/mcp"); }

QUrl setupGuideUrl()
{
    static const QUrl url(QStringLiteral("https://pellora.app/connector"), QUrl::StrictMode);
    return url;
}

} // namespace ConnectAIConfig

/*
 * Names each count state for QML; a kind added to the enum needs its case here.
 */
#include "sidebar/SidebarCountState.h"

QString SidebarCountState::kindName() const
{
    switch (kind) {
    case Kind::Exact: return QStringLiteral("exact");
    case Kind::Loading: return QStringLiteral("loading");
    case Kind::Unavailable: return QStringLiteral("unavailable");
    }
    Q_UNREACHABLE();
    return QString();
}

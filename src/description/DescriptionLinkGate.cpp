/*
 * Hands addresses from QML to LinkGate, parsing strictly on open so malformed ones are not
 * repaired first.
 */
#include "description/DescriptionLinkGate.h"

#include "core/LinkGate.h"

#include <QUrl>

bool DescriptionLinkGate::open(const QString &address) const
{
    return LinkGate::open(QUrl(address, QUrl::StrictMode));
}

bool DescriptionLinkGate::allows(const QString &address) const
{
    return LinkGate::allowsAddress(address);
}

#pragma once

#include "push/RoutedIntent.h"

#include <QVariant>
#include <QVariantMap>

// Decides what a notification payload asks the application to open, and reads payload
// values leniently: a text may arrive as a number and an integer as decimal text. A value
// of the wrong form reads as absent; nothing here fails.
namespace PushNotificationRouting {

RoutedIntent route(const QVariantMap &userInfo);

// Trimmed text (none when empty), or a number's own text form.
std::optional<QString> stringValue(const QVariant &value);
// A native integer, a number's integer value, or base-10 text with one optional sign.
std::optional<qint64> parseInt(const QVariant &value);

} // namespace PushNotificationRouting

#pragma once

#include <QString>

// "offers" -> "Offers", "follow_up sent" -> "Follow_up Sent": the first letter of every word
// upper case, its other letters lower case. Words are separated by anything that is not a
// letter or a digit.
namespace WordCapitalization {

QString capitalized(const QString &text);

} // namespace WordCapitalization

#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

// The service's access-gate codes of the controlled rollout. Codes are compared in their
// normalised form: dashes become underscores, then upper case.
namespace PelloraAccessCode {

const QSet<QString> &knownCodes();

QString normalized(QStringView code);

// True when the normalised code is one of the known codes.
bool contains(QStringView code);

} // namespace PelloraAccessCode

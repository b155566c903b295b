#pragma once

#include <QString>

// A well-formed state and code of a browser sign-in callback.
inline const QString kState = QStringLiteral("s0000000000000000000000000000000000000000_-");
inline const QString kCode = QStringLiteral("c0000000000000000000000000000000000000000_-");

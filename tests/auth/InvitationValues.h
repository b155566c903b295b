#pragma once

#include <QString>

// The invitation token and signup intent the invitation tests pass around.
inline const QString kToken = QString(40, u't');
inline const QString kIntent = QString(48, u'i');

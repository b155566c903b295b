#pragma once

#include "connections/OutreachText.h"
#include "network/ConnectionActionReference.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// The value types the connections tests put in their data tables.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(OutreachText::DraftReadiness)
Q_DECLARE_METATYPE(ConnectionActionReference)

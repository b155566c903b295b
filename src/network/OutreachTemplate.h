#pragma once

#include <QString>

#include <optional>

// The outreach template names the service knows. No call takes one yet; the generated
// outreach call sends its template as text.
enum class OutreachTemplate { Friend, Stranger, HiringManager };

namespace OutreachTemplates {

// The exact server word ("friend", "stranger", "hiring_manager"); any other text is none.
std::optional<OutreachTemplate> fromRawValue(const QString &raw);
QString rawValue(OutreachTemplate value);

} // namespace OutreachTemplates

#pragma once

#include <QString>

// The fixed English preamble that tells the agent which job or company the user is looking
// at. It travels inside the user's message, so the server stores it and may cut a session
// title from it; these functions build it, and remove it wherever stored text is shown.
// Characters are user-perceived characters. Pure; any thread.
namespace AutoContext {

inline constexpr int optimisticTitleMaxChars = 80;

QString jobPreamble(qint64 jobId);
QString companyPreamble(qint64 companyId);

// The text without a leading preamble that is followed by exactly two line feeds; the text
// unchanged otherwise.
QString stripPreamble(const QString &text);

// A server title without a leading preamble; empty for a title cut from a preamble alone.
QString stripPreambleFromTitle(const QString &title);

// The first line of a new chat's first message, blanks collapsed, cut to 80 characters and
// an ellipsis; empty when nothing of the user's own words is left.
QString optimisticTitle(const QString &firstMessage);

} // namespace AutoContext

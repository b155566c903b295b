#pragma once

#include <QString>

// The HTML escapes the server leaves in job titles, company names and locations. Both
// decoders run their table exactly twice, so one level of double escaping is undone and
// no more. The result is plain text: "&lt;b&gt;" becomes the characters "<b>", which
// screens show as text, never as markup.

// The wire records' decoding: &nbsp; &amp; &quot; &#39; &lt; &gt; (no &apos;).
QString decodePelloraHTMLEntities(const QString &text);

// The job record's decoding, run on top of the wire records' one: the same table plus
// &apos; after &#39;.
QString decodeLooseHTMLEntities(const QString &text);

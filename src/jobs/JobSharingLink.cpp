/*
 * Turns a share-link reply into a value and decides whether that link may be used for a given job.
 * Parsing settles only that both texts are there and the status is known. The address is judged
 * afterwards, first by the basic check and then, for a ready link, by the exact-format check built
 * on top of it.
 */
#include "jobs/JobSharingLink.h"

#include "core/Json.h"

#include <algorithm>

std::optional<JobSharingLink> JobSharingLink::fromJson(const QJsonObject &object)
{
    Json::ObjectReader r(object, Json::KeyStyle::Exact);
    const QString status = r.required<QString>(u"status");
    const QString url = r.required<QString>(u"url");
    if (!r.ok())
        return std::nullopt;
    JobSharingLink link;
    if (status == u"ready")
        link.status = Status::Ready;
    else if (status == u"source_only")
        link.status = Status::SourceOnly;
    else
        return std::nullopt;
    // Strict parsing leaves a malformed address as an invalid QUrl, which is still returned here
    // and refused later by validate().
    link.url = QUrl(url, QUrl::StrictMode);
    link.writtenUrl = url;
    return link;
}

Result<JobSharingLink::Status, QString> JobSharingLink::validate(qint64 jobId) const
{
    if (jobId <= 0)
        return QStringLiteral("invalid job id");
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || !url.userInfo().isEmpty())
        return QStringLiteral("invalid share link");
    return status;
}

namespace {

constexpr qsizetype maxShareLinkLength = 2048;

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isToken(const QString &segment)
{
    return segment.size() == 32
        && std::all_of(segment.begin(), segment.end(),
                       [](QChar c) { return isAsciiLetterOrDigit(c) || c == u'_' || c == u'-'; });
}

bool isSlug(const QString &segment)
{
    return !segment.isEmpty() && segment.size() <= 80
        && std::all_of(segment.begin(), segment.end(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
           });
}

} // namespace

QString JobSharingLink::shareHost() { return QStringLiteral("pellora.app"); }

Result<JobSharingLink::Status, QString> JobSharingLink::validateShareFormat(qint64 jobId) const
{
    // A link that was not read from a reply may have no written text, so its encoded address
    // stands in.
    const QString written = writtenUrl.isEmpty() ? url.toString(QUrl::FullyEncoded) : writtenUrl;
    if (written.size() > maxShareLinkLength)
        return QStringLiteral("share link too long");
    const auto basic = validate(jobId);
    // A source-only link stops here: any https host may pass, and neither the path nor the job id
    // in it is compared.
    if (!basic.ok() || status == Status::SourceOnly)
        return basic;
    // Skipping empty parts hides extra slashes: "/j/7//token/slug/" still gives four segments, and
    // only the comparison with the written text below refuses it.
    const QStringList segments = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    const bool shaped = url.host() == shareHost() && url.port() == -1 && !url.hasQuery() && !url.hasFragment()
        && segments.size() == 4 && segments.at(0) == u"j" && segments.at(1) == QString::number(jobId)
        && isSlug(segments.at(3)) && isToken(segments.at(2));
    // Written out again, the link must read exactly as sent: no escapes, doubled or
    // trailing "/", bare "?" or "#", or upper-case host.
    if (!shaped
        || written != u"https://"_qs + shareHost() + u"/j/"_qs + segments.at(1) + u'/' + segments.at(2) + u'/' + segments.at(3))
        return QStringLiteral("not a share link for this job");
    return status;
}

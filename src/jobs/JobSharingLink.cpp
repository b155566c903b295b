#include "jobs/JobSharingLink.h"

#include "core/Json.h"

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
    link.url = QUrl(url, QUrl::StrictMode);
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

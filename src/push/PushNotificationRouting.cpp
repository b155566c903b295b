/*
 * Turns a loosely typed payload into one routed intent. route() looks at the type first and then
 * at the ids, reading them through stringValue() and parseInt(), which accept both text and
 * numbers. A value that cannot be read counts as absent, so routing moves on to the next rule
 * instead of failing.
 */
#include "push/PushNotificationRouting.h"

#include <limits>

namespace PushNotificationRouting {

namespace {

bool isInteger(const QVariant &value)
{
    // Goes by the stored type, since QVariant's own conversions would also turn text and truth
    // values into numbers.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// A truth value is not a number here, so `true` never reads as the id 1.
bool isNumber(const QVariant &value)
{
    const int type = value.metaType().id();
    return isInteger(value) || type == QMetaType::Double || type == QMetaType::Float;
}

// Digits only after one optional sign, no white space, within 64 bits.
std::optional<qint64> parseDecimal(const QString &text)
{
    qsizetype start = 0;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-'))
        start = 1;
    // Catches empty text and a lone sign.
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    bool ok = false;
    // The loop has settled the form, so only overflow can fail here: 9223372036854775807 is read,
    // 9223372036854775808 gives none.
    const qint64 parsed = text.toLongLong(&ok, 10);
    return ok ? std::optional(parsed) : std::nullopt;
}

std::optional<qint64> numberToInteger(const QVariant &value)
{
    // Wide unsigned values are tested before the general case, because a direct conversion would
    // wrap: 2^63 would turn negative.
    if (value.metaType().id() == QMetaType::ULongLong || value.metaType().id() == QMetaType::ULong) {
        const auto unsignedValue = value.toULongLong();
        if (unsignedValue > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(unsignedValue);
    }
    if (isInteger(value))
        return value.toLongLong();
    // The upper bound below is exclusive because its constant is 2^63 as a double, one above the
    // largest qint64. NaN fails both comparisons.
    const double d = value.toDouble();
    // Outside the 64-bit range (or not a number at all) there is no integer value.
    if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
        return std::nullopt;
    // The fraction is cut toward zero: 12.9 gives 12 and -12.9 gives -12.
    return qint64(d);
}

} // namespace

std::optional<QString> stringValue(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString) {
        const QString trimmed = value.toString().trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    }
    if (isNumber(value))
        return value.toString();
    return std::nullopt;
}

std::optional<qint64> parseInt(const QVariant &value)
{
    if (isNumber(value))
        return numberToInteger(value);
    // Text is not trimmed here, unlike in stringValue(): "42" gives 42, but " 42" gives none.
    if (value.metaType().id() == QMetaType::QString)
        return parseDecimal(value.toString());
    return std::nullopt;
}

RoutedIntent route(const QVariantMap &userInfo)
{
    const auto value = [&userInfo](const char *key) { return userInfo.value(QString::fromLatin1(key)); };
    if (const auto type = stringValue(value("type"))) {
        const QString lowered = type->toLower();
        if (lowered == u"security_code_required")
            return RoutedIntent::securityCode(parseInt(value("jobId")), parseInt(value("requestId")));
        if (lowered == u"test_push" || lowered == u"test")
            return RoutedIntent::testPushOnly();
        // These types never open a job: with jobId 7 and no companyId the result is the inbox.
        if (lowered == u"favorites_digest" || lowered == u"job_summary") {
            if (const auto companyId = parseInt(value("companyId")))
                return RoutedIntent::company(*companyId);
            return RoutedIntent::jobsInbox();
        }
    }
    // Reached with no type or one not handled above. A job wins over a company, and an unreadable
    // jobId such as "12a" lets the company be tried.
    if (const auto jobId = parseInt(value("jobId")))
        return RoutedIntent::job(*jobId, stringValue(value("jobUrl")));
    if (const auto companyId = parseInt(value("companyId")))
        return RoutedIntent::company(*companyId);
    return RoutedIntent::none();
}

} // namespace PushNotificationRouting

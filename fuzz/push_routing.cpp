// Push payload routing. Beyond not crashing: a payload routes the same whether its
// integers arrive as numbers or as their decimal text, and a job or company route always
// names its id.
#include "fuzz/FuzzInput.h"
#include "push/PushNotificationRouting.h"

#include <QVariantMap>

namespace {

QVariantMap integersAsText(QVariantMap payload)
{
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        const int type = it->metaType().id();
        if (type == QMetaType::LongLong || type == QMetaType::Int)
            *it = QString::number(it->toLongLong());
    }
    return payload;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto object = FuzzInput::object(data, size);
    if (!object)
        return 0;
    const QVariantMap payload = object->toVariantMap();
    const RoutedIntent intent = PushNotificationRouting::route(payload);
    if (intent.kind == RoutedIntent::Kind::Job || intent.kind == RoutedIntent::Kind::Company)
        FuzzInput::check(intent.id.has_value());
    FuzzInput::check(PushNotificationRouting::route(integersAsText(payload)) == intent);
    return 0;
}

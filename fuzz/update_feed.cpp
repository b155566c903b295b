// The update feed reader and the build comparison. Beyond not crashing: every offer read has
// a build within the length limit, and the numeric comparison is a consistent order (never
// newer both ways, equal to itself, and antisymmetric), for the feed's builds and for two
// texts cut from the input.
#include "FuzzInput.h"
#include "settings/UpdateFeedReader.h"
#include "settings/UpdateOfferPolicy.h"

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

void checkOrder(const QString &a, const QString &b)
{
    const int forward = UpdateOfferPolicy::compareNumerically(a, b);
    FuzzInput::check(sign(forward) == -sign(UpdateOfferPolicy::compareNumerically(b, a)));
    FuzzInput::check(UpdateOfferPolicy::compareNumerically(a, a) == 0);
    if (!a.isEmpty() && !b.isEmpty())
        FuzzInput::check(!(UpdateOfferPolicy::isNewer(a, b) && UpdateOfferPolicy::isNewer(b, a)));
    (void)UpdateOfferPolicy::displayLabel(a, b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    if (const auto offers = UpdateFeedReader::read(bytes)) {
        for (const UpdateOffer &offer : *offers) {
            FuzzInput::check(!offer.buildVersion.isEmpty());
            FuzzInput::check(offer.buildVersion.size() <= UpdateFeedReader::maximumVersionLength);
            FuzzInput::check(offer.displayVersion.size() <= UpdateFeedReader::maximumVersionLength);
            FuzzInput::check(!offer.enclosureURL || offer.hasEnclosure);
        }
        for (qsizetype i = 1; i < offers->size() && i < 16; ++i)
            checkOrder(offers->at(i - 1).buildVersion, offers->at(i).buildVersion);
    }
    const QString text = QString::fromUtf8(bytes.left(256));
    const qsizetype cut = text.indexOf(u'|');
    if (cut >= 0)
        checkOrder(text.left(cut), text.mid(cut + 1));
    return 0;
}

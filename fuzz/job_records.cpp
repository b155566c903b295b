// A job feed page and a job detail into app records. Beyond not crashing: a page never
// counts fewer received rows than it kept, every kept card and detail becomes a record
// with its own id, and building a record twice from the same wire record at the same
// instant gives equal records with equal hashes.
#include "fuzz/FuzzInput.h"
#include "jobs/JobDetailResponse.h"
#include "jobs/JobPosting.h"
#include "jobs/JobsResponse.h"


namespace {

const QDateTime fixedNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

template<typename Wire>
void checkRecord(const Wire &wire)
{
    const JobPosting first(wire, fixedNow);
    const JobPosting second(wire, fixedNow);
    FuzzInput::check(first.id() == wire.id);
    FuzzInput::check(first == second && qHash(first, 0) == qHash(second, 0));
    // What the rows show must be computable for anything the server sends.
    (void)first.displayLocation();
    (void)first.datePresentation();
    (void)first.sourceDateRows();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = FuzzInput::bytes(data, size);

    const auto page = Json::decode<JobsResponse>(body);
    if (page.ok() && page.value().jobs) {
        FuzzInput::check(page.value().jobs->size() <= page.value().receivedJobCount);
        for (const APIJobPosting &card : *page.value().jobs)
            checkRecord(card);
    }

    const auto detail = Json::decode<JobDetailResponse>(body);
    if (detail.ok() && detail.value().job)
        checkRecord(*detail.value().job);
    return 0;
}

// Decoding one 1,000-job feed page into app records, beside parsing the same bytes with
// QJsonDocument alone (the floor; records must stay within 3x of it, 2x the goal). Prints
// the ratios of the medians of nine interleaved repetitions after the runs (later flags override).
#include "jobs/JobPosting.h"
#include "jobs/JobsResponse.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <map>

namespace {

QJsonObject sampleJob(int i)
{
    return QJsonObject{
        {"id", 100000 + i},
        {"external_id", QStringLiteral("gh-%1").arg(i)},
        {"title", QStringLiteral("Senior Product Manager, Payments &amp; Risk %1").arg(i)},
        {"company_name", QStringLiteral("Smith &amp; Jones")},
        {"company_id", 12 + i % 50},
        {"company_domain", QStringLiteral("smithjones.com")},
        {"location", QStringLiteral("San Francisco, CA; +2 more")},
        {"job_url", QStringLiteral("https://boards.example.com/smithjones/%1").arg(i)},
        {"ats_source", QStringLiteral("greenhouse")},
        {"posted_at", QStringLiteral("2024-03-05T16:20:00.000Z")},
        {"first_seen_at", QStringLiteral("2024-03-05T18:00:00Z")},
        {"display_date", QStringLiteral("2024-03-05T16:20:00.000Z")},
        {"display_date_kind", QStringLiteral("posted")},
        {"source_date_meta", QJsonObject{{"original", QJsonObject{{"precision", "day"}, {"calendar_day", "2024-03-05"}}}}},
        {"job_function", QStringLiteral("product")},
        {"isPM", true},
        {"is_new", i % 3 == 0},
        {"sponsorship_status", QStringLiteral("yes")},
        {"user_status", i % 4 == 0 ? QJsonValue(QStringLiteral("check_later")) : QJsonValue()},
        {"match_score", 60 + i % 40},
        {"match_reasons", QJsonArray{"Payments background", "B2B platform"}},
        {"dimension_scores", QJsonArray{QJsonObject{{"dimension", "Title Match"}, {"score", 9}, {"weight", 0.2}}}},
        {"salary_range", QJsonObject{{"min", 180000}, {"max", 220000}, {"currency", "USD"}, {"period", "yearly"}}},
        {"company", QJsonObject{{"id", 12}, {"name", "Smith & Jones"}, {"funding_series", "Series B"}}},
    };
}

const QByteArray &feedPage()
{
    static const QByteArray body = [] {
        QJsonArray jobs;
        for (int i = 0; i < 1000; ++i)
            jobs.append(sampleJob(i));
        return QJsonDocument(QJsonObject{{"success", true}, {"jobs", jobs}, {"total", 5000}, {"has_more", true}})
            .toJson(QJsonDocument::Compact);
    }();
    return body;
}

void parseOnly(benchmark::State &state)
{
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(feedPage());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * feedPage().size());
}

// The wire records alone, without the app records built from them.
void decodeWireRecords(benchmark::State &state)
{
    for (auto _ : state) {
        const auto page = Json::decode<JobsResponse>(feedPage());
        benchmark::DoNotOptimize(page);
        if (page.value().jobs->size() != 1000)
            state.SkipWithError("jobs dropped");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * feedPage().size());
}

void decodeToRecords(benchmark::State &state)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        auto page = Json::decode<JobsResponse>(feedPage());
        const QList<JobPosting> records = JobPosting::fromListings(std::move(*page.value().jobs), now);
        benchmark::DoNotOptimize(records);
        if (records.size() != 1000)
            state.SkipWithError("jobs dropped");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * feedPage().size());
}

BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeWireRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeToRecords)->Unit(benchmark::kMillisecond);

// Keeps the mean real time of each run so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // With repetitions, the median of each; a busy machine moves single runs a lot.
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const
    {
        const auto parse = m_times.find("parseOnly");
        if (parse == m_times.end() || parse->second <= 0)
            return;
        for (const char *name : {"decodeWireRecords", "decodeToRecords"}) {
            const auto decode = m_times.find(name);
            if (decode != m_times.end())
                std::printf("%s / parseOnly = %.2f\n", name, decode->second / parse->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    // Nine repetitions of each by default, run in a shuffled order so that the machine's
    // changing load falls on all three alike, compared by their medians.
    std::vector<char *> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {repetitions, interleaved, aggregatesOnly});
    argc = int(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    feedPage(); // built before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

/*
 * Decodes one scored dimension, gives it a compact name for display and hashes it. The name is
 * looked up on demand from the dimension text, so the struct keeps the text as sent and equality
 * and hashing work on that, not on the label.
 */
#include "jobs/DimensionScore.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"

#include <QHash>

std::optional<DimensionScore> DimensionScore::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    DimensionScore score;
    score.dimension = r.required<QString>(u"dimension");
    score.score = r.required<double>(u"score");
    score.weight = r.required<double>(u"weight");
    score.details = r.optional<QString>(u"details");
    // Read leniently, so an odd value here does not cost the whole score, while a missing
    // dimension, score or weight does.
    score.weightedScore = r.lenient<double>(u"weightedScore");
    if (!r.ok())
        return std::nullopt;
    return score;
}

QString DimensionScore::shortLabel() const
{
    // Built once, on the first call, and shared by later ones. Keys match exactly, case included:
    // "title match" would not find "Title".
    static const QHash<QString, QString> labels{
        {QStringLiteral("Required Skills Match"), QStringLiteral("Skills")},
        {QStringLiteral("Experience Alignment"), QStringLiteral("Experience")},
        {QStringLiteral("Seniority Fit"), QStringLiteral("Seniority")},
        {QStringLiteral("Education Match"), QStringLiteral("Education")},
        {QStringLiteral("Industry Relevance"), QStringLiteral("Industry")},
        {QStringLiteral("Preferred & Nice-to-Have"), QStringLiteral("Preferred")},
        {QStringLiteral("Keyword Density"), QStringLiteral("Keywords")},
        {QStringLiteral("Section Keyword Placement"), QStringLiteral("Placement")},
        {QStringLiteral("Formatting Compliance"), QStringLiteral("Formatting")},
        {QStringLiteral("Quantified Achievements"), QStringLiteral("Metrics")},
        {QStringLiteral("Skill Inference Coverage"), QStringLiteral("Inference")},
        {QStringLiteral("Title Match"), QStringLiteral("Title")},
    };
    // The dimension is passed both as the key and as the fallback, so a name outside the table
    // comes back unchanged instead of empty.
    return labels.value(dimension, dimension);
}

size_t qHash(const DimensionScore &score, size_t seed)
{
    // Takes in the five fields that operator== compares, so equal scores get equal hashes; keep
    // the two in step when a field is added.
    return (FieldHasher(seed) << score.dimension << score.score << score.weight << score.details
                              << score.weightedScore)
        .result();
}

#pragma once

#include <QString>

#include <optional>

// What the detail pane has as the job's description: a text to show (HTML or plain), or
// one of three states without text. `resolve` only gives Available or Unavailable; the
// owner of the state sets Loading and Failed.
class JobDescriptionState
{
public:
    enum class Kind { Available, Loading, Unavailable, Failed };

    JobDescriptionState() = default; // unavailable

    static JobDescriptionState available(QString content, bool isHTML);
    static JobDescriptionState loading() { return JobDescriptionState(Kind::Loading); }
    static JobDescriptionState unavailable() { return JobDescriptionState(Kind::Unavailable); }
    static JobDescriptionState failed() { return JobDescriptionState(Kind::Failed); }

    // Prefers the HTML field when it has visible text; else the plain field, which counts
    // as HTML when it holds one of the usual tags. Content is kept exactly as received.
    static JobDescriptionState resolve(const std::optional<QString> &description,
                                       const std::optional<QString> &descriptionHTML);

    Kind kind() const { return m_kind; }
    std::optional<QString> content() const;
    bool isHTML() const { return m_kind == Kind::Available && m_isHTML; }
    bool isUnavailable() const { return m_kind == Kind::Unavailable; }
    bool showsDerivedAnalysis() const { return m_kind == Kind::Available; }
    bool showsDerivedAnalysis(bool isCurrentListingFallback) const;

    bool operator==(const JobDescriptionState &) const = default;

private:
    explicit JobDescriptionState(Kind kind) : m_kind(kind) {}

    Kind m_kind = Kind::Unavailable;
    QString m_content;
    bool m_isHTML = false;
};

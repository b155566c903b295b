/*
 * Builds the regular expression texts that tell whether an English sentence offers or refuses visa
 * sponsorship. `compose` joins small fragments into larger patterns and those into lists; some
 * fragments leave a group open that the joining code has to close. Nothing is compiled or matched
 * here: the resolver compiles the lists without regard to case. `composed` builds the set once and
 * then hands out the same object.
 */
#include "description/SponsorshipEvidencePatterns.h"

namespace SponsorshipEvidencePatterns {

namespace {

// Every alternative ends with a space, so the fragment can stand directly before "sponsorship".
// `compose` makes it optional in `sponsorshipNoun` and required in `qualifiedSponsorshipNoun`.
const QString qualifierFragment = QStringLiteral(
    R"re((?:visa |immigration |work(?:-| )visa |employment(?:-| )based visa |green(?:-| )card |permanent(?:-| )residency |(?:h-?1b|o-?1|l-?1|j-?1|e-?3|tn)(?: visa)? ))re");
// Refuses "visa sponsorship assistance" or "visa sponsorship fees", which name a service or a cost
// around sponsorship.
const QString serviceGuardFragment = QStringLiteral(
    R"re((?! (?:documentation|paperwork|assistance|support|resources?|services?|guidance|consultation|applications?|fees?|costs?|expenses?)\b))re");
const QString purposeFragment = QStringLiteral(R"re( (?:for|to support) [^.!?;,]{0,40})re");
const QString visaHolderObjectFragment = QStringLiteral(
    R"re((?:\b(?:h-?1b|o-?1|l-?1|j-?1|e-?3|tn)(?:s| visas?)?\b(?: (?:holders?|candidates?|applicants?|employees?|workers?))?|visas?(?! (?:application )?(?:fees?|costs?|expenses?|documentation)\b)(?: (?:holders?|candidates?|applicants?|employees?|workers?))?|immigration|work(?:-| )visas?|employment(?:-| )based(?:-| )visas?|green(?:-| )cards?|permanent(?:-| )residency))re");
const QString visaObjectFragment = QStringLiteral(
    R"re((?:\b(?:h-?1b|o-?1|l-?1|j-?1|e-?3|tn)(?:s| visas?)?\b|visas?(?! (?:application )?(?:fees?|costs?|expenses?|documentation)\b)|immigration|work(?:-| )visas?|employment(?:-| )based(?:-| )visas?|green(?:-| )cards?|permanent(?:-| )residency))re");
const QString availabilityFragment = QStringLiteral(
    R"re((?:available|offered|provided)(?! by (?:another|other|different|third(?:-| )party|external|current) (?:employers?|companies|part(?:y|ies)|organizations?|sponsors?|candidates?|applicants?|employees?|workers?)\b))re");
// Leaves its outer group open: `employerProvidesSponsorship` adds the named subject as a second
// alternative and closes it.
const QString employerSubjectFragment = QStringLiteral(
    R"re((?:(?:(?:we|our company|the company|this company|the employer|our team|the hiring team|this employer))\s+(?:(?:can|do|will|may)\s+|is able to\s+)?(?:provide|offer)s?\s+)re");
// Takes one to five words as the subject, at the start of the text or after punctuation or a
// conjunction. The lookahead tests the first word, so "Candidates may provide visa sponsorship" is
// not read as an employer's offer.
const QString namedSubjectFragment = QStringLiteral(
    R"re((?:(?:^|[.!?;,]\s+|(?:but|however|though|although|while|and)\s+)(?!candidates?\b|applicants?\b|employees?\b|workers?\b|people\b|individuals?\b|another\b|other\b|third(?:-| )part(?:y|ies)\b|external\b|vendors?\b|agenc(?:y|ies)\b)[a-z][a-z0-9&.'-]*(?: [a-z][a-z0-9&.'-]*){0,4}))re");
const QString modalProvideFragment = QStringLiteral(
    R"re(\s+(?:(?:can|do|will|may)\s+|is able to\s+)(?:provide|offer)s?\s+)re");
// Ends inside a lookahead within a repeated group, both closed in `sponsorToObject`, so it is no
// valid pattern by itself.
const QString sponsorObjectGuardFragment = QStringLiteral(
    R"re((?!\s+(?:no|not|neither|none)\b)(?!\s+(?:relocation|moving|travel|housing|application|legal|attorney|filing|fees?|costs?|expenses?|documentation)\b)(?:(?!\b(?:no|not|neither|none)\b|)re");
const QString needsVerbFragment = QStringLiteral(R"re((?:requir(?:e|es|ing)|need(?:s|ing)?|seek(?:s|ing)?)[^.!?]*(?:)re");
const QString weSponsorFragment = QStringLiteral(R"re((?:we (?:can |do |will )?sponsor|will sponsor))re");
// Unlike `visaObjectFragment`, this matches "H-1B visas" but not "H-1B holders". The optional
// "visa " in that guard keeps "H-1B visa holders" from matching as a bare "H-1B".
const QString positiveObjectPattern = QStringLiteral(
    R"re((?:\b(?:h-?1b|o-?1|l-?1|j-?1|e-?3|tn)(?:s| visas?)?\b(?! (?:visa )?(?:holders?|candidates?|applicants?|employees?|workers?)\b)|visas?(?! (?:application )?(?:fees?|costs?|expenses?|documentation)\b)(?! (?:holders?|candidates?|applicants?|employees?|workers?)\b)|immigration|work(?:-| )visas?|employment(?:-| )based(?:-| )visas?|green(?:-| )cards?|permanent(?:-| )residency))re");

// Reads the noun, its prefix and `needsVisa` from `c`, so those must be set before the call. The
// `.?` in `n.?t` accepts a straight, curly or missing apostrophe.
QStringList negativeStatementPatterns(const Composed &c)
{
    const QString &prefix = c.sponsorshipNounPrefix;
    const QString &noun = c.sponsorshipNoun;
    return {
        u"do(es)? not (provide |offer )?"_qs + prefix + u"sponsor"_qs,
        u"(do(es)?n.?t|won.?t|can.?t) (provide |offer )?"_qs + prefix + u"sponsor"_qs,
        u"(?:do(?:es)? not|do(?:es)n.?t|won.?t|can.?t) (?:provide |offer )"_qs + noun,
        u"not (provide|offer) "_qs + noun,
        noun + u" (is )?(not|un)(-| )?(available|offered|provided|possible|eligible)"_qs,
        u"not (eligible|able) to (provide |offer )?"_qs + prefix + u"sponsor"_qs,
        u"(are|is) not able to (provide |offer )?"_qs + prefix + u"sponsor"_qs,
        u"unable to (provide |offer )?"_qs + prefix + u"sponsor"_qs,
        u"will not (provide |offer )?sponsor"_qs,
        u"cannot sponsor"_qs,
        uR"re(sponsors? neither\b)re"_qs,
        u"sponsors? no "_qs + visaObjectFragment,
        uR"re(sponsors? no (?:candidates?|applicants?|employees?|workers?|people|individuals)\b[^.!?]*)re"_qs
            + c.needsVisa,
        u"no "_qs + noun,
    };
}

// The order of the assignments matters: later patterns are joined from earlier fields, and a field
// read too soon would add an empty text without any error.
Composed compose()
{
    Composed c;
    c.positiveSponsorshipObject = positiveObjectPattern;
    c.sponsorshipNounPrefix = u"(?:"_qs + qualifierFragment + u")?"_qs;
    c.sponsorshipNoun = c.sponsorshipNounPrefix + u"sponsorship"_qs;
    c.qualifiedSponsorshipNoun = qualifierFragment + u"sponsorship"_qs;
    c.qualifiedEmployerSponsorshipNoun = c.qualifiedSponsorshipNoun + serviceGuardFragment;
    // A bare "sponsorship" counts only with a visa purpose, as in "sponsorship for H-1B
    // candidates"; "visa sponsorship" needs none.
    c.qualifiedSponsorshipProvision = u"(?:"_qs + c.qualifiedEmployerSponsorshipNoun + u"|sponsorship"_qs
        + serviceGuardFragment + purposeFragment + visaHolderObjectFragment + u")"_qs;
    c.employerProvidesSponsorship = employerSubjectFragment + c.qualifiedSponsorshipProvision + u"|(?:"_qs
        + namedSubjectFragment + u")"_qs + modalProvideFragment + c.qualifiedSponsorshipProvision + u")"_qs;
    // The lookbehind keeps "no visa sponsorship available" from being read as an offer.
    c.qualifiedSponsorshipAvailability = u"(?<!no )(?:"_qs + c.qualifiedEmployerSponsorshipNoun + u" (?:is )?"_qs
        + availabilityFragment + u"|sponsorship"_qs + serviceGuardFragment + u" (?:is )?"_qs + availabilityFragment
        + purposeFragment + visaHolderObjectFragment + u")"_qs;
    // Steps over at most 80 characters, none of which may end a sentence or begin a negation or a
    // visa object, then requires the object. In "we sponsor H-1B visas" one step takes the space
    // and the object matches at "H-1B"; in "we sponsor no visas" the guard refuses at once.
    c.sponsorToObject = sponsorObjectGuardFragment + positiveObjectPattern + u")[^.!?]){0,80}"_qs
        + positiveObjectPattern;
    c.needsVisa = needsVerbFragment + visaObjectFragment + u"|"_qs + c.sponsorshipNoun + u")"_qs;

    c.positiveStatements = {weSponsorFragment + c.sponsorToObject, c.employerProvidesSponsorship,
                            c.qualifiedSponsorshipAvailability};
    c.negativeStatements = negativeStatementPatterns(c);
    c.elsewhereScopes = {
        uR"re(\b(?:for|in|on) (?:other|another|different|some|certain|select) (?:teams?|roles?|positions?|jobs?|openings?|departments?|business units?)\b)re"_qs,
        uR"re(\bnot for (?:this|the) (?:teams?|roles?|positions?|jobs?|openings?|departments?|business units?)\b)re"_qs,
    };
    c.broadPositiveFallbacks = {u"will sponsor"_qs, u"we (can |do |will )?sponsor"_qs};
    c.yesStatus = {c.qualifiedSponsorshipAvailability, u"will sponsor"_qs, u"we (can |do |will )?sponsor"_qs,
                   c.employerProvidesSponsorship};
    // The two extra patterns imply a no without refusing outright. They stay out of
    // `negativeStatements`, so they do not override a broad positive.
    c.noStatus = QStringList{u"without (the need for )?(current or future )?"_qs + c.sponsorshipNoun,
                             u"must (be |already be )?authorized to work"_qs}
        + c.negativeStatements;
    return c;
}

} // namespace

const Composed &composed()
{
    static const Composed patterns = compose();
    return patterns;
}

} // namespace SponsorshipEvidencePatterns

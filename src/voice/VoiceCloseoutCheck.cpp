#include "voice/VoiceCloseoutCheck.h"

#include <QRegularExpression>
#include <QStringList>

namespace VoiceCloseoutCheck {

namespace {

constexpr int examinedAssistantLines = 8;

// Case- and accent-insensitive: decomposed, combining marks dropped, lower-cased.
QString fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing
            && c.category() != QChar::Mark_SpacingCombining)
            out.append(c);
    return out.toLower();
}

QString wordText(const QString &recap)
{
    QStringList pieces;
    QString current;
    for (QChar c : recap) {
        if (c.isLetter() || c.isDigit()) {
            current.append(c);
        } else if (!current.isEmpty()) {
            pieces.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        pieces.append(current);
    return pieces.join(u' ');
}

bool containsPhrase(const QString &words, const QStringList &phrases)
{
    for (const QString &phrase : phrases) {
        QString pattern = QRegularExpression::escape(phrase);
        pattern.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
        if (QRegularExpression(QStringLiteral("\\b") + pattern + QStringLiteral("\\b")).match(words).hasMatch())
            return true;
    }
    return false;
}

bool clauseLooksNamed(QString clause)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    clause = clause.replace(spaces, QStringLiteral(" ")).trimmed();
    static const QRegularExpression alnum(QStringLiteral("[a-z0-9]"));
    if (!alnum.match(clause).hasMatch())
        return false;
    static const QList<QRegularExpression> vague{
        QRegularExpression(QStringLiteral("^(?:where|what|when|why|how|that|which|whether|we|i|your|they|and|or|to)\\b")),
        QRegularExpression(QStringLiteral("^you\\s+(?:mentioned|named|said|want|wanted|care|prefer|like|listed|gave|shared|picked|selected|chose|have|are|will|can|should)\\b")),
        QRegularExpression(QStringLiteral("^(?:there|here)\\s+(?:is|are|will|would|we|you|they)\\b")),
        QRegularExpression(QStringLiteral("^(?:the\\s+)?(?:is|are|include|included|includes|was|were|saved|stored|set|ready|selected|listed|added|kept|hiring|recruiting|open|available|guaranteed)\\b")),
        QRegularExpression(QStringLiteral("^(?:the\\s+)?ones?(?:\\s+(?:we|will|that|which|where|to|i(?:'ll)?|ill|you)\\b|\\s*$)")),
        QRegularExpression(QStringLiteral("^(?:the\\s+)?(?:favorite|target|dream|matching|new|live|available)\\s+(?:compan(?:y|ies)|jobs?|roles?|opportunities?)\\b")),
    };
    for (const QRegularExpression &pattern : vague)
        if (pattern.match(clause).hasMatch())
            return false;
    return true;
}

bool hasNamedCompanyClause(const QString &recap)
{
    static const QList<QRegularExpression> patterns{
        QRegularExpression(QStringLiteral("\\bcompan(?:y|ies)\\s*[:\\-]\\s*([^!?]{1,160})")),
        QRegularExpression(QStringLiteral("\\b(?:for\\s+)?compan(?:y|ies)\\s*,\\s*([^!?]{1,160})")),
        QRegularExpression(QStringLiteral("(?:^|[.!?]\\s+)(?:for\\s+)?compan(?:y|ies)\\s+([^!?]{1,160})")),
        QRegularExpression(QStringLiteral("\\b(?:the\\s+|your\\s+)?compan(?:y|ies)\\s+(?:is|are|include|included|includes)\\s*[:\\-]?\\s*([^!?]{1,160})")),
        QRegularExpression(QStringLiteral("\\bcompan(?:y|ies)\\s+(?:you mentioned|you named|we(?:'ve| have)(?: got)?|on your list)\\s*[:\\-]?\\s*([^!?]{1,160})")),
        QRegularExpression(QStringLiteral("\\b(?:company\\s+list|company\\s+recap)\\s*[:\\-]\\s*([^!?]{1,160})")),
        QRegularExpression(QStringLiteral("\\b(?:your\\s+)?company\\s+list\\s+(?:is|are|include|includes|included)\\s*[:\\-]?\\s*([^!?]{1,160})")),
        QRegularExpression(QStringLiteral("\\bhere\\s+(?:are|is)\\s+your\\s+compan(?:y|ies)\\s*[^a-z0-9]{0,3}\\s*([^!?]{1,160})")),
        QRegularExpression(QStringLiteral("\\bon your company list(?:\\s+(?:is|are|include|includes|included))?\\s*[:\\-]?\\s*([^!?]{1,160})")),
    };
    for (const QRegularExpression &pattern : patterns) {
        auto matches = pattern.globalMatch(recap);
        while (matches.hasNext()) {
            const auto match = matches.next();
            if (match.capturedStart(1) < 0)
                continue;
            if (clauseLooksNamed(match.captured(1)))
                return true;
        }
    }
    return false;
}

bool hasEmptyCompanyRecap(const QString &recap)
{
    static const QList<QRegularExpression> patterns{
        QRegularExpression(QStringLiteral("(?:^|[.!?]\\s+)(?:no\\s+(?:(?:specific|target|dream)\\s+)?compan(?:y|ies)|no\\s+company\\s+preferences|company\\s+list\\s+is\\s+empty)(?=\\s*(?:[.!?,]|$))")),
        QRegularExpression(QStringLiteral("\\bcompan(?:y|ies)\\s*[:\\-]\\s*(?:none|no\\b|not specified\\b)")),
    };
    for (const QRegularExpression &pattern : patterns)
        if (pattern.match(recap).hasMatch())
            return true;
    return false;
}

} // namespace

bool isPresent(const QList<Line> &transcript)
{
    QStringList assistant;
    for (const Line &line : transcript)
        if (line.role.toLower() == u"assistant")
            assistant.append(line.text);
    if (assistant.size() > examinedAssistantLines)
        assistant = assistant.mid(assistant.size() - examinedAssistantLines);

    QString recap = fold(assistant.join(u' '));
    recap.replace(QChar(0x2019), u'\'');
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    recap = recap.replace(spaces, QStringLiteral(" ")).trimmed();
    const QString words = wordText(recap);

    const bool companies = hasNamedCompanyClause(recap) || hasEmptyCompanyRecap(recap);
    const bool saved = containsPhrase(words, {QStringLiteral("save"), QStringLiteral("saved"), QStringLiteral("store"),
                                              QStringLiteral("stored"), QStringLiteral("use"), QStringLiteral("keep"),
                                              QStringLiteral("kept")})
        && containsPhrase(words, {QStringLiteral("call summary"), QStringLiteral("summary"), QStringLiteral("recap"),
                                  QStringLiteral("notes")});
    const bool fresh = containsPhrase(words, {QStringLiteral("live"), QStringLiteral("real time"),
                                              QStringLiteral("realtime"), QStringLiteral("available"),
                                              QStringLiteral("matching"), QStringLiteral("new")})
        && containsPhrase(words, {QStringLiteral("jobs"), QStringLiteral("job"), QStringLiteral("roles"),
                                  QStringLiteral("role"), QStringLiteral("opportunities"), QStringLiteral("opportunity")});
    const bool closer = containsPhrase(words, {QStringLiteral("talk soon"), QStringLiteral("speak soon"),
                                               QStringLiteral("chat soon"), QStringLiteral("see you soon"),
                                               QStringLiteral("you re all set"), QStringLiteral("you are all set")});
    return closer && saved && fresh && companies;
}

} // namespace VoiceCloseoutCheck

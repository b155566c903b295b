/*
 * Checks the rules a voice call applies to plain values, mostly through static functions, so no
 * connection is opened. Most slots come in pairs: the one ending in _data fills a table, and Qt
 * Test then runs its partner once per row, fetching the columns by name. The column names in
 * addColumn and QFETCH must therefore match. No state passes between rows or slots; the one object
 * that gathers values, the usage accumulator, is created afresh for each row.
 */
#include "harness/TestRegistry.h"
#include "voice/RealtimeVoiceSession.h"
#include "voice/VoiceCloseoutCheck.h"
#include "voice/VoiceConnectError.h"
#include "voice/VoiceLifecycleTelemetry.h"
#include "voice/VoiceUsageAccumulator.h"

#include <limits>

#include <QNetworkReply>
#include <QTest>

// The voice call's pure rules: the closing-recap check, failure kinds, the telemetry
// allow-list, usage sums and the names of the stack's states.

namespace {

// Order is kept, because the recap check looks at positions counted from the end of the
// transcript.
QList<VoiceCloseoutCheck::Line> assistantSays(const QStringList &lines)
{
    QList<VoiceCloseoutCheck::Line> out;
    for (const QString &l : lines)
        out.append({QStringLiteral("assistant"), l});
    return out;
}

} // namespace

class TestVoiceSessionRules : public QObject
{
    Q_OBJECT
private slots:
    // A passing recap needs the companies part, the promise to save the summary and look for new
    // jobs, and a goodbye. The shared tail supplies the middle part, so a failing row can leave
    // out or spoil one of the others.
    void closeout_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("present");
        const QString tail = QStringLiteral(" Pellora will save the call summary and use it to find new jobs.");
        QTest::newRow("named companies") << QStringList{"Companies: Alder Labs and Birch Works." + tail + " Talk soon!"} << true;
        QTest::newRow("no closer") << QStringList{"Companies: Alder Labs and Birch Works." + tail} << false;
        // The "Companies:" label alone is not enough when no name follows it, whereas saying
        // outright that there are no specific companies is accepted in the next row.
        QTest::newRow("vague companies") << QStringList{"Companies: the ones you mentioned." + tail + " Talk soon!"} << false;
        QTest::newRow("no specific companies") << QStringList{"No specific companies." + tail + " Talk soon!"} << true;
        // The closer is written with the curly apostrophe U+2019, which speech transcripts may
        // contain, and must match as the straight one would.
        QTest::newRow("typographic apostrophe") << QStringList{"Companies: Alder." + tail + QStringLiteral(" You\u2019re all set.")} << true;
        QTest::newRow("accented closer") << QStringList{QStringLiteral("Compañies: Alder.") + tail + " Talk soon!"} << true;
        // New jobs and a closer are both there, but nothing says the summary is saved, so the
        // recap is incomplete.
        QTest::newRow("no save mention") << QStringList{"Companies: Alder. We will find new jobs. Talk soon!"} << false;
        // The full recap is followed by eight lines of chat, making it the ninth line from the
        // end. It would pass by itself and fails only because it lies outside the window of eight.
        QStringList old{"Companies: Alder." + tail + " Talk soon!"};
        for (int i = 0; i < 8; ++i)
            old.append(QStringLiteral("More chat."));
        QTest::newRow("only the last eight lines count") << old << false;
    }
    void closeout()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, present);
        auto transcript = assistantSays(lines);
        // The user's line holds the companies, save, new jobs and goodbye wording, so counting it
        // would let rows such as "no closer" pass by mistake. It goes at the front so that it
        // doesn't push assistant lines out of the last eight.
        transcript.prepend({QStringLiteral("user"), QStringLiteral("Companies: Zeta. Save the summary. New jobs. Talk soon.")});
        QCOMPARE(VoiceCloseoutCheck::isPresent(transcript), present);
    }

    // The number in "source" selects which factory builds the error, so the same status can be
    // tried on both the SDP and the API path. 429 and the 5xx codes shown give the same kind on
    // either path.
    void failureKinds_data()
    {
        QTest::addColumn<int>("source"); // 0 sdp status, 1 api status, 2 network error
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("kind");
        QTest::newRow("429") << 0 << 429 << "rateLimit";
        QTest::newRow("503") << 0 << 503 << "upstreamUnavailable";
        QTest::newRow("404") << 0 << 404 << "otherServer";
        // A redirect is neither a 4xx nor a 5xx status, so it falls to the generic kind, as does
        // the 0 used for an empty answer.
        QTest::newRow("302") << 0 << 302 << "generic";
        QTest::newRow("empty answer") << 0 << 0 << "generic";
        QTest::newRow("mint 429") << 1 << 429 << "rateLimit";
        QTest::newRow("mint 500") << 1 << 500 << "upstreamUnavailable";
        QTest::newRow("timeout") << 2 << int(QNetworkReply::TimeoutError) << "networkUnreachable";
        // Qt reports an expired transfer timeout as OperationCanceledError, not TimeoutError, so
        // both codes have to count as an unreachable network.
        QTest::newRow("transfer timeout") << 2 << int(QNetworkReply::OperationCanceledError) << "networkUnreachable";
        QTest::newRow("refused") << 2 << int(QNetworkReply::ConnectionRefusedError) << "networkUnreachable";
        // A failed TLS handshake means the host was reached, so it isn't counted with the
        // unreachable cases.
        QTest::newRow("tls") << 2 << int(QNetworkReply::SslHandshakeFailedError) << "generic";
    }
    void failureKinds()
    {
        QFETCH(int, source);
        QFETCH(int, code);
        QFETCH(QString, kind);
        // Any source other than 0 or 1 ends up as a network error. The text "x" is filler, since
        // only the kind is compared.
        const VoiceConnectError error = source == 0 ? VoiceConnectError::sdpExchangeFailed(code)
            : source == 1                           ? VoiceConnectError::fromApi(APIError::serverError(code))
                                                    : VoiceConnectError::network(code, QStringLiteral("x"));
        QCOMPARE(VoiceFailureKinds::rawValue(error.failureKind()), kind);
    }

    // An unauthorized answer counts as the server's failure, while an undecodable body or a bad
    // address counts as the client's.
    void otherKindsAndMessages()
    {
        QCOMPARE(VoiceConnectError::fromApi(APIError::unauthorized()).failureKind(), VoiceFailureKind::OtherServer);
        QCOMPARE(VoiceConnectError::fromApi(APIError::decodingError()).failureKind(), VoiceFailureKind::OtherClient);
        QCOMPARE(VoiceConnectError::badWebrtcUrl().failureKind(), VoiceFailureKind::OtherClient);
        QCOMPARE(VoiceConnectError::badWebrtcUrl().userMessage(), QStringLiteral("Voice connection was misconfigured."));
        QCOMPARE(VoiceConnectError::sdpExchangeFailed(-1).userMessage(), QStringLiteral("Voice handshake failed (-1)."));
        QCOMPARE(VoiceFailureKinds::fromRaw("rateLimit"), std::optional(VoiceFailureKind::RateLimit));
        // Raw names are matched with their case, so a capital R yields no kind at all rather than
        // a fallback.
        QCOMPARE(VoiceFailureKinds::fromRaw("RateLimit"), std::optional<VoiceFailureKind>());
    }

    // Each key is judged by itself: a rejected value removes that key and leaves its neighbours in
    // place.
    void jobMetadataFilter_data()
    {
        QTest::addColumn<QJsonObject>("metadata");
        QTest::addColumn<QJsonObject>("kept");
        QTest::newRow("kind kept, message dropped") << QJsonObject{{"kind", "rateLimit"}, {"message", "anything"}}
                                                    << QJsonObject{{"kind", "rateLimit"}};
        QTest::newRow("unknown kind") << QJsonObject{{"kind", "weird"}, {"message", "x"}} << QJsonObject{};
        // An attempt of 101 is out of range and goes, while a wait of 3900000 ms is still within
        // its own bound and stays.
        QTest::newRow("attempt bounds") << QJsonObject{{"attempt", 101}, {"waitedMs", 3900000}}
                                        << QJsonObject{{"waitedMs", 3900000}};
        // Types are not converted: the text "2" is no attempt number and the number 1 is no
        // boolean, so only the real true survives.
        QTest::newRow("wrong types") << QJsonObject{{"attempt", "2"}, {"pendingFollowUp", 1}, {"pendingBeforeFinish", true}}
                                     << QJsonObject{{"pendingBeforeFinish", true}};
        QTest::newRow("reasons") << QJsonObject{{"reason", "stale_timeout"}, {"finishReason", "bogus"}}
                                 << QJsonObject{{"reason", "stale_timeout"}};
    }
    void jobMetadataFilter()
    {
        QFETCH(QJsonObject, metadata);
        QFETCH(QJsonObject, kept);
        const auto filtered = VoiceLifecycleTelemetry::filterMetadata(metadata, false);
        QCOMPARE(filtered.value_or(QJsonObject{}), kept);
        // When nothing survives, the result is an empty optional, not an empty object. The
        // value_or above hides that difference, so it is checked separately here.
        QCOMPARE(filtered.has_value(), !kept.isEmpty());
        // With true as the second argument the metadata passes through whole, including keys and
        // values the filter would drop. Empty metadata still gives no value.
        QCOMPARE(VoiceLifecycleTelemetry::filterMetadata(metadata, true), std::optional(metadata));
        QCOMPARE(VoiceLifecycleTelemetry::filterMetadata(QJsonObject{}, true), std::optional<QJsonObject>());
    }

    // Some stages are renamed for the backend, some keep their name, and some, such as
    // "realtime_error", have no backend stage and give an empty optional.
    void backendStages()
    {
        QCOMPARE(VoiceLifecycleTelemetry::backendStage("initial_connect_retry"), std::optional<QString>("reconnect_attempted"));
        QCOMPARE(VoiceLifecycleTelemetry::backendStage("completion_finished"), std::optional<QString>("session_completed"));
        QCOMPARE(VoiceLifecycleTelemetry::backendStage("ice_connected"), std::optional<QString>("ice_connected"));
        QCOMPARE(VoiceLifecycleTelemetry::backendStage("realtime_error"), std::optional<QString>());
    }

    // Numbers are cut toward zero, so 12.9 gives 12. Text must be a plain whole number that fits
    // in 64 bits: a lone sign, an exponent and twenty nines all give nothing. A negative value
    // does parse here; it is absorb() that leaves it out of the counters.
    void usageValues()
    {
        QCOMPARE(VoiceUsageAccumulator::intValue(QJsonValue(12.9)), std::optional<qint64>(12));
        QCOMPARE(VoiceUsageAccumulator::intValue(QJsonValue("-7")), std::optional<qint64>(-7));
        QCOMPARE(VoiceUsageAccumulator::intValue(QJsonValue("+")), std::optional<qint64>());
        QCOMPARE(VoiceUsageAccumulator::intValue(QJsonValue("1e3")), std::optional<qint64>());
        QCOMPARE(VoiceUsageAccumulator::intValue(QJsonValue("99999999999999999999")), std::optional<qint64>());
        QCOMPARE(VoiceUsageAccumulator::intValue(QJsonValue(true)), std::optional<qint64>());
    }

    // Each counter keeps the largest count any response reported. Counts are written
    // "input,output,cached,textIn,textOut", an empty field for a counter never set.
    void usageKeepsTheLargestCount_data()
    {
        QTest::addColumn<QJsonArray>("responses");
        QTest::addColumn<QString>("counters");
        // The nested form fills all five counters from one response; read in the column order it
        // gives 120, 200, 64, 30, 15.
        const QJsonObject details{
            {"input_token_details", QJsonObject{{"audio_tokens", 120}, {"cached_tokens", 64}, {"text_tokens", 30}}},
            {"output_token_details", QJsonObject{{"audio_tokens", 200}, {"text_tokens", 15}}}};
        const auto input = [](const QJsonValue &value) { return QJsonObject{{"input_audio_tokens", value}}; };
        // clang-format off
        QTest::newRow("details into an empty call") << QJsonArray{details} << "120,200,64,30,15";
        QTest::newRow("a smaller count later changes nothing") << QJsonArray{details, input(90)} << "120,200,64,30,15";
        QTest::newRow("a larger count as text raises it") << QJsonArray{details, input("150")} << "150,200,64,30,15";
        // Reports of 3 and then 4 leave 4, not 7, so a response that repeats a running total is
        // not counted twice.
        QTest::newRow("never a sum") << QJsonArray{input(3), input(4)} << "4,,,,";
        QTest::newRow("a fraction is cut") << QJsonArray{input(12.9)} << "12,,,,";
        QTest::newRow("camel case keys") << QJsonArray{QJsonObject{{"textOutputTokens", 9}}} << ",,,,9";
        // The flat key is present, so the nested 500 is never consulted even though the flat value
        // is null. Null is no count either, and the earlier 80 stands.
        QTest::newRow("a present null wins over the details")
            << QJsonArray{input(80), QJsonObject{{"input_audio_tokens", QJsonValue::Null},
                                                 {"input_token_details", QJsonObject{{"audio_tokens", 500}}}}}
            << "80,,,,";
        QTest::newRow("-7 as text is ignored") << QJsonArray{input(5), input("-7")} << "5,,,,";
        // A rejected value leaves the counter unset, which shows as an empty field rather than 0.
        QTest::newRow("-7 into an empty counter") << QJsonArray{input(-7)} << ",,,,";
        QTest::newRow("2^63 as text is ignored") << QJsonArray{input(10), input("9223372036854775808")} << "10,,,,";
        // 2^63 is exactly representable as a double but is one more than qint64 can hold, so the
        // range has to be checked before converting.
        QTest::newRow("2^63 as a number is ignored") << QJsonArray{input(10), input(9223372036854775808.0)} << "10,,,,";
        // This limit is given as text because a double can't hold 2^63 - 1 and would round it up
        // to 2^63, the value refused in the row above.
        QTest::newRow("2^63 - 1 is the largest count") << QJsonArray{input(10), input("9223372036854775807")}
                                                       << "9223372036854775807,,,,";
        QTest::newRow("not numbers") << QJsonArray{input(true), input("12a"), input(QJsonObject{})} << ",,,,";
        QTest::newRow("no known key") << QJsonArray{QJsonObject{{"total_tokens", 999}}} << ",,,,";
        // clang-format on
    }
    void usageKeepsTheLargestCount()
    {
        QFETCH(QJsonArray, responses);
        QFETCH(QString, counters);
        VoiceUsageAccumulator usage;
        for (const QJsonValue &response : std::as_const(responses))
            usage.absorb(response.toObject());
        QStringList kept;
        // The order of this list defines the fields of the "counters" text. An unset counter
        // becomes an empty string, so it can't be mistaken for a count of 0.
        for (const auto &counter : {usage.inputAudioTokens, usage.outputAudioTokens, usage.cachedInputTokens,
                                    usage.textInputTokens, usage.textOutputTokens})
            kept.append(counter ? QString::number(*counter) : QString());
        QCOMPARE(kept.join(u','), counters);
    }

    // A state number outside the known names is printed with its value. In a candidate line the
    // transport is the third word and the type is the word after "typ"; whichever is missing
    // becomes "?", as when "typ" ends the line.
    void stateNames()
    {
        QCOMPARE(RealtimeVoiceSession::iceStateName(VoicePeer::IceCount), QStringLiteral("count"));
        QCOMPARE(RealtimeVoiceSession::iceStateName(9), QStringLiteral("unknown(9)"));
        QCOMPARE(RealtimeVoiceSession::signalingStateName(VoicePeer::SigHaveLocalPrAnswer), QStringLiteral("haveLocalPrAnswer"));
        QCOMPARE(RealtimeVoiceSession::candidateSummary("candidate:1 1 udp 100 10.0.0.1 5000 typ host generation 0"),
                 std::make_pair(QStringLiteral("udp"), QStringLiteral("host")));
        QCOMPARE(RealtimeVoiceSession::candidateSummary(""), std::make_pair(QStringLiteral("?"), QStringLiteral("?")));
        QCOMPARE(RealtimeVoiceSession::candidateSummary("a b tcp typ"), std::make_pair(QStringLiteral("tcp"), QStringLiteral("?")));
    }

    // The conditions are ranked, and each call switches off the one that decided the call before
    // it. No need for a follow-up beats everything, then completion, then pending outputs, then an
    // active response; only with all of these clear is the follow-up sent.
    void followUpDecision()
    {
        using A = RealtimeVoiceSession::FollowUpAction;
        QCOMPARE(RealtimeVoiceSession::functionOutputFollowUpAction(false, true, true, true), A::None);
        QCOMPARE(RealtimeVoiceSession::functionOutputFollowUpAction(true, true, true, true), A::SkipDuringCompletion);
        QCOMPARE(RealtimeVoiceSession::functionOutputFollowUpAction(true, true, false, true), A::DeferUntilPendingOutputsDrain);
        QCOMPARE(RealtimeVoiceSession::functionOutputFollowUpAction(true, false, false, true), A::DeferUntilActiveResponseCompletes);
        QCOMPARE(RealtimeVoiceSession::functionOutputFollowUpAction(true, false, false, false), A::Send);
        // "[1,2]" is valid JSON but not an object, so the arguments come back empty.
        QCOMPARE(RealtimeVoiceSession::functionCallArguments(QJsonObject{{"arguments", "[1,2]"}}), QJsonObject{});
        QCOMPARE(RealtimeVoiceSession::functionCallArguments(QJsonObject{{"arguments", R"({"a":1})"}}), (QJsonObject{{"a", 1}}));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestVoiceSessionRules)
#include "tst_voicesessionrules.moc"

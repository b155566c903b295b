// The single-instance channel's messages, read as the running instance reads one line.
// Beyond not crashing: an accepted address is a sign-in callback that fits in a message,
// and what a second launch would send for it is accepted again as the same address.
#include "auth/SingleInstanceChannel.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray message = FuzzInput::bytes(data, size).left(SingleInstanceChannel::maximumMessageBytes);
    const qsizetype newline = message.indexOf('\n');
    const QByteArray line = newline < 0 ? message : message.left(newline);
    const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
    if (!SingleInstanceChannel::isForwardable(url))
        return 0;
    FuzzInput::check(url.scheme().compare(u"pellora", Qt::CaseInsensitive) == 0);
    FuzzInput::check(url.userName().isEmpty() && url.password().isEmpty() && url.port() == -1 && !url.hasFragment());
    const QByteArray sent = url.toEncoded();
    FuzzInput::check(sent.size() < SingleInstanceChannel::maximumMessageBytes && !sent.contains('\n'));
    const QUrl received = QUrl::fromEncoded(sent, QUrl::StrictMode);
    FuzzInput::check(SingleInstanceChannel::isForwardable(received) && received == url);
    return 0;
}

/*
 * Turns path text into a painter path in one pass. parse() loops over a cursor that hands out
 * command letters and numbers, looks up how many numbers the command takes, and has apply() draw
 * it. Two values carry over between commands, the last control point and the last command, and the
 * smooth curves depend on both. A failure at any step drops the whole path, including what was
 * already drawn.
 */
#include "tour/SvgPathData.h"

#include <QList>

namespace SvgPathData {

namespace {

// A forward-only cursor. It holds a view, not a copy, so the text must outlive it.
class Reader
{
public:
    explicit Reader(QStringView data)
        : m_data(data)
    {
    }

    bool atEnd()
    {
        // Separators go first, so trailing blanks or commas count as the end and do not start
        // another round in parse().
        skipSeparators();
        return m_at >= m_data.size();
    }
    // The next command letter, or none when a number follows (the previous command repeats).
    std::optional<QChar> command()
    {
        skipSeparators();
        if (m_at < m_data.size() && m_data[m_at].isLetter())
            return m_data[m_at++];
        return std::nullopt;
    }
    std::optional<double> number()
    {
        skipSeparators();
        // Takes the longest run that looks like a number. A sign is accepted only at the start or
        // after the exponent letter, so "10-20" reads as 10 and then -20.
        const qsizetype start = m_at;
        if (m_at < m_data.size() && (m_data[m_at] == u'-' || m_data[m_at] == u'+'))
            ++m_at;
        while (m_at < m_data.size() && (m_data[m_at].isDigit() || m_data[m_at] == u'.'))
            ++m_at;
        if (m_at < m_data.size() && (m_data[m_at] == u'e' || m_data[m_at] == u'E')) {
            ++m_at;
            if (m_at < m_data.size() && (m_data[m_at] == u'-' || m_data[m_at] == u'+'))
                ++m_at;
            while (m_at < m_data.size() && m_data[m_at].isDigit())
                ++m_at;
        }
        // An empty run, as when a letter stands where a number should, fails the conversion too;
        // that is how a missing number shows.
        bool ok = false;
        const double value = m_data.sliced(start, m_at - start).toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return value;
    }
    // `count` numbers, or none when any is missing.
    std::optional<QList<double>> numbers(int count)
    {
        // A count of 0, as for Z, gives an empty list, which still counts as success.
        QList<double> values;
        for (int i = 0; i < count; ++i) {
            const auto value = number();
            if (!value)
                return std::nullopt;
            values.append(*value);
        }
        return values;
    }

private:
    void skipSeparators()
    {
        while (m_at < m_data.size() && (m_data[m_at].isSpace() || m_data[m_at] == u','))
            ++m_at;
    }

    QStringView m_data;
    qsizetype m_at = 0;
};

int argumentCount(QChar command)
{
    switch (command.toUpper().unicode()) {
    case 'M':
    case 'L':
    case 'T':
        return 2;
    case 'H':
    case 'V':
        return 1;
    case 'C':
        return 6;
    case 'S':
    case 'Q':
        return 4;
    case 'Z':
        return 0;
    // Unknown letters, arcs among them, get -1, which makes parse() give up.
    default:
        return -1;
    }
}

// Draws one command with its numbers onto `path`; `control` is the last curve's control
// point, which the smooth forms mirror.
void apply(QPainterPath &path, QChar command, const QList<double> &n, QPointF &control, QChar &previous)
{
    const bool relative = command.isLower();
    // Taken once, before anything is drawn, so all points of a relative curve are measured from
    // where the command began. At (10, 20), "l 5 5" ends at (15, 25).
    const QPointF origin = relative ? path.currentPosition() : QPointF();
    const auto at = [&](int i) { return origin + QPointF(n[i], n[i + 1]); };
    const QPointF current = path.currentPosition();
    const QChar upper = command.toUpper();
    const QChar previousUpper = previous.toUpper();
    // Reflects the last control point through the current point: current (10, 10) and control (8,
    // 6) give (12, 14). After a command of another family there is nothing to mirror, and the
    // current point itself serves.
    const auto mirrored = [&](bool cubic) {
        const bool follows = cubic ? (previousUpper == u'C' || previousUpper == u'S')
                                   : (previousUpper == u'Q' || previousUpper == u'T');
        return follows ? 2 * current - control : current;
    };
    switch (upper.unicode()) {
    case 'M':
        path.moveTo(at(0));
        break;
    case 'L':
        path.lineTo(at(0));
        break;
    case 'H':
        path.lineTo((relative ? current.x() : 0) + n[0], current.y());
        break;
    case 'V':
        path.lineTo(current.x(), (relative ? current.y() : 0) + n[0]);
        break;
    case 'C':
        control = at(2);
        path.cubicTo(at(0), control, at(4));
        break;
    case 'S': {
        // Must come before control is overwritten, because mirrored() reads the old one.
        const QPointF first = mirrored(true);
        control = at(0);
        path.cubicTo(first, control, at(2));
        break;
    }
    case 'Q':
        control = at(0);
        path.quadTo(control, at(2));
        break;
    case 'T':
        // The mirrored point becomes the new control point, so a chain of T commands keeps
        // reflecting.
        control = mirrored(false);
        path.quadTo(control, at(0));
        break;
    case 'Z':
        path.closeSubpath();
        break;
    }
    previous = command;
}

} // namespace

std::optional<QPainterPath> parse(QStringView data)
{
    Reader reader(data);
    QPainterPath path;
    QPointF control;
    QChar previous;
    QChar command;
    while (!reader.atEnd()) {
        // With no letter the previous command stays in force. Z is refused here because it takes
        // no numbers: on "Z 5" the cursor would stay at the 5 and the loop would not end.
        if (const auto next = reader.command())
            command = *next;
        else if (command.isNull() || command.toUpper() == u'Z')
            return std::nullopt; // numbers with no command to take them
        const int count = argumentCount(command);
        if (count < 0)
            return std::nullopt;
        const auto numbers = reader.numbers(count);
        if (!numbers)
            return std::nullopt;
        // Drawn before the command is changed below, so "M0 0 10 10" moves to the origin and then
        // draws a line to (10, 10).
        apply(path, command, *numbers, control, previous);
        // Further pairs after a move are lines.
        if (command == u'M')
            command = u'L';
        else if (command == u'm')
            command = u'l';
    }
    // Empty data ends up here as well and gives an empty path, not none.
    return path;
}

} // namespace SvgPathData

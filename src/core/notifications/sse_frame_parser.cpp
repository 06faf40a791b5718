#include "core/notifications/sse_frame_parser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zantiro {

std::vector<SseFrame> SseFrameParser::feed(QStringView text)
{
    // CRLF line ends frame the same way as LF ones; a CR alone at the end may still meet its LF.
    QString normalized;
    if (text.contains(QLatin1Char('\r'))) {
        normalized = text.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text = normalized;
    }
    if (m_buffer.endsWith(QLatin1Char('\r')) && text.startsWith(QLatin1Char('\n')))
        m_buffer.chop(1);
    // The buffer holds no blank line: one can only start at its last character or in the new text.
    const qsizetype from = std::max<qsizetype>(0, m_buffer.size() - 1);
    m_buffer += text;

    std::vector<SseFrame> frames;
    const QStringView blankLine = u"\n\n";
    qsizetype start = 0;
    for (qsizetype end = m_buffer.indexOf(blankLine, from); end >= 0;
         end = m_buffer.indexOf(blankLine, start)) {
        if (std::optional<SseFrame> frame = _parseOne(QStringView(m_buffer).sliced(start, end - start)))
            frames.push_back(std::move(*frame));
        start = end + 2;
    }
    // Cut once per feed, not once per frame: a chunk of many small events stays linear.
    m_buffer.remove(0, start);
    if (m_buffer.size() > m_maxPending) {
        m_overflowed = true;
        m_buffer = QString();
    }
    return frames;
}

void SseFrameParser::reset()
{
    m_buffer = QString();
    m_overflowed = false;
}

std::optional<SseFrame> SseFrameParser::_parseOne(QStringView frameText)
{
    static const QString eventPrefix = QStringLiteral("event:");
    static const QString dataPrefix = QStringLiteral("data:");
    SseFrame frame;
    bool hasData = false;
    for (const QStringView line : frameText.split(QLatin1Char('\n'))) {
        if (line.startsWith(eventPrefix)) {
            frame.event = line.sliced(eventPrefix.size()).trimmed().toString();
        } else if (line.startsWith(dataPrefix)) {
            frame.data.append(line.sliced(dataPrefix.size()).trimmed().toString());
            hasData = true;
        }
        // Comments (":..."), id and retry fields and anything else carry nothing for us.
    }
    if (!frame.event && !hasData)
        return std::nullopt;
    return frame;
}

std::optional<qint64> extractNotificationId(const SseFrame& frame)
{
    if (frame.event != QStringLiteral("notification-created") || frame.data.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(frame.data.join(QLatin1Char('\n')).toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonValue id = doc.object().value(QStringLiteral("notificationId"));
    if (!id.isDouble())
        return std::nullopt;
    const double whole = std::trunc(id.toDouble());
    // Out of range for an id: not one we could look up.
    if (!(whole >= double(std::numeric_limits<qint64>::min())
            && whole < double(std::numeric_limits<qint64>::max())))
        return std::nullopt;
    return qint64(whole);
}

} // namespace zantiro

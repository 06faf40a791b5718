#include "core/notifications/sse_frame_parser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace zantiro {

std::vector<SseFrame> SseFrameParser::feed(const QString& text)
{
    m_buffer += text;
    // CRLF line ends frame the same way as LF ones; a CR alone at the end may still meet its LF.
    m_buffer.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::vector<SseFrame> frames;
    qsizetype end = m_buffer.indexOf(QStringLiteral("\n\n"));
    while (end >= 0) {
        const QString frameText = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        if (std::optional<SseFrame> frame = _parseOne(frameText))
            frames.push_back(std::move(*frame));
        end = m_buffer.indexOf(QStringLiteral("\n\n"));
    }
    return frames;
}

std::optional<SseFrame> SseFrameParser::_parseOne(const QString& frameText)
{
    static const QString eventPrefix = QStringLiteral("event:");
    static const QString dataPrefix = QStringLiteral("data:");
    SseFrame frame;
    bool hasData = false;
    const QStringList lines = frameText.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(eventPrefix)) {
            frame.event = line.mid(eventPrefix.size()).trimmed();
        } else if (line.startsWith(dataPrefix)) {
            frame.data.append(line.mid(dataPrefix.size()).trimmed());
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
    if (!(whole >= double(std::numeric_limits<qint64>::min()) && whole < double(std::numeric_limits<qint64>::max())))
        return std::nullopt;
    return qint64(whole);
}

} // namespace zantiro

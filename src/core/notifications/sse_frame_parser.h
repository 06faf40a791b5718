#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zantiro {

// One server-sent event: its "event:" name (none without that line) and its "data:" values.
struct SseFrame {
    std::optional<QString> event;
    QStringList data;

    bool operator==(const SseFrame&) const = default;
};

// Cuts a stream of text into events. A frame ends at a blank line; text after the last one waits
// for the next feed.
class SseFrameParser {
public:
    // The frames completed by this text, in order; frames without event and data lines are dropped.
    std::vector<SseFrame> feed(const QString& text);
    // Forgets text not yet ending a frame (a new connection starts clean).
    void reset() { m_buffer.clear(); }
    const QString& buffer() const { return m_buffer; }

    static std::optional<SseFrame> _parseOne(const QString& frameText);

private:
    QString m_buffer;
};

// The id of a "notification-created" event whose data is a JSON object with a numeric
// "notificationId" (a fraction cut toward zero); none for anything else.
std::optional<qint64> extractNotificationId(const SseFrame& frame);

} // namespace zantiro

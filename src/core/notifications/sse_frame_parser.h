#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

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
// for the next feed. Each feed scans only the text it brings, so a long frame costs its length once.
class SseFrameParser {
public:
    // Characters of an unfinished event: far above any event this app reads (a notification id is
    // a few dozen), small enough that holding it costs nothing.
    static constexpr qsizetype kDefaultMaxPending = 256 * 1024;

    explicit SseFrameParser(qsizetype maxPending = kDefaultMaxPending)
        : m_maxPending(maxPending)
    {
    }

    // The frames completed by this text, in order; frames without event and data lines are dropped.
    // When the text left waiting grows above the cap it is dropped and overflowed() turns true.
    std::vector<SseFrame> feed(QStringView text);
    // Forgets text not yet ending a frame (a new connection starts clean).
    void reset();
    const QString& buffer() const { return m_buffer; }
    // The unfinished frame outgrew the cap: the stream is not one to read on.
    bool overflowed() const { return m_overflowed; }

    static std::optional<SseFrame> _parseOne(QStringView frameText);

private:
    qsizetype m_maxPending;
    QString m_buffer;
    bool m_overflowed = false;
};

// The id of a "notification-created" event whose data is a JSON object with a numeric
// "notificationId" (a fraction cut toward zero); none for anything else.
std::optional<qint64> extractNotificationId(const SseFrame& frame);

} // namespace zantiro

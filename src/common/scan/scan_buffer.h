#pragma once

#include <QDateTime>
#include <QString>
#include <Qt>

#include <optional>

namespace zantiro {

class Clock;

// What a keyboard-wedge scanner types: printable characters less than 120 ms apart, ended by
// Enter. Keys typed by hand further apart never gather into one code.
class ScanBuffer {
public:
    static constexpr qint64 kGapMs = 120;

    explicit ScanBuffer(const Clock& clock);

    // One key press; the code, trimmed, when Enter ends a buffer that holds one.
    std::optional<QString> press(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    QString text() const { return m_buffer; }

private:
    const Clock& m_clock;
    QString m_buffer;
    std::optional<QDateTime> m_lastKept;
};

} // namespace zantiro

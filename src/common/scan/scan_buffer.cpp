/*
 * Gathers single key presses into a scanned code, using the clock to decide which characters
 * belong together. Enter empties the buffer and hands over its trimmed text, or nothing when only
 * blanks were held.
 */
#include "common/scan/scan_buffer.h"

#include "core/platform/clock.h"

namespace zantiro {

ScanBuffer::ScanBuffer(const Clock& clock)
    : m_clock(clock)
{
}

namespace {

// The keypad's operators, whatever the layout writes for them.
QString keypadText(int key)
{
    switch (key) {
    case Qt::Key_Plus:
        return QStringLiteral("+");
    case Qt::Key_Minus:
        return QStringLiteral("-");
    case Qt::Key_Asterisk:
        return QStringLiteral("*");
    case Qt::Key_Slash:
        return QStringLiteral("/");
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return QStringLiteral(".");
    default:
        return {};
    }
}

} // namespace

std::optional<QString> ScanBuffer::press(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QString code = m_buffer.trimmed();
        m_buffer.clear();
        return code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    }
    if (key == Qt::Key_Backspace) {
        m_buffer.chop(1);
        return std::nullopt;
    }
    QString typed = modifiers.testFlag(Qt::KeypadModifier) ? keypadText(key) : QString();
    if (typed.isEmpty())
        typed = text;
    // Keeps one printable ASCII character per press. Other keys touch neither the buffer nor
    // m_lastKept, so a Shift press between two characters does not break a code.
    if (typed.size() != 1 || typed.at(0).unicode() < 32 || typed.at(0).unicode() > 126)
        return std::nullopt;
    const QDateTime now = m_clock.now();
    // Measured from the last kept character: after 120 ms the code goes on, after 121 ms a new one
    // begins.
    if (m_lastKept && m_lastKept->msecsTo(now) > kGapMs)
        m_buffer.clear();
    m_lastKept = now;
    m_buffer.append(typed);
    return std::nullopt;
}

} // namespace zantiro

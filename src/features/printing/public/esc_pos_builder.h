#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace zantiro {

// A text the printer cannot be sent: a character outside Latin-1 after the builder's replacements.
class EscPosEncodingError : public std::runtime_error {
public:
    explicit EscPosEncodingError(const QString& text);
};

// The printable width of a paper, in dots, and how many characters of the normal font fit on a line.
struct EscPosProfile {
    int dots = 384;
    int charsPerLine = 32;

    static EscPosProfile narrow() { return { 384, 32 }; } // 58 mm
    static EscPosProfile wide() { return { 512, 42 }; } // 80 mm
    static EscPosProfile extraWide() { return { 576, 48 }; }

    // The width of one character, in dots, at a width factor.
    double charWidth(int widthFactor = 1) const { return double(dots) / charsPerLine * widthFactor; }
};

enum class EscPosAlign { left, center, right };

struct EscPosStyle {
    EscPosAlign align = EscPosAlign::left;
    bool bold = false;
    int width = 1; // 1 to 8
    int height = 1; // 1 to 8

    friend bool operator==(const EscPosStyle&, const EscPosStyle&) = default;
};

// One column of a row: `units` of the row's 12.
struct EscPosColumn {
    QString text;
    int units = 12;
    EscPosStyle style = {};
};

// Writes ESC/POS commands for one job. The current style persists from line to line and is sent
// only where it changes, so a job's bytes depend on the order of its lines.
class EscPosBuilder {
public:
    explicit EscPosBuilder(EscPosProfile profile);

    const EscPosProfile& profile() const { return m_profile; }

    void reset();
    // A full-width line; the printer centres or right-aligns it, nothing is cut or wrapped here.
    void text(const QString& text, const EscPosStyle& style = {});
    // The character repeated across the paper, in the default style.
    void rule(QChar c);
    void blank() { rule(QLatin1Char(' ')); }
    // Columns whose units add up to 12; a text longer than its column goes on continuation rows.
    void row(const QList<EscPosColumn>& columns);
    void feed(int lines = 2);
    void cutPartial() { cut(0x31); }
    void cutFull() { cut(0x30); }

    const QByteArray& bytes() const { return m_bytes; }

    // Latin-1 after a few typographic replacements; throws EscPosEncodingError otherwise.
    static QByteArray encode(const QString& text);

private:
    void cut(char mode);
    void position(double dots);
    void applyStyle(const EscPosStyle& style);
    void rowOf(const QList<QByteArray>& texts, const QList<EscPosColumn>& columns);
    double columnStart(int unit) const;

    EscPosProfile m_profile;
    EscPosStyle m_current;
    QByteArray m_bytes;
};

} // namespace zantiro

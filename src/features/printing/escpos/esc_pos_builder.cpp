/*
 * Builds a ticket as a growing buffer of ESC/POS commands and Latin-1 text. Lines and table rows
 * follow the same path: the text is encoded, the print position set, the style applied, and the
 * bytes appended. The builder remembers the style last sent so that applyStyle can send the
 * differences alone, which means m_current has to match the printer's real state. Text too long
 * for its table column runs on in further lines below.
 */
#include "features/printing/public/esc_pos_builder.h"

#include <cmath>

namespace zantiro {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kGs = 0x1D;
constexpr char kFs = 0x1C;
constexpr char kLf = 0x0A;
// Dots kept free at the right end of every column.
constexpr double kColumnGap = 5;

char alignCode(EscPosAlign align)
{
    switch (align) {
    case EscPosAlign::center:
        return 0x31;
    case EscPosAlign::right:
        return 0x32;
    case EscPosAlign::left:
        break;
    }
    return 0x30;
}

} // namespace

EscPosEncodingError::EscPosEncodingError(const QString& text)
    : std::runtime_error(QStringLiteral("Texte non encodable en Latin-1 : %1").arg(text).toStdString())
{
}

EscPosBuilder::EscPosBuilder(EscPosProfile profile)
    : m_profile(profile)
{
}

// Gives one byte per UTF-16 unit, so the size of the result is also the number of printed
// characters, which rowOf relies on. A few typographic signs become plain ASCII; a unit above 0xFF
// without such a substitute throws.
QByteArray EscPosBuilder::encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x2019: // right single quotation mark
        case 0x00B4: // acute accent
            out.append('\'');
            break;
        case 0x00BB: // right-pointing double angle quotation mark
            out.append('"');
            break;
        case 0x00A0: // no-break space
            out.append(' ');
            break;
        case 0x2022: // bullet
            out.append('.');
            break;
        default:
            if (c.unicode() > 0xFF)
                throw EscPosEncodingError(text);
            out.append(char(c.unicode()));
        }
    }
    return out;
}

void EscPosBuilder::reset()
{
    m_bytes.append(kEsc).append('@');
    // ESC @ puts the printer back to its default style. Keeping the old style here would make
    // applyStyle skip commands the printer needs again.
    m_current = EscPosStyle {};
}

void EscPosBuilder::position(double dots)
{
    const int at = std::max(0, int(std::round(dots)));
    // The position goes out low byte first: 300 dots are 0x2C then 0x01.
    m_bytes.append(kEsc).append('$').append(char(at & 0xFF)).append(char((at >> 8) & 0xFF));
}

void EscPosBuilder::applyStyle(const EscPosStyle& style)
{
    if (style.align != m_current.align)
        m_bytes.append(kEsc).append('a').append(alignCode(style.align));
    if (style.bold != m_current.bold)
        m_bytes.append(kEsc).append('E').append(char(style.bold ? 1 : 0));
    // Both factors share one byte, width in the high half and height in the low, each less one:
    // double width at normal height is 0 + 16 * 1 = 0x10.
    if (style.width != m_current.width || style.height != m_current.height)
        m_bytes.append(kGs).append('!').append(char((style.height - 1) + 16 * (style.width - 1)));
    // FS . leaves the multi-byte character mode, so the bytes that follow print as single
    // characters. It is sent even when the style has not changed.
    m_bytes.append(kFs).append('.');
    m_current = style;
}

void EscPosBuilder::text(const QString& text, const EscPosStyle& style)
{
    // Encoded before anything is appended, so a text that throws leaves the buffer as it was.
    const QByteArray encoded = encode(text);
    position(0);
    applyStyle(style);
    m_bytes.append(encoded).append(kLf);
}

void EscPosBuilder::rule(QChar c) { text(QString(m_profile.charsPerLine, c)); }

// The paper is divided into 12 units. On 576 dots, unit 6 starts at 6 * 576 / 12 - 1 = 287, while
// unit 0 starts at 0 without the one-dot shift.
double EscPosBuilder::columnStart(int unit) const
{
    return unit == 0 ? 0.0 : double(unit) * m_profile.dots / 12 - 1;
}

void EscPosBuilder::row(const QList<EscPosColumn>& columns)
{
    QList<QByteArray> texts;
    texts.reserve(columns.size());
    // The whole row is encoded first: a bad last column throws before the first one is written.
    for (const EscPosColumn& column : columns)
        texts.append(encode(column.text));
    rowOf(texts, columns);
}

void EscPosBuilder::rowOf(const QList<QByteArray>& texts, const QList<EscPosColumn>& columns)
{
    QList<QByteArray> rest(texts.size());
    bool continues = false;
    int unit = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const EscPosColumn& column = columns[i];
        const double charWidth = m_profile.charWidth(column.style.width);
        const double start = columnStart(unit);
        const double end = columnStart(unit + column.units) - kColumnGap;
        unit += column.units;
        // Whole characters that fit: from 0 to 282 dots at 12 dots each, 23.5 becomes 23. A text
        // of 30 then shows 23 here and leaves 7 for the next line.
        const qsizetype capacity = qsizetype(std::floor((end - start) / charWidth));
        QByteArray shown = texts[i];
        if (shown.size() > capacity) {
            rest[i] = shown.mid(capacity);
            shown.truncate(capacity);
            continues = true;
        }
        double at = start;
        // A right-aligned text is set back from the column's end by its own width: 5 characters of
        // 12 dots ending at 282 start at 222.
        if (column.style.align == EscPosAlign::right)
            at = end - double(shown.size()) * charWidth;
        else if (column.style.align == EscPosAlign::center)
            at = start + (end - start) / 2 - double(shown.size()) * charWidth / 2;
        position(at);
        applyStyle(column.style);
        m_bytes.append(shown);
    }
    m_bytes.append(kLf);
    // The leftovers are printed as a row of their own under the same columns; a column already
    // finished passes an empty text and keeps its place.
    if (continues)
        rowOf(rest, columns);
}

void EscPosBuilder::feed(int lines) { m_bytes.append(kEsc).append('d').append(char(lines)); }

void EscPosBuilder::cut(char mode)
{
    // The five line feeds move the last printed lines on before GS V cuts.
    m_bytes.append(QByteArray(5, kLf)).append(kGs).append('V').append(mode);
}

} // namespace zantiro

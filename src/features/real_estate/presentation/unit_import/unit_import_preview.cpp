/*
 * Turns the raw bytes of a chosen file into what the wizard shows before anything is sent, and
 * supplies the header and template that the file is measured against. Both readers decode the
 * bytes as UTF-8, walk the text line by line, skip blank lines and take the first remaining line
 * as the header, whatever it holds. They keep no state between calls.
 */
#include "features/real_estate/presentation/unit_import/unit_import_preview.h"

#include <QStringDecoder>
#include <QStringTokenizer>

#include <optional>

namespace zantiro {

namespace {

constexpr QChar kByteOrderMark(0xFEFF);

// Blank once the byte-order marks a text editor may leave are ignored too.
bool isBlank(QStringView line)
{
    for (const QChar c : line)
        if (!c.isSpace() && c != kByteOrderMark)
            return false;
    return true;
}

QString previewSlice(QStringView line)
{
    // A line of exactly 200 characters stays whole; one of 201 becomes its first 200 and the
    // ellipsis.
    return line.size() <= kPreviewLineChars ? line.toString()
                                            : line.first(kPreviewLineChars).toString() + QChar(0x2026);
}

} // namespace

QString unitImportHeader()
{
    // unitImportNumbers relies on NumeroUnite being the third column here; moving it means
    // changing the index there.
    return QStringLiteral(
        "Bloc;Etage;NumeroUnite;Type;SurfaceHabitable;SurfaceTotale;PrixVente;Orientation;NombrePieces");
}

QByteArray unitImportTemplate()
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + unitImportHeader().toUtf8()
        + QByteArrayLiteral("\nA;1;A-101;Appartement;75;80;450000;Sud;3\n");
}

UnitImportPreview parseUnitImportPreview(const QByteArray& bytes)
{
    // The mark is kept here, as any other character, and dropped from the header only.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decode(bytes);
    UnitImportPreview preview;
    std::optional<QString> header;
    // Views of the text, one line at a time: only what is shown is copied.
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        // Cut before the line is counted or sliced, so a CRLF file previews the same as an LF one.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (isBlank(line))
            continue;
        if (!header) {
            QString first = line.toString();
            const qsizetype mark = first.indexOf(kByteOrderMark);
            // Only the first mark goes, wherever it stands in the line; a second one stays and
            // makes the comparison below fail.
            if (mark >= 0)
                first.remove(mark, 1);
            header = first;
            continue;
        }
        if (preview.dataLines.size() < kPreviewLines)
            preview.dataLines.append(previewSlice(line));
        // Counted even when the line is not kept: 12 lines of data give 5 in dataLines and a count
        // of 12.
        ++preview.dataLineCount;
    }
    if (!header) {
        // The field starts as true, so a file with no header at all has to be marked as a mismatch
        // here.
        preview.headerMatches = false;
        return preview;
    }
    preview.headerFields = header->split(QLatin1Char(';'));
    for (QString& field : preview.headerFields)
        field = previewSlice(field);
    // The comparison uses the whole header, not the cut fields, and forgives blanks at either end
    // only.
    preview.headerMatches = header->trimmed() == unitImportHeader();
    return preview;
}

QStringList unitImportNumbers(const QByteArray& bytes)
{
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decode(bytes);
    QStringList numbers;
    bool header = true;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        if (isBlank(line))
            continue;
        if (header) {
            header = false;
            continue;
        }
        qsizetype field = 0;
        for (QStringView value : QStringTokenizer(line, u';')) {
            // Counting from zero, 2 is the third field: "A;1; A-101 ;Parking" gives "A-101". A
            // line with fewer fields adds nothing, and repeated numbers are all kept.
            if (field++ != 2)
                continue;
            if (const QStringView number = value.trimmed(); !number.isEmpty())
                numbers.append(number.toString());
            break;
        }
    }
    return numbers;
}

QString unitImportFileLine(const QString& name, qint64 size)
{
    // The last dot counts, so 1536 bytes of "lots.v2.csv" read "1.5 Ko · csv"; a name without a
    // dot is shown whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return QString::number(double(size) / 1024.0, 'f', 1) + QStringLiteral(" Ko · ")
        + (dot >= 0 ? name.mid(dot + 1) : name);
}

} // namespace zantiro

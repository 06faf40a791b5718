#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zantiro {

// The largest unit file the wizard reads and sends: some 200,000 units.
inline constexpr qint64 kMaxUnitImportBytes = 16 * 1024 * 1024;
// The characters of a line the preview shows; a longer one is cut, with "…".
inline constexpr qsizetype kPreviewLineChars = 200;
// The lines of data the preview shows.
inline constexpr qsizetype kPreviewLines = 5;

// The exact first line of a unit import file.
QString unitImportHeader();
// What "Télécharger le modèle CSV" saves: the UTF-8 byte-order mark, the header and one example
// line, each ended by a line feed.
QByteArray unitImportTemplate();

// The local look at a chosen file; the server alone reads its rows.
struct UnitImportPreview {
    QStringList headerFields;
    // The first kPreviewLines lines of data, each cut to kPreviewLineChars.
    QStringList dataLines;
    qsizetype dataLineCount = 0;
    bool headerMatches = true;
    bool operator==(const UnitImportPreview&) const = default;
};

// Invalid UTF-8 becomes U+FFFD; lines split at "\r?\n"; a line of blanks (or byte-order marks) is
// left out; the first line's first byte-order mark is dropped before it is compared, case and all.
// What it keeps of the lines is bounded: a file of one 50 MB line previews as one cut line.
UnitImportPreview parseUnitImportPreview(const QByteArray& bytes);

// The unit numbers of a file's lines of data (its third field), in order; blank ones left out.
QStringList unitImportNumbers(const QByteArray& bytes);

// 12600 bytes -> "12.3 Ko · csv".
QString unitImportFileLine(const QString& name, qint64 size);

} // namespace zantiro

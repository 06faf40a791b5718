#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zantiro {

// The exact first line of a unit import file.
QString unitImportHeader();
// What "Télécharger le modèle CSV" saves: the UTF-8 byte-order mark, the header and one example
// line, each ended by a line feed.
QByteArray unitImportTemplate();

// The local look at a chosen file; the server alone reads its rows.
struct UnitImportPreview {
    QStringList headerFields;
    QStringList dataLines;
    bool headerMatches = true;
    bool operator==(const UnitImportPreview&) const = default;
};

// Invalid UTF-8 becomes U+FFFD; lines split at "\r?\n"; a line of blanks (or byte-order marks) is
// left out; the first line's first byte-order mark is dropped before it is compared, case and all.
UnitImportPreview parseUnitImportPreview(const QByteArray& bytes);

// 12600 bytes -> "12.3 Ko · csv".
QString unitImportFileLine(const QString& name, qint64 size);

} // namespace zantiro

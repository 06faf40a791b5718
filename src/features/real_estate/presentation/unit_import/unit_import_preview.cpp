#include "features/real_estate/presentation/unit_import/unit_import_preview.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace zantiro {

namespace {

constexpr QChar kByteOrderMark(0xFEFF);

// Blank once the byte-order marks a text editor may leave are ignored too.
bool isBlank(const QString& line)
{
    for (const QChar c : line)
        if (!c.isSpace() && c != kByteOrderMark)
            return false;
    return true;
}

} // namespace

QString unitImportHeader()
{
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
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    // The mark is kept here, as any other character, and dropped from the header only.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decode(bytes);
    QStringList kept;
    for (const QString& line : text.split(lineEnd))
        if (!isBlank(line))
            kept.append(line);
    UnitImportPreview preview;
    if (kept.isEmpty()) {
        preview.headerMatches = false;
        return preview;
    }
    QString header = kept.takeFirst();
    const qsizetype mark = header.indexOf(kByteOrderMark);
    if (mark >= 0)
        header.remove(mark, 1);
    preview.headerFields = header.split(QLatin1Char(';'));
    preview.headerMatches = header.trimmed() == unitImportHeader();
    preview.dataLines = kept;
    return preview;
}

QString unitImportFileLine(const QString& name, qint64 size)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return QString::number(double(size) / 1024.0, 'f', 1) + QStringLiteral(" Ko · ")
        + (dot >= 0 ? name.mid(dot + 1) : name);
}

} // namespace zantiro

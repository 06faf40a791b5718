#pragma once

#include "common/attachments/attachment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro::project_create {

// What the documents step takes: these extensions (lower case, in this order), 50 Mo a file.
const QStringList& acceptedDocumentExtensions();
inline constexpr qint64 kMaxDocumentBytes = 52'428'800;
inline constexpr int kDocumentsPerPage = 8;
inline constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

// A document a project's file should hold, known by words of its file name.
struct RequiredDocument {
    QString label;
    QStringList keywords;
};
const QList<RequiredDocument>& requiredDocuments();
// Some document's file name holds one of the words, case ignored; categories do not count.
bool hasRequiredDoc(const QList<Attachment>& documents, const QStringList& keywords);

// "Nouveau" or "Mis à jour" for a week (whole days, cut toward zero) after it was added, then
// "Actif"; "Actif" when the date is unknown.
QString documentStatus(const Attachment& document, const QDateTime& now);
// The category code a document counts under: "OTHER" without one.
QString documentCategoryCode(const Attachment& document);

struct DocumentFilters {
    QString search;
    std::optional<QString> category; // a code
    std::optional<QString> type; // an upper-case extension
    std::optional<QString> status;
};
// The documents passing every filter that is set, in the list's order.
QList<Attachment> filteredDocuments(
    const QList<Attachment>& documents, const DocumentFilters& filters, const QDateTime& now);

// One page of the filtered documents, the asked page brought back within the pages there are.
struct DocumentPage {
    int page = 0;
    int pageCount = 1;
    QList<Attachment> items;
    // "Affichage de 9 à 16 sur 17 documents"
    QString rangeText;
};
DocumentPage documentPage(const QList<Attachment>& filtered, int askedPage);

// "0 document", "1 document", "2 documents".
QString documentCountText(int count);
// The sizes added up (an unknown one counts 0) in Mo, one decimal after a point: "3.5 Mo".
QString totalWeightText(const QList<Attachment>& documents);
// The latest addedAt as dd/MM/yyyy; "—" when none is known.
QString lastUpdateText(const QList<Attachment>& documents);
// A document already named so, case ignored.
bool hasDocumentNamed(const QList<Attachment>& documents, const QString& fileName);
QString duplicateMessage(const QString& fileName);
// The text after the last ".", lower case; empty without one.
QString extensionOf(const QString& fileName);
// Why a new version cannot be that file; none when it can.
std::optional<QString> newVersionRefusal(const QString& fileName, qint64 bytes);
// The question asked when the new version's extension is not the document's; none when it is, or
// when the document's name has no extension.
std::optional<QString> versionMismatchQuestion(const QString& documentName, const QString& fileName);
// A date on the step: dd/MM/yyyy in the local time, "—" when unknown.
QString documentDay(const std::optional<QDateTime>& at);

} // namespace zantiro::project_create

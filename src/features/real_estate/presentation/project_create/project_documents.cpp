/*
 * Decides which files the documents step takes, and how its list is filtered, paged and described.
 * The list passes through filteredDocuments first and its result through documentPage, so page
 * numbers and ranges count only the documents that passed the filters. Both checks on a new
 * version read the file's ending through extensionOf, which makes them blind to case. The
 * attachments are only read, and the two tables are built once and never change.
 */
#include "features/real_estate/presentation/project_create/project_documents.h"

#include "common/dates/day_text.h"
#include "features/real_estate/presentation/real_estate_format.h"

#include <algorithm>
#include <cmath>

namespace zantiro::project_create {

namespace {

// The same unit as the size limit: 50 times this is kMaxDocumentBytes.
constexpr double kMega = 1'048'576.0;

} // namespace

const QStringList& acceptedDocumentExtensions()
{
    // Entries must stay lower case: newVersionRefusal looks up a lowered extension with an exact
    // match. Their order is also the order shown in its message.
    static const QStringList extensions { QStringLiteral("pdf"), QStringLiteral("docx"),
        QStringLiteral("xlsx"), QStringLiteral("dwg"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("png"), QStringLiteral("zip") };
    return extensions;
}

const QList<RequiredDocument>& requiredDocuments()
{
    // Accented and plain spellings are both listed because the match ignores case but not accents.
    // Keywords match anywhere in the name, so a short one catches more files.
    static const QList<RequiredDocument> table {
        { QStringLiteral("Permis de construire"), { QStringLiteral("permis") } },
        { QStringLiteral("Plans architecturaux"),
            { QStringLiteral("architect"), QStringLiteral("plan archi"), QStringLiteral("plan_archi") } },
        { QStringLiteral("Plan de masse"), { QStringLiteral("masse") } },
        { QStringLiteral("Étude géotechnique"),
            { QStringLiteral("geotechnique"), QStringLiteral("géotechnique"), QStringLiteral("geotech") } },
        { QStringLiteral("Grille de prix"),
            { QStringLiteral("grille de prix"), QStringLiteral("grille_prix"),
                QStringLiteral("grille prix") } },
        { QStringLiteral("Contrat type"),
            { QStringLiteral("contrat type"), QStringLiteral("contrat_type") } },
        { QStringLiteral("Assurance décennale"),
            { QStringLiteral("décennale"), QStringLiteral("decennale") } },
    };
    return table;
}

bool hasRequiredDoc(const QList<Attachment>& documents, const QStringList& keywords)
{
    // One matching file is enough, and the same file can satisfy several entries: "plan archi et
    // masse.pdf" counts for two. An empty list gives false.
    return std::ranges::any_of(documents, [&keywords](const Attachment& document) {
        const QString name = document.fileName.toLower();
        return std::ranges::any_of(
            keywords, [&name](const QString& keyword) { return name.contains(keyword.toLower()); });
    });
}

QString documentStatus(const Attachment& document, const QDateTime& now)
{
    if (!document.addedAt)
        return QStringLiteral("Actif");
    // Integer division cuts toward zero, as whole days do.
    const qint64 days = document.addedAt->secsTo(now) / kSecondsPerDay;
    if (days <= 7)
        return document.version == 1 ? QStringLiteral("Nouveau") : QStringLiteral("Mis à jour");
    return QStringLiteral("Actif");
}

QString documentCategoryCode(const Attachment& document)
{
    return documentCategoryOf(document.category).code;
}

QList<Attachment> filteredDocuments(
    const QList<Attachment>& documents, const DocumentFilters& filters, const QDateTime& now)
{
    // A search of blanks only becomes empty and filters nothing.
    const QString search = filters.search.trimmed().toLower();
    QList<Attachment> out;
    for (const Attachment& document : documents) {
        if (!search.isEmpty() && !document.fileName.toLower().contains(search))
            continue;
        if (filters.category && *filters.category != documentCategoryCode(document))
            continue;
        if (filters.type && *filters.type != document.fileTypeLabel())
            continue;
        // The status is worked out from the given now, so the whole list is judged at one moment.
        if (filters.status && *filters.status != documentStatus(document, now))
            continue;
        out.append(document);
    }
    return out;
}

DocumentPage documentPage(const QList<Attachment>& filtered, int askedPage)
{
    const int total = int(filtered.size());
    DocumentPage page;
    // Rounds up: 17 documents give (17 + 7) / 8 = 3 pages. An empty list still has one page, which
    // keeps the upper bound of the clamp below at 0 rather than -1.
    page.pageCount = total == 0 ? 1 : (total + kDocumentsPerPage - 1) / kDocumentsPerPage;
    page.page = std::clamp(askedPage, 0, page.pageCount - 1);
    const int first = page.page * kDocumentsPerPage;
    // The last page may be short, as mid stops at the end of the list: page index 2 of 17
    // documents starts at 16 and holds one.
    page.items = filtered.mid(first, kDocumentsPerPage);
    page.rangeText = QStringLiteral("Affichage de %1 à %2 sur %3 documents")
                         .arg(first + 1)
                         .arg(std::min(first + kDocumentsPerPage, total))
                         .arg(total);
    return page;
}

QString documentCountText(int count)
{
    return QString::number(count) + QStringLiteral(" document") + plural(count);
}

QString totalWeightText(const QList<Attachment>& documents)
{
    // Summed in 64 bits and divided only once at the end: 3670016 bytes give "3.5 Mo".
    qint64 bytes = 0;
    for (const Attachment& document : documents)
        bytes += document.fileSize.value_or(0);
    return QString::number(double(bytes) / kMega, 'f', 1) + QStringLiteral(" Mo");
}

QString lastUpdateText(const QList<Attachment>& documents)
{
    std::optional<QDateTime> latest;
    // Whole moments are compared, not days; documents without a date are passed over.
    for (const Attachment& document : documents)
        if (document.addedAt && (!latest || *document.addedAt > *latest))
            latest = document.addedAt;
    return documentDay(latest);
}

bool hasDocumentNamed(const QList<Attachment>& documents, const QString& fileName)
{
    // The whole name counts, extension included: "Plan.PDF" matches "plan.pdf", but "plan.docx"
    // does not.
    return std::ranges::any_of(documents, [&fileName](const Attachment& document) {
        return document.fileName.compare(fileName, Qt::CaseInsensitive) == 0;
    });
}

QString duplicateMessage(const QString& fileName)
{
    return QStringLiteral("Document dupliqué : un document nommé \"%1\" existe déjà. Utilisez \"Nouvelle "
                          "version\" sur ce document, ou renommez le fichier avant de l'ajouter.")
        .arg(fileName);
}

QString extensionOf(const QString& fileName)
{
    // "archive.tar.gz" gives "gz". The lower case is what lets callers compare the result
    // directly.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

std::optional<QString> newVersionRefusal(const QString& fileName, qint64 bytes)
{
    // The format is checked before the size, so a file failing both gets the format message. A
    // name without an extension is refused, as the list has no empty entry.
    const QString extension = extensionOf(fileName);
    if (!acceptedDocumentExtensions().contains(extension))
        return QStringLiteral("Format non autorisé : .%1. Formats acceptés : %2.")
            .arg(extension, acceptedDocumentExtensions().join(QStringLiteral(", ")).toUpper());
    // Exactly 52428800 bytes still pass; one more is refused.
    if (bytes > kMaxDocumentBytes)
        return QStringLiteral("Fichier trop volumineux : dépasse 50 Mo.");
    return std::nullopt;
}

std::optional<QString> versionMismatchQuestion(const QString& documentName, const QString& fileName)
{
    const QString original = extensionOf(documentName);
    const QString picked = extensionOf(fileName);
    // Extensions are compared as text, so replacing a "jpg" by a "jpeg" also asks the question.
    if (original.isEmpty() || original == picked)
        return std::nullopt;
    return QStringLiteral("Le nouveau fichier a un format différent (.%1) du document original (.%2). "
                          "Continuer ?")
        .arg(picked, original);
}

QString documentDay(const std::optional<QDateTime>& at)
{
    // Converted before the day is taken: 23:30 UTC shows as the next day where local time is an
    // hour ahead.
    return at ? DayText::slashed(at->toLocalTime()) : QStringLiteral("—");
}

} // namespace zantiro::project_create

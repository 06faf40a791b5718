#include "standin/routes/routes.h"

#include "standin/books/attachment_book.h"
#include "standin/books/real_estate_book.h"
#include "standin/routes/real_estate_api.h"
#include "standin/standin_server.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace zantiro::standin {

namespace {

// A one-page PDF showing its title, so that a demo document opens in any reader. Written by hand
// (no fonts needed, unlike QPdfWriter): the standard Helvetica in the Windows Latin-1 encoding.
QByteArray demoPdf(const QString& title)
{
    // One byte per character, as the font's declared encoding expects; UTF-8 would show each
    // accented letter as two characters.
    QByteArray text = title.toLatin1();
    // Backslashes go first, otherwise those added before the parentheses would be doubled in turn.
    // The title "A (b)" becomes "A \(b\)"; a bare parenthesis could end the PDF string early.
    text.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    const QByteArray content = "BT /F1 20 Tf 72 760 Td (" + text + ") Tj ET\n";
    // The order is the numbering: the entry at index i is written as object i + 1, and references
    // such as "4 0 R" rely on it. Inserting or moving an entry means renumbering them.
    const QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, since the cross-reference table needs the byte
        // where "1 0 obj" begins. The first offset is 9, the length of the header line.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // One more than the objects written, because the table opens with the reserved free entry 0:
    // five objects give 6, here and in /Size.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // The format wants entries of exactly 20 bytes: ten digits for the offset, then ten
    // characters, counting the space before the line end.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The demo project's documents, in the shared attachment book: a permit, a site plan and a budget.
void seedProjectDocuments(StandinServer& server)
{
    AttachmentBook& attachments = server.book<AttachmentBook>();
    // Dates are counted back from the book's own day, so the documents keep the same age relative
    // to the rest of the demo data.
    const QDate today = server.book<RealEstateBook>().today();
    struct Seed {
        const char* title;
        const char* category;
        int daysAgo;
    };
    const Seed seeds[] = {
        { "Permis de bâtir", "ADMINISTRATIVE", 120 },
        { "Plan de masse", "TECHNICAL", 90 },
        { "Budget prévisionnel", "FINANCIAL", 30 },
    };
    for (const Seed& seed : seeds) {
        AttachmentBook::Version version;
        version.entityType = QStringLiteral("REAL_ESTATE_PROJECT");
        version.entityId = RealEstateBook::kJasmins;
        // The titles hold accented letters, hence fromUtf8 here, while the plain ASCII category
        // can be read as Latin-1.
        version.fileName = QString::fromUtf8(seed.title) + QStringLiteral(".pdf");
        version.contentType = QByteArrayLiteral("application/pdf");
        version.bytes = demoPdf(QString::fromUtf8(seed.title) + QStringLiteral(" - Résidence Les Jasmins"));
        version.category = QString::fromLatin1(seed.category);
        version.addedBy = QStringLiteral("admin");
        version.addedAt
            = QDateTime(today.addDays(-seed.daysAgo), QTime(9, 30), Qt::UTC).toString(Qt::ISODate);
        attachments.add(version);
    }
}

} // namespace

QByteArray realEstateDemoPdf(const QString& title) { return demoPdf(title); }

void registerRealEstateRoutes(StandinServer& server)
{
    // The Api ends with this function, whereas the handlers registered through it go on running:
    // they may capture the book it hands out, not the Api itself.
    realestate::Api api(server);
    realestate::registerProjects(api);
    realestate::registerBudgetLines(api);
    realestate::registerPhases(api);
    realestate::registerUnits(api);
    realestate::registerSales(api);
    realestate::registerSiteCosts(api);
    realestate::registerProspects(api);
    server.seed([&] { seedProjectDocuments(server); });
}

} // namespace zantiro::standin

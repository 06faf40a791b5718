/*
 * Holds quotations as JSON records per tenant and takes them from draft to delivery note. create
 * and update send the editor's body through priced, which looks up names and products through the
 * readers and counts the totals again; step, prepareManufacturing and markDelivered then change
 * the held record in place. An accepted quotation that requires manufacturing must go through
 * prepareManufacturing before deliveryNoteRefusal lets it pass, and markDelivered relies on its
 * caller having asked. The flags these methods set are also what canClose reads to stop a
 * rejection or cancellation. seedDemo goes through create, then writes status and flags directly.
 */
#include "standin/books/quotation_book.h"

#include "common/money/sale_line_math.h"
#include "standin/books/book_helpers.h"
#include "standin/books/records.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// Turns a missing key into an explicit null. Inserting an undefined value into a QJsonObject would
// remove the key instead, and the record would lose the field.
QJsonValue stringOrNull(const QJsonValue& value) { return value.isString() ? value : QJsonValue(); }

// An empty name means that none was found, and it is stored as null so that it can't pass for a
// real but blank name.
QJsonValue nameOrNull(const QString& name) { return name.isEmpty() ? QJsonValue() : QJsonValue(name); }

// Filled by position in the table below, so the order of the fields matters: { 3, 48, 0.05 } is
// product 3, quantity 48, 5 % off.
struct QuotationDemoLine {
    int productId;
    double quantity;
    double discount; // a fraction
};

// Also filled by position. A null project or site becomes a JSON null in the body, and the status
// and flags are written over the record after create has made it.
struct DemoQuotation {
    const char* status;
    int clientId;
    int warehouseId; // 0: none
    const char* project;
    const char* site;
    // A percentage, 30 for 30 %, unlike the line discounts; priced passes it to Decimal::percent.
    double depositRate;
    // Accepted ones: needs manufacturing, prepared, delivery note issued.
    bool manufacturing;
    // Set on rows that also have manufacturing set, in keeping with prepareManufacturing, which
    // refuses the others.
    bool prepared;
    bool delivered;
    QList<QuotationDemoLine> lines;
};

// Every status, and the accepted ones at each step of their way to a delivery note.
QList<DemoQuotation> demoQuotations()
{
    // The position of a row decides its creation order, and so its number and date. A row put in
    // the middle shifts those of all rows after it; add new ones with that in mind.
    return {
        { "DRAFT", 2, 1, nullptr, nullptr, 0, false, false, false, { { 1, 12, 0 }, { 14, 6, 0 } } },
        { "DRAFT", 5, 1, "Magasin Nabeul", "Route de Tunis, Nabeul", 30, false, false, false,
            { { 3, 48, 0.05 }, { 27, 24, 0 }, { 52, 10, 0 } } },
        { "DRAFT", 3, 2, nullptr, nullptr, 0, false, false, false, { { 8, 3, 0 } } },
        { "DRAFT", 10, 3, "Équipement bureaux", "Zone industrielle Ben Arous", 20, false, false, false,
            { { 55, 40, 0.1 }, { 115, 40, 0.1 }, { 175, 12, 0 } } },
        { "DRAFT", 15, 1, nullptr, nullptr, 0, false, false, false, { { 56, 100, 0 }, { 116, 50, 0 } } },
        { "DRAFT", 20, 4, "Salon professionnel", "Parc des expositions, Sfax", 30, false, false, false,
            { { 2, 60, 0 }, { 62, 30, 0 } } },
        { "DRAFT", 7, 5, nullptr, nullptr, 0, false, false, false, { { 22, 5, 0 } } },
        { "DRAFT", 25, 1, "Chantier Lac 2", "Rue du Lac Léman, Tunis", 40, false, false, false,
            { { 60, 2, 0 }, { 120, 2, 0 }, { 180, 1, 0 } } },
        { "SENT", 30, 2, "Réception mariage", "Bizerte", 30, false, false, false,
            { { 4, 200, 0.05 }, { 16, 120, 0.05 } } },
        { "SENT", 35, 3, nullptr, nullptr, 0, false, false, false, { { 57, 24, 0 }, { 117, 24, 0 } } },
        { "SENT", 12, 1, nullptr, nullptr, 0, false, false, false, { { 9, 10, 0 } } },
        { "SENT", 40, 4, "Rénovation hôtel", "Boulevard du 14 Janvier, Sousse", 25, false, false, false,
            { { 24, 80, 0.1 }, { 48, 80, 0.1 }, { 72, 40, 0 } } },
        { "SENT", 45, 5, nullptr, nullptr, 0, false, false, false, { { 11, 30, 0 } } },
        { "SENT", 6, 1, nullptr, nullptr, 0, false, false, false, { { 33, 4, 0 }, { 45, 4, 0 } } },
        { "ACCEPTED", 5, 1, "Magasin Hammamet", "Avenue de la République, Hammamet", 30, false, false, false,
            { { 5, 36, 0 }, { 17, 36, 0 } } },
        { "ACCEPTED", 10, 3, "Mobilier sur mesure", "Ben Arous", 50, true, false, false,
            { { 60, 6, 0 }, { 120, 6, 0 } } },
        { "ACCEPTED", 20, 4, "Vitrines réfrigérées", "Sfax", 40, true, true, false, { { 180, 3, 0 } } },
        { "ACCEPTED", 25, 1, nullptr, nullptr, 30, false, false, true, { { 6, 20, 0 }, { 18, 20, 0 } } },
        { "ACCEPTED", 2, 2, nullptr, nullptr, 0, false, false, false, { { 7, 8, 0 } } },
        { "ACCEPTED", 15, 0, "Papeterie rentrée", nullptr, 20, false, false, false,
            { { 11, 500, 0.15 }, { 23, 300, 0.15 } } },
        { "ACCEPTED", 35, 5, nullptr, nullptr, 30, true, true, true, { { 240, 2, 0 } } },
        { "ACCEPTED", 40, 3, "Cuisine de l'hôtel", "Sousse", 30, false, false, true,
            { { 12, 10, 0 }, { 24, 10, 0 }, { 36, 10, 0 } } },
        { "ACCEPTED", 3, 1, nullptr, nullptr, 0, true, false, false, { { 252, 1, 0 } } },
        { "ACCEPTED", 45, 2, nullptr, nullptr, 10, false, false, false, { { 13, 50, 0 } } },
        { "REJECTED", 30, 1, nullptr, nullptr, 0, false, false, false, { { 19, 15, 0 } } },
        { "REJECTED", 4, 2, nullptr, nullptr, 0, false, false, false, { { 21, 2, 0 }, { 31, 2, 0 } } },
        { "REJECTED", 12, 3, "Comptoir", "Tunis", 20, false, false, false, { { 41, 6, 0.05 } } },
        { "CANCELED", 7, 4, nullptr, nullptr, 0, false, false, false, { { 43, 9, 0 } } },
        { "CANCELED", 20, 5, nullptr, nullptr, 30, false, false, false, { { 47, 12, 0 }, { 59, 12, 0 } } },
        { "CANCELED", 10, 1, nullptr, nullptr, 0, false, false, false, { { 53, 1, 0 } } },
        // Newest: a draft to take along the whole chain, manufacturing included.
        { "DRAFT", 10, 3, "Atelier sur mesure", "Ben Arous", 30, true, false, false,
            { { 60, 4, 0 }, { 120, 4, 0 } } },
    };
}

} // namespace

// Points into the tenant's list for changes in place, and is null when no quotation has the id. An
// append or a removal on that list can make the pointer stale.
QJsonObject* QuotationBook::stored(const QString& tenant, qint64 id)
{
    return tenantRecordWithId(m_companies, tenant, &Company::quotations, id);
}

// Quotations are appended as they are created, so reversing gives the newest first. The reversal
// works on a copy and leaves the held order alone.
QList<QJsonObject> QuotationBook::quotations(const QString& tenant) const
{
    QList<QJsonObject> out = m_companies.value(tenant).quotations;
    std::reverse(out.begin(), out.end());
    return out;
}

// Gives a copy, so changing the result doesn't touch the book; methods that write use stored.
std::optional<QJsonObject> QuotationBook::find(const QString& tenant, qint64 id) const
{
    return tenantRecordWithId(m_companies, tenant, &Company::quotations, id);
}

// The editor's body as the server stores it: names from the records, lines numbered in order,
// kept ids kept, new ones given, code and name from the catalogue, every total counted.
QJsonObject QuotationBook::priced(
    const QString& tenant, Company& company, QJsonObject record, const QJsonObject& body)
{
    // Empty when there is no reader or the id is not positive. nameOrNull then stores null, so an
    // unknown client doesn't stop the save.
    const auto name = [&tenant](const NameReader& reader, qint64 id) {
        return reader && id > 0 ? reader(tenant, id) : QString();
    };
    const qint64 clientId = body.value(QLatin1StringView("clientId")).toInteger();
    const QJsonValue warehouse = body.value(QLatin1StringView("warehouseId"));
    record.insert(QStringLiteral("clientId"), clientId);
    record.insert(QStringLiteral("clientName"), nameOrNull(name(m_readers.client, clientId)));
    // A missing warehouse stays null and does not become 0, because prepareManufacturing and
    // deliveryNoteRefusal test for a number to tell whether one was chosen.
    record.insert(QStringLiteral("warehouseId"), warehouse.isDouble() ? warehouse : QJsonValue());
    record.insert(QStringLiteral("warehouseName"),
        warehouse.isDouble() ? nameOrNull(name(m_readers.warehouse, warehouse.toInteger())) : QJsonValue());
    // A field absent from the body is set to null even if the held record had a value: an update
    // replaces these fields and does not merge them.
    for (const char* key : { "validUntil", "projectName", "siteAddress", "note" })
        record.insert(QLatin1StringView(key), stringOrNull(body.value(QLatin1StringView(key))));
    const double depositRate = body.value(QLatin1StringView("depositRate")).toDouble();
    record.insert(QStringLiteral("depositRate"), depositRate);

    QJsonArray lines;
    double totalHt = 0;
    double totalFodec = 0;
    double totalTva = 0;
    // One product that needs manufacturing is enough for the whole quotation. The answer comes
    // from the catalogue on each save, whatever the body says.
    bool manufacturing = false;
    for (const QJsonValue& value : body.value(QLatin1StringView("lines")).toArray()) {
        QJsonObject line = value.toObject();
        const qint64 productId = line.value(QLatin1StringView("productId")).toInteger();
        const std::optional<QuotationProduct> product
            = m_readers.product ? m_readers.product(tenant, productId) : std::nullopt;
        // The counter belongs to the company, so new line ids run on from one quotation to the
        // next.
        if (!line.value(QLatin1StringView("id")).isDouble())
            line.insert(QStringLiteral("id"), company.nextLineId++);
        // The line is appended at the end of the loop, so the size plus one is its position from
        // 1. A lineNo sent in the body is overwritten.
        line.insert(QStringLiteral("lineNo"), lines.size() + 1);
        line.insert(QStringLiteral("productCode"), product ? QJsonValue(product->code) : QJsonValue());
        line.insert(QStringLiteral("productName"), product ? QJsonValue(product->name) : QJsonValue());
        // A unit sent by the editor wins and the catalogue fills in a missing one, whereas code
        // and name are replaced in any case.
        if (!line.value(QLatin1StringView("unit")).isString() && product)
            line.insert(QStringLiteral("unit"), product->unit);
        manufacturing = manufacturing || (product && product->needsManufacturing);
        // A missing or non-numeric field reads as 0, so a line without a discount or FODEC rate is
        // counted as having none.
        const auto number
            = [&line](const char* key) { return line.value(QLatin1StringView(key)).toDouble(); };
        // VAT on the price carrying the FODEC, each figure rounded once; rates travel as fractions.
        const SaleLineTotals counted = compoundLineTotals(Decimal::of(number("quantity")),
            Decimal::of(number("unitPriceHt")), Decimal::of(number("discountRate")),
            Decimal::of(number("tvaRate")), Decimal::of(number("fodecRate")));
        // With 100 before tax, FODEC at 0.01 adds 1, VAT at 0.19 is taken on 101 and gives 19.19,
        // and the line comes to 120.19.
        const double ht = counted.ht.toDouble();
        const double fodec = counted.fodec.toDouble();
        const double tva = counted.tva.toDouble();
        line.insert(QStringLiteral("totalHt"), ht);
        line.insert(QStringLiteral("totalFodec"), fodec);
        line.insert(QStringLiteral("totalTva"), tva);
        line.insert(QStringLiteral("totalTtc"), counted.ttc.toDouble());
        // The totals add up the figures stored on the lines and are not worked out again from
        // quantities, so they agree with what the lines show.
        totalHt = r3(totalHt + ht);
        totalFodec = r3(totalFodec + fodec);
        totalTva = r3(totalTva + tva);
        lines.append(line);
    }
    // Built from the three totals and not from the lines' totalTtc, so the four figures of the
    // record add up: 100 + 1 + 19.19 = 120.19.
    const double totalTtc = r3(totalHt + totalFodec + totalTva);
    record.insert(QStringLiteral("lines"), lines);
    record.insert(QStringLiteral("totalHt"), r3(totalHt));
    record.insert(QStringLiteral("totalFodec"), r3(totalFodec));
    record.insert(QStringLiteral("totalTva"), r3(totalTva));
    record.insert(QStringLiteral("totalTtc"), totalTtc);
    // The rate is a percentage of the total with tax: 30 on 120.19 gives a deposit of 36.057. A
    // missing rate was read as 0 and gives no deposit.
    record.insert(
        QStringLiteral("depositAmount"), (Money::of(totalTtc) * Decimal::percent(depositRate)).toDouble());
    record.insert(QStringLiteral("requiresManufacturing"), manufacturing);
    return record;
}

// The caller passes the day, which lets seedDemo spread its quotations over past or future dates.
// The year in the number comes from that day, but the counter runs on across years: after
// DV-2025-0012 comes DV-2026-0013.
QJsonObject QuotationBook::create(const QString& tenant, const QJsonObject& body, QDate today)
{
    Company& company = m_companies[tenant];
    const qint64 id = company.nextId++;
    // These fields belong to the server. priced doesn't write them, so they come through later
    // updates unchanged and the body can't set them.
    QJsonObject record {
        { QStringLiteral("id"), id },
        { QStringLiteral("number"),
            QStringLiteral("DV-%1-%2").arg(today.year()).arg(++company.lastNumber, 4, 10, QLatin1Char('0')) },
        { QStringLiteral("status"), QStringLiteral("DRAFT") },
        { QStringLiteral("quotationDate"), today.toString(Qt::ISODate) },
        { QStringLiteral("manufacturingPrepared"), false },
        { QStringLiteral("deliveryNoteIssued"), false },
        { QStringLiteral("deliveryNoteId"), QJsonValue() },
        { QStringLiteral("deliveryNoteNumber"), QJsonValue() },
    };
    record = priced(tenant, company, record, body);
    company.quotations.append(record);
    return record;
}

// A draft alone can change, so the figures of a quotation already sent stay fixed. priced gets a
// copy of the held record with its id, number, date and flags, and the result replaces it whole.
QuotationBook::Result QuotationBook::update(const QString& tenant, qint64 id, const QJsonObject& body)
{
    QJsonObject* held = stored(tenant, id);
    if (!held)
        return {};
    if (held->value(QLatin1StringView("status")).toString() != QLatin1StringView("DRAFT"))
        return { Outcome::refused, {}, QStringLiteral("Seul un devis brouillon peut être modifié.") };
    *held = priced(tenant, m_companies[tenant], *held, body);
    return { Outcome::done, *held, {} };
}

// Removal doesn't turn back the counters, so the number of a removed draft is not given out again.
QuotationBook::Result QuotationBook::remove(const QString& tenant, qint64 id)
{
    QJsonObject* held = stored(tenant, id);
    if (!held)
        return {};
    if (held->value(QLatin1StringView("status")).toString() != QLatin1StringView("DRAFT"))
        return { Outcome::refused, {}, QStringLiteral("Seul un devis brouillon peut être supprimé.") };
    // Copied before the removal, which destroys the record that held points to; the caller still
    // gets the quotation as it was.
    const QJsonObject removed = *held;
    m_companies[tenant].quotations.removeIf(
        [id](const QJsonObject& q) { return q.value(QLatin1StringView("id")).toInteger() == id; });
    return { Outcome::done, removed, {} };
}

// The caller names the statuses the move may start from. Closing moves must also pass canClose, so
// listing ACCEPTED in from is not enough to cancel a quotation whose manufacturing is prepared;
// the refusal then names ACCEPTED as the status.
QuotationBook::Result QuotationBook::step(
    const QString& tenant, qint64 id, const QStringList& from, const QString& to)
{
    QJsonObject* held = stored(tenant, id);
    if (!held)
        return {};
    const QString status = held->value(QLatin1StringView("status")).toString();
    const bool closing = to == QLatin1StringView("REJECTED") || to == QLatin1StringView("CANCELED");
    if (!from.contains(status) || (closing && !canClose(*held)))
        return { Outcome::refused, {},
            QStringLiteral("Action impossible : le devis est au statut %1.").arg(status) };
    held->insert(QStringLiteral("status"), to);
    return { Outcome::done, *held, {} };
}

// Once a delivery note or production orders depend on a quotation, it can't be closed. A missing
// flag reads as false and doesn't block.
bool QuotationBook::canClose(const QJsonObject& quotation)
{
    const QString status = quotation.value(QLatin1StringView("status")).toString();
    return status != QLatin1StringView("REJECTED") && status != QLatin1StringView("CANCELED")
        && !quotation.value(QLatin1StringView("deliveryNoteIssued")).toBool()
        && !quotation.value(QLatin1StringView("manufacturingPrepared")).toBool();
}

// The checks run from status to warehouse, and the first that fails gives the reason. Nothing is
// changed before all have passed. The orders are handed to the caller and not kept here; the
// quotation keeps just the flag.
QuotationBook::Prepared QuotationBook::prepareManufacturing(const QString& tenant, qint64 id)
{
    QJsonObject* held = stored(tenant, id);
    if (!held)
        return {};
    // The reasons contain accented letters, so they are read as UTF-8.
    const auto refused = [](const char* why) {
        return Prepared { Outcome::refused, {}, QString::fromUtf8(why) };
    };
    if (held->value(QLatin1StringView("status")).toString() != QLatin1StringView("ACCEPTED"))
        return refused("Seul un devis accepté peut passer en fabrication.");
    if (!held->value(QLatin1StringView("requiresManufacturing")).toBool())
        return refused("Ce devis ne nécessite aucune fabrication.");
    // Stops a second call from numbering another set of orders for the same quotation.
    if (held->value(QLatin1StringView("manufacturingPrepared")).toBool())
        return refused("La fabrication a déjà été préparée pour ce devis.");
    const QJsonValue warehouse = held->value(QLatin1StringView("warehouseId"));
    if (!warehouse.isDouble())
        return refused("Veuillez sélectionner un dépôt avant de préparer la fabrication.");
    Company& company = m_companies[tenant];
    QJsonArray orders;
    // Each line gives one order for its full quantity, so two lines give two orders with
    // consecutive numbers.
    for (const QJsonValue& value : held->value(QLatin1StringView("lines")).toArray()) {
        const QJsonObject line = value.toObject();
        // The same counter gives the id and the number: order 7 is OF-2026-0007.
        const qint64 orderId = company.nextOrderId++;
        orders.append(QJsonObject {
            { QStringLiteral("id"), orderId },
            { QStringLiteral("number"), QStringLiteral("OF-2026-%1").arg(orderId, 4, 10, QLatin1Char('0')) },
            { QStringLiteral("quotationId"), id },
            { QStringLiteral("productId"), line.value(QLatin1StringView("productId")) },
            { QStringLiteral("productName"), line.value(QLatin1StringView("productName")) },
            { QStringLiteral("warehouseId"), warehouse },
            { QStringLiteral("warehouseName"), held->value(QLatin1StringView("warehouseName")) },
            { QStringLiteral("quantityToProduce"), line.value(QLatin1StringView("quantity")) },
            { QStringLiteral("quantityProduced"), 0 },
            { QStringLiteral("status"), QStringLiteral("DRAFT") },
            { QStringLiteral("lines"), QJsonArray() },
        });
    }
    // From here on deliveryNoteRefusal no longer asks for manufacturing, and canClose refuses to
    // close the quotation.
    held->insert(QStringLiteral("manufacturingPrepared"), true);
    return { Outcome::done, orders, {} };
}

// No value means either that a note may be issued or that the quotation doesn't exist, so the
// caller has to check existence separately.
std::optional<QString> QuotationBook::deliveryNoteRefusal(const QString& tenant, qint64 id) const
{
    const std::optional<QJsonObject> held = find(tenant, id);
    if (!held)
        return std::nullopt;
    const auto flag = [&held](const char* key) { return held->value(QLatin1StringView(key)).toBool(); };
    if (held->value(QLatin1StringView("status")).toString() != QLatin1StringView("ACCEPTED"))
        return QStringLiteral("Seul un devis accepté peut donner un bon de livraison.");
    if (flag("deliveryNoteIssued"))
        return QStringLiteral("Un bon de livraison a déjà été émis pour ce devis.");
    // Quotations without manufacturing skip this step and can go straight from accepted to
    // delivered.
    if (flag("requiresManufacturing") && !flag("manufacturingPrepared"))
        return QStringLiteral("Préparez la fabrication avant de créer le bon de livraison.");
    if (!held->value(QLatin1StringView("warehouseId")).isDouble())
        return QStringLiteral("Veuillez sélectionner un dépôt avant de créer le BL.");
    return std::nullopt;
}

// Checks nothing but existence, so ask deliveryNoteRefusal before making the sale. The status
// stays as it was; the flag is what marks the delivery and bars a second note.
QuotationBook::Result QuotationBook::markDelivered(
    const QString& tenant, qint64 id, qint64 saleId, const QJsonValue& number)
{
    QJsonObject* held = stored(tenant, id);
    if (!held)
        return {};
    held->insert(QStringLiteral("deliveryNoteIssued"), true);
    held->insert(QStringLiteral("deliveryNoteId"), saleId);
    held->insert(QStringLiteral("deliveryNoteNumber"), number);
    return { Outcome::done, *held, {} };
}

// The readers must be set beforehand, since prices, rates and names come from them. A second call
// would add the whole set again.
void QuotationBook::seedDemo(const QString& tenant)
{
    const QList<DemoQuotation> demos = demoQuotations();
    for (qsizetype i = 0; i < demos.size(); ++i) {
        const DemoQuotation& demo = demos.at(i);
        QJsonArray lines;
        for (const QuotationDemoLine& line : demo.lines) {
            // A product the catalogue doesn't know still gets a price of 10 and VAT of 0.19, so
            // the demo totals are not zero.
            const std::optional<QuotationProduct> product
                = m_readers.product ? m_readers.product(tenant, line.productId) : std::nullopt;
            lines.append(QJsonObject {
                { QStringLiteral("productId"), line.productId },
                { QStringLiteral("quantity"), line.quantity },
                { QStringLiteral("unitPriceHt"), product ? product->sellingPriceHt : 10.0 },
                { QStringLiteral("discountRate"), line.discount },
                { QStringLiteral("tvaRate"), product ? product->tva : 0.19 },
                { QStringLiteral("fodecRate"), product ? product->fodec : 0.0 },
            });
        }
        QJsonObject body {
            { QStringLiteral("clientId"), demo.clientId },
            { QStringLiteral("warehouseId"),
                demo.warehouseId > 0 ? QJsonValue(demo.warehouseId) : QJsonValue() },
            { QStringLiteral("projectName"),
                demo.project ? QJsonValue(QString::fromUtf8(demo.project)) : QJsonValue() },
            { QStringLiteral("siteAddress"),
                demo.site ? QJsonValue(QString::fromUtf8(demo.site)) : QJsonValue() },
            { QStringLiteral("depositRate"), demo.depositRate },
            { QStringLiteral("lines"), lines },
        };
        // Three days apart, each valid for thirty days: the first is dated 5 January 2026 and runs
        // to 4 February, the second is dated 8 January.
        const QDate date = QDate(2026, 1, 5).addDays(i * 3);
        body.insert(QStringLiteral("validUntil"), date.addDays(30).toString(Qt::ISODate));
        const qint64 id = create(tenant, body, date).value(QLatin1StringView("id")).toInteger();
        // create returned a copy, so the held record is looked up by its id. It was appended just
        // before, so the pointer can't be null here.
        QJsonObject& record = *stored(tenant, id);
        // Written directly because create makes drafts, and going through step would mean playing
        // each move in turn.
        record.insert(QStringLiteral("status"), QString::fromLatin1(demo.status));
        // Replaces what priced found in the catalogue, so each demo quotation stands at the step
        // its row describes whatever the products say.
        record.insert(QStringLiteral("requiresManufacturing"), demo.manufacturing);
        record.insert(QStringLiteral("manufacturingPrepared"), demo.prepared);
        // Its delivery note is added to the sales book by the routes.
        record.insert(QStringLiteral("deliveryNoteIssued"), demo.delivered);
    }
}

} // namespace zantiro::standin

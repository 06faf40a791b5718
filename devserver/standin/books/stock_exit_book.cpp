/*
 * Holds stock exits per company as JSON records and moves them from draft to validated or
 * cancelled. A request body is checked by refusal, which the caller must run itself, then create
 * or update passes it through filled, the one place where lines, costs and totals are computed.
 * post, update and cancel look the record up with stored and change it in place. Catalogue,
 * warehouse and stock are reached through m_readers, so setReaders must come before seeding,
 * creating, updating or posting: calling an empty std::function throws.
 */
#include "standin/books/stock_exit_book.h"

#include "standin/books/records.h"

#include <QJsonArray>

#include <algorithm>

namespace zantiro::standin {

namespace {

// Missing, non-text and blank values all become JSON null, so readers have one form of "nothing"
// to handle. Text that has content is returned as sent, outer spaces included.
QJsonValue filledTextOrNull(const QJsonValue& value)
{
    return value.isString() && !value.toString().trimmed().isEmpty() ? value : QJsonValue();
}

// The stored status is upper-cased before comparing, so "validated" counts as VALIDATED; the
// status passed in must therefore be in capitals. A record without status matches none.
bool isStatus(const QJsonObject& exit, QLatin1StringView status)
{
    return exit.value(QLatin1StringView("status")).toString().toUpper() == status;
}

struct ExitDemoLine {
    int productId;
    double quantity;
};

// A null reason or destination becomes JSON null in the record, while a null status removes the
// key altogether.
struct DemoExit {
    const char* status; // nullptr: none
    int warehouseId;
    const char* date;
    const char* reason;
    const char* destination;
    QList<ExitDemoLine> lines;
};

QList<DemoExit> demoExits()
{
    return {
        { "VALIDATED", 1, "2026-01-06T09:10:00", "Casse", nullptr, { { 1, 2 }, { 14, 1 } } },
        { "VALIDATED", 2, "2026-01-12T15:40:00", "Transfert magasin", "Magasin La Marsa", { { 3, 6 } } },
        { "CANCELED", 1, "2026-01-20T11:00:00", "Erreur de saisie", nullptr, { { 8, 1 } } },
        { "validated", 3, "2026-02-02T10:25:00", "Échantillons", "Salon Sfax", { { 22, 3 }, { 27, 2 } } },
        { "DRAFT", 1, "2026-02-14T08:05:00", "Consommation interne", "Atelier", { { 52, 4 } } },
        { nullptr, 4, "2026-02-21T16:30:00", "Périmés", nullptr, { { 9, 5 } } },
        { "canceled", 2, "2026-03-03T09:00:00", nullptr, nullptr, { { 11, 1 } } },
        { "DRAFT", 1, "2026-03-09T13:15:00", "Don", "Association du quartier",
            { { 2, 3 }, { 60, 1 }, { 2, 5 } } },
        { "VALIDATED", 5, "2026-03-18T17:45:00", "Casse", nullptr, { { 16, 2 } } },
        { "DRAFT", 3, "2026-04-01T10:00:00", nullptr, nullptr, { { 4, 1 }, { 24, 2 } } },
        { "VALIDATED", 1, "2026-04-07T12:30:00", "Démonstration", "Client Ben Salah", { { 57, 1 } } },
        { "DRAFT", 2, "2026-04-15T09:20:00", "Inventaire", nullptr, { { 48, 10 } } },
    };
}

} // namespace

std::optional<QString> StockExitBook::refusal(const QJsonObject& body)
{
    // toInteger gives 0 for a missing or non-numeric value, so those are refused along with zero
    // and negative ids.
    if (body.value(QLatin1StringView("warehouseId")).toInteger() <= 0)
        return QStringLiteral("Le dépôt source est obligatoire.");
    // A body without lines passes: a draft may be empty, and post is what insists on lines.
    for (const QJsonValue& line : body.value(QLatin1StringView("orderDetails")).toArray())
        if (line.toObject().value(QLatin1StringView("productId")).toInteger() <= 0)
            return QStringLiteral("Chaque ligne doit désigner un article.");
    return std::nullopt;
}

// Appends through create, so a second call for the same company would add twelve more exits with
// the next numbers. The readers must already be set, since costs and warehouse names are looked up
// here.
void StockExitBook::seedDemo(const QString& tenant)
{
    for (const DemoExit& demo : demoExits()) {
        QJsonArray lines;
        for (const ExitDemoLine& line : demo.lines) {
            // A product missing from the catalogue costs 0 rather than stopping the seeding.
            const std::optional<ExitProduct> product = m_readers.product(tenant, line.productId);
            const double cost
                = product ? product->json.value(QLatin1StringView("defaultPurchasePriceHt")).toDouble() : 0;
            lines.append(QJsonObject { { QStringLiteral("id"), QJsonValue() },
                { QStringLiteral("productId"), line.productId },
                { QStringLiteral("quantity"), line.quantity }, { QStringLiteral("numberPiece"), 1 },
                { QStringLiteral("unitCostHt"), cost } });
        }
        const QJsonObject body { { QStringLiteral("orderDate"), QString::fromLatin1(demo.date) },
            { QStringLiteral("reason"),
                demo.reason ? QJsonValue(QString::fromUtf8(demo.reason)) : QJsonValue() },
            { QStringLiteral("destination"),
                demo.destination ? QJsonValue(QString::fromUtf8(demo.destination)) : QJsonValue() },
            { QStringLiteral("warehouseId"), demo.warehouseId }, { QStringLiteral("orderDetails"), lines } };
        // Only the year of this date shows in the result, as BS-2026-0001 and on; the demo's own
        // date replaces it as the order date.
        QJsonObject exit = create(tenant, body, QDate(2026, 1, 1));
        // create makes drafts only, so the demo status is written on the kept record afterwards.
        // This bypasses post: seeded validated exits take nothing out of stock.
        QJsonObject* kept = stored(tenant, exit.value(QLatin1StringView("id")).toInteger());
        kept->insert(QStringLiteral("orderDate"), QString::fromLatin1(demo.date));
        if (demo.status)
            kept->insert(QStringLiteral("status"), QString::fromLatin1(demo.status));
        else
            kept->remove(QStringLiteral("status"));
    }
}

QList<QJsonObject> StockExitBook::exits(const QString& tenant) const
{
    // value returns a copy, so reversing it leaves the book's own list in id order, and an unknown
    // company gives an empty list without being added.
    QList<QJsonObject> newest = m_companies.value(tenant).exits;
    std::reverse(newest.begin(), newest.end());
    return newest;
}

std::optional<QJsonObject> StockExitBook::find(const QString& tenant, qint64 id) const
{
    return tenantRecordWithId(m_companies, tenant, &Company::exits, id);
}

// Gives access to the kept record itself, or null when there is none; update, post and cancel rely
// on writes through this pointer reaching the book.
QJsonObject* StockExitBook::stored(const QString& tenant, qint64 id)
{
    return tenantRecordWithId(m_companies, tenant, &Company::exits, id);
}

// Works on a copy of the record and returns it, leaving the caller to store it. Keys not written
// here, such as id, numberBS and status, come through unchanged. The company is needed for its
// line id counter.
QJsonObject StockExitBook::filled(
    const QString& tenant, Company& company, QJsonObject record, const QJsonObject& body)
{
    const qint64 warehouseId = body.value(QLatin1StringView("warehouseId")).toInteger();
    record.insert(QStringLiteral("warehouseId"), warehouseId);
    record.insert(QStringLiteral("warehouse"),
        QJsonObject { { QStringLiteral("id"), warehouseId },
            { QStringLiteral("name"), m_readers.warehouse(tenant, warehouseId) } });
    record.insert(QStringLiteral("reason"), filledTextOrNull(body.value(QLatin1StringView("reason"))));
    record.insert(
        QStringLiteral("destination"), filledTextOrNull(body.value(QLatin1StringView("destination"))));
    record.insert(QStringLiteral("calcWithWeight"), body.value(QLatin1StringView("calcWithWeight")).toBool());
    // A body without a date keeps the one the record has: today's for a new draft, the earlier one
    // on an update.
    const QString date = body.value(QLatin1StringView("orderDate")).toString();
    if (!date.isEmpty())
        record.insert(QStringLiteral("orderDate"), date);
    QJsonArray lines;
    double total = 0;
    for (const QJsonValue& value : body.value(QLatin1StringView("orderDetails")).toArray()) {
        const QJsonObject sent = value.toObject();
        const qint64 productId = sent.value(QLatin1StringView("productId")).toInteger();
        const double quantity = sent.value(QLatin1StringView("quantity")).toDouble();
        const double costHt = sent.value(QLatin1StringView("unitCostHt")).toDouble();
        const std::optional<ExitProduct> product = m_readers.product(tenant, productId);
        // FODEC is added first and VAT is charged on the sum. A cost of 10 with fodec 0.01 and tva
        // 0.19 gives 10 × 1.01 × 1.19 = 12.019, and a quantity of 2 makes a line total of 24.038.
        // An unknown product has no rates, so both costs are equal.
        const double costTtc = product ? costHt * (1 + product->fodec) * (1 + product->tva) : costHt;
        // Ids sent by the client are ignored: lines get fresh ids at each save, so a line's id
        // changes when its draft is updated. A missing numberPiece counts as 1.
        QJsonObject line { { QStringLiteral("id"), company.nextLineId++ },
            { QStringLiteral("productId"), productId }, { QStringLiteral("quantity"), quantity },
            { QStringLiteral("numberPiece"), sent.value(QLatin1StringView("numberPiece")).toInteger(1) },
            { QStringLiteral("unitCostHt"), costHt }, { QStringLiteral("unitCostTtc"), costTtc },
            { QStringLiteral("lineTotalHt"), costHt * quantity },
            { QStringLiteral("lineTotalTtc"), costTtc * quantity } };
        if (product)
            line.insert(QStringLiteral("product"), product->json);
        // The document total is the sum with taxes, not the HT one.
        total += costTtc * quantity;
        lines.append(line);
    }
    record.insert(QStringLiteral("orderDetails"), lines);
    record.insert(QStringLiteral("totalAmount"), total);
    return record;
}

QJsonObject StockExitBook::create(const QString& tenant, const QJsonObject& body, QDate today)
{
    Company& company = m_companies[tenant];
    QJsonObject record { { QStringLiteral("id"), company.nextId++ },
        { QStringLiteral("status"), QStringLiteral("DRAFT") },
        { QStringLiteral("orderDate"), today.startOfDay().toString(Qt::ISODate) } };
    // The counter advances only when no number is typed, so typed numbers leave no gap in the
    // sequence. It does not restart with the year: after BS-2026-0012 comes BS-2027-0013.
    const QString typed = body.value(QLatin1StringView("numberBS")).toString().trimmed();
    record.insert(QStringLiteral("numberBS"),
        typed.isEmpty()
            ? QStringLiteral("BS-%1-%2").arg(today.year()).arg(++company.lastNumber, 4, 10, QLatin1Char('0'))
            : typed);
    record = filled(tenant, company, record, body);
    company.exits.append(record);
    return record;
}

StockExitBook::Result StockExitBook::update(const QString& tenant, qint64 id, const QJsonObject& body)
{
    QJsonObject* exit = stored(tenant, id);
    if (!exit)
        return {};
    // A record with no status key at all is treated as a draft, here and in post.
    if (!isStatus(*exit, QLatin1StringView("DRAFT")) && exit->contains(QLatin1StringView("status")))
        return { Outcome::refused, {}, QStringLiteral("Seul un brouillon peut être modifié.") };
    const QString typed = body.value(QLatin1StringView("numberBS")).toString().trimmed();
    if (!typed.isEmpty())
        exit->insert(QStringLiteral("numberBS"), typed);
    *exit = filled(tenant, m_companies[tenant], *exit, body);
    // Gives a status to an exit that had none and puts a lower-case one in capitals.
    exit->insert(QStringLiteral("status"), QStringLiteral("DRAFT"));
    return { Outcome::done, *exit, {} };
}

StockExitBook::Result StockExitBook::post(const QString& tenant, qint64 id)
{
    QJsonObject* exit = stored(tenant, id);
    if (!exit)
        return {};
    if (!isStatus(*exit, QLatin1StringView("DRAFT")) && exit->contains(QLatin1StringView("status")))
        return { Outcome::refused, {}, QStringLiteral("Ce bon de sortie n’est plus un brouillon.") };
    const QJsonArray lines = exit->value(QLatin1StringView("orderDetails")).toArray();
    if (lines.isEmpty())
        return { Outcome::refused, {}, QStringLiteral("Le bon de sortie ne contient aucune ligne.") };
    // All lines are checked before any goods leave, so a refusal leaves the stock untouched. A
    // product the catalogue does not know has no stock figure to compare and is let through.
    for (const QJsonValue& value : lines) {
        const QJsonObject line = value.toObject();
        const std::optional<ExitProduct> product
            = m_readers.product(tenant, line.value(QLatin1StringView("productId")).toInteger());
        if (product && line.value(QLatin1StringView("quantity")).toDouble() > product->onHand)
            return { Outcome::refused, {},
                QStringLiteral("Stock insuffisant pour « %1 ».").arg(product->name) };
    }
    for (const QJsonValue& value : lines) {
        const QJsonObject line = value.toObject();
        m_readers.takeOut(tenant, line.value(QLatin1StringView("productId")).toInteger(),
            line.value(QLatin1StringView("quantity")).toDouble());
    }
    exit->insert(QStringLiteral("status"), QStringLiteral("VALIDATED"));
    return { Outcome::done, *exit, {} };
}

StockExitBook::Result StockExitBook::cancel(const QString& tenant, qint64 id)
{
    QJsonObject* exit = stored(tenant, id);
    if (!exit)
        return {};
    // Drafts, validated exits and those without status can all be cancelled.
    if (isStatus(*exit, QLatin1StringView("CANCELED")))
        return { Outcome::refused, {}, QStringLiteral("Ce bon de sortie est déjà annulé.") };
    exit->insert(QStringLiteral("status"), QStringLiteral("CANCELED"));
    return { Outcome::done, *exit, {} };
}

} // namespace zantiro::standin

/*
 * Keeps manufacturing orders as JSON records in memory, per tenant, and moves them from draft
 * through release and start to done, or to canceled. The order list is reached through company(),
 * which seeds the demo orders on first use, so the sources must be set before that. Creation and
 * update check the body with header(); value() builds lines from a bill and ends in recost(),
 * which step() also calls after a status change. Order ids and line ids come from two counters
 * shared by all tenants. Updates and steps work on a copy and write it back last, so a refusal
 * leaves the stored order as it was.
 */
#include "standin/books/manufacturing_order_book.h"

#include "standin/books/article_book.h"
#include "standin/books/bom_book.h"
#include "standin/books/book_helpers.h"
#include "standin/books/records.h"
#include "standin/demo_data.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

QString nowToSeconds()
{
    // Local time with no zone or milliseconds, the same shape as the dates of the seeded orders.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QJsonValue trimmedTextOrNull(const QJsonValue& value)
{
    // Anything that is not a string, and a string of blanks only, becomes null, so a stored note
    // is either null or has visible text.
    return value.isString() && !value.toString().trimmed().isEmpty() ? QJsonValue(value.toString().trimmed())
                                                                     : QJsonValue();
}

QString storedStatusOf(const QJsonObject& order)
{
    return order.value(QLatin1StringView("status")).toString();
}

// Each line's total from its planned (or, once done, consumed) quantity, then the order's costs.
void recost(QJsonObject& order)
{
    // The status decides which material cost counts below, so callers must set the new status
    // before they call this.
    const bool done = storedStatusOf(order) == QLatin1StringView("DONE");
    double planned = 0;
    double actual = 0;
    QJsonArray lines = order.value(QLatin1StringView("lines")).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        const double unitCost = number(line, "unitCostHt");
        // Each line is rounded before it is added, so the planned material cost agrees with the
        // line totals a reader can add up.
        const double total = r3(number(line, "plannedQuantity") * unitCost);
        line.insert(QStringLiteral("totalCostHt"), total);
        planned += total;
        actual += r3(number(line, "consumedQuantity") * unitCost);
        // The array hands out copies of its objects, so a changed line has to be put back, and the
        // array itself put back into the order after the loop.
        lines[i] = line;
    }
    order.insert(QStringLiteral("lines"), lines);
    order.insert(QStringLiteral("plannedMaterialCostHt"), r3(planned));
    order.insert(QStringLiteral("actualMaterialCostHt"), r3(actual));
    // A done order is costed on what it consumed, any other on what it planned. With 30 of planned
    // material, 20 of labour and 15 of overhead, a draft totals 65, and for 10 units the unit cost
    // is 6.5.
    const double total
        = r3((done ? actual : planned) + number(order, "laborCostHt") + number(order, "overheadCostHt"));
    order.insert(QStringLiteral("totalProductionCostHt"), total);
    const double quantity = number(order, "quantityToProduce");
    // A zero quantity gives a unit cost of 0 instead of a division by zero.
    order.insert(QStringLiteral("unitProductionCostHt"), quantity > 0 ? r3(total / quantity) : 0.0);
}

QString statusLabel(const QString& status)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("DRAFT"), QStringLiteral("Brouillon") },
        { QStringLiteral("RELEASED"), QStringLiteral("Lancé") },
        { QStringLiteral("IN_PROGRESS"), QStringLiteral("En cours") },
        { QStringLiteral("DONE"), QStringLiteral("Terminé") },
        { QStringLiteral("CANCELED"), QStringLiteral("Annulé") },
    };
    // A status without a label is shown under its own code.
    return labels.value(status, status);
}

} // namespace

ManufacturingOrderBook::Company& ManufacturingOrderBook::company(const QString& tenant)
{
    Company& c = m_companies[tenant];
    if (!c.seeded) {
        // Set whether or not anything is seeded. If the demo company is looked up before the
        // catalogue source is set, it stays without demo orders from then on.
        c.seeded = true;
        if (tenant == demo::companyCode && m_sources.catalogue)
            seedDemo(tenant, c);
    }
    return c;
}

QList<QJsonObject> ManufacturingOrderBook::orders(const QString& tenant)
{
    // Orders are appended as they are made, so a reversed copy puts the latest first without
    // touching the stored list.
    QList<QJsonObject> out = company(tenant).orders;
    std::reverse(out.begin(), out.end());
    return out;
}

QJsonObject* ManufacturingOrderBook::stored(const QString& tenant, qint64 id)
{
    // update() and step() write through this pointer. It leads into the company's list, so it must
    // not be kept across an append to that list.
    return recordWithId(company(tenant).orders, id);
}

std::optional<QJsonObject> ManufacturingOrderBook::find(const QString& tenant, qint64 id)
{
    const QJsonObject* order = stored(tenant, id);
    // Hands out a copy, so changes to the result do not reach the stored order.
    return order ? std::optional<QJsonObject>(*order) : std::nullopt;
}

const StandinBom* ManufacturingOrderBook::activeBill(const QString& tenant, qint64 productId)
{
    if (!m_sources.boms)
        return nullptr;
    // The first active bill in list order wins when a product has several. The pointer leads into
    // the source's own list and is meant for use within the call.
    for (const StandinBom& bill : m_sources.boms(tenant))
        if (bill.productId == productId && bill.active)
            return &bill;
    return nullptr;
}

void ManufacturingOrderBook::value(const QString& tenant, QJsonObject& order, const StandinBom* bill)
{
    // The quantity, labour and overhead must already be in the order: the quantity scales the
    // lines here and recost() reads all three.
    const double quantity = number(order, "quantityToProduce");
    Catalogue& catalogue = m_sources.catalogue(tenant);
    QJsonArray lines;
    if (bill) {
        for (const StandinBomLine& component : bill->lines) {
            const StandinProduct* product = catalogue.product(component.componentProductId);
            // A standard cost of zero or less counts as not set and gives way to the purchase
            // price; a component missing from the catalogue costs 0.
            const double cost = product
                ? (product->standardCostHt > 0 ? product->standardCostHt : product->defaultPurchasePriceHt)
                : 0;
            // The waste rate is a fraction added on top: 0.5 per unit with a rate of 0.1 for 10
            // units plans 5.5. The line total starts at 0 because recost() fills it in, and an
            // empty unit or a line index of zero or less is stored as null.
            lines.append(QJsonObject {
                { QStringLiteral("id"), ++m_lastLineId },
                { QStringLiteral("componentProductId"), component.componentProductId },
                { QStringLiteral("componentProductName"), component.componentProductName },
                { QStringLiteral("plannedQuantity"),
                    r3(component.quantity * (1 + component.wasteRate) * quantity) },
                { QStringLiteral("consumedQuantity"), 0 },
                { QStringLiteral("unit"),
                    component.unit.isEmpty() ? QJsonValue() : QJsonValue(component.unit) },
                { QStringLiteral("unitCostHt"), r3(cost) },
                { QStringLiteral("totalCostHt"), 0 },
                { QStringLiteral("lineIndex"),
                    component.lineIndex > 0 ? QJsonValue(component.lineIndex) : QJsonValue() },
            });
        }
    }
    // Replaces any lines the order had. Without a bill the list is empty, and the order's cost is
    // its labour and overhead alone.
    order.insert(QStringLiteral("lines"), lines);
    recost(order);
}

QJsonObject ManufacturingOrderBook::numbered(QJsonObject order)
{
    const qint64 id = ++m_lastId;
    order.insert(QStringLiteral("id"), id);
    // Id 7 becomes OF-2026-0007. The padding is a minimum width, so ids above 9999 simply get
    // longer.
    order.insert(QStringLiteral("number"), QStringLiteral("OF-2026-%1").arg(id, 4, 10, QLatin1Char('0')));
    return order;
}

ManufacturingOrderBook::Header ManufacturingOrderBook::header(const QString& tenant, const QJsonObject& body)
{
    // The checks run in the order product, warehouse, quantity and stop at the first failure.
    // Callers must test for an empty refusal before using the other fields, as the product pointer
    // may be null.
    Header checked;
    const std::optional<qint64> productId = wholeNumber(body.value(QLatin1StringView("productId")));
    checked.product = productId ? m_sources.catalogue(tenant).product(*productId) : nullptr;
    if (!checked.product) {
        checked.refusal = QStringLiteral("Produit fini introuvable.");
        return checked;
    }
    const std::optional<qint64> warehouseId = wholeNumber(body.value(QLatin1StringView("warehouseId")));
    checked.warehouse = warehouseId ? m_sources.warehouseName(tenant, *warehouseId) : QString();
    if (checked.warehouse.isEmpty()) {
        checked.refusal = QStringLiteral("Dépôt introuvable.");
        return checked;
    }
    // Reading the optional is valid here: without an id the name would be empty and the method
    // would have returned above.
    checked.warehouseId = *warehouseId;
    checked.quantity = number(body, "quantityToProduce");
    // The negated test refuses NaN as well as zero and negative quantities.
    if (!(checked.quantity > 0))
        checked.refusal = QStringLiteral("La quantité à produire doit être supérieure à zéro.");
    return checked;
}

ManufacturingOrderBook::Result ManufacturingOrderBook::createFromBom(
    const QString& tenant, const QJsonObject& body)
{
    const auto invalid = [](const char* why) {
        return Result { Outcome::invalid, {}, QString::fromUtf8(why) };
    };
    const Header checked = header(tenant, body);
    if (!checked.refusal.isEmpty())
        return { Outcome::invalid, {}, checked.refusal };
    const StandinProduct* product = checked.product;
    const qint64 warehouseId = checked.warehouseId;
    const QString& warehouse = checked.warehouse;
    const double quantity = checked.quantity;
    // A new order needs an active bill, and this is checked before numbering so that a refused
    // creation uses up no number.
    const StandinBom* bill = activeBill(tenant, product->id);
    if (!bill)
        return invalid("Aucune nomenclature active pour ce produit fini.");
    // Labour and overhead below zero are stored as 0. The lines and the material, total and unit
    // costs are absent here and come from value().
    QJsonObject order {
        { QStringLiteral("quotationId"), QJsonValue() },
        { QStringLiteral("productId"), product->id },
        { QStringLiteral("productName"), product->name },
        { QStringLiteral("warehouseId"), warehouseId },
        { QStringLiteral("warehouseName"), warehouse },
        { QStringLiteral("quantityToProduce"), quantity },
        { QStringLiteral("quantityProduced"), 0 },
        { QStringLiteral("status"), QStringLiteral("DRAFT") },
        { QStringLiteral("plannedStartDate"), QJsonValue() },
        { QStringLiteral("startedAt"), QJsonValue() },
        { QStringLiteral("finishedAt"), QJsonValue() },
        { QStringLiteral("laborCostHt"), std::max(0.0, number(body, "laborCostHt")) },
        { QStringLiteral("overheadCostHt"), std::max(0.0, number(body, "overheadCostHt")) },
        { QStringLiteral("note"), trimmedTextOrNull(body.value(QLatin1StringView("note"))) },
    };
    order = numbered(order);
    // Runs before the append, so both the stored order and the returned one carry lines and costs.
    value(tenant, order, bill);
    company(tenant).orders.append(order);
    return { Outcome::done, order, {} };
}

ManufacturingOrderBook::Result ManufacturingOrderBook::update(
    const QString& tenant, qint64 id, const QJsonObject& body)
{
    // An unknown id returns a default Result, whose outcome is notFound. The status is tested
    // before the body, so an order past draft is refused even when the body is invalid too.
    QJsonObject* held = stored(tenant, id);
    if (!held)
        return {};
    if (storedStatusOf(*held) != QLatin1StringView("DRAFT"))
        return { Outcome::refused, {}, QStringLiteral("Seul un ordre en brouillon peut être modifié.") };
    const auto invalid = [](const char* why) {
        return Result { Outcome::invalid, {}, QString::fromUtf8(why) };
    };
    const Header checked = header(tenant, body);
    if (!checked.refusal.isEmpty())
        return { Outcome::invalid, {}, checked.refusal };
    const StandinProduct* product = checked.product;
    const qint64 warehouseId = checked.warehouseId;
    const QString& warehouse = checked.warehouse;
    const double quantity = checked.quantity;
    // Changes go to this copy. The held pointer stays good until the final write, as nothing in
    // between adds to the order list.
    QJsonObject order = *held;
    const bool sameProduct = order.value(QLatin1StringView("productId")).toInteger() == product->id;
    const StandinBom* bill = activeBill(tenant, product->id);
    // Only a change of product needs an active bill; an order that keeps its product can still be
    // edited after its bill was deactivated.
    if (!sameProduct && !bill)
        return invalid("Aucune nomenclature active pour ce produit fini.");
    // Read before the new quantity overwrites it, since the lines are rescaled by the ratio of the
    // two.
    const double before = number(order, "quantityToProduce");
    order.insert(QStringLiteral("productId"), product->id);
    order.insert(QStringLiteral("productName"), product->name);
    order.insert(QStringLiteral("warehouseId"), warehouseId);
    order.insert(QStringLiteral("warehouseName"), warehouse);
    order.insert(QStringLiteral("quantityToProduce"), quantity);
    order.insert(QStringLiteral("laborCostHt"), std::max(0.0, number(body, "laborCostHt")));
    order.insert(QStringLiteral("overheadCostHt"), std::max(0.0, number(body, "overheadCostHt")));
    order.insert(QStringLiteral("note"), trimmedTextOrNull(body.value(QLatin1StringView("note"))));
    if (!sameProduct) {
        // Lines are built anew with new line ids, from the quantity and costs just inserted.
        value(tenant, order, bill);
    } else {
        QJsonArray lines = order.value(QLatin1StringView("lines")).toArray();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QJsonObject line = lines.at(i).toObject();
            // Existing lines are scaled, not reread from the bill: 5.5 planned for 10 units
            // becomes 11 for 20. An old quantity of zero has no ratio, so the lines then stay as
            // they are.
            if (before > 0)
                line.insert(QStringLiteral("plannedQuantity"),
                    r3(number(line, "plannedQuantity") * quantity / before));
            lines[i] = line;
        }
        order.insert(QStringLiteral("lines"), lines);
        recost(order);
    }
    *held = order;
    return { Outcome::done, order, {} };
}

ManufacturingOrderBook::Result ManufacturingOrderBook::step(
    const QString& tenant, qint64 id, const QString& action)
{
    QJsonObject* held = stored(tenant, id);
    if (!held)
        return {};
    const QString status = storedStatusOf(*held);
    // Each action lists the statuses it may start from and the one it leads to. Repeating an
    // action is refused, since its target is not among its own starting statuses.
    QStringList from;
    QString to;
    if (action == QLatin1StringView("release")) {
        from = { QStringLiteral("DRAFT") };
        to = QStringLiteral("RELEASED");
    } else if (action == QLatin1StringView("start")) {
        from = { QStringLiteral("RELEASED") };
        to = QStringLiteral("IN_PROGRESS");
    } else if (action == QLatin1StringView("complete")) {
        from = { QStringLiteral("IN_PROGRESS") };
        to = QStringLiteral("DONE");
    } else {
        // Takes "cancel" and any other name not matched above. Done and canceled orders are not
        // listed, so both are final.
        from = { QStringLiteral("DRAFT"), QStringLiteral("RELEASED"), QStringLiteral("IN_PROGRESS") };
        to = QStringLiteral("CANCELED");
    }
    if (!from.contains(status))
        return { Outcome::refused, {},
            QStringLiteral("Action impossible : l'ordre est au statut « %1 ».").arg(statusLabel(status)) };
    QJsonObject order = *held;
    order.insert(QStringLiteral("status"), to);
    // A planned date that is already there is kept; only an order without one gets the moment of
    // its release.
    if (to == QLatin1StringView("RELEASED") && !order.value(QLatin1StringView("plannedStartDate")).isString())
        order.insert(QStringLiteral("plannedStartDate"), nowToSeconds());
    if (to == QLatin1StringView("IN_PROGRESS"))
        order.insert(QStringLiteral("startedAt"), nowToSeconds());
    // Completion takes the plan as fulfilled: the full quantity is produced and each line consumes
    // what it planned, which makes the actual material cost equal to the planned one.
    if (to == QLatin1StringView("DONE")) {
        order.insert(QStringLiteral("finishedAt"), nowToSeconds());
        order.insert(QStringLiteral("quantityProduced"), order.value(QLatin1StringView("quantityToProduce")));
        QJsonArray lines = order.value(QLatin1StringView("lines")).toArray();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QJsonObject line = lines.at(i).toObject();
            line.insert(QStringLiteral("consumedQuantity"), line.value(QLatin1StringView("plannedQuantity")));
            lines[i] = line;
        }
        order.insert(QStringLiteral("lines"), lines);
    }
    // Must follow the status and consumed quantities, as a done order is costed from the latter.
    recost(order);
    *held = order;
    return { Outcome::done, order, {} };
}

QJsonArray ManufacturingOrderBook::adopt(const QString& tenant, const QJsonArray& prepared)
{
    // Fetched before the loop so that the demo orders, if this is the first access, draw their
    // numbers ahead of the adopted ones.
    Company& c = company(tenant);
    QJsonArray out;
    for (const QJsonValue& value : prepared) {
        // Any id or number the prepared record carries is replaced.
        QJsonObject order = numbered(value.toObject());
        // Absent fields are filled so that adopted orders have the same keys as created ones;
        // values that are present stay, with no check on their range.
        for (const char* key : { "plannedStartDate", "startedAt", "finishedAt", "note" })
            if (!order.contains(QLatin1StringView(key)))
                order.insert(QLatin1StringView(key), QJsonValue());
        for (const char* key : { "laborCostHt", "overheadCostHt", "quantityProduced" })
            if (!order.contains(QLatin1StringView(key)))
                order.insert(QLatin1StringView(key), 0);
        // The status is forced to draft, whatever was sent.
        order.insert(QStringLiteral("status"), QStringLiteral("DRAFT"));
        // The loop variable hides the method of the same name, hence the explicit this. Prepared
        // lines are replaced by those of the active bill, or by none when the product has no such
        // bill.
        this->value(
            tenant, order, activeBill(tenant, order.value(QLatin1StringView("productId")).toInteger()));
        c.orders.append(order);
        out.append(order);
    }
    return out;
}

void ManufacturingOrderBook::seedDemo(const QString& tenant, Company& company)
{
    QList<StandinBom>& bills = m_sources.boms(tenant);
    Catalogue& catalogue = m_sources.catalogue(tenant);
    const char* statuses[] = { "DRAFT", "RELEASED", "IN_PROGRESS", "DONE", "CANCELED" };
    // 7 drafts, then 5 of each other status but 3 cancelled: 25 in all.
    const int counts[] = { 7, 5, 5, 5, 3 };
    // Runs on across the statuses: 0 to 6 are drafts, 7 to 11 released, 12 to 16 in progress, 17
    // to 21 done and 22 to 24 canceled.
    int n = 0;
    for (int s = 0; s < 5; ++s) {
        for (int k = 0; k < counts[s]; ++k, ++n) {
            const bool fromQuotation = n == 3 || n == 4;
            // Relies on a demo catalogue that holds product 180 and at least six products.
            const StandinProduct& product
                = fromQuotation ? *catalogue.product(180) : catalogue.products.at(n % 6);
            const qint64 warehouseId = fromQuotation ? 4 : 1 + n % 5;
            // For n = 7 this gives 25 units, in warehouse 3, of the second product in the
            // catalogue.
            const double quantity = fromQuotation ? (n == 3 ? 2 : 1) : 10 + (n % 4) * 5;
            QJsonObject order {
                { QStringLiteral("quotationId"), fromQuotation ? QJsonValue(17) : QJsonValue() },
                { QStringLiteral("productId"), product.id },
                { QStringLiteral("productName"), product.name },
                { QStringLiteral("warehouseId"), warehouseId },
                { QStringLiteral("warehouseName"), m_sources.warehouseName(tenant, warehouseId) },
                { QStringLiteral("quantityToProduce"), quantity },
                { QStringLiteral("quantityProduced"), 0 },
                { QStringLiteral("status"), QStringLiteral("DRAFT") },
                { QStringLiteral("plannedStartDate"),
                    QStringLiteral("2026-03-%1T08:00:00").arg(1 + n, 2, 10, QLatin1Char('0')) },
                { QStringLiteral("startedAt"), QJsonValue() },
                { QStringLiteral("finishedAt"), QJsonValue() },
                { QStringLiteral("laborCostHt"), 20 + n * 2.5 },
                { QStringLiteral("overheadCostHt"), 15 },
                { QStringLiteral("note"),
                    n == 0 ? QJsonValue(QStringLiteral("Fournée du matin")) : QJsonValue() },
            };
            // Every order draws an id, even the one whose number is blanked next, so that number
            // is skipped in the sequence.
            order = numbered(order);
            // One is not numbered yet.
            if (n == 5)
                order.insert(QStringLiteral("number"), QJsonValue());
            const StandinBom* bill = nullptr;
            // Takes the first bill of the product, then lets each later active one replace it.
            // Unlike activeBill(), this falls back to an inactive bill, and the last active one
            // wins.
            for (const StandinBom& candidate : bills)
                if (candidate.productId == product.id && (!bill || candidate.active))
                    bill = &candidate;
            // Lines are valued while the order is still a draft with nothing consumed; the final
            // status comes after.
            value(tenant, order, bill);
            const QString status = QString::fromLatin1(statuses[s]);
            order.insert(QStringLiteral("status"), status);
            if (status == QLatin1StringView("IN_PROGRESS") || status == QLatin1StringView("DONE"))
                order.insert(QStringLiteral("startedAt"),
                    QStringLiteral("2026-03-%1T09:00:00").arg(1 + n, 2, 10, QLatin1Char('0')));
            if (status == QLatin1StringView("DONE")) {
                order.insert(QStringLiteral("finishedAt"),
                    QStringLiteral("2026-03-%1T17:00:00").arg(1 + n, 2, 10, QLatin1Char('0')));
                order.insert(QStringLiteral("quantityProduced"), quantity);
                // Mirrors what step() does on completion, but with fixed dates, so the demo orders
                // do not depend on the current day.
                QJsonArray lines = order.value(QLatin1StringView("lines")).toArray();
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    QJsonObject line = lines.at(i).toObject();
                    line.insert(
                        QStringLiteral("consumedQuantity"), line.value(QLatin1StringView("plannedQuantity")));
                    lines[i] = line;
                }
                order.insert(QStringLiteral("lines"), lines);
            }
            // Needed a second time because value() costed the order as a draft; done orders now
            // switch to their consumed quantities.
            recost(order);
            company.orders.append(order);
        }
    }
}

} // namespace zantiro::standin

/*
 * Takes a till cart from its creation to the sale it becomes. Carts, their lines and the finished
 * sales live in TillBook; validation also writes the sale to SalesBook, which gives it its id and
 * number, and to DebtBook when a part is left on account. Changes to a cart go through one common
 * refusal, which keeps a paired device on its own register and freezes a cart once it is a sale.
 * Line totals are worked out in a single place, used for both the ticket's total and the sales
 * document, so the two agree.
 */
#include "common/money/sale_line_math.h"
#include "standin/books/article_book.h"
#include "standin/books/book_helpers.h"
#include "standin/books/cash_register_book.h"
#include "standin/books/client_book.h"
#include "standin/books/debt_book.h"
#include "standin/books/sales_book.h"
#include "standin/books/till_book.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/routes.h"
#include "standin/routes/till_route_helpers.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zantiro::standin {

namespace till {

namespace {

const QString kCartRoot = QStringLiteral("/api/shopping-cart");
const QString kItemRoot = QStringLiteral("/api/cart-item");

// Gives nothing for a missing parameter as well as for one that is not a whole number, since an
// empty text does not convert. Many callers then look up id 0 instead and let the lookup decide.
std::optional<qint64> idParam(const HttpRequest& request, const QString& name)
{
    bool ok = false;
    const qint64 id = request.pathParams.value(name).toLongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

QString registerName(StandinServer& server, const QString& tenant, qint64 id)
{
    const StandinCashRegister* r = server.book<CashRegisterBook>().find(tenant, id);
    // A register the book does not know is still named in the message, by its id: "n° 7".
    return r ? r->code : QStringLiteral("n° %1").arg(id);
}

// A paired device works only on the carts of its own register.
std::optional<Answer> refuseOtherRegister(
    StandinServer& server, const HttpRequest& request, qint64 registerId)
{
    const StandinCashRegister* bound = pairedRegister(server, request);
    // A device that was never paired has no register of its own and is let through.
    if (!bound || bound->id == registerId)
        return std::nullopt;
    const QString tenant = request.session->tenant;
    return Answer::problem(403, QStringLiteral("Forbidden"),
        QStringLiteral("Ce panier est celui de la caisse %1 ; cet appareil est associé à la caisse %2.")
            .arg(registerName(server, tenant, registerId), bound->code),
        QStringLiteral("POS_REGISTER_MISMATCH"), request.rawPath);
}

Answer alreadyValidated(const HttpRequest& request, qint64 saleId)
{
    return conflict(request, QStringLiteral("Ce panier a déjà été validé (vente %1).").arg(saleId),
        QStringLiteral("CART_ALREADY_VALIDATED"));
}

// A cart write the server refuses: another register's cart, or a cart that is a sale already.
std::optional<Answer> refuseCartWrite(StandinServer& server, const HttpRequest& request, const TillCart& cart)
{
    // The register is checked first, so a device on the wrong register gets the 403 even for a
    // cart that is already a sale.
    if (std::optional<Answer> refusal = refuseOtherRegister(server, request, cart.cashRegisterId))
        return refusal;
    if (cart.saleId)
        return alreadyValidated(request, *cart.saleId);
    return std::nullopt;
}

// The customer's name from the client book; "Client N" only for an id the book does not know.
QString clientName(const ClientBook& clients, const QString& tenant, std::optional<qint64> clientId)
{
    // An empty name stands for a sale or cart without a customer; the callers here leave the key
    // out in that case.
    if (!clientId)
        return QString();
    if (const std::optional<QJsonObject> client = clients.find(tenant, *clientId))
        return ClientBook::nameOf(*client);
    return QStringLiteral("Client %1").arg(*clientId);
}

// The sign comes from lineType alone: the amount is made positive first, so a return line is
// negative whether the client sent 12.5 or -12.5 as its totalPrice.
double lineTotal(const QJsonObject& item)
{
    const double sign
        = item.value(QStringLiteral("lineType")).toString() == QLatin1StringView("RETURN") ? -1 : 1;
    // A numeric totalPrice wins over the other fields, so the line keeps what the till showed.
    // Only without one is the amount worked out from quantity, unit price and discount, the
    // discount being read as a percentage.
    if (item.value(QStringLiteral("totalPrice")).isDouble())
        return sign * std::fabs(item.value(QStringLiteral("totalPrice")).toDouble());
    const Money amount = Money::of(lineNet(Decimal::of(item.value(QStringLiteral("quantity")).toDouble()),
        Decimal::of(item.value(QStringLiteral("unitPrice")).toDouble()),
        Decimal::percent(item.value(QStringLiteral("discount")).toDouble())));
    return sign * amount.abs().toDouble();
}

// The line as stored: the body's line with the article it names embedded, from the catalogue
// when it knows the id.
QJsonObject storedItem(StandinServer& server, const QString& tenant, const QJsonObject& body)
{
    QJsonObject item = body;
    // A missing or non-numeric productId becomes 0. addItem refuses such a body beforehand.
    const qint64 productId = body.value(QStringLiteral("productId")).toInteger();
    ArticleBook& articles = server.book<ArticleBook>();
    Catalogue& catalogue = articles.catalogue(tenant);
    if (const StandinProduct* product = catalogue.product(productId)) {
        // A known article is embedded from the catalogue, so its name and rates do not depend on
        // the body. salesRecord later reads the tax rates from this embedded copy, not from the
        // catalogue.
        item.insert(QStringLiteral("product"), articles.productJson(catalogue, *product));
    } else {
        // An unknown article still makes a line: for id 42 the code is "ART-42" and the name, when
        // the body has none, "Article 42". It has no tax rates, which salesRecord then reads as 0.
        const QString name = body.value(QStringLiteral("name")).toString();
        item.insert(QStringLiteral("product"),
            QJsonObject {
                { QStringLiteral("id"), productId },
                { QStringLiteral("code"), QStringLiteral("ART-%1").arg(productId) },
                { QStringLiteral("reference"), QStringLiteral("ART-%1").arg(productId) },
                { QStringLiteral("name"),
                    name.isEmpty() ? QStringLiteral("Article %1").arg(productId) : name },
            });
    }
    // The name now lives inside the product, so the copy at line level is dropped.
    item.remove(QStringLiteral("name"));
    // An explicit null counts as missing, and the line becomes a sale line. Any other value is
    // kept as sent.
    if (!item.contains(QStringLiteral("lineType")) || item.value(QStringLiteral("lineType")).isNull())
        item.insert(QStringLiteral("lineType"), QStringLiteral("SALE"));
    return item;
}

QJsonArray itemsJson(const QList<QJsonObject>& items)
{
    QJsonArray out;
    for (const QJsonObject& item : items)
        out.append(item);
    return out;
}

QJsonObject cartJson(const TillCart& cart, const ClientBook& clients)
{
    QJsonObject json {
        { QStringLiteral("id"), cart.id },
        { QStringLiteral("createdAt"), cart.createdAt.toString(Qt::ISODate) },
        { QStringLiteral("cartItems"), itemsJson(cart.items) },
        { QStringLiteral("cashRegisterId"), cart.cashRegisterId },
        { QStringLiteral("cashRegisterSessionId"), cart.sessionId },
        { QStringLiteral("cashierUserId"), cart.cashierUserId },
    };
    // Both customer keys are left out when the cart has none, rather than sent as null.
    if (cart.clientId) {
        json.insert(QStringLiteral("clientId"), *cart.clientId);
        json.insert(QStringLiteral("clientName"), clientName(clients, cart.tenant, cart.clientId));
    }
    return json;
}

// Joins the types in the order they were paid, such as "CASH + CARD". Two payments of one type
// give it twice, and no payment gives an empty text.
QString paymentMode(const QJsonArray& payments)
{
    QStringList modes;
    for (const QJsonValue& p : payments)
        modes.append(p.toObject().value(QStringLiteral("paymentType")).toString());
    return modes.join(QStringLiteral(" + "));
}

// Used for a new sale and for a repeated validation alike, so both answers have the same shape.
// The customer's name is looked up now and not stored with the sale.
QJsonObject saleTicketJson(const TillSale& sale, const ClientBook& clients)
{
    QJsonObject json {
        { QStringLiteral("id"), sale.id },
        { QStringLiteral("documentNumber"), sale.documentNumber },
        { QStringLiteral("createdAt"), sale.createdAt.toString(Qt::ISODate) },
        { QStringLiteral("cartItems"), itemsJson(sale.items) },
        { QStringLiteral("paymentMode"), paymentMode(sale.payments) },
        { QStringLiteral("type"), sale.type },
        { QStringLiteral("totalAmount"), sale.totalAmount },
        { QStringLiteral("cashRegisterId"), sale.cashRegisterId },
        { QStringLiteral("cashRegisterSessionId"), sale.sessionId },
    };
    if (sale.clientId)
        json.insert(QStringLiteral("clientName"), clientName(clients, sale.tenant, sale.clientId));
    return json;
}

Answer createCart(StandinServer& server, const HttpRequest& request)
{
    if (std::optional<Answer> refusal = refuseWithoutDevice(request))
        return *refusal;
    const std::optional<qint64> registerId = idParam(request, QStringLiteral("registerId"));
    const QJsonObject body = request.jsonObject();
    const qint64 sessionId = body.value(QStringLiteral("cashRegisterSessionId")).toInteger();
    const qint64 cashier = body.value(QStringLiteral("cashierUserId")).toInteger();
    // A missing cashier reads as 0 and is refused here with the unreadable register.
    if (!registerId || cashier < 1)
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("Caisse et caissier obligatoires."), QStringLiteral("VALIDATION_ERROR"),
            request.rawPath);
    if (std::optional<Answer> refusal = refuseOtherRegister(server, request, *registerId))
        return *refusal;
    TillBook& book = server.book<TillBook>();
    const QString tenant = request.session->tenant;
    const TillSession* session = book.session(sessionId);
    // The session is fetched by its id alone, so its tenant and register must be compared here; a
    // session of another tenant or register is answered like a closed one.
    if (!session || !session->open || session->tenant != tenant || session->cashRegisterId != *registerId)
        return conflict(request, QStringLiteral("Aucune session de caisse ouverte pour cette caisse."),
            QStringLiteral("CASH_SESSION_NOT_OPEN"));
    std::optional<qint64> clientId;
    // Any clientId that is not a number, null included, means a cart without a customer.
    if (body.value(QStringLiteral("clientId")).isDouble())
        clientId = body.value(QStringLiteral("clientId")).toInteger();
    const TillCart& cart = book.createCart(
        tenant, deviceOf(request), *registerId, sessionId, cashier, clientId, QDateTime::currentDateTime());
    return Answer::json(201, cartJson(cart, server.book<ClientBook>()));
}

Answer changeClient(StandinServer& server, const HttpRequest& request)
{
    if (std::optional<Answer> refusal = refuseWithoutDevice(request))
        return *refusal;
    TillCart* cart = server.book<TillBook>().cart(
        request.session->tenant, idParam(request, QStringLiteral("cartId")).value_or(0));
    const std::optional<qint64> clientId = idParam(request, QStringLiteral("clientId"));
    // A path with an unreadable customer id gets the same 404 as an unknown cart.
    if (!cart || !clientId)
        return notFound(request, QStringLiteral("Panier introuvable."));
    if (std::optional<Answer> refusal = refuseCartWrite(server, request, *cart))
        return *refusal;
    // Written through the pointer into the book's own cart, so the change needs no further call to
    // be kept.
    cart->clientId = *clientId;
    return Answer::json(200, cartJson(*cart, server.book<ClientBook>()));
}

// The sales document of a till sale, with its register and session. The till prices with taxes:
// each line keeps what it charged (its price less what the till took off, and its share of the
// sale's global discount, taken off the lines in order, so the document's total is the till's) and
// holds it as a server does, HT, the article's rates and the VAT. A return is kept with positive
// amounts.
QJsonObject salesRecord(const TillSale& sale, const QString& username)
{
    // What is left of the discount to hand out; each line takes its part and passes on the rest.
    double globalDiscount = sale.globalDiscountAmount;
    QJsonArray lines;
    for (const QJsonObject& item : sale.items) {
        const double quantity = std::fabs(item.value(QStringLiteral("quantity")).toDouble());
        const double unitPrice = item.value(QStringLiteral("unitPrice")).toDouble();
        // Made positive, which the clamp below needs as its upper bound and which keeps return
        // lines positive in the document.
        const double amount = std::fabs(lineTotal(item));
        // Each line gives up as much as it can, never more than its own amount. A discount of 5
        // over lines of 3 and 10 takes 3 from the first and 2 from the second, leaving 0 and 8. A
        // negative discount takes nothing.
        const double taken = std::clamp(globalDiscount, 0.0, amount);
        globalDiscount -= taken;
        const QJsonObject product = item.value(QStringLiteral("product")).toObject();
        const Decimal tva = Decimal::of(product.value(QStringLiteral("tva")).toDouble());
        const Decimal fodec = Decimal::of(product.value(QStringLiteral("fodec")).toDouble());
        const Money charged = Money::of(amount) - Money::of(taken);
        // Works backwards from the price with taxes: the charged amount is the fixed figure, and
        // the amount before tax is drawn from it, so taxes cannot move the line's total away from
        // what the till charged.
        const SaleLineTotals totals = saleLineTotalsOfTtc(charged, tva, fodec);
        // The unit price before any reduction, with both rates taken out of it in one division.
        // With rates of 0 it stays as it is.
        const Money unitPriceHt = Money::quotient(Decimal::of(unitPrice), (tva + fodec).onePlus());
        // All reductions end up in discountAmount, which is why discountRate is 0. It is the full
        // price before tax less the amount kept: with no taxes, 2 articles at 10 charged 17 give
        // 20 - 17 = 3. When rounding or a higher total would make it negative, 0 is stored.
        lines.append(QJsonObject {
            { QStringLiteral("productId"), item.value(QStringLiteral("productId")) },
            { QStringLiteral("productName"), product.value(QStringLiteral("name")) },
            { QStringLiteral("quantity"), quantity },
            { QStringLiteral("unitPriceHt"), unitPriceHt.toDouble() },
            { QStringLiteral("tvaRate"), tva.toDouble() },
            { QStringLiteral("fodecRate"), fodec.toDouble() },
            { QStringLiteral("discountRate"), 0 },
            { QStringLiteral("discountAmount"),
                std::max(
                    Money::of(Decimal::of(unitPriceHt.millimes(), 3) * Decimal::of(quantity)) - totals.ht,
                    Money())
                    .toDouble() },
            { QStringLiteral("totalTtc"), charged.toDouble() },
        });
    }
    // On account is owed, not paid; a return is refunded whole.
    double paid = 0;
    // Example: 30 in CASH and 20 ON_ACCOUNT give a paid amount of 30, which leaves 20 owing.
    for (const QJsonValue& value : sale.payments) {
        const QJsonObject payment = value.toObject();
        if (payment.value(QStringLiteral("paymentType")).toString() != QLatin1StringView("ON_ACCOUNT"))
            paid += payment.value(QStringLiteral("amount")).toDouble();
    }
    const bool isReturn = sale.type == QLatin1StringView("RETURN");
    // The customer and the original sale are written as null when absent, so both keys are there
    // in every record.
    return QJsonObject {
        { QStringLiteral("documentType"), QStringLiteral("RECEIPT") },
        { QStringLiteral("type"), sale.type },
        { QStringLiteral("saleDate"), sale.createdAt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) },
        { QStringLiteral("saleDetails"), lines },
        { QStringLiteral("clientId"), sale.clientId ? QJsonValue(*sale.clientId) : QJsonValue() },
        { QStringLiteral("originalSaleId"),
            sale.originalSaleId ? QJsonValue(*sale.originalSaleId) : QJsonValue() },
        { QStringLiteral("username"), username },
        { QStringLiteral("payments"), sale.payments },
        { QStringLiteral("paidAmount"), isReturn ? std::fabs(sale.totalAmount) : r3(paid) },
        { QStringLiteral("cashRegisterId"), sale.cashRegisterId },
        { QStringLiteral("cashRegisterSessionId"), sale.sessionId },
        { QStringLiteral("shoppingCart"), QJsonObject { { QStringLiteral("id"), sale.cartId } } },
    };
}

// The counterpart of the paid sum in salesRecord: it adds up only what that one leaves out. The
// result decides on the credit check and becomes the amount of the debt.
double onAccountAmount(const QJsonArray& payments)
{
    double amount = 0;
    for (const QJsonValue& value : payments) {
        const QJsonObject payment = value.toObject();
        if (payment.value(QStringLiteral("paymentType")).toString() == QLatin1StringView("ON_ACCOUNT"))
            amount += payment.value(QStringLiteral("amount")).toDouble();
    }
    return r3(amount);
}

// A part put on the account of a customer refused credit is refused; nothing is stored then.
std::optional<Answer> refuseCredit(
    StandinServer& server, const HttpRequest& request, const TillSale& sale, double onAccount)
{
    // The check concerns only a positive part on account with a customer named; the debt is opened
    // under the same two conditions.
    if (onAccount <= 0 || !sale.clientId)
        return std::nullopt;
    const std::optional<QJsonObject> client
        = server.book<ClientBook>().find(request.session->tenant, *sale.clientId);
    // Credit must be granted outright: a customer the book does not know, or one without the
    // creditAllowed flag, is refused as well.
    if (!client || !client->value(QStringLiteral("creditAllowed")).toBool())
        return Answer::problem(422, QStringLiteral("Unprocessable Entity"),
            QStringLiteral("Crédit non autorisé pour ce client."), QStringLiteral("CREDIT_NOT_ALLOWED"),
            request.rawPath);
    return std::nullopt;
}

// What a credit sale leaves owing, so the customer's credit status follows it.
void openCreditDebt(StandinServer& server, const TillSale& sale, double onAccount)
{
    const std::optional<QJsonObject> client = server.book<ClientBook>().find(sale.tenant, *sale.clientId);
    DebtRecord debt;
    debt.saleId = sale.id;
    debt.saleCode = sale.documentNumber;
    debt.documentNumber = sale.documentNumber;
    debt.saleDate = sale.createdAt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    debt.customerId = *sale.clientId;
    debt.customerName = client ? ClientBook::nameOf(*client) : QString();
    // The debt covers only the part on account, not the whole sale: for a sale of 50 with 20 on
    // account, both amounts are 20.
    debt.totalAmount = onAccount;
    debt.remainingAmount = onAccount;
    server.book<DebtBook>().openDebt(sale.tenant, debt);
}

// The same key gives back the first sale; a key already used for another cart is a conflict.
Answer validateCart(StandinServer& server, const HttpRequest& request)
{
    if (std::optional<Answer> refusal = refuseWithoutDevice(request))
        return *refusal;
    TillBook& book = server.book<TillBook>();
    const QString tenant = request.session->tenant;
    const qint64 cartId = idParam(request, QStringLiteral("cartId")).value_or(0);
    const QString key = QString::fromUtf8(request.header("Idempotency-Key")).trimmed();
    // Looked up before the cart is checked, because the first call marked the cart as a sale: a
    // repeated request would otherwise get CART_ALREADY_VALIDATED instead of its ticket. Nothing
    // is written on this path.
    if (const TillSale* earlier = book.saleByKey(tenant, key)) {
        if (earlier->cartId != cartId)
            return conflict(request,
                QStringLiteral("Cette clé d'idempotence a déjà servi pour un autre panier."),
                QStringLiteral("IDEMPOTENCY_KEY_REUSED"));
        return Answer::json(200, saleTicketJson(*earlier, server.book<ClientBook>()));
    }
    TillCart* cart = book.cart(tenant, cartId);
    if (!cart)
        return notFound(request, QStringLiteral("Panier introuvable."));
    if (std::optional<Answer> refusal = refuseCartWrite(server, request, *cart))
        return *refusal;
    // The cart stays as it is after this refusal, so lines can be added and the validation sent
    // again.
    if (cart->items.isEmpty())
        return Answer::problem(400, QStringLiteral("Bad Request"), QStringLiteral("Le panier est vide."),
            QStringLiteral("EMPTY_CART"), request.rawPath);

    const QJsonObject body = request.jsonObject();
    // Filled in memory only; until the sales book is called below, any refusal leaves the books as
    // they were.
    TillSale sale;
    sale.tenant = tenant;
    sale.cartId = cart->id;
    sale.cashRegisterId = cart->cashRegisterId;
    sale.sessionId = cart->sessionId;
    sale.cashierUserId = cart->cashierUserId;
    // A customer named at payment wins over the one set on the cart. The cart itself is not
    // changed.
    sale.clientId = body.value(QStringLiteral("clientId")).isDouble()
        ? std::optional(body.value(QStringLiteral("clientId")).toInteger())
        : cart->clientId;
    sale.type = body.value(QStringLiteral("type")).toString(QStringLiteral("SALE"));
    if (body.value(QStringLiteral("originalSaleId")).isDouble())
        sale.originalSaleId = body.value(QStringLiteral("originalSaleId")).toInteger();
    sale.globalDiscountAmount = body.value(QStringLiteral("globalDiscountAmount")).toDouble();
    double total = 0;
    // Return lines count as negative, so a cart with a sale line of 20 and a return line of 5
    // comes to 15 before the discount.
    for (const QJsonObject& item : cart->items)
        total += lineTotal(item);
    // salesRecord spreads this same discount over the lines: 3 and 10 less 5 give 8 here, and 0
    // and 8 there.
    sale.totalAmount = r3(total - sale.globalDiscountAmount);
    sale.payments = body.value(QStringLiteral("payments")).toArray();
    const double onAccount = onAccountAmount(sale.payments);
    // Must stay ahead of addValidatedSale, or a refused credit would leave a sale behind.
    if (std::optional<Answer> refusal = refuseCredit(server, request, sale, onAccount))
        return *refusal;
    // The lines are copied, so the sale keeps them whatever becomes of the cart.
    sale.items = cart->items;
    sale.createdAt = QDateTime::currentDateTime();
    sale.idempotencyKey = key;
    // The sales book numbers the ticket, so "/api/sales" lists it under the same id and number.
    const QJsonObject document = server.book<SalesBook>().addValidatedSale(
        tenant, salesRecord(sale, request.session->username), SalesBook::Priced::ttc);
    // The id and number must be taken over before addSale and before the debt is opened, since
    // both work from them.
    sale.id = document.value(QStringLiteral("id")).toInteger();
    sale.documentNumber = document.value(QStringLiteral("documentNumber")).toString();
    const TillSale& stored = book.addSale(sale);
    // From here on refuseCartWrite turns away any change to this cart, and a validation under
    // another key too.
    cart->saleId = stored.id;
    // Opened from the stored sale, last of all, when its id and number are known.
    if (onAccount > 0 && stored.clientId)
        openCreditDebt(server, stored, onAccount);
    return Answer::json(200, saleTicketJson(stored, server.book<ClientBook>()));
}

Answer addItem(StandinServer& server, const HttpRequest& request)
{
    TillCart* cart = server.book<TillBook>().cart(
        request.session->tenant, idParam(request, QStringLiteral("cartId")).value_or(0));
    if (!cart)
        return notFound(request, QStringLiteral("Panier introuvable."));
    if (std::optional<Answer> refusal = refuseCartWrite(server, request, *cart))
        return *refusal;
    const QJsonObject body = request.jsonObject();
    // Only these two fields are required; storedItem fills in the article and the line type.
    if (!body.value(QStringLiteral("productId")).isDouble()
        || !body.value(QStringLiteral("quantity")).isDouble())
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("Article et quantité obligatoires."), QStringLiteral("VALIDATION_ERROR"),
            request.rawPath);
    return Answer::json(
        201, server.book<TillBook>().addItem(*cart, storedItem(server, request.session->tenant, body)));
}

Answer updateItem(StandinServer& server, const HttpRequest& request)
{
    // When the cart is not found, the answer is left to replaceItem, whose empty result gives the
    // 404 below.
    if (const TillCart* cart = server.book<TillBook>().cart(
            request.session->tenant, idParam(request, QStringLiteral("cartId")).value_or(0))) {
        if (std::optional<Answer> refusal = refuseCartWrite(server, request, *cart))
            return *refusal;
    }
    // The body takes the place of the whole line and is not merged into it, so a field left out of
    // the request is not carried over here. Passing both ids ties the line to the cart named in
    // the path.
    const std::optional<QJsonObject> stored = server.book<TillBook>().replaceItem(request.session->tenant,
        idParam(request, QStringLiteral("itemId")).value_or(0),
        idParam(request, QStringLiteral("cartId")).value_or(0),
        storedItem(server, request.session->tenant, request.jsonObject()));
    if (!stored)
        return notFound(request, QStringLiteral("Ligne de panier introuvable."));
    return Answer::json(200, *stored);
}

Answer deleteItem(StandinServer& server, const HttpRequest& request)
{
    // The path names only the line, so its cart is looked up from it to apply the same refusals as
    // the other writes. A line without a cart goes on to deleteItem, which decides on the 404.
    if (const TillCart* cart = server.book<TillBook>().cartOfItem(
            request.session->tenant, idParam(request, QStringLiteral("itemId")).value_or(0))) {
        if (std::optional<Answer> refusal = refuseCartWrite(server, request, *cart))
            return *refusal;
    }
    if (!server.book<TillBook>().deleteItem(
            request.session->tenant, idParam(request, QStringLiteral("itemId")).value_or(0)))
        return notFound(request, QStringLiteral("Ligne de panier introuvable."));
    return Answer::empty(204);
}

Answer emptyCart(StandinServer& server, const HttpRequest& request)
{
    TillCart* cart = server.book<TillBook>().cart(
        request.session->tenant, idParam(request, QStringLiteral("cartId")).value_or(0));
    if (!cart)
        return notFound(request, QStringLiteral("Panier introuvable."));
    if (std::optional<Answer> refusal = refuseCartWrite(server, request, *cart))
        return *refusal;
    // Only the lines go; the cart keeps its id, customer and session and can be filled again.
    // Validating it while empty gives EMPTY_CART.
    cart->items.clear();
    return Answer::empty(204);
}

} // namespace

} // namespace till

// The names in braces must match those the handlers give to idParam. A name that differs would not
// fail here but would read as a missing id on each request.
void registerTillRoutes(StandinServer& server)
{
    using namespace till;
    server.route("POST", kCartRoot + QStringLiteral("/cash-register/{registerId}/create"),
        withServer(server, &createCart));
    server.route("PATCH", kCartRoot + QStringLiteral("/{cartId}/client/{clientId}"),
        withServer(server, &changeClient));
    server.route(
        "POST", kCartRoot + QStringLiteral("/validate/shopping/{cartId}"), withServer(server, &validateCart));
    server.route("POST", kItemRoot + QStringLiteral("/shopping-cart/{cartId}"), withServer(server, &addItem));
    server.route("PATCH", kItemRoot + QStringLiteral("/{itemId}/shopping-cart/{cartId}"),
        withServer(server, &updateItem));
    // This path and the next are both DELETE under the same root; they differ in their number of
    // segments, one line by its id against all the lines of a cart.
    server.route("DELETE", kItemRoot + QStringLiteral("/{itemId}"), withServer(server, &deleteItem));
    server.route("DELETE", kItemRoot + QStringLiteral("/shopping-carts/{cartId}/items"),
        withServer(server, &emptyCart));
}

} // namespace zantiro::standin

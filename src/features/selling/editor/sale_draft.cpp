/*
 * Checks the editor's form and turns it into the sale to send. Every path first reduces the lines
 * to one per product, so the check judges the same lines that the bodies carry. formBody fills the
 * shared fields; draftBody then adds what the saved sale already holds, while correctionBody
 * prepares the lines beforehand and adds nothing.
 */
#include "features/selling/editor/sale_draft.h"

#include "features/selling/editor/sale_editor_lines.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

// Text that is empty or no real day, such as 2024-02-30, falls back to today; the time is
// midnight.
ApiTime::WallTime dayOf(const QString& text)
{
    QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        date = QDate::currentDate();
    return { QDateTime(date, QTime(0, 0)), 0 };
}

// The fields both bodies take from the form.
std::shared_ptr<Sale> formBody(const SaleForm& form, QList<Saleligne> lines)
{
    auto sale = std::make_shared<Sale>();
    const QString code = form.code.trimmed();
    if (!code.isEmpty())
        sale->code = code;
    sale->saleDate = dayOf(form.dateText);
    // The total must be taken before the lines are moved into the sale below.
    sale->totalAmount = linesTotalTtc(lines);
    sale->docStatus = DocStatus::DRAFT;
    sale->documentType = form.docType;
    sale->saleDetails = std::move(lines);
    sale->client = form.client;
    sale->clientId = form.client ? form.client->id : std::nullopt;
    sale->warehouse = form.depot;
    if (form.depot)
        sale->warehouseId = form.depot->id;
    return sale;
}

} // namespace

QString saleDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

std::optional<QString> saleFormError(const SaleForm& form, bool correction)
{
    if (!form.client)
        return QStringLiteral("Client obligatoire");
    if (form.lines.isEmpty())
        return QStringLiteral("Ajoute au moins une ligne");
    // A replaced line is not checked: product 7 entered with quantity 0 and again with 2 passes,
    // as only the second remains.
    const QList<Saleligne> lines = normalizeLinesReplace(form.lines);
    for (const Saleligne& line : lines)
        if (line.productId.value_or(0) == 0)
            return QStringLiteral("Chaque ligne doit avoir un article");
    for (const Saleligne& line : lines)
        if (line.quantity == 0)
            return QStringLiteral("Quantité invalide (= 0)");
    // One positive quantity is enough: 3 and -2 pass, -3 and -2 are refused.
    if (correction && std::all_of(lines.cbegin(), lines.cend(), [](const Saleligne& line) {
            return line.quantity <= 0;
        }))
        return QStringLiteral("Correction : quantités doivent être positives.");
    return std::nullopt;
}

SalePtr draftBody(const SaleForm& form, const SalePtr& saved)
{
    std::shared_ptr<Sale> sale = formBody(form, normalizeLinesReplace(form.lines));
    if (!saved)
        return sale;
    // Payment, cancellation and origin fields are not in the form; without these copies the body
    // would carry their defaults.
    sale->relatedReturns = saved->relatedReturns;
    sale->pointOfSale = saved->pointOfSale;
    sale->paidAmount = saved->paidAmount;
    sale->remainingAmount = saved->remainingAmount;
    sale->renderedAmount = saved->renderedAmount;
    sale->active = saved->active;
    sale->username = saved->username;
    sale->paymentStatus = saved->paymentStatus;
    sale->canceled = saved->canceled;
    sale->canceledAt = saved->canceledAt;
    sale->cancelReason = saved->cancelReason;
    sale->shoppingCart = saved->shoppingCart;
    sale->payments = saved->payments;
    return sale;
}

SalePtr correctionBody(const SaleForm& form)
{
    QList<Saleligne> lines = normalizeLinesReplace(form.lines);
    for (Saleligne& line : lines) {
        // The sign goes first, then the line totals are counted again, because formBody adds up
        // those totals: -3 is sent as 3.
        line.quantity = std::abs(line.quantity);
        line.computeTotalsFallback();
    }
    return formBody(form, std::move(lines));
}

} // namespace zantiro

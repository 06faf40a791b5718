/*
 * Puts service expense and supplier payment codes into French text, decides whether an expense can
 * take another payment, and names and totals the stock sent to a site. Codes held as plain strings
 * go straight to labelOf, while the optional ones of a payment history entry pass through
 * labelOrDash first. Amounts are read as stored; the one sum made here is the cost of an
 * allocation's lines.
 */
#include "features/real_estate/domain/real_estate_site_costs.h"

#include "core/util/joined_fields.h"
#include "features/real_estate/domain/real_estate_labels.h"

namespace zantiro {

namespace {

// An absent code shows as a dash.
QString labelOrDash(const std::optional<QString>& code, std::initializer_list<CodeLabel> table)
{
    // Only absence gives the dash: a code that is set, even to an empty string, goes to labelOf.
    return code ? labelOf(*code, table) : QStringLiteral("—");
}

} // namespace

QString RealEstateProjectServiceExpense::statusLabel() const
{
    return labelOf(status,
        {
            { "PLANIFIEE", "Planifiée" },
            { "REALISEE", "Réalisée" },
            { "ANNULEE", "Annulée" },
        });
}

QString RealEstateProjectServiceExpense::typeLabel() const
{
    return labelOf(serviceType,
        {
            { "ETUDE_ARCHITECTURE", "Étude / Architecture" },
            { "TRAVAUX_SPECIALISES", "Travaux spécialisés" },
            { "LOCATION_MATERIEL", "Location matériel" },
            { "CONTROLE_TECHNIQUE", "Contrôle technique" },
            { "AUTRE", "Autre" },
        });
}

QString RealEstateProjectServiceExpense::paymentStatusLabel() const
{
    // The payment status is a code of its own, not worked out here from paidAmount or
    // remainingAmount.
    return labelOf(paymentStatus,
        {
            { "NON_PAYE", "Non couvert" },
            { "PARTIELLEMENT_PAYE", "Partiellement couvert" },
            { "PAYE", "Couvert" },
        });
}

bool RealEstateProjectServiceExpense::isPlanifiee() const { return status == u"PLANIFIEE"; }

bool RealEstateProjectServiceExpense::isRealisee() const { return status == u"REALISEE"; }

bool RealEstateProjectServiceExpense::isAnnulee() const { return status == u"ANNULEE"; }

bool RealEstateProjectServiceExpense::canRegisterPayment() const
{
    // The comparison is strict and absorbs rounding left by double arithmetic: with 0.0005
    // remaining the expense counts as covered, with 0.002 it can still take a payment. The stored
    // payment status plays no part.
    return supplierId && !isAnnulee() && remainingAmount > kServiceExpenseTolerance;
}

QString ServiceExpensePaymentHistoryEntry::statusLabel() const
{
    return labelOrDash(supplierPaymentStatus,
        {
            { "DRAFT", "Enregistré (en attente)" },
            { "VALIDATED", "Validé" },
            { "CANCELED", "Annulé" },
        });
}

QString ServiceExpensePaymentHistoryEntry::paymentTypeLabel() const
{
    return labelOrDash(paymentType,
        {
            { "CASH", "Espèces" },
            { "CREDIT_CARD", "Carte bancaire" },
            { "CHECK", "Chèque" },
            { "TRAITE", "Traite" },
            { "ON_ACCOUNT", "À crédit" },
            { "BANK_TRANSFER", "Virement" },
        });
}

bool ServiceExpensePaymentHistoryEntry::isCanceled() const
{
    // An entry without a status is neither cancelled nor validated, the same answers as for DRAFT.
    return supplierPaymentStatus && *supplierPaymentStatus == u"CANCELED";
}

bool ServiceExpensePaymentHistoryEntry::isValidated() const
{
    return supplierPaymentStatus && *supplierPaymentStatus == u"VALIDATED";
}

QString RealEstateStockAllocationLine::productLabel() const
{
    return productName ? *productName : QStringLiteral("Produit #%1").arg(productId);
}

QString RealEstateStockAllocation::sourceWarehouseLabel() const
{
    return sourceWarehouseName ? shownField(*sourceWarehouseName)
                               : QStringLiteral("Dépôt #%1").arg(sourceWarehouseId);
}

double RealEstateStockAllocation::totalCost() const
{
    double total = 0;
    // Lines costing 120.5, nothing and 30 give 150.5, and no lines give 0. The total alone does
    // not show that a cost was missing.
    for (const RealEstateStockAllocationLine& line : lines)
        total += line.totalCostHt.value_or(0);
    return total;
}

} // namespace zantiro

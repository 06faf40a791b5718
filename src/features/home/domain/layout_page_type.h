#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The pages the shell can show; each value's name is the page key the server menu uses.
enum class LayoutPageType {
    dashboard,
    analytics,
    articles,
    familles,
    purchases,
    orders,
    purchaseControl,
    returnOrders,
    supplier,
    selling,
    client,
    debts,
    debtsByClient,
    depots,
    inventory,
    stockExits,
    pos,
    posSettings,
    print,
    labelsA4,
    users,
    helpNotes,
    companyFiscalSettings,
    companySettings,
    negativeStock,
    cashRegisters,
    finance,
    supplierPayments,
    withholdingTaxTypes,
    productBoms,
    manufacturingOrders,
    quotations,
    b2bSpace,
    b2bSupplierRequests,
    b2bSupplierOrders,
    realEstateProjects,
    realEstateUnits,
    realEstateContracts,
    realEstateSite,
    realEstateDashboard,
    realEstateProspects,
    employees,
};

namespace LayoutPageTypes {

// Every value, in declaration order.
const QList<LayoutPageType>& all();
QString name(LayoutPageType page);
// The value with exactly this name (case counts), if any.
std::optional<LayoutPageType> fromName(const QString& key);
// The permission code a page needs beside its presence in the menu; none for the others.
std::optional<QString> requiredPermission(LayoutPageType page);
// The French title of the page.
QString title(LayoutPageType page);

} // namespace LayoutPageTypes

} // namespace zantiro

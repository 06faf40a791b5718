#pragma once

#include <QStringView>

namespace zantiro::standin {

class Store;

// The demo company a newcomer signs in to; tests use the same names.
namespace demo {
inline constexpr QStringView companyCode = u"demo";
inline constexpr QStringView companyName = u"Boutique Démo";
inline constexpr QStringView sectorType = u"RETAIL";
inline constexpr QStringView adminUser = u"admin";
inline constexpr QStringView cashierUser = u"caissier";
inline constexpr QStringView rootUser = u"root"; // role ROOT
inline constexpr QStringView purchasingUser = u"achats"; // purchasing clerk
inline constexpr QStringView managerUser = u"gerant"; // role MANAGER
inline constexpr QStringView sellerUser = u"vendeur1"; // a cashier who may see the margins
inline constexpr QStringView blockedUser = u"ancien.caissier"; // blocked: cannot sign in
// The customer whose file holds 25 purchases of every payment status, their debts and payments.
inline constexpr qint64 clientFileCustomer = 11;
} // namespace demo

// Fills the store with the demo company, its users (all with the given password),
// the roles they hold and the menu catalogue of every page.
void seedDemoData(Store& store, const QString& demoPassword);

} // namespace zantiro::standin

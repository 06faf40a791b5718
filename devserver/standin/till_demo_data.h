#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace zantiro::standin {

class StandinServer;
class Store;

// The till's demo: a jeweller and a restaurant beside the retail demo company, each with a
// cashier and articles of its trade (gold and silver by the gram, dishes), and quantity tiers on
// one retail article. Every article has a reference a scanner can read.
namespace demo {
inline constexpr QStringView jewelryCompanyCode = u"bijouterie";
inline constexpr QStringView jewelryCompanyName = u"Bijouterie Démo";
inline constexpr QStringView jewelryCashierUser = u"caissier.bijou";
inline constexpr qint64 jewelryCashierId = 3;
inline constexpr QStringView restaurantCompanyCode = u"restaurant";
inline constexpr QStringView restaurantCompanyName = u"Restaurant Démo";
inline constexpr QStringView restaurantCashierUser = u"caissier.resto";
inline constexpr qint64 restaurantCashierId = 4;

// The retail demo article with quantity tiers; its name holds "Halva", a short word four other
// articles share.
inline constexpr qint64 tierArticleId = 56; // "Halva petit", 16.065
// Of the jeweller: 18-carat gold, by the gram.
inline constexpr QStringView goldReference = u"BJ-OR18-001"; // 185.000 a gram
} // namespace demo

// The two companies and their cashiers (password: the demo one).
void seedTillDemoCompanies(Store& store, const QString& demoPassword);
// The jeweller's and the restaurant's articles, and the retail tiers.
void seedTillArticles(StandinServer& server);
// The company codes of the till's own demo companies, for the banner.
QStringList tillDemoCompanyCodes();
// For the banner: the first `count` articles of the company whose reference a scanner reads (13
// digits), one line each: the reference, the name and the price with VAT.
QStringList tillDemoScanLines(StandinServer& server, const QString& tenant, int count);

} // namespace zantiro::standin

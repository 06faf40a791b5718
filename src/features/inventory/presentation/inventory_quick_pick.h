#pragma once

#include "common/widgets/picker/pick_sheet.h"
#include "features/inventory/public/product_search.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace zantiro {

class Scheduler;

// The count sheet's product picker: the kit's pick sheet, each row a product's name and its price,
// the first one highlighted and taken by Enter, any one by a tap, Alt+n or the arrows and Enter.
// It searches 160 ms after each change (and once for the text it opens with). Enter takes a row
// of the text now typed only: before its answer (a scanner's next code), it searches at once and
// takes the first row of that answer, or says "Aucun résultat". One pick per opening: it waits for
// onPick, then closes. A failed search keeps the rows shown and reaches the uncaught-error handler.
namespace InventoryQuickPick {

using Search = std::function<QCoro::Task<QList<CountableProduct>>(QString query)>;
using OnPick = std::function<QCoro::Task<>(CountableProduct product)>;

inline constexpr std::chrono::milliseconds kDebounce { 160 };
inline constexpr char kName[] = "inventoryQuickPick";

// Starts the first search of initialQuery. The scheduler outlives the sheet.
PickSheet* create(QString initialQuery, Search search, OnPick onPick, Scheduler& scheduler, QWidget* host);

// Three decimals, 0.000 without a price.
QString priceText(const std::optional<double>& price);

} // namespace InventoryQuickPick

} // namespace zantiro

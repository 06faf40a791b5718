#pragma once

#include "common/widgets/picker/pick_sheet.h"
#include "features/articles/public/article.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace zantiro {

class Scheduler;

// The till's list of articles for a typed reference or name: the kit's pick sheet, each row the
// article's name and its price with tax; a code-like query answered by one article picks it at
// once. The article picked (Enter, Alt+n, a tap, or alone) goes to onPick once.
namespace PosQuickPick {

using Search = std::function<QCoro::Task<QList<Article>>(QString)>;
using OnPick = std::function<QCoro::Task<>(Article)>;

inline constexpr std::chrono::milliseconds kDebounce { 160 };
inline constexpr char kName[] = "pos-quick-pick";

// Starts the first search of initialQuery. The scheduler outlives the sheet.
PickSheet* create(QString initialQuery, Search search, OnPick onPick, Scheduler& scheduler, QWidget* host);

// As the cart writes a price: three decimals (millimes) and a point, no currency; 0.000 without one.
QString priceText(const std::optional<double>& price);

} // namespace PosQuickPick

} // namespace zantiro

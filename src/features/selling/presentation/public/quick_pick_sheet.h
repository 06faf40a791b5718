#pragma once

#include "common/widgets/picker/pick_sheet.h"
#include "features/articles/public/article.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <functional>

namespace zantiro {

class Scheduler;

// The quick-add row's article pick: the kit's pick sheet titled "Rechercher article", filled with
// the query, searched on opening and 180 ms after each change with the text trimmed, a thin bar
// while a search runs; each row the article's reference and name over its id and code. Choosing
// one hands it to `pick`, which closes the sheet when the pick still holds.
namespace QuickPickSheet {

using Search = std::function<QCoro::Task<QList<Article>>(QString text)>;
using Pick = std::function<QCoro::Task<>(Article article)>;

inline constexpr std::chrono::milliseconds kDebounce { 180 };
inline constexpr char kName[] = "quickPickSheet";

PickSheet* create(const QString& query, Search search, Pick pick, Scheduler& scheduler, QWidget* parent);

} // namespace QuickPickSheet

} // namespace zantiro

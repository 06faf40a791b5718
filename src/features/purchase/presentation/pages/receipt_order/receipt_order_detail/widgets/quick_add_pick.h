#pragma once

#include "common/widgets/picker/pick_sheet.h"
#include "features/articles/public/article.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>

namespace zantiro {

class Scheduler;

// The purchase rows' article chooser: the kit's pick sheet, each row the article's reference and
// name and its price with tax to three decimals; a code-like text answered by one article picks it
// at once. One pick per sheet: it closes once onPick has ended, and stays open (the cross closes
// it) when onPick failed.
namespace QuickAddPick {

using Search = std::function<QCoro::Task<QList<Article>>(QString text)>;
using OnPick = std::function<QCoro::Task<>(Article article)>;

inline constexpr std::chrono::milliseconds kDebounce { 160 };
inline constexpr char kName[] = "quickAddPick";

// Starts the search of initialQuery. The scheduler outlives the sheet.
PickSheet* create(
    const QString& initialQuery, Search search, OnPick onPick, Scheduler& scheduler, QWidget* host);

} // namespace QuickAddPick

} // namespace zantiro

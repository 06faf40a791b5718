#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

namespace zantiro {

// One code and its French label, both UTF-8.
using CodeLabel = std::pair<const char*, const char*>;

// The label of a code from its table; a code the table lacks shows as itself.
QString labelOf(const QString& code, std::initializer_list<CodeLabel> table);

// The label of a monthly point: "Jan 2025" ... "Déc 2025"; a month outside 1 to 12 shows its
// number ("13 2025").
QString monthLabel(int year, int month);

} // namespace zantiro

#pragma once

#include "common/widgets/choice_chip.h"

#include <functional>

namespace zantiro {

// A filter chip of the count list: its label, whether it is selected, and what a toggle by the
// user asks for (the new selected flag). The page decides what is selected.
class StatusChip : public ChoiceChip {
    Q_OBJECT

public:
    StatusChip(const QString& label, bool selected, std::function<void(bool selected)> onSelected,
        QWidget* parent = nullptr);
};

} // namespace zantiro

#pragma once

#include <QPushButton>

namespace zantiro {

// A compact chip of a row of choices: checkable, filled with the primary colour once chosen.
// Put the chips of one row in an exclusive QButtonGroup.
class ChoiceChip : public QPushButton {
    Q_OBJECT

public:
    explicit ChoiceChip(const QString& text, QWidget* parent = nullptr);
};

} // namespace zantiro

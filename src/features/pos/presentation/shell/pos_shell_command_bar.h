#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"

#include <QWidget>

namespace zantiro {

// The band under the till's title, white: the quick-add bar across the width, then the mode
// drop-down, the client chip and the sales control in a row of 44 in the compact mode; all in one
// row, the bar taking what the others leave, otherwise. It only places what it is given.
class PosShellCommandBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCompactHeight = 140;
    static constexpr int kHeight = 70;

    // `salesControl` may be null.
    PosShellCommandBar(const PosLayoutSpec& spec, QWidget* quickAdd, QWidget* modeControl,
        QWidget* clientChip, QWidget* salesControl, QWidget* parent = nullptr);
};

} // namespace zantiro

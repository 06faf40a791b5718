#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

// Arranges the quick-add bar's controls by layout mode: in compact, two rows 44 high (the article
// field; then the quantity 104 wide and the add button with its text); in medium one row with a
// quantity 88 wide and an icon-only button of 48 x 48; in expanded one row with a quantity 120
// wide and the button with its text. It takes the controls over; their behaviour stays the bar's.
class PosQuickAddLayout : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCompactRowHeight = 44;

    PosQuickAddLayout(const PosLayoutSpec& spec, QLineEdit* article, QLineEdit* quantity, QToolButton* add,
        QWidget* parent = nullptr);
};

} // namespace zantiro

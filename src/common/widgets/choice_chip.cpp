#include "common/widgets/choice_chip.h"

#include "core/theme/app_theme.h"

namespace zantiro {

ChoiceChip::ChoiceChip(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    const AppColors& c = AppTheme::colors();
    const AppSizes& s = AppTheme::sizes();
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                 "border-radius: %4px; padding: %5px %6px; }"
                                 "QPushButton:hover { background: %7; }"
                                 "QPushButton:checked { background: %8; color: %9; border-color: %8; }")
                      .arg(c.chip.name(), c.onChip.name(), c.divider.name())
                      .arg(s.chipRadius)
                      .arg(s.chipPaddingV)
                      .arg(s.chipPaddingH)
                      .arg(c.chipHover.name(), c.primary.name(), c.onPrimary.name()));
}

} // namespace zantiro

#include "common/widgets/choice_chip.h"

#include "core/theme/app_theme.h"

namespace zantiro {

ChoiceChip::ChoiceChip(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setCheckable(true);
    // Grey while off, filled blue once chosen: the theme's rule for its class.
    setCursor(Qt::PointingHandCursor);
}

} // namespace zantiro

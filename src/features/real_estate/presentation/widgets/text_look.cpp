/*
 * Restyles a label from a copy of its current font, so the family and other traits stay, and
 * leaves the colour to setInk.
 */
#include "features/real_estate/presentation/widgets/text_look.h"

#include "core/theme/theme_roles.h"

#include <QLabel>

namespace zantiro::real_estate_ui {

void setTextLook(QLabel* label, int pixelSize, QFont::Weight weight, const QColor& color)
{
    QFont look = label->font();
    look.setPixelSize(pixelSize);
    look.setWeight(weight);
    label->setFont(look);
    setInk(label, color);
}

} // namespace zantiro::real_estate_ui

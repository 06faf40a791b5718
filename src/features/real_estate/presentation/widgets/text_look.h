#pragma once

#include <QColor>
#include <QFont>

class QLabel;

namespace zantiro::real_estate_ui {

// A text in a size, weight and colour of the palette that no role gives (a trend's green, a
// figure in its status colour): set on the label's font and palette, so no style sheet is built
// per label.
void setTextLook(QLabel* label, int pixelSize, QFont::Weight weight, const QColor& color);

} // namespace zantiro::real_estate_ui

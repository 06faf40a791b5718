/*
 * Stacks a caption row, with an optional 18 px icon, above a field in a new box and returns that
 * box.
 */
#include "common/widgets/captioned_field.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

QWidget* captionedField(const QString& caption, QWidget* field, QWidget* parent, const QString& icon)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    if (!icon.isEmpty()) {
        auto* glyph = new QLabel(box);
        glyph->setPixmap(MaterialIcons::icon(icon, AppTheme::colors().textSecondary).pixmap(18, 18));
        top->addWidget(glyph);
    }
    auto* label = new QLabel(caption, box);
    label->setProperty("themeRole", QStringLiteral("fieldLabel"));
    // As the label's buddy, the field receives the focus when a mnemonic in the caption is
    // pressed.
    label->setBuddy(field);
    // The stretch gives the label all the spare width, keeping the icon at the row's leading edge.
    top->addWidget(label, 1);
    column->addLayout(top);
    column->addWidget(field);
    return box;
}

} // namespace zantiro

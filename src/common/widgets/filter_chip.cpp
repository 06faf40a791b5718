/*
 * Builds the chips that show active filters, from a styled frame with an empty row up to a
 * complete one with icon, text and cross. The second function fills the layout installed by the
 * first, so that layout must stay in place.
 */
#include "common/widgets/filter_chip.h"

#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <utility>

namespace zantiro {

QFrame* filterChipFrame(const QString& name, QWidget* parent)
{
    auto* chip = new QFrame(parent);
    chip->setObjectName(name);
    setRole(chip, Role::chip);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(6);
    return chip;
}

QFrame* deletableFilterChip(const QString& name, const QString& iconName, const QString& text,
    std::function<void()> onDelete, QWidget* parent)
{
    QFrame* chip = filterChipFrame(name, parent);
    auto* icon = new QLabel(chip);
    // The pixmap is rendered once, with the primary colour of that moment.
    icon->setPixmap(MaterialIcons::icon(iconName, AppTheme::colors().primary).pixmap(QSize(16, 16)));
    chip->layout()->addWidget(icon);
    auto* label = new QLabel(text, chip);
    label->setObjectName(QStringLiteral("filter_chip_text"));
    chip->layout()->addWidget(label);
    QToolButton* remove = iconToolButton(
        AppIcon::close, QStringLiteral("Effacer"), QStringLiteral("filter_chip_delete"), chip, 14);
    // With the chip as context, the connection ends when the chip is destroyed. The chip does not
    // remove itself; that is left to onDelete.
    QObject::connect(remove, &QToolButton::clicked, chip, std::move(onDelete));
    chip->layout()->addWidget(remove);
    return chip;
}

} // namespace zantiro

#pragma once

#include "common/money/fixed_decimals.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>

// The small widgets and formats the purchase pages share.
namespace zantiro::purchase_widgets {

inline void pushPage(QWidget* from, std::unique_ptr<QWidget> page)
{
    if (Navigator* navigator = Navigator::of(from))
        navigator->push(std::move(page));
}

// A caption in the theme's field-label look, its buddy the field.
inline QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setRole(label, Role::fieldLabel);
    label->setBuddy(buddy);
    return label;
}

// Three decimals, then " TND".
inline QString money(double value) { return fixedDecimals(value, 3) + QStringLiteral(" TND"); }

inline QIcon verifiedIcon(const QColor& color)
{
    return MaterialIcons::icon(QStringLiteral("check_circle_outline"), color);
}

inline QIcon resetIcon() { return MaterialIcons::icon(QStringLiteral("undo"), AppTheme::colors().primary); }

} // namespace zantiro::purchase_widgets

/*
 * A push button with a replaceable action, whose enabled state setOnPressed keeps in step with
 * whether an action is set.
 */
#include "common/widgets/custom_button.h"

#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <utility>

namespace zantiro {

CustomButton::CustomButton(const QString& text, std::function<void()> onPressed, QWidget* parent)
    : QPushButton(AppIcons::icon(AppIcon::save, AppTheme::colors().onPrimary), text, parent)
{
    setObjectName(QStringLiteral("customButton"));
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
    // Goes through the setter so that an empty action disables the button from the start; the
    // click handler reads m_onPressed at each click.
    setOnPressed(std::move(onPressed));
}

void CustomButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    setEnabled(static_cast<bool>(m_onPressed));
}

} // namespace zantiro

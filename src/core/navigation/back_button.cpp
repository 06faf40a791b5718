#include "core/navigation/back_button.h"

#include "core/navigation/navigator.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QVariant>

namespace zantiro {

namespace {
constexpr const char* kNavigatesBack = "navigatesBack";
}

BackButton::BackButton(QWidget* parent)
    : BackButton(AppTheme::colors().primary, parent)
{
}

BackButton::BackButton(const QColor& color, QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("pageBack"));
    markNavigatesBack(this);
    setAutoRaise(true);
    setIcon(AppIcons::icon(AppIcon::back, color));
    setIconSize(QSize(kIconSide, kIconSide));
    setMinimumSize(kSide, kSide);
    setToolTip(QStringLiteral("Retour"));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_leave) {
            const std::function<void()> leave = m_leave; // it may delete this button
            // Nothing after this call may touch a member, since the button may be gone.
            leave();
        } else if (Navigator* navigator = Navigator::of(this)) {
            navigator->maybePop();
        }
    });
}

void BackButton::setLeaving(std::function<void()> leave) { m_leave = std::move(leave); }

void BackButton::showEvent(QShowEvent* event)
{
    QToolButton::showEvent(event);
    if (objectName() == Navigator::kStandInBack)
        return;
    QWidget* page = Navigator::pageOf(this);
    if (!page)
        return;
    for (QWidget* standIn : page->findChildren<QWidget*>(Navigator::kStandInBackBar))
        standIn->hide();
    for (QWidget* standIn : page->findChildren<QWidget*>(Navigator::kStandInBack))
        standIn->hide();
}

bool BackButton::navigatesBack(const QWidget* widget)
{
    // A widget that was never marked has no such property; the invalid QVariant then reads as
    // false.
    return widget && widget->property(kNavigatesBack).toBool();
}

void BackButton::markNavigatesBack(QWidget* widget) { widget->setProperty(kNavigatesBack, true); }

} // namespace zantiro

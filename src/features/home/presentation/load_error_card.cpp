/*
 * Builds the card shown when the modules fail to load: an icon, a fixed title, a detail line
 * worded from the exception, and a retry button. The card does not change after construction, so
 * another error needs a new card.
 */
#include "features/home/presentation/load_error_card.h"

#include "core/network/failure_words.h"
#include "core/state/async_value.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

// Static, so the same wording can be had without creating a card.
QString LoadErrorCard::errorText(const std::exception_ptr& error) { return failureWords(error); }

LoadErrorCard::LoadErrorCard(const std::exception_ptr& error, std::function<void()> onRetry, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("loadErrorCard"));
    setRole(this, Role::card);
    setMaximumWidth(AppTheme::sizes().stateViewMaxWidth);
    const AppColors& c = AppTheme::colors();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcons::icon(AppIcon::error, c.error).pixmap(QSize(40, 40)));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Impossible de charger les modules."), this);
    title->setObjectName(QStringLiteral("loadErrorTitle"));
    setRole(title, Role::strong);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* detail = new QLabel(errorText(error), this);
    detail->setObjectName(QStringLiteral("loadErrorDetail"));
    // The detail varies in length while the card's width is capped, so long text has to wrap.
    detail->setWordWrap(true);
    detail->setAlignment(Qt::AlignCenter);
    setRole(detail, Role::muted);
    column->addWidget(detail);
    auto* retry
        = new QPushButton(AppIcons::icon(AppIcon::refresh, c.onPrimary), QStringLiteral("Réessayer"), this);
    retry->setObjectName(QStringLiteral("loadErrorRetry"));
    // The callback lives in the connection, as long as the button and the card do. An empty one
    // makes the click do nothing, where calling it would throw.
    connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    column->addWidget(retry, 0, Qt::AlignHCenter);
}

} // namespace zantiro

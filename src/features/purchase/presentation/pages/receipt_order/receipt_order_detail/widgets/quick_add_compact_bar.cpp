/*
 * Forwards clicks on a single stretched button to the host's callback and enables that button
 * according to the read-only flag.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_compact_bar.h"

#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zantiro {

QuickAddCompactBar::QuickAddCompactBar(bool readOnly, std::function<void()> onPressed, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("quickAddCompactBar"));
    setRole(this, Role::band);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    m_button = new QPushButton(AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary),
        QStringLiteral("Ajouter un article"), this);
    m_button->setObjectName(QStringLiteral("quickAddCompactButton"));
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(m_button);
    // The callback is moved into the connection, which keeps it for as long as the button and the
    // bar exist. An empty one is skipped, since calling it would throw.
    connect(m_button, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
    // Comes after the button is created, because setReadOnly uses it unchecked.
    setReadOnly(readOnly);
}

void QuickAddCompactBar::setReadOnly(bool readOnly) { m_button->setEnabled(!readOnly); }

} // namespace zantiro

/*
 * Builds the buttons of one supplier row and forwards their clicks to the callbacks it was given.
 * The callbacks are moved into the click connections, so the widget keeps no copy of them and
 * knows nothing of the supplier itself.
 */
#include "features/purchase/presentation/pages/fournisseur/supplier_row_actions.h"

#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

const QString kBalance = QStringLiteral("Solde");
const QString kLedger = QStringLiteral("Livret");

QPushButton* outlinedButton(
    const QIcon& icon, const QString& text, const QString& name, bool iconOnly, QWidget* parent)
{
    // Without its text, a compact button is still named by the tooltip and accessible name below.
    auto* button = new QPushButton(icon, iconOnly ? QString() : text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setToolTip(text);
    button->setAccessibleName(text);
    return button;
}

} // namespace

SupplierRowActions::SupplierRowActions(Actions actions, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_compact(compact)
{
    setObjectName(QStringLiteral("supplier_row_actions_box"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_balance = outlinedButton(
        AppIcons::icon(AppIcon::wallet), kBalance, QStringLiteral("supplier_row_balance"), compact, this);
    // Called without a check: balance and ledger must both be set, since calling an empty
    // std::function throws.
    connect(m_balance, &QPushButton::clicked, this, [run = std::move(actions.balance)] { run(); });
    m_ledger = outlinedButton(MaterialIcons::icon(QStringLiteral("receipt_long"), AppTheme::colors().primary),
        kLedger, QStringLiteral("supplier_row_ledger"), compact, this);
    connect(m_ledger, &QPushButton::clicked, this, [run = std::move(actions.ledger)] { run(); });
    row->addStretch(1);
    row->addWidget(m_balance);
    row->addWidget(m_ledger);
    // An empty callback leaves m_actions null, so the row ends after the ledger button.
    if (actions.menu) {
        m_actions = iconToolButton(
            MaterialIcons::icon(QStringLiteral("more_vert"), AppTheme::colors().textSecondary),
            QStringLiteral("Actions"), QStringLiteral("supplier_row_actions"), this);
        // Reads m_actions at the click, when it is already set, and hands it over as the menu's
        // anchor.
        connect(m_actions, &QToolButton::clicked, this,
            [this, open = std::move(actions.menu)] { open(m_actions); });
        row->addWidget(m_actions);
    }
}

} // namespace zantiro

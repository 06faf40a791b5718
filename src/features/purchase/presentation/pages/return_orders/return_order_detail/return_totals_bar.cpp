/*
 * Builds three amounts and two buttons once, then only moves them between a side-by-side and a
 * stacked arrangement. The constructor creates every widget before it calls layOut(), which places
 * them all. Afterwards setTotals writes figures counted elsewhere, and setWide lays the bar out
 * again when the mode changes. No click is connected here: the owner reaches the buttons through
 * the getters.
 */
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_totals_bar.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/purchase/presentation/purchase_widgets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

namespace {

using purchase_widgets::money;

} // namespace

ReturnTotalsBar::ReturnTotalsBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("returnTotalsBar"));
    setRole(this, Role::surface);
    m_rule = kit::divider(this);
    m_amounts = new QWidget(this);
    m_amounts->setObjectName(QStringLiteral("returnTotalsAmounts"));
    auto* flow = new FlowLayout(m_amounts, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // `amount` is a reference to the member pointer, so each call also fills m_ht, m_tva or m_ttc;
    // setTotals needs all three set.
    const auto chip = [this, flow](const QString& name, QLabel*& amount, const char* objectName, bool bold) {
        auto* box = new QFrame(m_amounts);
        setRole(box, Role::chip);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(8);
        auto* label = new QLabel(name, box);
        amount = new QLabel(money(0), box);
        amount->setObjectName(QLatin1StringView(objectName));
        if (bold) {
            for (QLabel* text : { label, amount }) {
                QFont font = text->font();
                font.setBold(true);
                text->setFont(font);
            }
        }
        row->addWidget(label);
        row->addWidget(amount);
        flow->addWidget(box);
    };
    chip(QStringLiteral("Sous-total HT"), m_ht, "returnTotalHt", false);
    chip(QStringLiteral("TVA"), m_tva, "returnTotalTva", false);
    chip(QStringLiteral("Total TTC"), m_ttc, "returnTotalTtc", true);

    m_save = new QPushButton(
        AppIcons::icon(AppIcon::save, AppTheme::colors().primary), QStringLiteral("Enregistrer"), this);
    m_save->setObjectName(QStringLiteral("return-order-detail-save-button"));
    m_save->setProperty("variant", QStringLiteral("outlined"));
    m_validate = new QPushButton(
        AppIcons::icon(AppIcon::check, AppTheme::colors().onPrimary), QStringLiteral("Valider"), this);
    m_validate->setObjectName(QStringLiteral("return-order-detail-validate-button"));
    m_validate->setProperty("variant", QStringLiteral("filled"));
    layOut();
}

void ReturnTotalsBar::setTotals(const ReturnTotals& totals)
{
    m_ht->setText(money(totals.ht));
    m_tva->setText(money(totals.tva()));
    m_ttc->setText(money(totals.ttc));
}

void ReturnTotalsBar::setWide(bool wide)
{
    // The constructor has already laid the bar out with m_wide false, so a first setWide(false)
    // does nothing and setWide(true) rebuilds. Repeated calls with the same value, as during a
    // resize, cost nothing.
    if (m_laidOut && wide == m_wide)
        return;
    m_wide = wide;
    layOut();
}

void ReturnTotalsBar::layOut()
{
    m_laidOut = true;
    // The widgets stay; only their places change.
    delete layout();
    // The previous layout must be deleted by now, as a QWidget refuses a second one. Its nested
    // layouts went with it, while the widgets belong to the bar and survive.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_rule);
    QBoxLayout* outer
        = m_wide ? static_cast<QBoxLayout*>(new QHBoxLayout) : static_cast<QBoxLayout*>(new QVBoxLayout);
    column->addLayout(outer);
    outer->setContentsMargins(12, 8, 12, 8);
    outer->setSpacing(8);
    outer->addWidget(m_amounts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Stretch 0 keeps the buttons at their own width beside the amounts; an equal stretch of 1
    // splits the row between them when stacked.
    buttons->addWidget(m_save, m_wide ? 0 : 1);
    buttons->addWidget(m_validate, m_wide ? 0 : 1);
    outer->addLayout(buttons);
}

} // namespace zantiro

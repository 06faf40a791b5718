/*
 * Builds a framed card with an icon, a title and a flow of amount chips, and refills it from a
 * payment editor's state. The constructor creates the empty widgets once; each call to show() then
 * reads four figures from the state and derives the heading and chips from them. The card keeps no
 * copy of the state, so it changes only when show() is called again. texts() reads the displayed
 * labels back.
 */
#include "features/purchase/supplier_payment/presentation/supplier_payment_summary_card.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/purchase/supplier_payment/domain/supplier_payment_editor_state.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_parts.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

SupplierPaymentSummaryCard::SupplierPaymentSummaryCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("supplier_payment_summary"));
    setRole(this, Role::card);
    auto* column = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    m_icon = new QLabel(this);
    m_icon->setFixedSize(22, 22);
    heading->addWidget(m_icon);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("supplier_payment_summary_title"));
    heading->addWidget(m_title, 1);
    column->addLayout(heading);
    auto* chips = new QWidget(this);
    m_chips = new FlowLayout(chips, 8);
    m_chips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chips);
}

// Hides QWidget::show() for callers holding this type: with a state argument it refreshes the
// content and does not make the card visible.
void SupplierPaymentSummaryCard::show(const SupplierPaymentEditorState& state)
{
    // An item taken out of a layout belongs to the caller and does not own its widget, so both are
    // deleted; otherwise old chips would stay under the new ones.
    while (QLayoutItem* item = m_chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const double payment = state.paymentAmount();
    const double allocated = state.allocatedAmount();
    const double rest = state.remainingToAllocate();
    const bool overflow = state.hasAllocationOverflow();
    QString title;
    Tone tone = Tone::warning;
    AppIcon glyph = AppIcon::info;
    // Tested first, because an overflow with a rest at or below 0.001 would also satisfy the next
    // branch. There, a payment of 100 with a rest of 0.0004 counts as complete, while a payment of
    // 0 keeps the default title.
    if (overflow) {
        title = QStringLiteral("Montant affecté supérieur au règlement");
        tone = Tone::danger;
        glyph = AppIcon::error;
    } else if (payment > 0 && rest <= 0.001) {
        title = QStringLiteral("Répartition complète");
        tone = Tone::success;
        glyph = AppIcon::check;
    } else {
        title = QStringLiteral("Règlement à répartir");
    }
    m_icon->setPixmap(AppIcons::icon(glyph, AppTheme::toneColor(tone)).pixmap(QSize(20, 20)));
    m_title->setText(title);
    setRole(m_title, Role::sectionTitle);
    setTone(m_title, tone);
    QWidget* host = m_chips->parentWidget();
    m_chips->addWidget(payment_parts::infoChip(QStringLiteral("Montant règlement"), payment,
        payment_parts::toneFor(false, false, payment > 0), host));
    m_chips->addWidget(payment_parts::infoChip(QStringLiteral("Déjà réparti"), allocated,
        payment_parts::toneFor(overflow, false, allocated > 0 && !overflow), host));
    m_chips->addWidget(payment_parts::infoChip(QStringLiteral("Reste à répartir"), rest,
        payment_parts::toneFor(false, rest > 0, state.allocationComplete()), host));
    // The same figure as the chip before it: a rest of 40 appears twice, a rest of 0 gives three
    // chips.
    if (rest > 0)
        m_chips->addWidget(
            payment_parts::infoChip(QStringLiteral("Avance fournisseur"), rest, Tone::warning, host));
}

QStringList SupplierPaymentSummaryCard::texts() const
{
    QStringList texts { m_title->text() };
    for (int i = 0; i < m_chips->count(); ++i) {
        if (const auto* chip = qobject_cast<QLabel*>(m_chips->itemAt(i)->widget()))
            texts << chip->text();
    }
    return texts;
}

} // namespace zantiro

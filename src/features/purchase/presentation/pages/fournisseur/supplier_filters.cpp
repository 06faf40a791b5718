/*
 * Offers the supplier status choice in two forms, a combo with a reset button and a pair of chips,
 * and reports clicks through a callback. Neither form stores the chosen status: it comes in as an
 * argument when the widgets are built, and a click only calls back, so the status itself is held
 * outside.
 */
#include "features/purchase/presentation/pages/fournisseur/supplier_filters.h"

#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/purchase/presentation/purchase_widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <array>
#include <utility>

namespace zantiro {

namespace {

// The order here is also the combo's: an entry's index in this table is its index in the list,
// which the pick handler relies on to find the status.
const std::array<std::pair<SupplierStatus, const char*>, 3> kChoices { {
    { std::nullopt, "Tous" },
    { true, "Actifs" },
    { false, "Inactifs" },
} };

using purchase_widgets::resetIcon;
using purchase_widgets::verifiedIcon;

// The theme's chip, holding its controls.
QFrame* chipFrame(const char* name, QWidget* parent)
{
    auto* chip = new QFrame(parent);
    chip->setObjectName(QLatin1StringView(name));
    setRole(chip, Role::chip);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(6);
    return chip;
}

} // namespace

SupplierStatusFilterBar::SupplierStatusFilterBar(
    SupplierStatus current, std::function<void(SupplierStatus)> onChoose, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("supplier_status_filters"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(verifiedIcon(AppTheme::colors().textSecondary).pixmap(QSize(18, 18)));
    auto* label = new QLabel(QStringLiteral("État"), this);
    label->setObjectName(QStringLiteral("supplier_status_label"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("supplier_status_combo"));
    m_combo->setFixedWidth(150);
    m_combo->setAccessibleName(QStringLiteral("État"));
    for (const auto& [status, text] : kChoices) {
        m_combo->addItem(QString::fromUtf8(text));
        // Compares optionals, so "no status" matches only "Tous" and is never taken for false.
        // With false, the third pass matches when the combo counts 3 entries, and index 2,
        // "Inactifs", is selected.
        if (status == current)
            m_combo->setCurrentIndex(m_combo->count() - 1);
    }
    label->setBuddy(m_combo);
    // activated fires for the user's picks only, so the selection made while filling the combo
    // does not call back. Picking the entry already shown does call back again.
    connect(
        m_combo, &QComboBox::activated, this, [onChoose](int index) { onChoose(kChoices.at(index).first); });
    auto* reset = new QPushButton(resetIcon(), QStringLiteral("Reset"), this);
    reset->setObjectName(QStringLiteral("supplier_status_reset"));
    reset->setProperty("variant", QStringLiteral("outlined"));
    // Leaves the combo's index as it is; only the callback learns of the reset.
    connect(reset, &QPushButton::clicked, this, [onChoose] { onChoose(std::nullopt); });
    reset->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    row->addWidget(icon);
    row->addWidget(label);
    row->addWidget(m_combo);
    row->addWidget(reset);
    row->addStretch(1);
}

QList<QWidget*> supplierStatusChips(
    SupplierStatus current, const QString& statusLabel, const std::function<void()>& onClear, QWidget* parent)
{
    // Tests whether a status is chosen, not its value: "Inactifs" holds false and still gets its
    // chips.
    if (!current)
        return {};
    QFrame* chip = chipFrame("supplier_status_chip", parent);
    auto* icon = new QLabel(chip);
    icon->setPixmap(verifiedIcon(AppTheme::colors().primary).pixmap(QSize(16, 16)));
    auto* text = new QLabel(statusLabel, chip);
    text->setObjectName(QStringLiteral("supplier_status_chip_text"));
    QToolButton* remove = iconToolButton(
        AppIcon::close, QStringLiteral("Effacer"), QStringLiteral("supplier_status_chip_delete"), chip, 14);
    // The chip is the connection's context, so the stored copy of onClear goes away with the chip.
    QObject::connect(remove, &QToolButton::clicked, chip, onClear);
    chip->layout()->addWidget(icon);
    chip->layout()->addWidget(text);
    chip->layout()->addWidget(remove);

    QFrame* resetChip = chipFrame("supplier_reset_chip_frame", parent);
    auto* reset = new QToolButton(resetChip);
    reset->setObjectName(QStringLiteral("supplier_reset_chip"));
    reset->setAutoRaise(true);
    reset->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    reset->setIcon(resetIcon());
    reset->setText(QStringLiteral("Reset"));
    QObject::connect(reset, &QToolButton::clicked, reset, onClear);
    resetChip->layout()->addWidget(reset);
    return { chip, resetChip };
}

} // namespace zantiro

#include "features/purchase/presentation/pages/fournisseur/supplier_filters.h"

#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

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

const std::array<std::pair<SupplierStatus, const char*>, 3> kChoices { {
    { std::nullopt, "Tous" },
    { true, "Actifs" },
    { false, "Inactifs" },
} };

QIcon verifiedIcon(const QColor& color) { return MaterialIcons::icon(QStringLiteral("check_circle_outline"), color); }
QIcon resetIcon() { return MaterialIcons::icon(QStringLiteral("undo"), AppTheme::colors().primary); }

QString chipStyle()
{
    const AppColors& c = AppTheme::colors();
    const AppSizes& s = AppTheme::sizes();
    return QStringLiteral("QFrame#supplier_status_chip, QPushButton#supplier_reset_chip { background: %1; color: %2;"
                          " border: 1px solid %3; border-radius: %4px; }"
                          "QPushButton#supplier_reset_chip { padding: %5px %6px; font-weight: 400; }"
                          "QPushButton#supplier_reset_chip:hover { background: %7; }")
        .arg(c.chip.name(), c.onChip.name(), c.divider.name())
        .arg(s.chipRadius)
        .arg(s.chipPaddingV)
        .arg(s.chipPaddingH)
        .arg(c.chipHover.name());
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
        if (status == current)
            m_combo->setCurrentIndex(m_combo->count() - 1);
    }
    label->setBuddy(m_combo);
    connect(m_combo, &QComboBox::activated, this, [onChoose](int index) { onChoose(kChoices.at(index).first); });
    auto* reset = new QPushButton(resetIcon(), QStringLiteral("Reset"), this);
    reset->setObjectName(QStringLiteral("supplier_status_reset"));
    reset->setProperty("variant", QStringLiteral("outlined"));
    connect(reset, &QPushButton::clicked, this, [onChoose] { onChoose(std::nullopt); });
    row->addWidget(icon);
    row->addWidget(label);
    row->addWidget(m_combo);
    row->addWidget(reset);
}

QList<QWidget*> supplierStatusChips(SupplierStatus current, const QString& statusLabel,
    const std::function<void()>& onClear, QWidget* parent)
{
    if (!current)
        return {};
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("supplier_status_chip"));
    chip->setStyleSheet(chipStyle());
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(6);
    auto* icon = new QLabel(chip);
    icon->setPixmap(verifiedIcon(AppTheme::colors().primary).pixmap(QSize(16, 16)));
    auto* text = new QLabel(statusLabel, chip);
    text->setObjectName(QStringLiteral("supplier_status_chip_text"));
    QToolButton* remove
        = iconToolButton(AppIcon::close, QStringLiteral("Effacer"), QStringLiteral("supplier_status_chip_delete"), chip, 14);
    QObject::connect(remove, &QToolButton::clicked, chip, onClear);
    row->addWidget(icon);
    row->addWidget(text);
    row->addWidget(remove);

    auto* reset = new QPushButton(resetIcon(), QStringLiteral("Reset"), parent);
    reset->setObjectName(QStringLiteral("supplier_reset_chip"));
    reset->setStyleSheet(chipStyle());
    QObject::connect(reset, &QPushButton::clicked, reset, onClear);
    return { chip, reset };
}

} // namespace zantiro

#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/check_traite_indicator.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

constexpr int kChipGap = 6;
constexpr int kIconSide = 14;

// "1 chèque", "2 chèques": the noun takes an "s" from 2 on.
QString counted(qsizetype count, const char* noun, const char* tail = "")
{
    return QStringLiteral("%1 %2%3%4")
        .arg(count)
        .arg(QString::fromUtf8(noun), count >= 2 ? QStringLiteral("s") : QString(), QString::fromUtf8(tail));
}

QColor kindColor(CheckTraiteChip::Kind kind)
{
    const AppColors& c = AppTheme::colors();
    switch (kind) {
    case CheckTraiteChip::Kind::overdue:
    case CheckTraiteChip::Kind::rejected:
        return c.error.darker(130);
    case CheckTraiteChip::Kind::pendingCheques:
    case CheckTraiteChip::Kind::pendingBills:
        return c.warning.darker(115);
    case CheckTraiteChip::Kind::allCleared:
        break;
    }
    return c.success;
}

QIcon kindIcon(CheckTraiteChip::Kind kind, const QColor& color)
{
    switch (kind) {
    case CheckTraiteChip::Kind::overdue:
        return MaterialIcons::icon(QStringLiteral("warning_amber"), color);
    case CheckTraiteChip::Kind::rejected:
        return AppIcons::icon(AppIcon::block, color);
    case CheckTraiteChip::Kind::pendingCheques:
        return MaterialIcons::icon(QStringLiteral("receipt_long"), color);
    case CheckTraiteChip::Kind::pendingBills:
        return MaterialIcons::icon(QStringLiteral("request_quote"), color);
    case CheckTraiteChip::Kind::allCleared:
        break;
    }
    return MaterialIcons::icon(QStringLiteral("check_circle_outline"), color);
}

QWidget* chipWidget(const CheckTraiteChip& chip, QWidget* parent)
{
    const QColor color = kindColor(chip.kind);
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("checkTraiteChip"));
    box->setStyleSheet(QStringLiteral("QFrame#checkTraiteChip { background: %1; border-radius: 12px; }")
                           .arg(kit::tint(color, 0.12).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(4);
    auto* icon = new QLabel(box);
    icon->setPixmap(kindIcon(chip.kind, color).pixmap(kIconSide, kIconSide));
    auto* text = new QLabel(chip.text, box);
    text->setObjectName(QStringLiteral("checkTraiteChipText"));
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(color.name()));
    row->addWidget(icon);
    row->addWidget(text);
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return box;
}

} // namespace

QList<CheckTraiteChip> checkTraiteChips(const QList<PurchasePaymentReminderLine>& lines)
{
    if (lines.isEmpty())
        return {};
    const auto count = [&lines](auto test) { return std::count_if(lines.begin(), lines.end(), test); };
    const auto statusIs = [](const PurchasePaymentReminderLine& line, QLatin1StringView status) {
        return line.status && *line.status == status;
    };
    const qsizetype overdue = count([](const auto& l) { return l.dueStatus == QLatin1String("OVERDUE"); });
    const qsizetype rejected = count([&](const auto& l) { return statusIs(l, QLatin1String("REJECTED")); });
    const qsizetype cheques = count([&](const auto& l) {
        return l.paymentType == QLatin1String("CHECK") && statusIs(l, QLatin1String("PENDING"));
    });
    const qsizetype bills = count([&](const auto& l) {
        return l.paymentType != QLatin1String("CHECK") && statusIs(l, QLatin1String("PENDING"));
    });
    const bool allCleared
        = count([&](const auto& l) { return statusIs(l, QLatin1String("CLEARED")); }) == lines.size();

    using Kind = CheckTraiteChip::Kind;
    QList<CheckTraiteChip> chips;
    if (overdue > 0)
        chips.append({ Kind::overdue, counted(overdue, "instrument", " en retard") });
    if (rejected > 0)
        chips.append({ Kind::rejected, counted(rejected, "rejeté") });
    if (cheques > 0)
        chips.append({ Kind::pendingCheques, counted(cheques, "chèque", " en attente") });
    if (bills > 0)
        chips.append({ Kind::pendingBills, counted(bills, "traite", " en attente") });
    if (allCleared)
        chips.append({ Kind::allCleared, QStringLiteral("Tous les instruments encaissés") });
    return chips;
}

CheckTraiteIndicator::CheckTraiteIndicator(
    ProviderContainer& container, qint64 receiptOrderId, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("checkTraiteIndicator"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kChipGap, 0, 0);
    auto* rowBox = new QWidget(this);
    m_row = new FlowLayout(rowBox, kChipGap);
    m_row->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rowBox);
    setVisible(false);

    m_subscription = container.listen(
        checkTraiteLinesByReceiptOrderProvider(receiptOrderId),
        [this](const AsyncValue<QList<PurchasePaymentReminderLine>>& lines) {
            // Loading and failure both show nothing, and say nothing.
            showChips(!lines.hasError() && !lines.isLoading() && lines.value()
                    ? checkTraiteChips(*lines.value())
                    : QList<CheckTraiteChip>());
        },
        true);
}

CheckTraiteIndicator::~CheckTraiteIndicator() = default;

QStringList CheckTraiteIndicator::chipTexts() const
{
    QStringList texts;
    for (const QWidget* chip : m_chips)
        if (const auto* text = chip->findChild<QLabel*>(QStringLiteral("checkTraiteChipText")))
            texts << text->text();
    return texts;
}

void CheckTraiteIndicator::showChips(const QList<CheckTraiteChip>& chips)
{
    QList<QWidget*> widgets;
    for (const CheckTraiteChip& chip : chips)
        widgets << chipWidget(chip, m_row->parentWidget());
    m_row->replaceWidgets(m_chips, widgets);
    m_chips = widgets;
    setVisible(!chips.isEmpty());
}

} // namespace zantiro

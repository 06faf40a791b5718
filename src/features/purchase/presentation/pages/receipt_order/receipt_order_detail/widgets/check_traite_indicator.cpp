/*
 * Reduces the payment lines of a receipt order to a short row of coloured chips. A subscription
 * made in the constructor feeds it: loaded lines go through checkTraiteChips, which gives kinds
 * and texts, and showChips turns these into small widgets and swaps them into the flow row. Counts
 * are taken afresh from the whole list, so nothing is carried from one delivery to the next. The
 * widget hides itself whenever there is no chip to show.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/check_traite_indicator.h"

#include "common/widgets/generic_list/flow_layout.h"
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
    // The count fills %1 first, then the three texts fill the rest together: 2 with "instrument"
    // and " en retard" gives "2 instruments en retard", 1 with "rejeté" gives "1 rejeté".
    return QStringLiteral("%1 %2%3%4")
        .arg(count)
        .arg(QString::fromUtf8(noun), count >= 2 ? QStringLiteral("s") : QString(), QString::fromUtf8(tail));
}

// There is no default label, so a compiler that checks enum switches can point out a Kind added
// later. Until it gets a case, such a kind would look like success.
Tone kindTone(CheckTraiteChip::Kind kind)
{
    switch (kind) {
    case CheckTraiteChip::Kind::overdue:
    case CheckTraiteChip::Kind::rejected:
        return Tone::danger;
    case CheckTraiteChip::Kind::pendingCheques:
    case CheckTraiteChip::Kind::pendingBills:
        return Tone::warning;
    case CheckTraiteChip::Kind::allCleared:
        break;
    }
    return Tone::success;
}

// Follows the same shape as kindTone: a kind without its own case ends with the check mark, so a
// new one needs an entry in both.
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
    const Tone tone = kindTone(chip.kind);
    const QColor color = AppTheme::toneColor(tone);
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("checkTraiteChip"));
    // The badge's tint behind the icon and the text; its own padding is most of the room.
    setRole(box, Role::badge);
    setTone(box, tone);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 1, 0, 1);
    row->setSpacing(4);
    auto* icon = new QLabel(box);
    // The icon becomes a pixmap in the tone's present colour, so it keeps that colour until the
    // chip is built again.
    icon->setPixmap(kindIcon(chip.kind, color).pixmap(kIconSide, kIconSide));
    auto* text = new QLabel(chip.text, box);
    // chipTexts() finds the label by this name; the two must stay the same.
    text->setObjectName(QStringLiteral("checkTraiteChipText"));
    setRole(text, Role::caption);
    setTone(text, tone);
    row->addWidget(icon);
    row->addWidget(text);
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return box;
}

} // namespace

QList<CheckTraiteChip> checkTraiteChips(const QList<PurchasePaymentReminderLine>& lines)
{
    // Without this return, no lines would mean 0 cleared out of 0, and the "all cleared" chip
    // would appear.
    if (lines.isEmpty())
        return {};
    const auto count = [&lines](auto test) { return std::count_if(lines.begin(), lines.end(), test); };
    const auto statusIs = [](const PurchasePaymentReminderLine& line, QLatin1StringView status) {
        // A line without a status matches none of the tests, and so also prevents "all cleared".
        return line.status && *line.status == status;
    };
    // The counts may overlap: a single pending cheque marked OVERDUE gives both "1 instrument en
    // retard" and "1 chèque en attente".
    const qsizetype overdue = count([](const auto& l) { return l.dueStatus == QLatin1String("OVERDUE"); });
    const qsizetype rejected = count([&](const auto& l) { return statusIs(l, QLatin1String("REJECTED")); });
    const qsizetype cheques = count([&](const auto& l) {
        return l.paymentType == QLatin1String("CHECK") && statusIs(l, QLatin1String("PENDING"));
    });
    // Whatever is not a CHECK counts as a bill here, including a payment type not known to this
    // code.
    const qsizetype bills = count([&](const auto& l) {
        return l.paymentType != QLatin1String("CHECK") && statusIs(l, QLatin1String("PENDING"));
    });
    // One line in another status is enough to withhold this chip: two CLEARED lines and a
    // cancelled one compare 2 with 3.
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
    // The gap above the chips is the widget's own margin, so it disappears together with the
    // hidden widget.
    column->setContentsMargins(0, kChipGap, 0, 0);
    auto* rowBox = new QWidget(this);
    m_row = new FlowLayout(rowBox, kChipGap);
    m_row->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rowBox);
    setVisible(false);

    // The row is built before this call because the callback needs m_row as soon as it runs. A
    // value still held during a reload or after an error is not shown, since all three tests must
    // pass.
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
    // m_chips still names the outgoing widgets during this call, so it may be overwritten only
    // afterwards.
    m_row->replaceWidgets(m_chips, widgets);
    m_chips = widgets;
    setVisible(!chips.isEmpty());
}

} // namespace zantiro

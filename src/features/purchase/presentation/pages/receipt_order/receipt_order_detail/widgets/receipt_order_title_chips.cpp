/*
 * Makes the small widgets of an editor's title bar and keeps them up to date. The constructor
 * creates them without a parent, widgets() hands them over to be placed, and show() then sets
 * their texts and visibility. Placing comes first, since a widget made visible without a parent
 * opens as a window of its own.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_title_chips.h"

#include "common/widgets/kit/accent_edge.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QColor>
#include <QLabel>
#include <QToolButton>

namespace zantiro {

namespace {

// A chip on the primary title bar: white text within an edge of the colour the caller chose.
QLabel* outlinedChip(const QString& name, const QColor& outline)
{
    // With an "x" 8 px wide, each side gets 1 + 10 + 4 = 15.
    constexpr int kPaddingH = 10;
    constexpr int kPaddingV = 2;
    auto* label = new QLabel;
    label->setObjectName(name);
    setInk(label, AppTheme::colors().onPrimary);
    // The edge's pixel, then the room between it and the text, half an "x" wider as a framed
    // label's indent.
    const int side = 1 + kPaddingH + label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    label->setContentsMargins(side, 1 + kPaddingV, side, 1 + kPaddingV);
    AccentEdge::set(label, outline, { .width = 1, .fill = 0, .radius = 11 });
    return label;
}

} // namespace

ReceiptOrderTitleChips::ReceiptOrderTitleChips(const std::optional<Order>& fromOrder, QObject* parent)
    : QObject(parent)
{
    const AppColors& c = AppTheme::colors();
    const QColor blueGrey = c.slateLight;
    // Without an order the chip is never created and m_orderChip stays null, which widgets() and
    // shown() check. Its text is set here once: the order's code, or its id when the code is
    // missing or empty, or "-" when it has neither.
    if (fromOrder) {
        m_orderChip = outlinedChip(QStringLiteral("receiptOrderFromOrderChip"), c.importantNews);
        const Order& order = *fromOrder;
        m_orderChip->setText(QStringLiteral("Depuis BC: ")
            + (order.code && !order.code->isEmpty()
                    ? *order.code
                    : (order.id ? QString::number(*order.id) : QStringLiteral("-"))));
    }
    m_linesChip = outlinedChip(QStringLiteral("receiptOrderLinesChip"), blueGrey);
    m_returnButton = new QToolButton;
    m_returnButton->setObjectName(QStringLiteral("receiptOrderReturnButton"));
    m_returnButton->setIcon(MaterialIcons::icon(QStringLiteral("assignment_return"), c.onPrimary));
    m_returnButton->setToolTip(QStringLiteral("Créer un retour depuis ce BE"));
    m_returnButton->setAccessibleName(m_returnButton->toolTip());
    m_returnButton->setAutoRaise(true);
    // Hidden explicitly, so that placing it in a visible bar doesn't bring it up before show()
    // offers it.
    m_returnButton->hide();
    connect(m_returnButton, &QToolButton::clicked, this, &ReceiptOrderTitleChips::returnRequested);
    m_statusChip = outlinedChip(QStringLiteral("receiptOrderStatusChip"), blueGrey);
    m_statusChip->hide();
}

// Left to right, with the hidden ones included, so they have their place when show() reveals them.
QList<QWidget*> ReceiptOrderTitleChips::widgets() const
{
    QList<QWidget*> all;
    if (m_orderChip)
        all.append(m_orderChip);
    all << m_linesChip << m_returnButton << m_statusChip;
    return all;
}

void ReceiptOrderTitleChips::show(
    qsizetype lineCount, bool returnOffered, const std::optional<QString>& status)
{
    m_linesChip->setText(QStringLiteral("Lignes: %1").arg(lineCount));
    m_returnButton->setVisible(returnOffered);
    // No status hides the chip, while an empty one shows it with "-".
    m_statusChip->setVisible(status.has_value());
    if (status)
        m_statusChip->setText(status->isEmpty() ? QStringLiteral("-") : *status);
}

QList<QLabel*> ReceiptOrderTitleChips::shown() const
{
    QList<QLabel*> shown;
    for (QLabel* label : { m_orderChip, m_linesChip, m_statusChip })
        if (label && !label->isHidden())
            shown.append(label);
    return shown;
}

} // namespace zantiro

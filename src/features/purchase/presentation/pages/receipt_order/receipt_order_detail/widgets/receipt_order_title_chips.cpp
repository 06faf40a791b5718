#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_title_chips.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace zantiro {

namespace {

// A chip on the primary title bar: white text within an edge of the colour the caller chose,
// painted, so that no style sheet is set on it.
class OutlinedChip final : public QLabel {
public:
    explicit OutlinedChip(QColor outline)
        : m_outline(std::move(outline))
    {
        setInk(this, AppTheme::colors().onPrimary);
        // The edge's pixel, then the room between it and the text, half an "x" wider as a framed
        // label's indent.
        const int side = kEdge + kPaddingH + fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        setContentsMargins(side, kEdge + kPaddingV, side, kEdge + kPaddingV);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_outline, kEdge));
        painter.setBrush(Qt::NoBrush);
        const QRectF edge = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(edge, kRadius, kRadius);
    }

private:
    static constexpr int kEdge = 1;
    static constexpr int kPaddingH = 10;
    static constexpr int kPaddingV = 2;
    static constexpr qreal kRadius = 10.5;
    QColor m_outline;
};

QLabel* outlinedChip(const QString& name, const QColor& outline)
{
    auto* label = new OutlinedChip(outline);
    label->setObjectName(name);
    return label;
}

} // namespace

ReceiptOrderTitleChips::ReceiptOrderTitleChips(const std::optional<Order>& fromOrder, QObject* parent)
    : QObject(parent)
{
    const AppColors& c = AppTheme::colors();
    const QColor blueGrey = c.slateLight;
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
    m_returnButton->hide();
    connect(m_returnButton, &QToolButton::clicked, this, &ReceiptOrderTitleChips::returnRequested);
    m_statusChip = outlinedChip(QStringLiteral("receiptOrderStatusChip"), blueGrey);
    m_statusChip->hide();
}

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

/*
 * Sorts a window into mobile, tablet or desktop by its width and builds the cards of the page.
 * card() wraps a widget in a DetailCard, which paints its shadow inside its own rectangle. The
 * shadow constants therefore serve twice, shrinking the painted face and widening the layout
 * margins, and the two uses must stay in step.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/receipt_order_detail_styles.h"

#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPainter>

#include <algorithm>

namespace zantiro {

namespace {

// Room around the card's face for its shadow, which falls below it.
constexpr int kShadowSide = 1;
constexpr int kShadowBelow = 2;

class DetailCard final : public QFrame {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal r = ReceiptOrderDetailStyles::kCardRadius;
        // A card of 200 by 100 gets a face of 198 by 97.5; the rest is left to the shadow.
        const QRectF face = QRectF(rect()).adjusted(kShadowSide, 0.5, -kShadowSide, -kShadowBelow);
        // An elevation of 1.2: a soft edge under the face, darker near it.
        const QColor soft = AppTheme::colors().cardShadow;
        QColor near = soft;
        // Capped because an alpha above 1 is out of range: 0.1 becomes 0.22, while 0.5 would
        // become 1.1.
        near.setAlphaF(std::min(1.0f, soft.alphaF() * 2.2f));
        painter.setPen(Qt::NoPen);
        painter.setBrush(soft);
        painter.drawRoundedRect(face.adjusted(-1, 0, 1, 2), r + 1, r + 1);
        painter.setBrush(near);
        painter.drawRoundedRect(face.translated(0, ReceiptOrderDetailStyles::kCardElevation), r, r);
        // The face is painted last and covers both shadows except at their edge.
        painter.setPen(QPen(AppTheme::colors().shellBorder, 1));
        painter.setBrush(AppTheme::colors().surface);
        painter.drawRoundedRect(face, r, r);
    }
};

// Measures the whole window, not the widget. Without a widget the width is 0, the narrowest case.
int windowWidth(const QWidget* context) { return context ? context->window()->width() : 0; }

} // namespace

bool ReceiptOrderDetailStyles::isMobile(const QWidget* context) { return windowWidth(context) < kTabletFrom; }

bool ReceiptOrderDetailStyles::isTablet(const QWidget* context)
{
    const int width = windowWidth(context);
    return width >= kTabletFrom && width < kDesktopFrom;
}

bool ReceiptOrderDetailStyles::isDesktop(const QWidget* context)
{
    return windowWidth(context) >= kDesktopFrom;
}

QFrame* ReceiptOrderDetailStyles::card(QWidget* child, QMargins padding)
{
    // Created without a parent, so the caller has to place it; the layout makes the child belong
    // to the frame.
    auto* frame = new DetailCard;
    frame->setObjectName(QStringLiteral("receiptOrderDetailCard"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(padding + QMargins(kShadowSide, 0, kShadowSide, kShadowBelow));
    column->setSpacing(0);
    column->addWidget(child);
    return frame;
}

} // namespace zantiro

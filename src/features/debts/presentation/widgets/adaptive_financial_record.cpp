/*
 * Builds the card for one financial record: a title block, labelled amounts, and optional status
 * and trailing widgets. The constructor picks the layout once from content.mode, a single row or a
 * stacked compact form, and keeps only the mode and the tap callback. The blocks are child
 * widgets, while paintEvent draws the rounded card behind them. Mouse and keyboard handlers both
 * end in the same callback, and without one they leave the event to QFrame.
 */
#include "features/debts/presentation/public/adaptive_financial_record.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr qreal kRadius = 12;
constexpr int kSmallTextPx = 12;
constexpr int kLabelTextPx = 11;

// The label comes back without a parent; the layout it is added to gives it one. The name must be
// Latin-1 text, since it is read as such.
ElidedLabel* line(const QString& text, int pixelSize, QFont::Weight weight, const char* name)
{
    auto* label = new ElidedLabel(text);
    label->setTextStyle(pixelSize, weight);
    label->setObjectName(QLatin1StringView(name));
    return label;
}

QWidget* identityBlock(const QString& title, const QString& subtitle)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(line(title, AppTheme::sizes().bodyFontPx, QFont::Bold, "recordTitle"));
    ElidedLabel* sub = line(subtitle, kSmallTextPx, QFont::Normal, "recordSubtitle");
    sub->setColor(AppTheme::colors().subtitleText);
    column->addWidget(sub);
    return block;
}

QWidget* valueBlock(const FinancialRecordValue& value)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("recordValue"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    ElidedLabel* label = line(value.label, kLabelTextPx, QFont::Medium, "recordValueLabel");
    label->setColor(AppTheme::colors().textSecondary);
    column->addWidget(label);
    ElidedLabel* shown = line(value.value, AppTheme::sizes().bodyFontPx,
        value.emphasized ? QFont::ExtraBold : QFont::DemiBold, "recordValueText");
    // Emphasis changes both weight and colour; a plain value keeps the label's own colour.
    if (value.emphasized)
        shown->setColor(AppTheme::colors().error);
    column->addWidget(shown);
    return block;
}

} // namespace

// The callback is moved out of content, so the body must test m_onTap and not content.onTap.
AdaptiveFinancialRecord::AdaptiveFinancialRecord(Content content, QWidget* parent)
    : QFrame(parent)
    , m_mode(content.mode)
    , m_onTap(std::move(content.onTap))
{
    setObjectName(content.key);
    setAccessibleName(content.title);
    // Key presses reach a widget only while it has focus, so this policy is what makes
    // keyPressEvent work. A card without a callback stays out of the tab order.
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QWidget* identity = identityBlock(content.title, content.subtitle);
    if (m_mode != AppLayoutMode::compact) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(0);
        // Stretch 3 here against 1 for the status: once the fixed-width values are placed, 400
        // spare pixels split into about 300 and 100, size hints permitting.
        row->addWidget(identity, 3);
        row->addSpacing(16);
        for (const FinancialRecordValue& value : content.values) {
            QWidget* block = valueBlock(value);
            // One width for the values lines them up in columns when cards are stacked under each
            // other.
            block->setFixedWidth(kValueWidth);
            row->addWidget(block);
            row->addSpacing(10);
        }
        if (content.status) {
            row->addWidget(content.status, 1);
            row->addSpacing(8);
        }
        if (content.trailing)
            row->addWidget(content.trailing);
        // A widget can hold only one layout, so the wide form must leave before the compact one is
        // installed.
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(identity, 1);
    // Pinned to the top so that it stays level with the title when the identity block is taller.
    if (content.trailing)
        top->addWidget(content.trailing, 0, Qt::AlignTop);
    column->addLayout(top);
    auto* flowHolder = new QWidget;
    auto* flow = new FlowLayout(flowHolder, 14);
    for (const FinancialRecordValue& value : content.values)
        flow->addWidget(valueBlock(value));
    if (content.status)
        flow->addWidget(content.status);
    column->addWidget(flowHolder);
}

void AdaptiveFinancialRecord::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColors& c = AppTheme::colors();
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the border sharp and
    // inside the widget: 200 by 80 gives edges at 0.5 and 199.5 across, 0.5 and 79.5 down.
    QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Raising the card's bottom makes room for the shadow: at height 80 the card ends at 78.5 and
    // its copy, one pixel lower, at 79.5. The copy is drawn first so that the card covers all but
    // that edge.
    if (elevation() > 0) {
        // A one-pixel shadow under the card.
        card.adjust(0, 0, 0, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c.divider);
        painter.drawRoundedRect(card.translated(0, 1), kRadius, kRadius);
    }
    painter.setPen(c.shellBorder);
    painter.setBrush(c.surface);
    painter.drawRoundedRect(card, kRadius, kRadius);
}

void AdaptiveFinancialRecord::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed, even when the pointer has left it, so
    // the position test lets the user cancel a tap by dragging off the card.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_onTap();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void AdaptiveFinancialRecord::keyPressEvent(QKeyEvent* event)
{
    // Key_Return is the main key and Key_Enter the keypad's. Other keys go to QFrame so that
    // parents can still handle them.
    if (m_onTap
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Space)) {
        m_onTap();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace zantiro

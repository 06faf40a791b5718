/*
 * Reparents the three controls it is given, then builds one of three box layouts chosen by the
 * mode in the spec. The two single-row modes share putInRow, which places the gaps itself; compact
 * stacks two rows. The mode is read once, in the constructor, so another mode needs a new widget.
 */
#include "features/pos/presentation/entry/pos_quick_add_layout.h"

#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace zantiro {

namespace {

constexpr int kQuickAddGap = 8;
constexpr int kIconButtonSide = 48;

// A plus sign in the primary colour.
QIcon plusIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::colors().primary, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The strokes cross at 12, the middle of the 24-wide pixmap, and run from 5 to 19; the round
    // caps add 1.25 at either end.
    painter.drawLine(QPointF(12, 5), QPointF(12, 19));
    painter.drawLine(QPointF(5, 12), QPointF(19, 12));
    return QIcon(pixmap);
}

void putInRow(QBoxLayout* row, QLineEdit* article, QLineEdit* quantity, QToolButton* add, int quantityWidth)
{
    quantity->setFixedWidth(quantityWidth);
    // The one item with a stretch: spare width goes to the article field, while quantity and
    // button keep theirs.
    row->addWidget(article, 3);
    row->addSpacing(kQuickAddGap);
    row->addWidget(quantity);
    row->addSpacing(kQuickAddGap);
    row->addWidget(add);
}

} // namespace

PosQuickAddLayout::PosQuickAddLayout(
    const PosLayoutSpec& spec, QLineEdit* article, QLineEdit* quantity, QToolButton* add, QWidget* parent)
    : QWidget(parent)
{
    for (QWidget* control :
        { static_cast<QWidget*>(article), static_cast<QWidget*>(quantity), static_cast<QWidget*>(add) })
        control->setParent(this);
    add->setIcon(plusIcon());
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    switch (spec.mode) {
    case PosLayoutMode::compact: {
        setObjectName(QStringLiteral("pos-compact-quick-add"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kQuickAddGap);
        article->setFixedHeight(kCompactRowHeight);
        column->addWidget(article);
        auto* second = new QHBoxLayout;
        quantity->setFixedSize(104, kCompactRowHeight);
        add->setFixedHeight(kCompactRowHeight);
        second->addWidget(quantity);
        // Takes the spare width, which keeps the quantity at the left edge and the button at the
        // right.
        second->addStretch(1);
        second->addWidget(add);
        column->addLayout(second);
        // Maximum makes the hint the upper limit, so spare height is not spread between the rows:
        // 44 + 8 + 44 = 96.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        break;
    }
    case PosLayoutMode::medium: {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        // putInRow adds its own gaps of 8; a layout spacing would come on top of them.
        row->setSpacing(0);
        // Replaces the style with text set above the switch.
        add->setToolButtonStyle(Qt::ToolButtonIconOnly);
        add->setMinimumSize(kIconButtonSide, kIconButtonSide);
        putInRow(row, article, quantity, add, 88);
        break;
    }
    case PosLayoutMode::expanded: {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        putInRow(row, article, quantity, add, 120);
        break;
    }
    }
}

} // namespace zantiro

/*
 * Lays out a wizard's steps as a row of fixed-width nodes, with a connector before each node but
 * the first, inside an area that scrolls sideways. The row is built once from the list given to
 * the constructor; a change of status needs a new stepper. Each node is a tap area holding a
 * painted circle, a title and an optional subtitle, and its width is measured from those texts.
 * The row must have its final size before the scroll area's height is fixed from it.
 */
#include "common/widgets/kit/app_stepper.h"

#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "core/theme/app_theme.h"
#include "core/ui/elided_lines_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr int kCircle = 34;

// Paints the state of one step: a filled disc with a check once completed, a filled disc with its
// number while active, an outlined disc with a grey number when upcoming.
class StepCircle : public QWidget {
public:
    StepCircle(AppStepStatus status, int number, QWidget* parent)
        : QWidget(parent)
        , m_status(status)
        , m_number(number)
    {
        // One spare pixel on each side of the circle. The active step's pen is 2 wide and centred
        // on the outline, so 1 pixel of it falls outside the 34-pixel circle and would be clipped
        // without the margin.
        setFixedSize(kCircle + 2, kCircle + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor primary = AppTheme::colors().primary;
        const bool upcoming = m_status == AppStepStatus::upcoming;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(
            QPen(upcoming ? kit::kSlateLight : primary, m_status == AppStepStatus::active ? 2 : 1.5));
        painter.setBrush(upcoming ? AppTheme::colors().surface : primary);
        const QRectF circle(1, 1, kCircle, kCircle);
        painter.drawEllipse(circle);
        if (m_status == AppStepStatus::completed) {
            const QPixmap check
                = kit::icon(QStringLiteral("check"), AppTheme::colors().onPrimary).pixmap(QSize(18, 18));
            // The pixmap is placed by its top left corner, so half of its 18 pixels is taken from
            // the centre: a centre at 18 puts it at 9.
            painter.drawPixmap(QPointF(circle.center().x() - 9, circle.center().y() - 9), check);
            return;
        }
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(upcoming ? kit::kSlateLight : AppTheme::colors().onPrimary);
        painter.drawText(circle, Qt::AlignCenter, QString::number(m_number));
    }

private:
    AppStepStatus m_status;
    int m_number;
};

// The colour comes from the step the line leads to, and index is that step's, so numbering starts
// at 1. The holder has no layout, which is why the line's geometry is set by hand; 19 is just
// enough for a 2-pixel line starting at 17.
QWidget* connector(AppStepStatus stepAfter, int index, QWidget* parent)
{
    // 17 down: through the middle of the 34-high circles.
    auto* holder = new QWidget(parent);
    holder->setFixedSize(48, 19);
    auto* line = new ColorBar(AppStepper::connectorColor(stepAfter), 0, holder);
    line->setObjectName(QStringLiteral("stepper_connector_%1").arg(index));
    line->setGeometry(0, 17, 48, 2);
    return holder;
}

// The lines a text takes at this width, broken between words; a word wider than the line counts
// as more than two, since it would be cut.
int linesAt(const QString& text, const QFont& font, int width)
{
    // Laid out without being drawn, to count the lines. WordWrap does not break inside a word, so
    // a word that is too long shows as a natural width above the line's. It counts as 3, which
    // alone fails the limit of two in nodeWidth().
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines += line.naturalTextWidth() > width ? 3 : 1;
    }
    layout.endLayout();
    return lines;
}

// 116 wide, wider when its title or caption would not hold in two lines of its own font (French
// titles in a wide face: "Quels documents le décrivent ?"), up to 164.
int nodeWidth(const ElidedLinesLabel* title, const ElidedLinesLabel* caption)
{
    // The node's left and right margins, 4 each: a node 116 wide leaves 108 for the text. Keep it
    // in step with the margins set in node().
    constexpr int kPadding = 8;
    // Tries 116, 120 and so on to 160 and takes the first width at which both texts hold. 164 is
    // returned without a test, so a text too long even for that is left to the label's ellipsis.
    for (int width = 116; width < 164; width += 4) {
        if (linesAt(title->fullText(), title->font(), width - kPadding) <= 2
            && (!caption || linesAt(caption->fullText(), caption->font(), width - kPadding) <= 2))
            return width;
    }
    return 164;
}

QWidget* node(const AppStepData& step, int index, QWidget* parent)
{
    auto* area = new TapArea(step.onTap, parent);
    area->setObjectName(QStringLiteral("stepper_step_%1").arg(index));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(0);
    // Steps are counted from 0 in the object names but from 1 in the circle.
    column->addWidget(new StepCircle(step.status, index + 1, area), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    const bool active = step.status == AppStepStatus::active;
    // At most two lines, the second ending with an ellipsis when the title is longer.
    auto* title = new ElidedLinesLabel(2, area);
    title->setObjectName(QStringLiteral("stepper_title"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setFullText(step.title);
    title->setToolTip(step.title);
    if (active)
        setRole(title, Role::strong);
    column->addWidget(title);
    ElidedLinesLabel* subtitle = nullptr;
    if (!step.subtitle.trimmed().isEmpty()) {
        column->addSpacing(2);
        // Two lines rather than a caption cut in its first word ("Caractéristiq…").
        subtitle = new ElidedLinesLabel(2, area);
        subtitle->setObjectName(QStringLiteral("stepper_subtitle"));
        subtitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        subtitle->setFullText(step.subtitle);
        subtitle->setToolTip(step.subtitle);
        column->addWidget(subtitle);
    }
    column->addStretch(1);
    // Measured in the fonts the theme gives them.
    title->ensurePolished();
    if (subtitle)
        subtitle->ensurePolished();
    // Fixed, so the row adds up to its nodes' widths and scrolls when they exceed the view,
    // instead of squeezing the titles. Measured only after polishing, since the strong role may
    // change the title's font.
    area->setFixedWidth(nodeWidth(title, subtitle));
    return area;
}

} // namespace

QString toString(AppStepStatus status)
{
    switch (status) {
    case AppStepStatus::completed:
        return QStringLiteral("AppStepStatus.completed");
    case AppStepStatus::active:
        return QStringLiteral("AppStepStatus.active");
    case AppStepStatus::upcoming:
        // Leaves the switch for the return below, so a value outside the enum also reads as
        // upcoming.
        break;
    }
    return QStringLiteral("AppStepStatus.upcoming");
}

QColor AppStepper::connectorColor(AppStepStatus stepAfter)
{
    return stepAfter == AppStepStatus::upcoming ? kit::kRule : AppTheme::colors().primary;
}

AppStepper::AppStepper(const QList<AppStepData>& steps, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("app_stepper"));
    setRole(this, Role::surface);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("stepper_scroll"));
    setRole(scroll, Role::plainScroll); // on the stepper's white
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row keeps the size adjustSize() gives it. If the scroll area resized it, it would follow
    // the view's width instead of its nodes'.
    scroll->setWidgetResizable(false);
    auto* row = new QWidget(scroll);
    row->setObjectName(QStringLiteral("stepper_row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    for (int i = 0; i < steps.size(); ++i) {
        // Three steps give node 0, connector 1, node 1, connector 2, node 2. Aligning everything
        // to the top keeps the circles level when one title takes more lines than another.
        if (i > 0)
            line->addWidget(connector(steps[i].status, i, row), 0, Qt::AlignTop);
        line->addWidget(node(steps[i], i, row), 0, Qt::AlignTop);
    }
    row->adjustSize();
    scroll->setWidget(row);
    // Room for the horizontal bar is kept whether it shows or not. The vertical bar is off, so a
    // bar appearing over the row's own height would hide the bottom of the captions.
    scroll->setFixedHeight(row->height() + scroll->horizontalScrollBar()->sizeHint().height());
    outer->addWidget(scroll);
}

} // namespace zantiro

/*
 * Draws a chain of workflow steps as discs joined by bars, and a card of chips for linked
 * documents. The banner keeps the step list and builds a scrolling strip of StepNode and connector
 * widgets from it. A later setSteps() of the same length finds those widgets by object name and
 * updates them in place, so that each StepDisc eases from its present look to the new one; another
 * length rebuilds the strip. The static functions supply ready-made chains and the colours that
 * nodes and connectors share. LinkedDocumentsCard stands apart and is built once.
 */
#include "common/widgets/kit/workflow_progress_banner.h"

#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "core/theme/app_theme.h"
#include "core/theme/motion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace zantiro {

namespace {

constexpr std::chrono::milliseconds kEase { 200 };
// Just holds the largest drawing, the current step's halo: 38 / 2 + 4 = 23 on each side of the
// centre. A larger disc or halo needs a larger box, or it is clipped.
constexpr int kDiscSide = 46; // the box of a step's disc

// How a node is drawn for a status; eased from one to the other.
struct DiscLook {
    qreal diameter;
    qreal ringWidth;
    QColor ring;
    QColor fill;

    // The current step is larger with a thicker ring; a pending one has a surface-coloured inside,
    // so only its ring shows the status colour.
    static DiscLook of(WorkflowStepStatus status)
    {
        const QColor color = WorkflowProgressBanner::colorOf(status);
        const bool current = status == WorkflowStepStatus::current;
        return { current ? 38.0 : 32.0, current ? 2.5 : 1.5, color,
            status == WorkflowStepStatus::pending ? AppTheme::colors().surface : color };
    }
};

// Linear on each channel, alpha included; t runs from 0 (from) to 1 (to).
QColor mix(const QColor& from, const QColor& to, qreal t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
        float(from.greenF() + (to.greenF() - from.greenF()) * t),
        float(from.blueF() + (to.blueF() - from.blueF()) * t),
        float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

// The round node of one step.
class StepDisc : public QWidget {
public:
    // m_to and m_now copy m_from, which works because m_from is declared before them: members are
    // initialised in the order of their declaration.
    StepDisc(const WorkflowStep& step, QWidget* parent)
        : QWidget(parent)
        , m_status(step.status)
        , m_icon(step.icon)
        , m_from(DiscLook::of(step.status))
        , m_to(m_from)
        , m_now(m_from)
        , m_motion(new QVariantAnimation(this))
    {
        setObjectName(QStringLiteral("workflow_disc"));
        setFixedSize(kDiscSide, kDiscSide);
        m_motion->setEasingCurve(QEasingCurve::OutCubic);
        // The animation only runs a fraction from 0 to 1; blend() applies it to whatever pair of
        // looks is set, so the same animation serves every change.
        m_motion->setStartValue(0.0);
        m_motion->setEndValue(1.0);
        connect(m_motion, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { blend(value.toDouble()); });
        // Sets the properties for the first look too, with no easing.
        blend(1.0);
    }

    // Starts from what is on screen, not from the last target: a disc caught at a diameter of 35
    // on its way from 32 to 38 goes back from 35, without a jump. The status and icon switch at
    // once; only size, ring and colours ease.
    void apply(const WorkflowStep& step)
    {
        m_status = step.status;
        m_icon = step.icon;
        m_motion->stop();
        m_from = m_now;
        m_to = DiscLook::of(step.status);
        const auto duration = transitionDuration(kEase);
        // With no duration the new look is applied directly, without starting the animation.
        if (duration.count() == 0) {
            blend(1.0);
            return;
        }
        m_motion->setDuration(int(duration.count()));
        m_motion->start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool current = m_status == WorkflowStepStatus::current;
        const QPointF centre = QRectF(rect()).center();
        const qreal radius = m_now.diameter / 2;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The halo goes first, so that the disc covers its middle and only a rim 4 wide shows.
        if (current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kit::tint(m_now.ring, 0.30));
            painter.drawEllipse(centre, radius + 4, radius + 4);
        }
        painter.setPen(QPen(m_now.ring, m_now.ringWidth));
        painter.setBrush(m_now.fill);
        painter.drawEllipse(centre, radius, radius);
        const int glyph = current ? 20 : 16;
        // A done step shows a check in place of its own icon.
        const QString name = m_status == WorkflowStepStatus::done ? QStringLiteral("check") : m_icon;
        const bool filled = m_status != WorkflowStepStatus::pending;
        // On a filled disc the glyph takes the colour made for the primary. On a pending one it
        // takes the target ring colour, which does not wait for the easing.
        const QPixmap pixmap
            = kit::icon(name, filled ? AppTheme::colors().onPrimary : m_to.ring).pixmap(QSize(glyph, glyph));
        painter.drawPixmap(QPointF(centre.x() - glyph / 2.0, centre.y() - glyph / 2.0), pixmap);
    }

private:
    void blend(qreal t)
    {
        // Each value is computed from the fixed pair m_from and m_to, so rounding does not build
        // up from one frame to the next.
        m_now = { m_from.diameter + (m_to.diameter - m_from.diameter) * t,
            m_from.ringWidth + (m_to.ringWidth - m_from.ringWidth) * t, mix(m_from.ring, m_to.ring, t),
            mix(m_from.fill, m_to.fill, t) };
        // Read by tests and assistive tools: what the node shows now.
        setProperty("diameter", m_now.diameter);
        setProperty("fill", m_now.fill);
        update();
    }

    WorkflowStepStatus m_status;
    QString m_icon;
    // The look a transition leaves, the one it goes to, and the one being painted; the last always
    // lies between the other two while easing.
    DiscLook m_from;
    DiscLook m_to;
    DiscLook m_now;
    QVariantAnimation* m_motion;
};

// A step label's colour: green once done, blue while current, grey ahead.
Tone toneOf(WorkflowStepStatus status)
{
    // Without a default label, compilers can point out a status added later and not handled here.
    switch (status) {
    case WorkflowStepStatus::done:
        return Tone::success;
    case WorkflowStepStatus::current:
        return Tone::info;
    case WorkflowStepStatus::pending:
        break;
    }
    return Tone::neutral;
}

// A step: its disc, its label and, when it opens something and is reached, an "open" mark.
class StepNode : public TapArea {
public:
    StepNode(const WorkflowStep& step, int index, QWidget* parent)
        : TapArea({}, parent)
    {
        // setSteps() finds the node again by this name, so the two must change together.
        setObjectName(QStringLiteral("workflow_step_%1").arg(index));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 0, 4, 0);
        column->setSpacing(2);
        m_disc = new StepDisc(step, this);
        column->addWidget(m_disc, 0, Qt::AlignHCenter);
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("workflow_step_label"));
        line->addWidget(m_label);
        m_open = new QLabel(this);
        m_open->setObjectName(QStringLiteral("workflow_step_open"));
        line->addWidget(m_open);
        column->addLayout(line);
        column->setAlignment(line, Qt::AlignHCenter);
        show(step);
    }

    void apply(const WorkflowStep& step)
    {
        m_disc->apply(step);
        show(step);
    }

private:
    // Fills in all that depends on the step except the disc, for the first display and for updates
    // alike. It hides QWidget::show() inside this class.
    void show(const WorkflowStep& step)
    {
        setOnTap(step.onTap);
        setProperty("status", int(step.status));
        const QColor color = WorkflowProgressBanner::colorOf(step.status);
        m_label->setText(step.label);
        setTone(m_label, toneOf(step.status));
        const bool opens = step.onTap && step.status != WorkflowStepStatus::pending;
        if (opens)
            m_open->setPixmap(kit::icon(QStringLiteral("open_in_new"), color).pixmap(QSize(11, 11)));
        // Hidden by hand: the banner may not be shown yet.
        m_open->setHidden(!opens);
    }

    StepDisc* m_disc;
    QLabel* m_label;
    QLabel* m_open;
};

// The cast is unchecked: `bar` must be the ColorBar that connectorFor() names, not the holder
// around it.
void paintConnector(QWidget* bar, const QColor& color) { static_cast<ColorBar*>(bar)->setColor(color); }

// The bar between two discs, at the height of their centres.
QWidget* connectorFor(const QColor& color, int index, QWidget* parent)
{
    // The holder is as tall as a disc's box and both are aligned to the top of the row, so a bar
    // centred in it meets the discs at their centres, whatever the height of the labels below.
    auto* holder = new QWidget(parent);
    holder->setFixedSize(32, kDiscSide);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new ColorBar(color, 0, holder);
    bar->setObjectName(QStringLiteral("workflow_connector_%1").arg(index));
    bar->setFixedSize(32, 2);
    column->addWidget(bar, 0, Qt::AlignVCenter);
    return holder;
}

} // namespace

WorkflowProgressBanner::WorkflowProgressBanner(QList<WorkflowStep> steps, QWidget* parent)
    : QFrame(parent)
    , m_steps(std::move(steps))
{
    setObjectName(QStringLiteral("workflow_progress_banner"));
    setRole(this, Role::headerBar);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    setRole(m_scroll, Role::plainScroll); // on the strip's white
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // A strip to read, no stop on Tab.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(m_scroll);
    build();
}

// Makes the whole strip from m_steps, which must already hold the new list. Used at construction
// and whenever the number of steps changes.
void WorkflowProgressBanner::build()
{
    auto* strip = new QWidget(m_scroll);
    strip->setObjectName(QStringLiteral("workflow_strip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(4);
    for (int i = 0; i < m_steps.size(); ++i) {
        // Connector i joins steps i - 1 and i, so there is none before the first: five steps have
        // connectors 1 to 4.
        if (i > 0)
            row->addWidget(connectorFor(connectorColor(m_steps, i), i, strip), 0, Qt::AlignTop);
        row->addWidget(new StepNode(m_steps[i], i, strip), 0, Qt::AlignTop);
    }
    // Takes the spare width, so the steps stay together at the start of the row.
    row->addStretch(1);
    // The old strip, if any, goes with it.
    m_scroll->setWidget(strip);
    // Room for the horizontal scroll bar is counted even while it is hidden, so that its
    // appearance in a narrow window does not cover the labels.
    m_scroll->setFixedHeight(
        strip->sizeHint().height() + m_scroll->horizontalScrollBar()->sizeHint().height());
}

// Only the number of steps decides between updating and rebuilding: a chain of the same length
// with other labels or icons is updated in place. A rebuild makes new discs, which show their
// final look at once.
void WorkflowProgressBanner::setSteps(QList<WorkflowStep> steps)
{
    const bool sameChain = steps.size() == m_steps.size();
    m_steps = std::move(steps);
    if (!sameChain) {
        build();
        return;
    }
    QWidget* strip = m_scroll->widget();
    for (int i = 0; i < m_steps.size(); ++i) {
        // StepNode has no Q_OBJECT, so findChild cannot look for that type; the search goes by
        // name, and the cast relies on build() giving these names to StepNode objects.
        static_cast<StepNode*>(strip->findChild<QWidget*>(QStringLiteral("workflow_step_%1").arg(i)))
            ->apply(m_steps[i]);
        if (i > 0)
            paintConnector(strip->findChild<QWidget*>(QStringLiteral("workflow_connector_%1").arg(i)),
                connectorColor(m_steps, i));
    }
}

// With current at 2, steps 0 and 1 are done, 2 is current and the rest are pending. A value past
// the last step makes them all done, a negative one all pending.
WorkflowStepStatus WorkflowProgressBanner::statusAt(int index, int current)
{
    if (index < current)
        return WorkflowStepStatus::done;
    return index == current ? WorkflowStepStatus::current : WorkflowStepStatus::pending;
}

// `current` is the position in this chain of five, from 0 for Devis to 4 for Paiement. Only the
// Fabrication step gets an action.
QList<WorkflowStep> WorkflowProgressBanner::manufacturing(int current, std::function<void()> onFabrication)
{
    return {
        { QStringLiteral("Devis"), QStringLiteral("description"), statusAt(0, current), {} },
        { QStringLiteral("Fabrication"), QStringLiteral("factory"), statusAt(1, current),
            std::move(onFabrication) },
        { QStringLiteral("Livraison"), QStringLiteral("local_shipping"), statusAt(2, current), {} },
        { QStringLiteral("Facture"), QStringLiteral("receipt_long"), statusAt(3, current), {} },
        { QStringLiteral("Paiement"), QStringLiteral("payments"), statusAt(4, current), {} },
    };
}

// The chain without Fabrication, so positions shift after the first: 1 is Livraison here but
// Fabrication in manufacturing(). No step has an action.
QList<WorkflowStep> WorkflowProgressBanner::direct(int current)
{
    return {
        { QStringLiteral("Devis"), QStringLiteral("description"), statusAt(0, current), {} },
        { QStringLiteral("Livraison"), QStringLiteral("local_shipping"), statusAt(1, current), {} },
        { QStringLiteral("Facture"), QStringLiteral("receipt_long"), statusAt(2, current), {} },
        { QStringLiteral("Paiement"), QStringLiteral("payments"), statusAt(3, current), {} },
    };
}

QColor WorkflowProgressBanner::colorOf(WorkflowStepStatus status)
{
    switch (status) {
    case WorkflowStepStatus::done:
        return kit::kDone;
    case WorkflowStepStatus::current:
        return AppTheme::colors().primary;
    case WorkflowStepStatus::pending:
        break;
    }
    return kit::kPending;
}

// A bar follows the step before it: with steps done, current and pending, bar 1 has the done
// colour and bar 2 the pale pending one. An index with no step before it, or past the end, gets
// the pale one too.
QColor WorkflowProgressBanner::connectorColor(const QList<WorkflowStep>& steps, int index)
{
    if (index >= 1 && index < steps.size() && steps[index - 1].status == WorkflowStepStatus::done)
        return kit::kDone;
    return kit::tint(kit::kPending, 0.40);
}

QString LinkedDoc::chipText() const { return number ? kindLabel + QLatin1Char(' ') + *number : kindLabel; }

LinkedDocumentsCard::LinkedDocumentsCard(const QList<LinkedDoc>& docs, QWidget* parent)
    : QFrame(parent)
    , m_empty(std::none_of(docs.cbegin(), docs.cend(), [](const LinkedDoc& d) { return d.isShown(); }))
{
    setObjectName(QStringLiteral("linked_documents_card"));
    // With nothing to show, the card builds no content; its zero height takes no room even if
    // something shows it later.
    if (m_empty) {
        setFixedHeight(0);
        hide();
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    auto* tree = new QLabel(this);
    tree->setPixmap(kit::icon(QStringLiteral("account_tree"), kit::kSlate).pixmap(QSize(16, 16)));
    row->addWidget(tree);
    auto* caption = new QLabel(QStringLiteral("Documents liés"), this);
    caption->setObjectName(QStringLiteral("linked_documents_caption"));
    setRole(caption, Role::caption);
    row->addWidget(caption);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // a strip to read, no stop on Tab
    setRole(scroll, Role::plainScroll);
    auto* chips = new QWidget(scroll);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    int index = 0;
    for (const LinkedDoc& doc : docs) {
        if (!doc.isShown())
            continue;
        // A document with an action gets the primary colour, the info tone and an open mark; one
        // without stays slate and neutral, as a plain frame.
        const QColor color = doc.onTap ? AppTheme::colors().primary : kit::kSlate;
        auto* chip = new TapArea(doc.onTap, chips);
        // Counts only the chips made: if the second of three documents is not shown, the others
        // are numbered 0 and 1.
        chip->setObjectName(QStringLiteral("linked_doc_%1").arg(index++));
        const Tone tone = doc.onTap ? Tone::info : Tone::neutral;
        setRole(chip, Role::chip);
        setTone(chip, tone);
        auto* line = new QHBoxLayout(chip);
        line->setContentsMargins(8, 3, 8, 3);
        line->setSpacing(4);
        auto* glyph = new QLabel(chip);
        glyph->setPixmap(kit::icon(doc.icon, color).pixmap(QSize(14, 14)));
        line->addWidget(glyph);
        auto* text = new QLabel(doc.chipText(), chip);
        text->setObjectName(QStringLiteral("linked_doc_text"));
        setRole(text, Role::caption);
        setTone(text, tone);
        line->addWidget(text);
        if (doc.onTap) {
            auto* open = new QLabel(chip);
            open->setObjectName(QStringLiteral("linked_doc_open"));
            open->setPixmap(kit::icon(QStringLiteral("open_in_new"), color).pixmap(QSize(11, 11)));
            line->addWidget(open);
        }
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    scroll->setWidget(chips);
    // As for the banner, the scroll bar's height is set aside so that it never covers the chips.
    scroll->setFixedHeight(chips->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
    row->addWidget(scroll, 1);
}

} // namespace zantiro

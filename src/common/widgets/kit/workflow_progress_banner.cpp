#include "common/widgets/kit/workflow_progress_banner.h"

#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

// The round node of one step.
class StepDisc : public QWidget {
public:
    StepDisc(const WorkflowStep& step, QWidget* parent)
        : QWidget(parent)
        , m_status(step.status)
        , m_icon(step.icon)
    {
        setFixedSize(46, 46);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool current = m_status == WorkflowStepStatus::current;
        const bool filled = m_status != WorkflowStepStatus::pending;
        const QColor color = WorkflowProgressBanner::colorOf(m_status);
        const qreal diameter = current ? 38 : 32;
        const QPointF centre = QRectF(rect()).center();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kit::tint(color, 0.30));
            painter.drawEllipse(centre, diameter / 2 + 4, diameter / 2 + 4);
        }
        painter.setPen(QPen(color, current ? 2.5 : 1.5));
        painter.setBrush(filled ? color : QColor(Qt::white));
        painter.drawEllipse(centre, diameter / 2, diameter / 2);
        const int glyph = current ? 20 : 16;
        const QString name = m_status == WorkflowStepStatus::done ? QStringLiteral("check") : m_icon;
        const QPixmap pixmap
            = kit::icon(name, filled ? QColor(Qt::white) : color).pixmap(QSize(glyph, glyph));
        painter.drawPixmap(QPointF(centre.x() - glyph / 2.0, centre.y() - glyph / 2.0), pixmap);
    }

private:
    WorkflowStepStatus m_status;
    QString m_icon;
};

QWidget* nodeFor(const WorkflowStep& step, int index, QWidget* parent)
{
    auto* node = new TapArea(step.onTap, parent);
    node->setObjectName(QStringLiteral("workflow_step_%1").arg(index));
    node->setProperty("status", int(step.status));
    auto* column = new QVBoxLayout(node);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(2);
    column->addWidget(new StepDisc(step, node), 0, Qt::AlignHCenter);
    const QColor color = WorkflowProgressBanner::colorOf(step.status);
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    auto* label = new QLabel(step.label, node);
    label->setObjectName(QStringLiteral("workflow_step_label"));
    label->setStyleSheet(QStringLiteral("font-size: 11px; color: %1; font-weight: %2;")
                             .arg(color.name())
                             .arg(step.status == WorkflowStepStatus::current ? 700 : 500));
    line->addWidget(label);
    if (step.onTap && step.status != WorkflowStepStatus::pending) {
        auto* open = new QLabel(node);
        open->setObjectName(QStringLiteral("workflow_step_open"));
        open->setPixmap(kit::icon(QStringLiteral("open_in_new"), color).pixmap(QSize(11, 11)));
        line->addWidget(open);
    }
    column->addLayout(line);
    column->setAlignment(line, Qt::AlignHCenter);
    return node;
}

QWidget* connectorFor(const QColor& color, int index, QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("workflow_connector_%1").arg(index));
    bar->setFixedSize(32, 2);
    bar->setProperty("color", color);
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(color.name(QColor::HexArgb)));
    return bar;
}

} // namespace

WorkflowProgressBanner::WorkflowProgressBanner(QList<WorkflowStep> steps, QWidget* parent)
    : QFrame(parent)
    , m_steps(std::move(steps))
{
    setObjectName(QStringLiteral("workflow_progress_banner"));
    setStyleSheet(
        QStringLiteral("#workflow_progress_banner { background: white; border-bottom: 1px solid %1; }")
            .arg(kit::kRule.name()));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* strip = new QWidget(scroll);
    strip->setObjectName(QStringLiteral("workflow_strip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(4);
    for (int i = 0; i < m_steps.size(); ++i) {
        if (i > 0)
            row->addWidget(connectorFor(connectorColor(m_steps, i), i, strip), 0, Qt::AlignTop);
        row->addWidget(nodeFor(m_steps[i], i, strip), 0, Qt::AlignTop);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    scroll->setFixedHeight(strip->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
    outer->addWidget(scroll);
}

WorkflowStepStatus WorkflowProgressBanner::statusAt(int index, int current)
{
    if (index < current)
        return WorkflowStepStatus::done;
    return index == current ? WorkflowStepStatus::current : WorkflowStepStatus::pending;
}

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
    if (m_empty) {
        setFixedHeight(0);
        hide();
        return;
    }
    setStyleSheet(QStringLiteral("#linked_documents_card { background: %1; border-radius: 10px; }")
                      .arg(AppTheme::colors().shellBackground.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    auto* tree = new QLabel(this);
    tree->setPixmap(kit::icon(QStringLiteral("account_tree"), kit::kSlate).pixmap(QSize(16, 16)));
    row->addWidget(tree);
    auto* caption = new QLabel(QStringLiteral("Documents liés"), this);
    caption->setStyleSheet(
        QStringLiteral("font-size: 12px; font-weight: 600; color: %1;").arg(kit::kSlate.name()));
    row->addWidget(caption);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* chips = new QWidget(scroll);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    int index = 0;
    for (const LinkedDoc& doc : docs) {
        if (!doc.isShown())
            continue;
        const QColor color = doc.onTap ? AppTheme::colors().primary : kit::kSlate;
        auto* chip = new TapArea(doc.onTap, chips);
        chip->setObjectName(QStringLiteral("linked_doc_%1").arg(index++));
        chip->setStyleSheet(QStringLiteral("background: white; border: 1px solid %1; border-radius: 12px;")
                                .arg(kit::tint(color, 0.4).name(QColor::HexArgb)));
        auto* line = new QHBoxLayout(chip);
        line->setContentsMargins(8, 3, 8, 3);
        line->setSpacing(4);
        auto* glyph = new QLabel(chip);
        glyph->setStyleSheet(QStringLiteral("border: none;"));
        glyph->setPixmap(kit::icon(doc.icon, color).pixmap(QSize(14, 14)));
        line->addWidget(glyph);
        auto* text = new QLabel(doc.chipText(), chip);
        text->setObjectName(QStringLiteral("linked_doc_text"));
        text->setStyleSheet(QStringLiteral("border: none; font-size: 12px; color: %1;").arg(color.name()));
        line->addWidget(text);
        if (doc.onTap) {
            auto* open = new QLabel(chip);
            open->setObjectName(QStringLiteral("linked_doc_open"));
            open->setStyleSheet(QStringLiteral("border: none;"));
            open->setPixmap(kit::icon(QStringLiteral("open_in_new"), color).pixmap(QSize(11, 11)));
            line->addWidget(open);
        }
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    scroll->setWidget(chips);
    scroll->setFixedHeight(chips->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
    row->addWidget(scroll, 1);
}

} // namespace zantiro

#include "features/analytics/presentation/charts/chart_parts.h"

#include "core/theme/app_theme.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QProgressBar>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zantiro::analytics::charts {

QWidget* emptyBox(const QString& text, int height, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("analytics_chart_empty"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFixedHeight(height);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(kSlate.name()));
    return label;
}

QWidget* legendDot(const QColor& color, const QString& label, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("analytics_legend_dot"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* dot = new QLabel(box);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(color.name()));
    auto* text = new QLabel(label, box);
    text->setObjectName(QStringLiteral("analytics_legend_text"));
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(kSlate.name()));
    row->addWidget(dot);
    row->addWidget(text);
    return box;
}

QChartView* plainChartView(QChart* chart, QWidget* parent)
{
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("analytics_chart_view"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    return view;
}

namespace {
constexpr int kBarSteps = 1000;
}

QWidget* thinBar(double ratio, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("analytics_thin_bar"));
    bar->setRange(0, kBarSteps);
    bar->setValue(int(std::lround(std::clamp(std::isfinite(ratio) ? ratio : 0.0, 0.0, 1.0) * kBarSteps)));
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                      "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                           .arg(kBorder.name(), AppTheme::colors().primary.name()));
    return bar;
}

double thinBarRatio(const QWidget* bar)
{
    const auto* progress = qobject_cast<const QProgressBar*>(bar);
    return progress ? double(progress->value()) / kBarSteps : 0;
}

QStringList distinct(const QStringList& labels)
{
    QStringList out;
    QSet<QString> seen;
    for (QString label : labels) {
        while (seen.contains(label))
            label.append(QChar(0x200B));
        seen.insert(label);
        out.append(label);
    }
    return out;
}

} // namespace zantiro::analytics::charts

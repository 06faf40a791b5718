/*
 * Draws charts through a separately loaded module and puts a message in the page when that module
 * can't be had. Each draw or relabel asks the current loader for the module again, so a loader set
 * by useChartsFrom counts from the next call.
 */
#include "common/charts/chart_view.h"

#include "core/theme/theme_roles.h"
#include "core/util/module_loader.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zantiro::charts {

namespace {

// Not owned: a loader set here must stay alive until another one, or nullptr, replaces it.
ModuleLoader* s_loader = nullptr;

ChartsModule* module()
{
    ModuleLoader& loader = s_loader ? *s_loader : ModuleLoader::shared();
    return loader.load<ChartsModule>(QStringLiteral("zantiro_charts"));
}

// The sentence in a box of its own, which the page names and sizes as it would the chart.
QWidget* unavailable(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(
        QStringLiteral("Graphiques indisponibles sur ce poste : réinstallez l'application."), box);
    label->setObjectName(QStringLiteral("chart_unavailable"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    setRole(label, Role::muted);
    column->addWidget(label);
    return box;
}

} // namespace

QWidget* drawChart(const ChartDrawing& drawing, QWidget* parent)
{
    ChartsModule* charts = module();
    return charts ? charts->build(drawing, parent) : unavailable(parent);
}

void relabelAlong(QWidget* view, const QList<AxisLabel>& labels)
{
    // A null view asks for no module at all, and without a module the labels are left alone.
    ChartsModule* charts = view ? module() : nullptr;
    if (charts)
        charts->relabelAlong(view, labels);
}

void useChartsFrom(ModuleLoader* loader) { s_loader = loader; }

} // namespace zantiro::charts

/*
 * Lays out the dashboard's alerts, its best project margins and its recent activity. What to show
 * comes from dashboardAlerts() and topMarginProjects(); the code here picks icons, colours and
 * sizes. Both tables start from the same read-only grid, are filled cell by cell and only then
 * measured, columns before rows, and their height is fixed so that the page does the scrolling.
 * With nothing to show, each function gives a short note instead, so callers should not count on
 * getting a table back.
 */
#include "features/real_estate/presentation/dashboard/dashboard_tables.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/fitted_columns.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/presentation/dashboard/dashboard_bundle.h"
#include "features/real_estate/presentation/dashboard/dashboard_cards.h"
#include "features/real_estate/presentation/real_estate_format.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

QTableWidget* dashboardTable(const QStringList& headings, int rows, QWidget* parent)
{
    auto* grid = new QTableWidget(rows, int(headings.size()), parent);
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    // Reached with the Tab key but not by a click, in keeping with a table where nothing can be
    // selected.
    grid->setFocusPolicy(Qt::TabFocus);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setRole(grid->horizontalHeader(), Role::tableHeader);
    grid->horizontalHeader()->ensurePolished(); // its titles measured in the role's look
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setShowGrid(false);
    grid->setFrameShape(QFrame::NoFrame);
    return grid;
}

// Tall enough for its rows: the page scrolls, not the table.
void fitHeight(QTableWidget* grid)
{
    // Must come before the sum below, which reads the row heights it sets.
    grid->resizeRowsToContents();
    int height = grid->horizontalHeader()->sizeHint().height() + 4;
    for (int r = 0; r < grid->rowCount(); ++r)
        height += grid->rowHeight(r);
    // Room for the horizontal scroll bar is always added, so that it does not cover the last row
    // when it appears. A header of 26, three rows of 30 and a bar of 14 give 26 + 4 + 90 + 14 =
    // 134.
    grid->setFixedHeight(height + grid->horizontalScrollBar()->sizeHint().height());
}

void fitRows(QTableWidget* grid)
{
    // Columns first: how far a text wraps, and so how tall its row is, depends on the width of its
    // column.
    grid->resizeColumnsToContents();
    fitHeight(grid);
}

QTableWidgetItem* dashboardCell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    return item;
}

} // namespace

QWidget* dashboardAlertsList(const RealEstateDashboard& d, QWidget* parent)
{
    auto* list = new QWidget(parent);
    list->setObjectName(QStringLiteral("dashboard_alerts"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    const QStringList alerts = dashboardAlerts(d);
    if (alerts.isEmpty()) {
        column->addWidget(dashboardNote(QStringLiteral("Aucune alerte."), list));
        return list;
    }
    struct Look {
        const char* icon;
        QColor colour;
    };
    // One look for each alert line and in the same order, since the loop below pairs them by
    // index. These conditions therefore have to stay in step with those of dashboardAlerts(). With
    // no late schedule, a low stock and one due tomorrow, the list holds the amber look and then
    // the blue one.
    QList<Look> looks;
    if (d.lateScheduleCount > 0)
        looks.append({ "error_outline", kDashRed });
    if (d.lowStockWarehouse)
        looks.append({ "warning_amber", kDashAmber });
    if (d.dueTomorrowScheduleCount > 0)
        looks.append({ "timelapse", kDashBlue });
    for (qsizetype i = 0; i < alerts.size(); ++i) {
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("dashboard_alert"));
        row->setProperty("alertText", alerts.at(i));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        auto* icon = new QLabel(row);
        icon->setPixmap(
            MaterialIcons::icon(QString::fromLatin1(looks.at(i).icon), looks.at(i).colour).pixmap(18, 18));
        line->addWidget(icon, 0, Qt::AlignTop);
        QLabel* words = dashboardWords(alerts.at(i), row);
        setInk(words, looks.at(i).colour);
        line->addWidget(words, 1);
        column->addWidget(row);
    }
    column->addStretch(1);
    return list;
}

QWidget* dashboardTopMarginTable(const QList<RealEstateProjectState>& states, QWidget* parent)
{
    const QList<RealEstateProjectState> top = topMarginProjects(states);
    if (top.isEmpty())
        return dashboardNote(QStringLiteral("Aucun projet."), parent);
    QTableWidget* grid = dashboardTable({ QStringLiteral("Projet"), QStringLiteral("Marge estimée"),
                                            QStringLiteral("Taux"), QStringLiteral("Avancement") },
        int(top.size()), parent);
    grid->setObjectName(QStringLiteral("dashboard_top_margins"));
    const Qt::Alignment number = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < top.size(); ++r) {
        const RealEstateProjectState& state = top.at(r);
        grid->setItem(r, 0, dashboardCell(shownField(state.projectName)));
        // A margin of exactly 0 counts as up and is drawn in green.
        const bool up = state.estimatedMargin >= 0;
        QTableWidgetItem* margin = dashboardCell(realEstateUnitMoney(state.estimatedMargin), number);
        margin->setIcon(
            MaterialIcons::icon(up ? QStringLiteral("trending_up") : QStringLiteral("arrow_downward"),
                up ? kDashGreen : kDashRed));
        margin->setForeground(up ? kDashGreen : kDashRed);
        // Keeps the direction with the cell, so it can be read without comparing icons or colours.
        margin->setData(Qt::UserRole, up);
        grid->setItem(r, 1, margin);
        grid->setItem(r, 2,
            dashboardCell(state.marginPercent ? fixedDecimals(*state.marginPercent, 1) + QStringLiteral(" %")
                                              : QStringLiteral("-"),
                number));
        // A project without a progress figure is shown at 0%, unlike a missing rate, which shows
        // "-".
        const int progress = state.constructionProgressPercent.value_or(0);
        auto* holder = new QWidget(grid);
        holder->setObjectName(QStringLiteral("dashboard_progress"));
        // The bar is held between empty and full while the text keeps the figure as given: 120
        // reads "120%" over a full bar.
        holder->setProperty("fill", std::clamp(progress / 100.0, 0.0, 1.0));
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(4, 4, 4, 4);
        stack->setSpacing(3);
        QLabel* figure = dashboardWords(QString::number(progress) + QLatin1Char('%'), holder);
        setRole(figure, Role::caption);
        figure->setObjectName(QStringLiteral("dashboard_progress_text"));
        stack->addWidget(figure);
        auto* track = new ColorBar(AppTheme::colors().rule, 3, holder);
        track->setFixedSize(90, 6);
        auto* fill = new ColorBar(AppTheme::colors().primary, 3, track);
        // The filled part lies on the track as its child: 45 gives int(40.5), so 40 of the 90
        // pixels.
        fill->setFixedSize(int(90 * std::clamp(progress / 100.0, 0.0, 1.0)), 6);
        stack->addWidget(track);
        // The item keeps the figure in the table's own data, underneath the widget. It is made
        // transparent so that the text is not seen twice.
        grid->setItem(r, 3, dashboardCell(QString::number(progress) + QLatin1Char('%')));
        grid->item(r, 3)->setForeground(Qt::transparent);
        grid->setCellWidget(r, 3, holder);
    }
    fitRows(grid);
    // At least 110, enough for the track of 90 and the margin of 4 on each side. It follows
    // fitRows(), which sets the column widths and would overwrite it.
    grid->setColumnWidth(3, std::max(grid->columnWidth(3), 110));
    return grid;
}

QWidget* dashboardActivityTable(const QList<RealEstateActivity>& lines, QWidget* parent)
{
    if (lines.isEmpty())
        return dashboardNote(QStringLiteral("Aucune activité récente."), parent);
    QTableWidget* grid
        = dashboardTable({ QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Description"),
                             QStringLiteral("Projet"), QStringLiteral("Utilisateur") },
            int(lines.size()), parent);
    grid->setObjectName(QStringLiteral("dashboard_activity"));
    for (int r = 0; r < lines.size(); ++r) {
        const RealEstateActivity& line = lines.at(r);
        grid->setItem(r, 0, dashboardCell(DayText::slashedWithTime(line.date)));
        grid->setItem(r, 1, dashboardCell(line.typeLabel()));
        grid->setItem(r, 2, dashboardCell(line.description));
        // An activity tied to no project shows "-", as does one without a user.
        grid->setItem(
            r, 3, dashboardCell(line.projectName ? shownField(*line.projectName) : QStringLiteral("-")));
        grid->setItem(r, 4, dashboardCell(line.user.value_or(QStringLiteral("-"))));
    }
    fitRows(grid);
    // The description takes the room the other columns leave and wraps in it, so the card never
    // scrolls sideways; the rows grow to their wrapped text.
    grid->setWordWrap(true);
    // dashboardTable() turned this on; left so, the user column would take the spare room meant
    // for the description.
    grid->horizontalHeader()->setStretchLastSection(false);
    // Column 2 is the description. Each new fit can change how its text wraps, so the height is
    // worked out again; fitHeight() is called rather than fitRows(), which would resize the
    // columns just fitted.
    FittedColumns::install(grid, { .stretch = 2, .fitted = [grid] { fitHeight(grid); } });
    return grid;
}

} // namespace zantiro

/*
 * Shows a list of activities in a scroll area below a refresh button. Each setHistory() call turns
 * the async state into one new content widget (spinner, error, empty text, table or tiles) and
 * gives it to the scroll area in place of the previous one. The mode, fixed at construction,
 * chooses between table and tiles and the wording of the empty text. The view loads nothing
 * itself: a refresh goes out through the callback, and the outcome is shown when the owner calls
 * setHistory() again.
 */
#include "features/real_estate/presentation/pages/project_history_tabs.h"

#include "common/dates/day_text.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/snackbar_util.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>

#include <utility>

namespace zantiro {

using namespace real_estate_ui;

namespace {

// Spare height is split one part above to two below, so 300 free pixels put the child 100 from the
// top. The box has no parent until the scroll area takes it.
QWidget* upperCentred(QWidget* child)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(child, 0, Qt::AlignCenter);
    column->addStretch(2);
    return box;
}

// The name is read as Latin-1, so it has to stay plain ASCII to match lookups by object name.
QLabel* message(const QString& text, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1StringView(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    setRole(label, Role::muted);
    return label;
}

QTableWidget* historyTable(const QList<RealEstateActivity>& items)
{
    auto* table = new QTableWidget(int(items.size()), 4);
    table->setObjectName(QStringLiteral("history_table"));
    table->setHorizontalHeaderLabels({ QStringLiteral("Date"), QStringLiteral("Type"),
        QStringLiteral("Description"), QStringLiteral("Utilisateur") });
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The table never scrolls vertically by itself: it sizes to its contents, and the surrounding
    // scroll area moves the whole of it.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    for (int r = 0; r < items.size(); ++r) {
        const RealEstateActivity& a = items.at(r);
        // The cells follow the order of the header labels above, and both must match the column
        // count of 4. An unset or empty user becomes a dash.
        const QStringList cells { DayText::slashedWithTime(a.date), a.typeLabel(), a.description,
            a.user && !a.user->isEmpty() ? *a.user : QStringLiteral("-") };
        for (int c = 0; c < cells.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    // Widths are measured from the items, so this has to follow the filling loop. The last column
    // then takes the width left over.
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

} // namespace

// Builds only the frame: until the first setHistory() the scroll area holds no widget and table()
// returns null.
ProjectActivityView::ProjectActivityView(Mode mode, std::function<void()> refresh, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setObjectName(mode == Mode::history ? QStringLiteral("history_tab") : QStringLiteral("activities_tab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_refresh = installRefreshAction(this, std::move(refresh));
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    tools->addWidget(m_refresh);
    column->addLayout(tools);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("activity_scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Always scrollable, as the pull to refresh it stands for.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(m_scroll, 1);
}

// The table is nested in the content widget, hence the search below it. The next setHistory()
// replaces that content, so the pointer must not be kept across calls.
QTableWidget* ProjectActivityView::table() const
{
    return m_scroll->widget() ? m_scroll->widget()->findChild<QTableWidget*>() : nullptr;
}

// The order of the tests matters: loading wins over an error or value still held, so a reload
// replaces the list with the spinner. The value is dereferenced only once hasValue() is known to
// be true.
void ProjectActivityView::setHistory(const AsyncValue<QList<RealEstateActivity>>& history)
{
    QWidget* content = nullptr;
    if (history.isLoading()) {
        content = upperCentred(new CircularProgressIndicator);
        content->setObjectName(QStringLiteral("activity_loading"));
    } else if (history.hasError()) {
        content = upperCentred(message(
            QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(history.error()), "activity_error"));
    } else if (!history.hasValue() || history.value()->isEmpty()) {
        content = upperCentred(message(m_mode == Mode::history ? QStringLiteral("Aucun historique.")
                                                               : QStringLiteral("Aucune activité."),
            "activity_empty"));
    } else if (m_mode == Mode::history) {
        content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(16, 8, 16, 16);
        column->addWidget(historyTable(*history.value()));
        // The scroll area stretches its content to the viewport; this keeps a short table at the
        // top.
        column->addStretch(1);
    } else {
        content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(16, 8, 16, 16);
        column->setSpacing(6);
        for (const RealEstateActivity& activity : *history.value())
            column->addWidget(new ActivityTile(activity, content));
        column->addStretch(1);
    }
    // QScrollArea takes ownership and deletes the widget it held before, so nothing from the
    // previous content may be used after this.
    m_scroll->setWidget(content);
}

} // namespace zantiro

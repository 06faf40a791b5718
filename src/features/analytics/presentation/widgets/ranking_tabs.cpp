/*
 * Shows one ranking at a time under a row of chips. A chosen chip goes through choose(), which
 * subscribes the widget to the lines of that path; the states that come back through follow() end
 * in a spinner, a note or a list of rows. All of these pass through show(), which keeps m_shown
 * and the slot's content in step. RankingPathKeeper holds the chosen path outside the widget, so
 * tabs built anew open on it.
 */
#include "features/analytics/presentation/widgets/ranking_tabs.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "features/analytics/presentation/charts/analytics_chart_math.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/widgets/analytics_error_view.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_format.h"

#include <QButtonGroup>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

// chip() finds a chip by this prefix plus its path, so the paths of one set of tabs must differ
// from each other.
const QString kChipName = QStringLiteral("analytics_ranking_chip_");

} // namespace

RankingTabs::RankingTabs(QList<Choice> choices, QString path, QString emptyText, Watch watch, QWidget* parent)
    : QWidget(parent)
    , m_slot(QStringLiteral("analytics_rank_label"))
    , m_path(std::move(path))
    , m_emptyText(std::move(emptyText))
    , m_watch(std::move(watch))
    , m_chips(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("analytics_ranking_tabs"));
    QVBoxLayout* column = analytics::boxColumn(this, 12);
    auto* chips = new QWidget(this);
    auto* flow = new FlowLayout(chips, 8);
    m_chips->setExclusive(true);
    for (const Choice& choice : choices) {
        const QString chosen = QString::fromLatin1(choice.path);
        auto* chip = new ChoiceChip(QString::fromUtf8(choice.label), chips);
        chip->setObjectName(kChipName + chosen);
        chip->setChecked(m_path == chosen);
        m_chips->addButton(chip);
        connect(chip, &QPushButton::clicked, this, [this, chosen] { choose(chosen); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    column->addLayout(m_slot.layout());
    // Subscribed last, so that a state delivered during the call finds the chips built and the
    // slot already in the column.
    m_subscription = m_watch(*this, m_path);
}

void RankingTabs::choose(const QString& path)
{
    // Also needed when the choice comes from code rather than a click; the exclusive group
    // unchecks the other chip. A path without a chip is still subscribed to, and the chips stay as
    // they were.
    if (ChoiceChip* c = chip(path))
        c->setChecked(true);
    // Choosing the current path again neither emits the signal nor asks for its lines a second
    // time.
    if (path == m_path)
        return;
    // Set before the signal, so a listener that calls path() already reads the new one.
    m_path = path;
    Q_EMIT pathChosen(path);
    // The path left is released with its subscription.
    m_subscription = m_watch(*this, m_path);
}

ChoiceChip* RankingTabs::chip(const QString& path) const { return findChild<ChoiceChip*>(kChipName + path); }

QStringList RankingTabs::shownTexts() const { return m_slot.texts(); }

void RankingTabs::showLoading()
{
    QWidget* loading = analytics::listLoading(this);
    // As tall as the lines it replaces, so the page does not jump up under the pointer.
    if (m_shown == Shown::rows)
        loading->setMinimumHeight(m_slot.contentHeight());
    // Comes after the test and the measure above, because show() overwrites m_shown and replaces
    // the content whose height was read.
    show(Shown::loading, loading);
}

void RankingTabs::showError(const std::exception_ptr& error)
{
    show(Shown::error,
        analytics::centredNote(QStringLiteral("Erreur : ") + AnalyticsErrorView::messageOf(error),
            QStringLiteral("analytics_ranking_error"), this));
}

void RankingTabs::showLines(const QList<RankLine>& lines)
{
    m_ratios.clear();
    if (lines.isEmpty()) {
        show(Shown::empty,
            analytics::centredNote(m_emptyText, QStringLiteral("analytics_ranking_empty"), this));
        return;
    }
    // Starting from 0, a list without a positive amount keeps 0 as its largest. With amounts of
    // 200 and 50 the largest is 200, and the bars fill 1 and 0.25 of their width.
    double largest = 0;
    for (const RankLine& line : lines)
        largest = std::max(largest, line.amount);
    auto* list = new QWidget(this);
    QVBoxLayout* column = analytics::boxColumn(list, 4);
    for (const RankLine& line : lines) {
        const double ratio = analytics::charts::ratioOf(line.amount, largest);
        m_ratios.append(ratio);
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("analytics_ranking_row"));
        analytics::charts::fillRankLine(
            row, line.label, AnalyticsFormat::money(line.amount), line.caption, ratio, analytics::kMuted);
        column->addWidget(row);
    }
    show(Shown::rows, list);
}

void RankingTabs::show(Shown shown, QWidget* content)
{
    m_shown = shown;
    m_slot.show(content);
}

RankingPathKeeper::RankingPathKeeper(ProviderContainer& container, QString first)
    : m_first(std::move(first))
    , m_path(std::make_shared<QString>(m_first))
{
    // Writes into the shared string instead of replacing the pointer, so the keeper and the tabs'
    // connections go on using the same one. The callback holds this, so the keeper must stay at
    // its address while subscribed.
    m_filterChanges = container.listen(
        analyticsFilterProvider, [this](const PublishedAnalyticsFilter&) { *m_path = m_first; });
}

RankingTabs* RankingPathKeeper::tabs(
    QList<RankingTabs::Choice> choices, QString emptyText, RankingTabs::Watch watch) const
{
    // Created without a parent: the caller has to place the tabs in a widget or delete them.
    auto* tabs = new RankingTabs(std::move(choices), *m_path, std::move(emptyText), std::move(watch));
    // The lambda owns a share of the string, so a chip clicked after the keeper is gone still
    // writes to live memory.
    QObject::connect(
        tabs, &RankingTabs::pathChosen, tabs, [path = m_path](const QString& chosen) { *path = chosen; });
    return tabs;
}

} // namespace zantiro

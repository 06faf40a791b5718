/*
 * Shows the shared analytics filter as a period menu, a row of dimension chips and a reset button.
 * Data goes round in one direction: clicks write to the filter notifier, the notifier publishes a
 * new filter, and the subscription hands it to showFilter(), which refreshes the button, the menu
 * marks and the chips. No control keeps a filter of its own, so changes made elsewhere appear here
 * in the same way. A custom period takes a detour through a date dialog and reaches the notifier
 * only once a range is confirmed.
 */
#include "features/analytics/presentation/public/filter_bar.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/date_filter/date_range_picker_dialog.h"
#include "features/analytics/presentation/filter/dimension_chip.h"
#include "features/analytics/public/analytics_filter_notifier.h"

#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <array>
#include <utility>

namespace zantiro {

namespace {

// The chips appear in this order. The names hold accented letters as UTF-8 bytes, so they need
// QString::fromUtf8() and would be garbled if read as Latin-1.
constexpr std::array kChips { std::pair { AnalyticsDimension::warehouse, "Dépôt" },
    std::pair { AnalyticsDimension::category, "Catégorie" },
    std::pair { AnalyticsDimension::brand, "Marque" },
    std::pair { AnalyticsDimension::supplier, "Fournisseur" },
    std::pair { AnalyticsDimension::client, "Client" } };

// The earliest day that the range dialog is given.
const QDate kFirstDay(2018, 1, 1);

} // namespace

FilterBar::FilterBar(ProviderContainer& container, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_period(new QToolButton(this))
    , m_periodMenu(new QMenu(this))
    , m_reset(new QPushButton(MaterialIcons::icon(QStringLiteral("undo"), AppTheme::colors().primary),
          QStringLiteral("Réinitialiser"), this))
{
    setObjectName(QStringLiteral("analytics_filter_bar"));
    setRole(this, Role::panel);
    auto* flow = new FlowLayout(this, 8);
    flow->setContentsMargins(10, 8, 10, 8);

    m_period->setObjectName(QStringLiteral("analytics_period"));
    m_period->setProperty("variant", QStringLiteral("tonal"));
    m_period->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_period->setIcon(MaterialIcons::icon(QStringLiteral("calendar_today"), AppTheme::colors().primary));
    m_period->setToolTip(QStringLiteral("Choisir la période"));
    m_period->setPopupMode(QToolButton::InstantPopup);
    m_period->setMenu(m_periodMenu);
    m_periodMenu->setObjectName(QStringLiteral("analytics_period_menu"));
    auto* group = new QActionGroup(m_periodMenu);
    group->setExclusive(true);
    for (const AnalyticsPeriod period : kAnalyticsPeriods) {
        QAction* action = m_periodMenu->addAction(label(period));
        action->setCheckable(true);
        // The period travels as a number in the action's data; the handler below and showFilter()
        // both cast it back.
        action->setData(int(period));
        group->addAction(action);
    }
    // Triggered is also emitted when the entry already marked is picked again, so a custom range
    // can be changed. The setChecked() calls in showFilter() do not emit it, so refreshing the
    // marks cannot start a new choice.
    connect(m_periodMenu, &QMenu::triggered, this,
        [this](QAction* action) { choosePeriod(AnalyticsPeriod(action->data().toInt())); });
    flow->addWidget(m_period);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("analytics_filter_separator"));
    separator->setFixedSize(1, 28);
    setRole(separator, Role::divider);
    flow->addWidget(separator);

    for (const auto& [dimension, text] : kChips) {
        auto* chip = new DimensionChip(m_container, dimension, QString::fromUtf8(text), this);
        m_chips.append(chip);
        flow->addWidget(chip);
    }

    m_reset->setObjectName(QStringLiteral("analytics_filter_reset"));
    m_reset->setProperty("variant", QStringLiteral("text"));
    connect(m_reset, &QPushButton::clicked, this,
        [this] { m_container.notifier(analyticsFilterProvider)->clearAll(); });
    flow->addWidget(m_reset);

    // Comes last because showFilter() touches the menu, the chips and the reset button, which must
    // all exist by then.
    m_subscription = m_container.listen(
        analyticsFilterProvider, [this](const PublishedAnalyticsFilter& next) { showFilter(next.filter); },
        true);
}

FilterBar::~FilterBar() = default;

// A range from 1 to 31 March 2024 reads "01/03/24 → 31/03/24". If either end is missing, the
// general wording stands in.
QString FilterBar::customLabel(const AnalyticsFilter& filter)
{
    if (!filter.dateFrom() || !filter.dateTo())
        return QStringLiteral("Période personnalisée");
    const QString pattern = QStringLiteral("dd/MM/yy");
    return filter.dateFrom()->toString(pattern) + QStringLiteral(" → ") + filter.dateTo()->toString(pattern);
}

// Matches the object name that the chip's constructor builds from the same query key. A dimension
// absent from kChips, such as the family, gives null, so callers must check.
DimensionChip* FilterBar::chip(AnalyticsDimension dimension) const
{
    for (DimensionChip* chip : m_chips)
        if (chip->objectName() == QStringLiteral("analytics_chip_") + queryKey(dimension))
            return chip;
    return nullptr;
}

void FilterBar::showFilter(const AnalyticsFilter& filter)
{
    const bool custom = filter.period() == AnalyticsPeriod::custom;
    m_period->setText(custom ? customLabel(filter) : label(filter.period()));
    for (QAction* action : m_periodMenu->actions())
        action->setChecked(AnalyticsPeriod(action->data().toInt()) == filter.period());
    for (DimensionChip* chip : std::as_const(m_chips))
        chip->showFilter(filter);
    // This month is the resting period: with no dimension set the button is hidden on it, while
    // any other period or a single set dimension brings it out.
    m_reset->setVisible(filter.activeDimensionsCount() > 0 || filter.period() != AnalyticsPeriod::thisMonth);
}

void FilterBar::choosePeriod(AnalyticsPeriod period)
{
    // Choosing the custom entry changes nothing in the filter yet; the dialog's handler does that
    // later, or not at all if it is cancelled.
    if (period == AnalyticsPeriod::custom) {
        chooseCustomRange();
        return;
    }
    m_container.notifier(analyticsFilterProvider)->setPeriod(period);
}

void FilterBar::chooseCustomRange()
{
    // The menu's mark went to the custom entry: it stays on the period in force until a range is
    // confirmed.
    showFilter(m_container.read(analyticsFilterProvider).filter);
    // The last day offered is the date 24 hours from now: at 15:00 on 31 December it is 1 January.
    // The clock comes from a provider, so the limit follows whatever time that supplies.
    const QDate last = m_container.read(clockProvider)->now().addSecs(24 * 3600).date();
    const AnalyticsFilter current = m_container.read(analyticsFilterProvider).filter;
    auto* picker = new DateRangePickerDialog(kFirstDay, last, last, window());
    // The current range is marked in advance only when both of its ends are known.
    if (current.dateFrom() && current.dateTo())
        picker->preselect(current.dateFrom()->date(), current.dateTo()->date());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on closing, hence the guarded pointer. Without a range the filter
    // stays as it is; otherwise both days are passed on at 00:00.
    connect(picker, &QDialog::accepted, this, [this, picker = QPointer(picker)] {
        const auto range = picker ? picker->range() : std::nullopt;
        if (range)
            m_container.notifier(analyticsFilterProvider)
                ->setCustomRange(QDateTime(range->first, QTime(0, 0)), QDateTime(range->second, QTime(0, 0)));
    });
    picker->open();
}

} // namespace zantiro

/*
 * Provides the common base of filter sheets that end with a date range. Construction happens in
 * two steps: the constructor creates the widgets, then addDaysAndButtons() lays out the days and
 * the closing buttons and connects them, so that a derived sheet can fill the column in between.
 * The days themselves stay in m_dates, to which the accessors forward. Its changed signal drives
 * the state of the apply button.
 */
#include "common/widgets/day_range_filter_sheet.h"

#include "common/widgets/day_range_fields.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QBoxLayout>
#include <QPushButton>

#include <utility>

namespace zantiro {

DayRangeFilterSheet::DayRangeFilterSheet(const QString& name, std::optional<QDate> start,
    std::optional<QDate> end, std::function<QDate()> today, QWidget* parent)
    : QDialog(parent)
{
    const AppColors& c = AppTheme::colors();
    setObjectName(name + QStringLiteral("_filters_sheet"));
    setWindowTitle(QStringLiteral("Filtres avancés"));
    setMaximumWidth(620);
    setMinimumWidth(420);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
    // Created here but put in no layout: the derived sheet places it through resetButton().
    m_reset = new QPushButton(
        MaterialIcons::icon(QStringLiteral("undo"), c.primary), QStringLiteral("Reset"), this);
    m_reset->setObjectName(name + QStringLiteral("_sheet_reset"));
    m_reset->setProperty("variant", QStringLiteral("text"));
    m_dates = new DayRangeFields(start, end, std::move(today), this);
    m_close = new QPushButton(QStringLiteral("Fermer"), this);
    m_close->setObjectName(name + QStringLiteral("_sheet_close"));
    m_close->setProperty("variant", QStringLiteral("outlined"));
    m_apply = new QPushButton(AppIcons::icon(AppIcon::check, c.onPrimary), QStringLiteral("Appliquer"), this);
    m_apply->setObjectName(name + QStringLiteral("_sheet_apply"));
    m_apply->setDefault(true);
}

// To be called once, after the derived sheet has added its own rows: the days go to the end of the
// column, and a second call would connect each button twice. Both callbacks must be callable, as
// they run without a test.
void DayRangeFilterSheet::addDaysAndButtons(std::function<void()> onReset, std::function<void()> onApply)
{
    m_column->addWidget(m_dates);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_close, 1);
    buttons->addWidget(m_apply, 1);
    m_column->addLayout(buttons);

    connect(m_reset, &QPushButton::clicked, this, [this, onReset = std::move(onReset)] {
        // The days are cleared first, so onReset already reads an empty range. The sheet stays
        // open.
        setDates(std::nullopt, std::nullopt);
        onReset();
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, [this, onApply = std::move(onApply)] {
        // Checks the range itself, whatever the button's enabled state. onApply then runs before
        // accept(), while the sheet is still open and its values can be read.
        if (!canApply())
            return;
        onApply();
        accept();
    });
    connect(m_dates, &DayRangeFields::changed, this, [this] { m_apply->setEnabled(canApply()); });
    // The days given to the constructor emitted no signal heard here, so the initial state is set
    // by hand.
    m_apply->setEnabled(canApply());
}

DayField* DayRangeFilterSheet::startField() const { return m_dates->startField(); }

DayField* DayRangeFilterSheet::endField() const { return m_dates->endField(); }

QLabel* DayRangeFilterSheet::warning() const { return m_dates->warning(); }

std::optional<QDate> DayRangeFilterSheet::start() const { return m_dates->start(); }

std::optional<QDate> DayRangeFilterSheet::end() const { return m_dates->end(); }

bool DayRangeFilterSheet::canApply() const { return m_dates->isValid(); }

void DayRangeFilterSheet::setDates(std::optional<QDate> start, std::optional<QDate> end)
{
    m_dates->setDates(start, end);
}

} // namespace zantiro

/*
 * Holds the two ends of a date range and shows them in two fields with a warning below. The range
 * lives here and the fields only display it: a picked or cleared day goes through setDates(),
 * which stores both ends, redraws, then emits changed(). An inverted range is kept and flagged,
 * not corrected, so callers test isValid() before using it.
 */
#include "common/widgets/day_range_fields.h"

#include "common/widgets/day_field.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QBoxLayout>
#include <QLabel>

#include <utility>

namespace zantiro {

DayRangeFields::DayRangeFields(
    std::optional<QDate> start, std::optional<QDate> end, std::function<QDate()> today, QWidget* parent)
    : QWidget(parent)
    , m_today(std::move(today))
    , m_start(start)
    , m_end(end)
{
    const AppColors& c = AppTheme::colors();
    setObjectName(QStringLiteral("day_range_fields"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* dates = new QHBoxLayout;
    dates->setSpacing(10);
    m_startField = new DayField(QStringLiteral("Date début"), m_start, false, this);
    m_startField->setObjectName(QStringLiteral("day_range_start"));
    m_endField = new DayField(QStringLiteral("Date fin"), m_end, false, this);
    m_endField->setObjectName(QStringLiteral("day_range_end"));
    // The lambdas read the members when they run, so picking one end keeps the latest value of the
    // other. m_today is asked again at each tap, so it must be callable for the life of the
    // widget.
    m_startField->onTap
        = [this] { openDayPicker(this, m_start, m_today(), [this](QDate day) { setDates(day, m_end); }); };
    m_startField->onClear = [this] { setDates(std::nullopt, m_end); };
    m_endField->onTap
        = [this] { openDayPicker(this, m_end, m_today(), [this](QDate day) { setDates(m_start, day); }); };
    m_endField->onClear = [this] { setDates(m_start, std::nullopt); };
    dates->addWidget(m_startField, 1);
    dates->addWidget(m_endField, 1);
    column->addLayout(dates);

    m_warningRow = new QWidget(this);
    auto* warningRow = new QHBoxLayout(m_warningRow);
    warningRow->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(m_warningRow);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("warning_amber"), c.error).pixmap(QSize(18, 18)));
    warningRow->addWidget(icon);
    m_warning = new QLabel(QStringLiteral("La date début doit être avant la date fin."), m_warningRow);
    m_warning->setObjectName(QStringLiteral("day_range_warning"));
    m_warning->setWordWrap(true);
    setTone(m_warning, Tone::danger);
    warningRow->addWidget(m_warning, 1);
    column->addWidget(m_warningRow);
    // Comes last because refresh() uses both fields and the warning row; it also hides the warning
    // when the initial range is valid.
    refresh();
}

// A missing end leaves the range open, hence valid. 5 May to 5 May passes, 6 May to 5 May does
// not.
bool DayRangeFields::isValid() const { return !m_start || !m_end || *m_start <= *m_end; }

// Emits changed() on each call, even with the same days, and only after the members and the fields
// are up to date.
void DayRangeFields::setDates(std::optional<QDate> start, std::optional<QDate> end)
{
    m_start = start;
    m_end = end;
    refresh();
    emit changed();
}

void DayRangeFields::refresh()
{
    m_startField->setDate(m_start);
    m_endField->setDate(m_end);
    m_warningRow->setVisible(!isValid());
}

} // namespace zantiro

/*
 * Lets the user click a range on one calendar, with a summary above it and Save and Cancel below.
 * Two optionals hold the state: neither set when nothing is picked, the start alone for one day,
 * both for a complete range. Clicks go through pick() and a ready-made range through preselect();
 * each changes the state and then calls showRange(), which redraws the highlight, the summary and
 * the Save button from it.
 */
#include "core/ui/date_filter/date_range_picker_dialog.h"

#include "core/theme/app_theme.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

// The picker's own light scheme: blue accent on white, black text, blue text buttons.
QPalette pickerPalette(QPalette palette)
{
    const QColor& accent = AppTheme::colors().dateAccent;
    for (QPalette::ColorRole role :
        { QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase })
        palette.setColor(role, AppTheme::colors().surface);
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text })
        palette.setColor(role, AppTheme::colors().dateText);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, AppTheme::colors().onPrimary);
    palette.setColor(QPalette::ButtonText, accent);
    return palette;
}

} // namespace

DateRangePickerDialog::DateRangePickerDialog(QDate first, QDate last, QDate shownMonth, QWidget* parent)
    : QDialog(parent)
    , m_calendar(new QCalendarWidget(this))
    , m_summary(new QLabel(this))
{
    setObjectName(QStringLiteral("dateRangePicker"));
    setWindowModality(Qt::WindowModal);
    setPalette(pickerPalette(palette()));
    setAutoFillBackground(true); // its buttons and month bar: the theme's rules for the picker

    m_calendar->setObjectName(QStringLiteral("dateRangeCalendar"));
    m_calendar->setDateRange(first, last);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // std::clamp requires first <= last, so the caller must pass the bounds in order.
    const QDate shown = std::clamp(shownMonth, first, last);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_summary->setObjectName(QStringLiteral("dateRangeSummary"));
    m_summary->setAlignment(Qt::AlignCenter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Save, this);
    m_save = buttons->button(QDialogButtonBox::Save);
    m_save->setObjectName(QStringLiteral("dateRangeSave"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("dateRangeCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_calendar);
    layout->addWidget(buttons);

    // QCalendarWidget emits clicked only for days within its date range, so pick() does not check
    // the bounds itself.
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateRangePickerDialog::pick);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Puts the dash in the summary and disables Save before any click; it uses m_save, so it must
    // follow the creation of the buttons.
    showRange();
}

std::optional<std::pair<QDate, QDate>> DateRangePickerDialog::range() const
{
    if (!m_start)
        return std::nullopt;
    return std::make_pair(*m_start, m_end.value_or(*m_start));
}

void DateRangePickerDialog::preselect(QDate start, QDate end)
{
    m_start = start;
    // With both ends set, the next click starts a new range instead of moving the end.
    m_end = end;
    m_calendar->setCurrentPage(start.year(), start.month());
    showRange();
}

void DateRangePickerDialog::pick(QDate date)
{
    // Clicks on the 10th, 14th and 12th give a start, an end, then a new start, as the range was
    // complete. After the 10th alone, the 8th replaces the start, while the 10th again completes a
    // one-day range.
    if (!m_start || m_end || date < *m_start) {
        m_start = date;
        m_end.reset();
    } else {
        m_end = date;
    }
    showRange();
}

void DateRangePickerDialog::showRange()
{
    // A null date clears the format of every day, which removes the previous highlight before the
    // new one is painted.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    if (const auto picked = range()) {
        QTextCharFormat inRange;
        inRange.setBackground(AppTheme::colors().dateInRange);
        // Both ends are painted, so a start alone still marks its one day.
        for (QDate day = picked->first; day <= picked->second; day = day.addDays(1))
            m_calendar->setDateTextFormat(day, inRange);
        const QString from = locale().toString(picked->first, QLocale::ShortFormat);
        const QString to = locale().toString(picked->second, QLocale::ShortFormat);
        m_summary->setText(from == to ? from : from + QStringLiteral(" – ") + to);
    } else {
        m_summary->setText(QStringLiteral("–"));
    }
    // One click is enough to save, since range() then uses the start as the end too.
    m_save->setEnabled(m_start.has_value());
}

} // namespace zantiro

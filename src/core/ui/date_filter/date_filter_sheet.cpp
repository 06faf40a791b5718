/*
 * Builds the period sheet, hosts it in a frameless window-modal dialog and passes the choice on. A
 * chip's tap turns its preset into a range and the accepted picker gives two days; both end in
 * select(), which calls the callback and then emits closeRequested, connected by the host to the
 * dialog's accept(). The instant taken at construction feeds the presets and the picker's bounds;
 * only the tap's own instant is read later. Chip heights depend on the width, so the host sets the
 * width before it measures and places the dialog.
 */
#include "core/ui/date_filter/date_filter_sheet.h"

#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/date_filter/date_range_picker_dialog.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace zantiro {

namespace {

constexpr int kDialogWidthFrom = 1024;
constexpr int kDialogPadding = 20;
constexpr int kDialogSheetMaxWidth = 500;

} // namespace

// m_now is read through m_clock, so m_clock must stay declared before it in the class: members are
// initialised in declaration order.
DateFilterSheet::DateFilterSheet(OnSelected onSelected, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_onSelected(std::move(onSelected))
    , m_clock(clock)
    , m_now(m_clock.now())
{
    setObjectName(QStringLiteral("dateFilterSheet"));
    setAttribute(Qt::WA_StyledBackground); // the theme's rule for the sheet

    auto* icon = new QLabel(this);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("date_range"), AppTheme::colors().dateAccent).pixmap(24, 24));
    auto* title = new QLabel(QStringLiteral("Filtrer par période"), this);
    title->setObjectName(QStringLiteral("dateFilterTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(icon);
    header->addWidget(title, 1);

    auto* grid = new QGridLayout;
    grid->setSpacing(kSpacing);
    for (std::size_t i = 0; i < kDateFilterPresets.size(); ++i) {
        const DateFilterPreset preset = kDateFilterPresets[i];
        auto* chip = new QPushButton(dateFilterPresetLabel(preset), this);
        chip->setObjectName(QStringLiteral("dateFilterChip%1").arg(i));
        chip->setProperty("dateFilterChip", true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The preset is captured by value, since the loop's variable is gone by the time of a tap.
        // m_now stays the same for each tap, while the clock is read anew.
        connect(chip, &QPushButton::clicked, this,
            [this, preset] { select(dateFilterPresetRange(preset, m_now, m_clock.now())); });
        // Two chips a row: index 5 goes to row 2, column 1.
        grid->addWidget(chip, int(i / 2), int(i % 2));
        // Kept in the order of kDateFilterPresets, because chip() looks a button up by the
        // preset's index there.
        m_chips << chip;
    }

    auto* custom
        = new QPushButton(MaterialIcons::icon(QStringLiteral("calendar_today"), AppTheme::colors().onPrimary),
            QStringLiteral("Choisir deux dates"), this);
    custom->setObjectName(QStringLiteral("dateFilterCustomRange"));
    custom->setFixedHeight(45);
    custom->setCursor(Qt::PointingHandCursor);
    connect(custom, &QPushButton::clicked, this, &DateFilterSheet::openRangePicker);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(16);
    layout->addLayout(header);
    layout->addLayout(grid);
    layout->addWidget(custom);
}

void DateFilterSheet::setSheetWidth(int width)
{
    setFixedWidth(width);
    // Done here as well as in resizeEvent(), because Qt holds back the resize event of a hidden
    // widget until it is shown, and the host needs the heights before that.
    fitChipHeights(width);
}

QPushButton* DateFilterSheet::chip(DateFilterPreset preset) const
{
    for (std::size_t i = 0; i < kDateFilterPresets.size(); ++i) {
        if (kDateFilterPresets[i] == preset)
            return m_chips.value(qsizetype(i));
    }
    return nullptr;
}

void DateFilterSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitChipHeights(event->size().width());
}

void DateFilterSheet::fitChipHeights(int width)
{
    // At a width of 500 a column is (500 - 48 - 12) / 2 = 220, and 220 / 3.8 rounds to a height of
    // 58. The floor of 1 covers widths smaller than the padding.
    const double column = (width - 2 * kPadding - kSpacing) / 2.0;
    const int height = std::max(1, int(std::lround(column / kChipAspectRatio)));
    for (QPushButton* chip : std::as_const(m_chips))
        chip->setFixedHeight(height);
}

void DateFilterSheet::select(const DateFilterRange& range)
{
    // The callback runs before the close signal, so the receiver has the range while the sheet is
    // still open. With no callback the sheet just closes.
    if (m_onSelected)
        m_onSelected(range.from, range.to);
    Q_EMIT closeRequested();
}

void DateFilterSheet::openRangePicker()
{
    // The QPointer clears itself once the closed picker is deleted, so a second click opens no
    // second picker, yet the picker can be opened again after a cancel.
    if (m_picker)
        return;
    const DateFilterBounds bounds = dateFilterCustomBounds(m_now);
    auto* picker = new DateRangePickerDialog(bounds.first, bounds.last, m_now.date(), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    m_picker = picker;
    // A cancelled picker leaves the sheet open, with nothing chosen.
    connect(picker, &QDialog::accepted, this, [this, picker] {
        // The end is 00:00 of the last day, as in the last week preset, and not the end of that
        // day.
        if (const auto range = picker->range())
            select({ startOfDay(range->first), startOfDay(range->second) });
    });
    picker->open();
}

DateFilterPresentation dateFilterPresentationFor(int windowWidth)
{
    // 1024 already gives the dialog; 1023 gives the bottom sheet.
    return windowWidth >= kDialogWidthFrom ? DateFilterPresentation::dialog
                                           : DateFilterPresentation::bottomSheet;
}

QDialog* showDateFilterSheet(QWidget* host, DateFilterSheet::OnSelected onSelected, const Clock& clock)
{
    QWidget* window = host ? host->window() : nullptr;
    // A top-level window's geometry() is in screen coordinates without its frame, which suits
    // move() on the frameless dialog below. With no window the width is 0, so the bottom sheet
    // form is chosen and nothing is moved.
    const QRect area = window ? window->geometry() : QRect();
    const bool asDialog = dateFilterPresentationFor(area.width()) == DateFilterPresentation::dialog;

    auto* dialog = new QDialog(window, Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setObjectName(
        asDialog ? QStringLiteral("dateFilterDialog") : QStringLiteral("dateFilterBottomSheet"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    dialog->setWindowModality(Qt::WindowModal);

    // The rounded white card the sheet sits on (the theme's rule: rounded whole as a dialog, at its
    // top as a sheet).
    auto* frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("dateFilterFrame"));
    // Set before the frame is shown: a style sheet reads the property when the widget is polished
    // and does not follow later changes by itself.
    frame->setProperty("sheet", !asDialog);
    auto* sheet = new DateFilterSheet(std::move(onSelected), clock, frame);
    auto* inner = new QVBoxLayout(frame);
    const int padding = asDialog ? kDialogPadding : 0;
    inner->setContentsMargins(padding, padding, padding, padding);
    inner->addWidget(sheet);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    QObject::connect(sheet, &DateFilterSheet::closeRequested, dialog, &QDialog::accept);

    // A bottom sheet spans the window, but never goes below its own hint, so a narrow window does
    // not squeeze the chips.
    const int sheetWidth
        = asDialog ? kDialogSheetMaxWidth : std::max(area.width(), sheet->sizeHint().width());
    sheet->setSheetWidth(sheetWidth);
    // The chips' new heights reach the dialog's size hint only once each layout is redone, inner first.
    for (QLayout* layout : { sheet->layout(), static_cast<QLayout*>(inner), static_cast<QLayout*>(outer) })
        layout->activate();
    dialog->adjustSize();
    if (window) {
        const QSize size = dialog->size();
        // QRect::bottom() is top + height - 1, hence the + 1: in a window at top 0 and 800 high,
        // bottom is 799 and a sheet 300 high starts at 500, its lower edge on the window's.
        const QPoint topLeft = asDialog ? area.center() - QPoint(size.width() / 2, size.height() / 2)
                                        : QPoint(area.left(), area.bottom() + 1 - size.height());
        dialog->move(topLeft);
    }
    // open() returns at once, so the caller receives a dialog still on screen; the pointer is no
    // longer valid once the dialog has closed and been deleted.
    dialog->open();
    return dialog;
}

} // namespace zantiro

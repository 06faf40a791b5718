#pragma once

#include "core/ui/date_filter/date_filter_presets.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QDialog;
class QPushButton;
QT_END_NAMESPACE

namespace zantiro {

class Clock;

// Picks a period with one tap from eight presets, or as two days on a range picker, hands it to
// onSelected and then asks its host to close it (closeRequested). Built once per showing: the
// current instant is captured at construction.
class DateFilterSheet : public QWidget {
    Q_OBJECT

public:
    using OnSelected = std::function<void(const QDateTime& from, const QDateTime& to)>;

    static constexpr double kChipAspectRatio = 3.8;
    static constexpr int kPadding = 24;
    static constexpr int kSpacing = 12;

    // The clock is the container's (clockProvider); it must outlive the sheet.
    DateFilterSheet(OnSelected onSelected, const Clock& clock, QWidget* parent = nullptr);

    const QDateTime& now() const { return m_now; }
    // A fixed width, with the chips' heights following it at once.
    void setSheetWidth(int width);
    // "dateFilterChip" + the preset's index in kDateFilterPresets.
    QPushButton* chip(DateFilterPreset preset) const;

Q_SIGNALS:
    // After onSelected: the host closes the dialog or sheet holding this.
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void select(const DateFilterRange& range);
    void openRangePicker();
    void fitChipHeights(int width);

    OnSelected m_onSelected;
    const Clock& m_clock;
    QDateTime m_now;
    QList<QPushButton*> m_chips;
    QPointer<QDialog> m_picker;
};

// How a host presents the sheet: a centred dialog from 1024 logical pixels of window width, a
// bottom sheet below.
enum class DateFilterPresentation { dialog, bottomSheet };
DateFilterPresentation dateFilterPresentationFor(int windowWidth);

// Shows a new sheet over the host's window, window-modal, as its width asks. The dialog holding
// it ("dateFilterDialog" or "dateFilterBottomSheet") deletes itself once closed; a choice closes it.
QDialog* showDateFilterSheet(QWidget* host, DateFilterSheet::OnSelected onSelected, const Clock& clock);

} // namespace zantiro

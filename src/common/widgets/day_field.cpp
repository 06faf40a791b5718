/*
 * Two ways to show a day that opens a picker: makeDatePickerField turns an existing line edit into
 * a read-only picker field, and DayField is a framed caption and value with a clear button.
 * DayField reports taps and clears through onTap and onClear, and its setters end in refresh(),
 * which brings the text and the button in line with the state. compactDayField joins DayField to
 * the picker and passes the picked day, or none, to its caller.
 */
#include "common/widgets/day_field.h"

#include "common/dates/day_text.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

// The date field's presses, taken before the line would move its cursor.
class DatePress final : public QObject {
public:
    // The field is the parent as well as the watched object, so the filter lives exactly as long
    // as the field.
    DatePress(QLineEdit* field, std::function<void()> open)
        : QObject(field)
        , m_open(std::move(open))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter sees mouse events before a disabled widget discards them, so the enabled
        // state is checked here.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QWidget*>(watched)->isEnabled()) {
            m_open();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_F4) {
                m_open();
                // Swallowed so that Enter does not also reach the default button of a surrounding
                // dialog; keys not listed, such as Tab, pass on as usual.
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_open;
};

} // namespace

void makeDatePickerField(QLineEdit* field, std::function<void()> open)
{
    field->setReadOnly(true);
    field->setCursor(Qt::PointingHandCursor);
    field->setToolTip(QStringLiteral("Choisir la date"));
    field->addAction(MaterialIcons::icon(QStringLiteral("calendar_today"), AppTheme::colors().textSecondary),
        QLineEdit::LeadingPosition);
    keepAlignedToLayout(field, Qt::AlignLeft | Qt::AlignVCenter);
    // Not leaked: the field owns the filter.
    new DatePress(field, std::move(open));
}

// Without a current day the picker gets today. A current day is passed on as it is, even if it
// lies outside the bounds computed from today.
DayPickerOptions dayPickerOptions(std::optional<QDate> current, const QDate& today)
{
    const auto [first, last] = DayText::pickerBounds(today);
    return DayPickerOptions { current.value_or(today), first, last };
}

void openDayPicker(
    QWidget* parent, std::optional<QDate> current, const QDate& today, std::function<void(QDate)> onPicked)
{
    pickDay(parent, dayPickerOptions(current, today), std::move(onPicked));
}

DayField::DayField(const QString& label, std::optional<QDate> date, bool compact, QWidget* parent)
    : QFrame(parent)
    , m_date(date)
{
    const AppColors& c = AppTheme::colors();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setObjectName(QStringLiteral("day_field"));
    // Drawn by the theme (its class's rule); a compact field is filled light grey.
    setProperty("compact", compact);
    auto* row = new QHBoxLayout(this);
    // The compact form trims the left margin from 12 to 10 and the top and bottom from 6 to 4; the
    // right stays 4 in both.
    row->setContentsMargins(compact ? 10 : 12, compact ? 4 : 6, 4, compact ? 4 : 6);
    row->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("calendar_today"), c.textSecondary).pixmap(QSize(16, 16)));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("day_field_label"));
    QFont small = caption->font();
    small.setPixelSize(11);
    caption->setFont(small);

    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("day_field_value"));
    QFont value = m_value->font();
    value.setPixelSize(13);
    m_value->setFont(value);
    texts->addWidget(caption);
    texts->addWidget(m_value);
    row->addLayout(texts, 1);
    m_clear = iconToolButton(
        AppIcon::close, QStringLiteral("Effacer"), QStringLiteral("day_field_clear"), this, 14);
    // onClear is looked up at the click, so the owner can set or replace it after construction.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (onClear)
            onClear();
    });
    row->addWidget(m_clear);
    // Comes last, because it writes to the value label and the clear button made above.
    refresh();
}

void DayField::setDate(std::optional<QDate> date)
{
    m_date = date;
    refresh();
}

QString DayField::text() const { return m_date ? DayText::slashed(*m_date) : QStringLiteral("Toutes"); }

// Gives null while the button is hidden. isVisibleTo asks about the button relative to the field,
// so the answer is right even before the field itself is shown.
QToolButton* DayField::clearButton() const { return m_clear->isVisibleTo(this) ? m_clear : nullptr; }

void DayField::setClearable(bool clearable)
{
    m_clearable = clearable;
    refresh();
}

// The button needs both conditions: setDate with no date hides it even on a clearable field, and a
// later date brings it back.
void DayField::refresh()
{
    m_value->setText(text());
    // Set once the owner gave a clear action; the owners give it only while a date is held.
    m_clear->setVisible(m_clearable && m_date.has_value());
}

void DayField::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the field does not count, so the user can cancel a press by dragging away.
    // Clicks on the clear button stay with that button and do not open the picker.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
        onTap();
    QFrame::mouseReleaseEvent(event);
}

// Gives keyboard users the same action as a click. The early return keeps the key from the parent,
// where Enter could press a dialog's default button; without onTap the key goes on.
void DayField::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && onTap) {
        onTap();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Neither action calls setDate: the field keeps its old date until the owner sets the new one,
// usually from onChange.
DayField* compactDayField(const QString& label, std::optional<QDate> date, std::function<QDate()> today,
    std::function<void(std::optional<QDate>)> onChange, QWidget* parent)
{
    auto* field = new DayField(label, date, true, parent);
    // 125 px at least; a whole date with its cross never cut.
    field->setMinimumWidth(125);
    // The width follows the size hint but not below the minimum: a hint of 110 gives 125, a hint
    // of 140 gives 140.
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // today is a function called at each tap, so a field left open past midnight still gets the
    // right bounds. Capturing the field is sound because the field itself holds this closure.
    field->onTap = [field, today, onChange] {
        openDayPicker(field, field->date(), today(), [onChange](QDate day) { onChange(day); });
    };
    field->onClear = [onChange] { onChange(std::nullopt); };
    return field;
}

} // namespace zantiro

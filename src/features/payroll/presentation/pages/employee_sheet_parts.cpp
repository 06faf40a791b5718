/*
 * Builds the small widgets of an employee's sheet: panels, wrapping text lines, coloured chips,
 * two-line row cards and flat icon buttons. rowCard() is put together from card() and two
 * textLabel() lines, and hands back an empty layout at its end for the caller to fill, for
 * instance with a chip() or an iconButton(). Widgets are created under the parent they are given,
 * which deletes them with itself. Colours and text roles come from the theme.
 */
#include "features/payroll/presentation/pages/employee_sheet_parts.h"

#include "common/money/money3.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/payroll/presentation/pay_amount.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace zantiro::employee_sheet {

namespace {

// A label whose French text keeps to the start of the line: the right in a right-to-left window
// (a Latin text alone would stay on the left).
class StartLabel final : public QLabel {
public:
    StartLabel(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        // The label may start in a right-to-left window without a direction change ever reaching
        // it, so the first alignment is set here.
        align();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange)
            align();
        QLabel::changeEvent(event);
    }

private:
    void align()
    {
        // AlignAbsolute stops Qt from mirroring left and right by itself in a right-to-left
        // layout; without it the side chosen here would be swapped back.
        setAlignment(
            Qt::AlignAbsolute | Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    }
};

// A chip in white on its colour, painted: the sheet's green, amber and grey, which no tone names.
class FilledLabel final : public QLabel {
public:
    FilledLabel(const QString& text, const QColor& color, QWidget* parent)
        : QLabel(text, parent)
        , m_color(color)
    {
        setContentsMargins(10, 2, 10, 2);
        // At the body's size, not the smaller one of the row it sits in.
        setTextLook(this, AppTheme::sizes().bodyFontPx, QFont::DemiBold, AppTheme::colors().onPrimary);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before QLabel opens its own on the same widget, as
            // two may not be active at once. The background has to come first, or it would cover
            // the text.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_color);
            painter.drawRoundedRect(QRectF(rect()), kChipRadius, kChipRadius);
        }
        QLabel::paintEvent(event);
    }

private:
    static constexpr qreal kChipRadius = 9;
    QColor m_color;
};

} // namespace

QColor doneColor() { return AppTheme::colors().toneSuccess; }
QColor draftColor() { return AppTheme::colors().draftChip; }
QColor endedColor() { return AppTheme::colors().slate; }

QString ltr(const QString& text) { return payroll_ui::leftToRight(text); }
QString money(double amount) { return ltr(moneyTnd(amount)); }

QFrame* card(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    setRole(frame, Role::panel);
    return frame;
}

// Bold wins when both flags are set; with neither, the label keeps the default look.
QLabel* textLabel(const QString& text, QWidget* parent, bool bold, bool grey)
{
    QLabel* label = new StartLabel(text, parent);
    label->setWordWrap(true);
    if (bold)
        setRole(label, Role::strong);
    else if (grey)
        setRole(label, Role::muted);
    return label;
}

QLabel* chip(const QString& text, const QColor& color, QWidget* parent)
{
    auto* label = new FilledLabel(text, color, parent);
    label->setObjectName(QStringLiteral("payroll_chip"));
    // A copy of the colour that can be read from outside. Painting uses the label's own member, so
    // changing this property later does not recolour the chip.
    label->setProperty("chipColor", color);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

RowCard rowCard(QWidget* parent, const QString& name, const QString& first, const QString& second)
{
    QFrame* frame = card(parent, name);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 8, 12, 8);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel* title = textLabel(first, frame, true);
    title->setObjectName(QStringLiteral("row_title"));
    QLabel* subtitle = textLabel(second, frame, false, true);
    subtitle->setObjectName(QStringLiteral("row_subtitle"));
    lines->addWidget(title);
    lines->addWidget(subtitle);
    // The stretch gives the spare width to the two lines and leaves the controls at their own size
    // against the end.
    row->addLayout(lines, 1);
    auto* end = new QHBoxLayout;
    end->setSpacing(6);
    row->addLayout(end);
    return { frame, end };
}

QToolButton* iconButton(const QIcon& icon, const QString& tip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    // The button shows an icon without text, so a screen reader needs the tip as its name.
    button->setAccessibleName(tip);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

} // namespace zantiro::employee_sheet

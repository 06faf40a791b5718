/*
 * Swaps a push button's icon and text for a spinner and back, without letting the button shrink.
 * The idle icon and text are kept in members, so the button's own text and icon are free to change
 * while busy. setBusy and setBusyLabel go through showState, which sets what the button shows and
 * then has placeSpinner position the spinner; a resize positions it again.
 */
#include "common/widgets/busy_button.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/theme/app_theme.h"

#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

namespace zantiro {

BusyButton::BusyButton(const QString& text, QWidget* parent)
    : BusyButton(QIcon(), text, parent)
{
}

BusyButton::BusyButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent)
    , m_spinner(new CircularProgressIndicator(this))
    , m_icon(icon)
    , m_text(text)
{
    m_spinner->setObjectName(QStringLiteral("busy_button_progress"));
    m_spinner->setDiameter(18);
    m_spinner->setStrokeWidth(2);
    m_spinner->setColor(AppTheme::colors().primary);
    m_spinner->hide();
    setAccessibleName(text);
    // Icon and label centred together in both directions, as the theme draws every button, which
    // is also where the progress takes the icon's place.
}

void BusyButton::setBusy(bool busy)
{
    // A repeated call must stop here: a second setBusy(true) would save the enlarged minimum as
    // the one to restore.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        m_minimumBefore = minimumSize();
        // Measured before showState clears the text: a hint of 120x36 over a minimum of 0x0 holds
        // the button at 120x36 while busy.
        setMinimumSize(sizeHint().expandedTo(m_minimumBefore));
    } else {
        setMinimumSize(m_minimumBefore);
    }
    showState();
}

void BusyButton::setBusyLabel(const QString& text)
{
    m_busyText = text;
    if (m_busy)
        showState();
}

void BusyButton::showState()
{
    if (!m_busy) {
        setText(m_text);
        setIcon(m_icon);
    } else if (m_busyText.isEmpty()) {
        setText(QString());
        setIcon(QIcon());
    } else {
        // A blank icon keeps the text where it stands beside the progress.
        QPixmap blank(iconSize() * devicePixelRatioF());
        blank.setDevicePixelRatio(devicePixelRatioF());
        blank.fill(Qt::transparent);
        setText(m_busyText);
        setIcon(QIcon(blank));
    }
    m_spinner->setVisible(m_busy);
    placeSpinner();
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void BusyButton::placeSpinner()
{
    const QSize side = m_spinner->sizeHint();
    QPoint centre = rect().center();
    if (m_busy && !m_busyText.isEmpty()) {
        // Where the style draws the icon: the icon and the text centred together.
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // With a 16 px icon, the 4 px gap and 60 px of text, the group is 80 wide; in contents 120
        // wide it starts 20 px in.
        const int width = option.iconSize.width() + 4 + option.fontMetrics.horizontalAdvance(option.text);
        const QRect icon(QPoint(contents.x() + (contents.width() - width) / 2,
                             contents.y() + (contents.height() - option.iconSize.height()) / 2),
            option.iconSize);
        centre = QStyle::visualRect(layoutDirection(), contents, icon).center();
    }
    m_spinner->setGeometry(QRect(QPoint(0, 0), side).translated(centre - QRect(QPoint(0, 0), side).center()));
}

void BusyButton::setLabel(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    // While busy only the stored label changes; showState puts it on the button when the work
    // ends.
    if (!m_busy)
        setText(text);
}

} // namespace zantiro

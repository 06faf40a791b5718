#include "common/widgets/busy_button.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>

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
    auto* centre = new QVBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_spinner->hide();
    setAccessibleName(text);
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        m_minimumBefore = minimumSize();
        setMinimumSize(sizeHint().expandedTo(m_minimumBefore));
        setText(QString());
        setIcon(QIcon());
    } else {
        setText(m_text);
        setIcon(m_icon);
        setMinimumSize(m_minimumBefore);
    }
    m_spinner->setVisible(busy);
}

void BusyButton::setLabel(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    if (!m_busy)
        setText(text);
}

} // namespace zantiro

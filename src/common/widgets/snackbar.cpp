#include "common/widgets/snackbar.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <QtMath>

#include <utility>

namespace zantiro {

namespace {

constexpr int cornerRadius = 4;
constexpr int paddingH = 16;
constexpr int paddingV = 6;

} // namespace

Snackbar::Snackbar(SnackbarOptions options, QWidget* window)
    : QFrame(window)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("snackbar"));
    setAttribute(Qt::WA_StyledBackground, false);
    m_label = new QLabel(m_options.message, this);
    m_label->setObjectName(QStringLiteral("snackbarMessage"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setMinimumHeight(36);
    QPalette text = m_label->palette();
    text.setColor(QPalette::WindowText, AppTheme::colors().onSnackbar);
    m_label->setPalette(text);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(paddingH, paddingV, paddingV, paddingV);
    row->addWidget(m_label, 1);
    if (!m_options.actionLabel.isEmpty()) {
        m_action = new QPushButton(m_options.actionLabel, this);
        m_action->setObjectName(QStringLiteral("snackbarAction"));
        m_action->setFlat(true);
        m_action->setCursor(Qt::PointingHandCursor);
        connect(m_action, &QPushButton::clicked, this, &Snackbar::runAction);
        row->addWidget(m_action, 0, Qt::AlignVCenter);
    } else {
        row->setContentsMargins(paddingH, paddingV, paddingH, paddingV);
    }
    followLayoutDirection(this, [this] { m_label->setAlignment(alignedToLayout(this, Qt::AlignVCenter)); });
}

void Snackbar::runAction()
{
    // The action may open a page or reload this one: take it before the message goes.
    const std::function<void()> action = m_options.action;
    emit dismissRequested();
    if (action)
        action();
}

void Snackbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_options.background);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

// A horizontal drag of a third of the width swipes the message away; a shorter one snaps back.
void Snackbar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    m_dragging = true;
    m_pressX = qRound(event->globalPosition().x());
    m_restX = x();
}

void Snackbar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QFrame::mouseMoveEvent(event);
    move(m_restX + qRound(event->globalPosition().x()) - m_pressX, y());
}

void Snackbar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QFrame::mouseReleaseEvent(event);
    m_dragging = false;
    const int dragged = qRound(event->globalPosition().x()) - m_pressX;
    if (qAbs(dragged) * 3 >= width()) {
        emit dismissRequested();
        return;
    }
    move(m_restX, y());
}

} // namespace zantiro

/*
 * Builds the loading, empty and error views on one scrolling frame that centres a column of
 * limited width. Each view fills that column from top to bottom in its constructor through the
 * frame's add helpers, then keeps pointers to the labels it may change later. Whenever the frame
 * or its viewport changes size, relayout() computes the margin and the column's width again, so
 * wrapped texts get their height from the width they really have.
 */
#include "common/widgets/app_state_views.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/layout/app_layout_mode.h"
#include "core/theme/app_theme.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace zantiro {

namespace {

constexpr int iconSize = 48;

} // namespace

// The members are initialised in their declaration order, which must stay: the content needs the
// holder as its parent, and the layout needs the content.
AppStateFrame::AppStateFrame(QWidget* parent)
    : QScrollArea(parent)
    , m_holder(new QWidget)
    , m_content(new QWidget(m_holder))
    , m_contentLayout(new QVBoxLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    // The holder grows with the viewport, which gives the stretches below room to share; at its
    // own size hint nothing would be centred.
    setWidgetResizable(true);
    // relayout() fits the content to the viewport's width, so only the height can need scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_holder->setAutoFillBackground(false);
    m_content->setObjectName(QStringLiteral("stateContent"));
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    // Centred between stretches, not by alignment: an aligned content would be as tall as at the
    // full width, so a message wrapped on more lines would push the button out at the bottom.
    auto* column = new QVBoxLayout(m_holder);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_content);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    // The scroll area takes ownership of the holder here, which was created without a parent. The
    // holder's layout has to be in place before this call.
    setWidget(m_holder);
    relayout();
}

// Judged by the frame's own width, not the viewport's, so a vertical scroll bar that appears
// cannot switch the margin.
int AppStateFrame::contentMargin() const
{
    return AppLayoutSpec::modeForWidth(width()) == AppLayoutMode::compact ? 16 : 24;
}

QLabel* AppStateFrame::addText(const QString& text, const char* objectName)
{
    auto* label = new QLabel(text, m_content);
    label->setObjectName(QString::fromLatin1(objectName));
    // Texts are shown as written: a message holding "<b>" is not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    m_contentLayout->addWidget(label);
    return label;
}

// A widget rather than layout spacing, so that AppEmptyState can hide it together with its
// message.
QWidget* AppStateFrame::addGap(int height)
{
    auto* gap = new QWidget(m_content);
    gap->setFixedHeight(height);
    m_contentLayout->addWidget(gap);
    return gap;
}

QLabel* AppStateFrame::addIcon(AppIcon glyph, const QColor& color)
{
    auto* icon = new QLabel(m_content);
    icon->setObjectName(QStringLiteral("stateIcon"));
    // Drawn for the screen's pixel ratio: at a ratio of 2 the icon has 96 device pixels a side and
    // still takes 48 in the layout.
    icon->setPixmap(AppIcons::icon(glyph, color).pixmap(QSize(iconSize, iconSize), devicePixelRatioF()));
    m_contentLayout->addWidget(icon, 0, Qt::AlignHCenter);
    return icon;
}

void AppStateFrame::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

bool AppStateFrame::viewportEvent(QEvent* event)
{
    // A scroll bar that comes or goes resizes the viewport while the frame keeps its size. The
    // content is refitted before the base class handles the event.
    if (event->type() == QEvent::Resize)
        relayout();
    return QScrollArea::viewportEvent(event);
}

void AppStateFrame::relayout()
{
    const int margin = contentMargin();
    m_holder->layout()->setContentsMargins(margin, margin, margin, margin);
    const int available = viewport()->width() - 2 * margin;
    // In a 400 wide frame without a scroll bar the margin is 16 and the content gets 400 - 32 =
    // 368; a wide frame stops at the theme's maximum. A viewport narrower than its two margins
    // would give a negative width, so the lower bound is 0.
    m_content->setFixedWidth(qBound(0, available, AppTheme::sizes().stateViewMaxWidth));
}

AppLoadingState::AppLoadingState(const QString& message, QWidget* parent)
    : AppStateFrame(parent)
    , m_progress(new CircularProgressIndicator(content()))
{
    setObjectName(QStringLiteral("appLoadingState"));
    m_progress->setObjectName(QStringLiteral("stateProgress"));
    contentLayout()->addWidget(m_progress, 0, Qt::AlignHCenter);
    addGap(16);
    m_message = addText(message, "stateMessage");
    AppTheme::applyTextStyle(m_message, TextStyle::body);
    // The label already has its text; this call adds the accessible name.
    setMessage(message);
}

QString AppLoadingState::message() const { return m_message->text(); }

// Announced like a live region: its name is the message, and a change is signalled.
void AppLoadingState::setMessage(const QString& message)
{
    m_message->setText(message);
    setAccessibleName(message);
    // Sent on every call, also when the text is the same as before.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

AppEmptyState::AppEmptyState(const QString& title, const QString& message, AppIcon icon, QWidget* parent)
    : AppStateFrame(parent)
{
    setObjectName(QStringLiteral("appEmptyState"));
    addIcon(icon, AppTheme::colors().outline);
    addGap(12);
    m_title = addText(title, "stateTitle");
    AppTheme::applyTextStyle(m_title, TextStyle::titleMedium);
    m_messageGap = addGap(8);
    m_message = addText(message, "stateMessage");
    AppTheme::applyTextStyle(m_message, TextStyle::body);
    // Called for the visibility: an empty first message hides its label and the gap.
    setMessage(message);
}

void AppEmptyState::setTitle(const QString& title) { m_title->setText(title); }

void AppEmptyState::setMessage(const QString& message)
{
    m_message->setText(message);
    // Label and gap change together, so no 8 pixels stay under a lone title, and a message set
    // later brings both back.
    m_message->setVisible(!message.isEmpty());
    m_messageGap->setVisible(!message.isEmpty());
}

AppErrorState::AppErrorState(
    const QString& title, const QString& message, std::function<void()> onRetry, QWidget* parent)
    : AppStateFrame(parent)
    , m_onRetry(std::move(onRetry))
{
    setObjectName(QStringLiteral("appErrorState"));
    addIcon(AppIcon::error, AppTheme::colors().error);
    addGap(12);
    m_title = addText(title, "stateTitle");
    AppTheme::applyTextStyle(m_title, TextStyle::titleMedium);
    addGap(8);
    m_message = addText(message, "stateMessage");
    AppTheme::applyTextStyle(m_message, TextStyle::body);
    addGap(16);
    m_retry = new QPushButton(AppIcons::icon(AppIcon::refresh, AppTheme::colors().onPrimary),
        QStringLiteral("Réessayer"), content());
    m_retry->setObjectName(QStringLiteral("stateRetry"));
    m_retry->setMinimumHeight(48);
    m_retry->setIconSize(QSize(18, 18));
    contentLayout()->addWidget(m_retry, 0, Qt::AlignHCenter);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a callback the button stays and a
        // click does nothing.
        if (m_onRetry)
            m_onRetry();
    });
}

void AppErrorState::setTitle(const QString& title) { m_title->setText(title); }

// An empty message keeps its label and the gaps around it, unlike in AppEmptyState.
void AppErrorState::setMessage(const QString& message) { m_message->setText(message); }

} // namespace zantiro

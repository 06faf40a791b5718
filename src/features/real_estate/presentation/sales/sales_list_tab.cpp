/*
 * Draws a scrolling tab whose content is a column of row cards, a progress circle or a centred
 * message. Each state change goes through freshColumn, which replaces the whole content widget, so
 * nothing from the former state is reused. The queries about what is shown search that widget by
 * object name instead of keeping a separate state. The cards turn mouse, context menu and keyboard
 * input into two signals, tapped and longPressed, once they have been made tappable.
 */
#include "features/real_estate/presentation/sales/sales_list_tab.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>

namespace zantiro {

// --- Tile ----------------------------------------------------------------------------------------

SalesTile::SalesTile(const QString& title, const QString& subtitle, QWidget* parent)
    : QFrame(parent)
    , m_title(new QLabel(title))
    , m_subtitle(new QLabel(subtitle))
    , m_hold(new QTimer(this))
{
    setObjectName(QStringLiteral("sales_tile"));
    setFrameShape(QFrame::StyledPanel);
    setRole(this, Role::panel);
    m_title->setObjectName(QStringLiteral("tile_title"));
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_subtitle->setObjectName(QStringLiteral("tile_subtitle"));
    m_subtitle->setWordWrap(true);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(6);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->addLayout(texts, 1);
    row->addLayout(m_trailing);
    m_hold->setSingleShot(true);
    m_hold->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    // Fires while the button is still down, so the long press is announced without waiting for the
    // release. m_held then tells mouseReleaseEvent not to add a tap to it.
    connect(m_hold, &QTimer::timeout, this, [this] {
        m_held = true;
        emit longPressed();
    });
}

// The layout hands the widget to the tile as its child, so it is deleted with the tile. Successive
// widgets line up in the order they are added.
void SalesTile::addTrailing(QWidget* widget) { m_trailing->addWidget(widget, 0, Qt::AlignVCenter); }

void SalesTile::setTappable(bool tappable)
{
    // The event handlers check this flag. A tile that isn't tappable also refuses focus, which
    // keeps it out of the Tab order.
    m_tappable = tappable;
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SalesTile::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    if (!m_tappable || event->button() != Qt::LeftButton)
        return;
    m_held = false;
    m_hold->start();
}

void SalesTile::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (!m_tappable || event->button() != Qt::LeftButton)
        return;
    // A timer that is no longer running means the hold time has passed or no press started it;
    // neither may count as a tap.
    const bool wasHeld = m_held || !m_hold->isActive();
    m_hold->stop();
    m_held = false;
    // Releasing outside the tile gives up the tap.
    if (!wasHeld && rect().contains(event->position().toPoint()))
        emit tapped();
}

void SalesTile::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_tappable) {
        event->accept();
        emit longPressed();
    }
}

void SalesTile::keyPressEvent(QKeyEvent* event)
{
    if (m_tappable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit tapped();
        return;
    }
    if (m_tappable && event->key() == Qt::Key_Delete) {
        emit longPressed();
        return;
    }
    // Other keys go to the base class, which leaves them unhandled so that a parent widget can
    // receive them.
    QFrame::keyPressEvent(event);
}

// --- List tab ------------------------------------------------------------------------------------

SalesListTab::SalesListTab(QWidget* parent)
    : QScrollArea(parent)
{
    // The content follows the viewport's width, so long labels wrap; with the horizontal bar off,
    // wider content could not be reached.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    showLoading();
}

QVBoxLayout* SalesListTab::freshColumn(QWidget* above)
{
    // A reload after an action keeps the reader where the rows were.
    if (!tiles().isEmpty())
        m_keptScroll = verticalScrollBar()->value();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sales_tab_content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);
    if (above)
        column->addWidget(above);
    // The scroll area deletes its previous content here, rows included, so pointers to old tiles
    // must not be used after a state change. The scroll position has to be read before this.
    setWidget(content);
    return column;
}

void SalesListTab::showLoading()
{
    QVBoxLayout* column = freshColumn(nullptr);
    auto* progress = new CircularProgressIndicator;
    progress->setObjectName(QStringLiteral("sales_tab_progress"));
    column->addStretch(1);
    column->addWidget(progress, 0, Qt::AlignCenter);
    column->addStretch(1);
}

void SalesListTab::showMessage(const QString& text, bool grey, QWidget* above)
{
    QVBoxLayout* column = freshColumn(above);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("sales_tab_message"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    if (grey)
        setRole(label, Role::muted);
    // Equal stretches on both sides centre the text in the space left under the optional widget
    // above.
    column->addStretch(1);
    column->addWidget(label);
    column->addStretch(1);
    tabInReadingOrder(this);
}

void SalesListTab::showRows(const QList<SalesTile*>& rows, QWidget* above)
{
    QVBoxLayout* column = freshColumn(above);
    for (SalesTile* row : rows)
        column->addWidget(row);
    // Takes up the spare height, so a few rows stay at the top at their natural size.
    column->addStretch(1);
    // Made after the sheet around the tab: Tab meets them here, not after the side panel.
    tabInReadingOrder(this);
    // The scroll range follows the new rows only once they are laid out, so the position is set on
    // the next turn of the event loop. With rows at 240, then the progress, then rows again,
    // freshColumn saves 240 at the first change and skips the second, as no tiles are left. A
    // shorter list clamps the value to its end.
    if (m_keptScroll > 0)
        QTimer::singleShot(0, this, [this] { verticalScrollBar()->setValue(m_keptScroll); });
}

QList<SalesTile*> SalesListTab::tiles() const
{
    // Relies on the object name given in the SalesTile constructor. Renaming it there would empty
    // this list and also stop freshColumn from saving the scroll position.
    return widget() ? widget()->findChildren<SalesTile*>(QStringLiteral("sales_tile")) : QList<SalesTile*> {};
}

QString SalesListTab::messageText() const
{
    auto* label = widget() ? widget()->findChild<QLabel*>(QStringLiteral("sales_tab_message")) : nullptr;
    return label ? label->text() : QString();
}

bool SalesListTab::isLoadingShown() const
{
    return widget() && widget()->findChild<CircularProgressIndicator*>(QStringLiteral("sales_tab_progress"));
}

} // namespace zantiro

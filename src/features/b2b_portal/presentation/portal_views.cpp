/*
 * Builds the widgets shared by the portal's screens: centred state views, a title bar with a way
 * back, clickable cards, fact grids, chip strips and lists that grow by pages. A failure passes
 * through portalErrorMessage to become a sentence, shown in a snackbar or an ErrorView.
 * setUpPagedList must come first for a paged list: it builds the column that PagedRows then fills
 * with blocks of rows, whose remembered heights spare measuring earlier pages again. swapStateView
 * and showListView decide what a screen's stacked area shows and put Tab back in reading order
 * after showing something.
 */
#include "features/b2b_portal/presentation/portal_views.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/snackbar_util.h"
#include "core/theme/material_icons.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/public/api_exception.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro::b2b {

// The type behind an exception_ptr is reached by rethrowing it, so the handlers do the sorting: an
// ApiException returns its own message, another std::exception falls out of the try to
// kGeneralError. The pointer must hold an exception, since rethrowing a null one is undefined.
QString portalErrorMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& failure) {
        // Handlers are tried in order, so this specific one has to stay ahead of the general one.
        return failure.message();
    } catch (const std::exception&) {
    }
    return kGeneralError;
}

void showError(QWidget* context, const std::exception_ptr& error)
{
    SnackbarUtil::showError(context, portalErrorMessage(error));
}

void showSuccess(QWidget* context, const QString& text) { SnackbarUtil::showSuccess(context, text); }

QLabel* portalIcon(AppIcon glyph, int size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The tint is fixed in the pixmap, so another colour later needs a new pixmap.
    label->setPixmap(AppIcons::icon(glyph, color).pixmap(size, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* portalMaterialIcon(const QString& name, int size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(MaterialIcons::icon(name, color).pixmap(size, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

namespace {

// The padded, centred column of the state views.
QVBoxLayout* centredColumn(QWidget* view)
{
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(24, 24, 24, 24);
    // This stretch and the equal one below the column share the spare height, which keeps the
    // content in the middle.
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    // No spacing of its own: the state views set each gap with addSpacing, 12 under the icon for
    // instance.
    column->setSpacing(0);
    outer->addLayout(column);
    outer->addStretch(1);
    return column;
}

QLabel* centredText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

LoadingView::LoadingView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("portalLoadingView"));
    auto* layout = new QVBoxLayout(this);
    auto* spinner = new CircularProgressIndicator(this);
    spinner->setColor(PortalColors::primary);
    layout->addStretch(1);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    layout->addStretch(1);
}

// Turns the exception into its sentence once, then leaves the building to the constructor below;
// the exception itself is not kept.
ErrorView::ErrorView(const std::exception_ptr& error, std::function<void()> retry, QWidget* parent)
    : ErrorView(portalErrorMessage(error), std::move(retry), parent)
{
}

ErrorView::ErrorView(const QString& message, std::function<void()> retry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("portalErrorView"));
    QVBoxLayout* column = centredColumn(this);
    column->addWidget(portalIcon(AppIcon::error, 48, PortalColors::error, this));
    column->addSpacing(12);
    m_message = centredText(message, this);
    m_message->setObjectName(QStringLiteral("portalErrorMessage"));
    column->addWidget(m_message);
    column->addSpacing(16);
    m_retry = new QPushButton(
        AppIcons::icon(AppIcon::refresh, PortalColors::primary), QStringLiteral("Réessayer"), this);
    m_retry->setObjectName(QStringLiteral("portalOutlinedButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    // An empty std::function throws when called, hence the test: without a retry action the button
    // still shows but does nothing. The connection is tied to this view and ends with it.
    connect(m_retry, &QPushButton::clicked, this, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
    // Giving the focus to the view puts it on the button, so the keyboard can retry at once.
    setFocusProxy(m_retry);
}

QString ErrorView::message() const { return m_message->text(); }

EmptyView::EmptyView(const QString& message, AppIcon icon, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("portalEmptyView"));
    QVBoxLayout* column = centredColumn(this);
    column->addWidget(portalIcon(icon, 48, PortalColors::outline, this));
    column->addSpacing(12);
    QLabel* text = centredText(message, this);
    text->setObjectName(QStringLiteral("portalMuted"));
    column->addWidget(text);
}

EmptyView::EmptyView(const QString& message, const QString& materialIcon, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("portalEmptyView"));
    QVBoxLayout* column = centredColumn(this);
    // No glyph for an empty name, and no gap either, so the message alone is centred.
    if (!materialIcon.isEmpty()) {
        column->addWidget(portalMaterialIcon(materialIcon, 48, PortalColors::outline, this));
        column->addSpacing(12);
    }
    QLabel* text = centredText(message, this);
    text->setObjectName(QStringLiteral("portalMuted"));
    column->addWidget(text);
}

PortalStatusBadge::PortalStatusBadge(const QString& label, const QColor& color, QWidget* parent)
    : QLabel(label, parent)
    , m_color(color)
{
    // The portal's theme gives its shape; it paints the status's colour itself.
    setObjectName(QStringLiteral("portalStatusBadge"));
    setInk(this, color);
    // Maximum keeps the pill from growing wider than its text needs when a layout has room to
    // spare.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void PortalStatusBadge::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    kit::paintTintedPill(painter, rect(), m_color, 0.12, 0.40, 12);
    // The pill goes under the text, so it is drawn first. Its painter must end before QLabel opens
    // its own, as a widget takes one active painter at a time.
    painter.end();
    QLabel::paintEvent(event);
}

PortalAppBar::PortalAppBar(const QString& title, std::function<void()> back, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
{
    setObjectName(QStringLiteral("portalAppBar"));
    // A plain QWidget subclass does not draw a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    if (back) {
        m_back = new QToolButton(this);
        m_back->setObjectName(QStringLiteral("portalBack"));
        m_back->setIcon(AppIcons::icon(AppIcon::back, PortalColors::onSurface));
        m_back->setIconSize(QSize(24, 24));
        m_back->setToolTip(QStringLiteral("Retour"));
        m_back->setAccessibleName(QStringLiteral("Retour"));
        m_back->setAutoRaise(true);
        m_back->setCursor(Qt::PointingHandCursor);
        // No test for an empty function here: the button exists only when back holds one.
        connect(m_back, &QToolButton::clicked, this, [back = std::move(back)] { back(); });
        row->addWidget(m_back);
        // The keys must work across the whole screen, so they are set on the parent given at
        // construction. Without a parent they work only while the focus is inside the bar.
        leaveByTheKeys(parent ? parent : this);
    } else {
        row->addSpacing(8);
    }
    m_title->setObjectName(QStringLiteral("portalAppBarTitle"));
    m_title->setMinimumHeight(40);
    // The title takes the spare width, so widgets added later by addAction line up at the right
    // edge in the order they were added.
    row->addWidget(m_title, 1);
}

// Alt+Left (and the system's back key) from anywhere on the screen, even a field taking arrows;
// Escape when nothing on the screen took it (an open drop-down closes first).
void PortalAppBar::leaveByTheKeys(QWidget* screen)
{
    // The platform's own bindings come first, then the two below where they are missing. A key
    // listed twice would give two shortcuts in the same context, and Qt then reports them as
    // ambiguous instead of activating either.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Back);
    for (const QKeySequence& more : { QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back) }) {
        if (!keys.contains(more))
            keys.append(more);
    }
    for (const QKeySequence& key : std::as_const(keys)) {
        auto* shortcut = new QShortcut(key, screen);
        // Active while the focus is on the screen or one of its descendants, so another screen in
        // the same window does not react.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Holding the key down goes back once, not through several screens.
        shortcut->setAutoRepeat(false);
        // Going through click() keeps one path for mouse and keys, and a disabled button ignores
        // the shortcut too.
        connect(shortcut, &QShortcut::activated, m_back, &QToolButton::click);
    }
    // An ignored key press climbs from the focused child to its parents, so the filter sees Escape
    // here after the children had their turn.
    screen->installEventFilter(this);
    m_screen = screen;
}

bool PortalAppBar::eventFilter(QObject* watched, QEvent* event)
{
    // m_screen is set only by leaveByTheKeys, which runs once m_back exists, so m_back can be used
    // below without a null test.
    if (watched == m_screen && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape with a modifier, or while the button is disabled, is left to the screen's normal
        // handling.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_back->isEnabled()) {
            m_back->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PortalAppBar::setTitle(const QString& title) { m_title->setText(title); }

QString PortalAppBar::title() const { return m_title->text(); }

void PortalAppBar::addAction(QWidget* action) { layout()->addWidget(action); }

PortalCard::PortalCard(std::function<void()> open, QWidget* parent)
    : QFrame(parent)
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("portalCard"));
    // Without an action the card stays a plain frame: no focus stop and no hand cursor.
    if (m_open) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
}

void PortalCard::tap()
{
    if (m_open)
        m_open();
}

// Acts on the release, and only inside the card, so pressing and then dragging off it cancels the
// click.
void PortalCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_open && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The action may replace the screen holding this card.
        const std::function<void()> open = m_open;
        // Nothing of the card is touched after this call, since the card may be gone by then.
        open();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

// Return is the main key and Enter the keypad's. Keys not handled here go to the base class, which
// ignores them, so they travel on to the parents; that is how Escape can reach the app bar's
// filter.
void PortalCard::keyPressEvent(QKeyEvent* event)
{
    if (m_open
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Space)) {
        // Copied as for the click: destroying the card would otherwise destroy the function while
        // it runs.
        const std::function<void()> open = m_open;
        open();
        return;
    }
    QFrame::keyPressEvent(event);
}

QWidget* sectionHeader(const QString& title, std::function<void()> seeAll, QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("portalSectionHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 8, 0, 0);
    auto* text = new QLabel(title, header);
    text->setObjectName(QStringLiteral("portalSectionTitle"));
    setPortalText(text, PortalText::title);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    if (seeAll) {
        auto* all = new QPushButton(QStringLiteral("Voir tout"), header);
        all->setObjectName(QStringLiteral("portalTextButton"));
        all->setCursor(Qt::PointingHandCursor);
        QObject::connect(all, &QPushButton::clicked, header, [seeAll = std::move(seeAll)] { seeAll(); });
        row->addWidget(all);
    }
    return header;
}

QLabel* addFactRow(QGridLayout* grid, const QString& key, const QString& value, QWidget* parent)
{
    // The next free row, so facts and dividers keep the order of the calls. An empty QGridLayout
    // already counts one row: the first fact lands in row 1, the next in row 2.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(key, parent), row, 0);
    auto* shown = new QLabel(value, parent);
    shown->setObjectName(QStringLiteral("portalFactValue"));
    // The value is announced with its key, which is otherwise only a separate label beside it.
    shown->setAccessibleName(key);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setPortalText(shown, PortalText::medium);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(shown, row, 1);
    return shown;
}

void addFactDivider(QGridLayout* grid, QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("portalDivider"));
    // One row high and two columns wide, to run under both the key and the value.
    grid->addWidget(divider, grid->rowCount(), 0, 1, 2);
}

QWidget* centredForm(QWidget* form, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(24, 24, 24, 24);
    row->addStretch(1);
    form->setMaximumWidth(420);
    form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout;
    column->addStretch(1);
    column->addWidget(form);
    column->addStretch(1);
    // With 100 against 1 on each side, the form takes nearly all the width until its maximum stops
    // it. In an area 600 wide, the margins leave 552; the form stays at 420 and the other 132
    // splits into about 66 a side.
    row->addLayout(column, 100);
    row->addStretch(1);
    scroll->setWidget(holder);
    return scroll;
}

// Rows whose height follows their width (wrapped texts), seen from the list as one row of the
// height its width gives: a list asks its rows for their height at the widths it tries (with and
// without the scroll bar, its preferred one), which no row remembers beyond the last, so every
// page appended measured every text already shown again.
class RowsBlock final : public QWidget {
public:
    // Hints read layout() without a test, so a block needs its layout before it joins the list's
    // column.
    RowsBlock(QVBoxLayout* list, QWidget* parent)
        : QWidget(parent)
        , m_list(list)
    {
        setObjectName(QStringLiteral("portalRowsBlock"));
        setAutoFillBackground(false);
    }

    // Rows added or a new width: measured again at once, before the list asks.
    void rowsChanged()
    {
        // -1 stands for no measure yet; updateGeometry then makes the column drop the hint it
        // holds and ask again.
        m_heightWidth = -1;
        updateGeometry();
    }

    // Hides the wrapped rows' dependence on width from the column, which then relies on the two
    // hints below.
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return { layout()->sizeHint().width(), heightForOwnWidth() }; }
    QSize minimumSizeHint() const override
    {
        // The same height as the hint, so the column cannot squeeze a block below what its rows
        // need.
        return { layout()->minimumSize().width(), heightForOwnWidth() };
    }

protected:
    // Forgetting the width forces a new measure even when the width has not changed, as when a
    // row's text gets longer.
    bool event(QEvent* event) override
    {
        // A row came, went or changed its size.
        if (event->type() == QEvent::LayoutRequest)
            m_heightWidth = -1;
        return QWidget::event(event);
    }

private:
    int heightForOwnWidth() const
    {
        // The width the list gives its rows, known before it lays them out at a new width (asked
        // for its own, a block would answer for the width it had).
        const QMargins margins = m_list->contentsMargins();
        // With a parent 400 wide and margins of 16 on both sides, the rows get 368.
        const int width = m_list->parentWidget()->width() - margins.left() - margins.right();
        // Repeated questions at one width return the stored height; only a new width or a reset to
        // -1 walks the rows again.
        if (width != m_heightWidth) {
            m_heightWidth = width;
            m_height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height();
        }
        return m_height;
    }

    QVBoxLayout* m_list;
    // Mutable because the const size hints fill this cache.
    mutable int m_heightWidth = -1;
    mutable int m_height = 0;
};

// The column must already be set on a widget: that widget becomes the owner of this object and the
// source of the resize events it watches.
PagedRows::PagedRows(QVBoxLayout* column)
    : QObject(column->parentWidget())
    , m_column(column)
{
    column->parentWidget()->installEventFilter(this);
}

bool PagedRows::eventFilter(QObject* watched, QEvent* event)
{

    // A new width: each block measured again before the column lays them out at it.
    if (event->type() == QEvent::Resize) {
        // A page added changes the content's height but not its width. Skipping that case avoids
        // measuring every block again at each page.
        const auto* resized = static_cast<QResizeEvent*>(event);
        if (resized->size().width() != resized->oldSize().width())
            for (RowsBlock* block : std::as_const(m_blocks))
                block->rowsChanged();
    }
    return QObject::eventFilter(watched, event);
}

void PagedRows::append(QWidget* row)
{
    // Rows 0 to 19 share the first block, and row 20 opens the second. The column starts with the
    // progress row and the stretch, so count() - 2 is 0 for the first block and 1 for the second,
    // which keeps blocks in order.
    if (m_blocks.isEmpty() || m_count % kRowsPerBlock == 0) {
        auto* block = new RowsBlock(m_column, m_column->parentWidget());
        auto* rows = new QVBoxLayout(block);
        rows->setContentsMargins(0, 0, 0, 0);
        // The same gap inside a block as between blocks, so the seams do not show.
        rows->setSpacing(m_column->spacing());
        // Before the progress row and the closing stretch.
        m_column->insertWidget(m_column->count() - 2, block);
        m_blocks.append(block);
    }
    RowsBlock* block = m_blocks.last();
    static_cast<QVBoxLayout*>(block->layout())->addWidget(row);
    // After the row is in, so the new height includes it.
    block->rowsChanged();
    ++m_count;
}

// Blocks leave the column at once and are hidden until their deletion, which takes their rows
// along. The column is back to two items and the count to 0, so append can be called again right
// away.
void PagedRows::clear()
{
    for (RowsBlock* block : std::as_const(m_blocks)) {
        m_column->removeWidget(block);
        block->hide();
        block->deleteLater();
    }
    m_blocks.clear();
    m_count = 0;
}

PagedRows* setUpPagedList(QScrollArea* list, QWidget* progress, int distance, std::function<void()> loadMore)
{
    list->setFrameShape(QFrame::NoFrame);
    list->setWidgetResizable(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(16, 4, 16, 16);
    rows->setSpacing(8);
    // The rows' column grows with a page at once: laid out in the height it had, every row shown
    // was squeezed, then stretched back once the scroll area made room.
    rows->setSizeConstraint(QLayout::SetMinimumSize);
    // The widget given must not have a layout yet, as one is set on it here.
    progress->setObjectName(QStringLiteral("portalProgressRow"));
    auto* progressRow = new QHBoxLayout(progress);
    auto* spinner = new CircularProgressIndicator(progress);
    spinner->setColor(PortalColors::primary);
    progressRow->addWidget(spinner, 0, Qt::AlignCenter);
    rows->addWidget(progress);
    rows->addStretch(1);
    // After the layout is in place, as QScrollArea requires of the widget it is given.
    list->setWidget(content);
    QScrollBar* bar = list->verticalScrollBar();
    auto* paged = new PagedRows(rows);
    // showMore uses both pointers without a test, and this is where they are set.
    paged->m_progress = progress;
    paged->m_ring = spinner;
    // Scrolled near the end. Not on a change of range: a page being laid out passes through
    // heights that would look like the end and ask for the next page at once.
    QObject::connect(
        bar, &QScrollBar::valueChanged, list, [bar, distance, loadMore = std::move(loadMore)](int value) {
            // With a maximum of 2000 and a distance of 300, loadMore runs from 1700 on. It runs
            // again at every further move in that range, so it must cope with being called while a
            // page is loading.
            if (value >= bar->maximum() - distance)
                loadMore();
        });
    return paged;
}

// The ring sits inside the progress row: when more is false neither shows, whatever loadingMore
// says.
void PagedRows::showMore(bool more, bool loadingMore)
{
    m_progress->setVisible(more);
    m_ring->setVisible(loadingMore);
}

QScrollArea* chipStrip(
    QButtonGroup* chips, const QStringList& labels, int height, int verticalMargin, QWidget* parent)
{
    auto* strip = new QScrollArea(parent);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setFixedHeight(height);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    auto* chipsHolder = new QWidget;
    chipsHolder->setAutoFillBackground(false);
    auto* chipRow = new QHBoxLayout(chipsHolder);
    chipRow->setContentsMargins(16, verticalMargin, 16, verticalMargin);
    chipRow->setSpacing(8);
    chips->setExclusive(true);
    for (int i = 0; i < labels.size(); ++i) {
        auto* chip = new QPushButton(labels[i], chipsHolder);
        chip->setObjectName(QStringLiteral("portalChip"));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        // The explicit id ties a chip to its label's index, which checkChip looks up. No chip
        // starts checked.
        chips->addButton(chip, i);
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    strip->setWidget(chipsHolder);
    return strip;
}

// With three chips, id 1 checks the second and the group unchecks the previous one; -1 matches no
// chip and clears the choice.
void checkChip(QButtonGroup* chips, int id)
{
    if (QAbstractButton* chip = chips->button(id))
        chip->setChecked(true);
    else if (QAbstractButton* checked = chips->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for that one change.
        chips->setExclusive(false);
        checked->setChecked(false);
        chips->setExclusive(true);
    }
}

// The cast holds for groups filled by chipStrip, which adds only QPushButtons.
QList<QPushButton*> chipButtons(const QButtonGroup* chips)
{
    QList<QPushButton*> list;
    for (QAbstractButton* button : chips->buttons())
        list.append(static_cast<QPushButton*>(button));
    return list;
}

// `shown` belongs to the caller and is updated here. The new view must not be the one already
// shown, since that one is about to be deleted.
bool swapStateView(QStackedLayout* area, QWidget*& shown, QWidget* view)
{
    if (shown) {
        area->removeWidget(shown);
        // Deleted later because the call may come from the old view's own button, such as a retry.
        shown->deleteLater();
        shown = nullptr;
    }
    if (!view)
        return false;
    shown = view;
    area->addWidget(view);
    area->setCurrentWidget(view);
    // Made after the screen around it: Tab meets it where it stands, not after the bottom bar.
    tabInReadingOrder(area->parentWidget());
    return true;
}

// The list must already be in the area. A state view is not removed here; swapStateView with a
// null view does that.
void showListView(QStackedLayout* area, QWidget* list)
{
    area->setCurrentWidget(list);
    // Rows made after the bottom bar and the screen's own controls.
    tabInReadingOrder(area->parentWidget());
}

} // namespace zantiro::b2b

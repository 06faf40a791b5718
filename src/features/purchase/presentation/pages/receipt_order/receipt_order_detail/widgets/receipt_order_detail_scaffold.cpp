/*
 * Lays out the editor as a title bar, a stack that shows one of three bodies (progress, failure,
 * scrolled content) and the totals bar. The pinned block is not part of the scrolled content: it
 * floats on the viewport, while an equally tall placeholder keeps its room in the body.
 * followWindow picks the entry for the window's width and sets both heights, then placePinned
 * moves the block from the placeholder's position and the scroll value. The page feeds the frame
 * through setState and setBodySections, and the totals bar's requests are passed on as the frame's
 * own signals.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_detail_scaffold.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/bottom_sheet.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/page_app_bar.h"
#include "core/async/fire_and_forget.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/receipt_order_detail_styles.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_compact_bar.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pinned_header.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_line_rows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

namespace zantiro {

ReceiptOrderDetailScaffold::ReceiptOrderDetailScaffold(Parts parts, QWidget* parent)
    : QWidget(parent)
    , m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("receiptOrderDetailScaffold"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new PageAppBar(m_parts.title, m_parts.titleBarActions, true, this, PageAppBar::Look::filled);
    column->addWidget(m_bar);

    m_stack = new QStackedWidget(this);
    m_loadingView = new QWidget(m_stack);
    auto* centred = new QVBoxLayout(m_loadingView);
    centred->addWidget(new CircularProgressIndicator(m_loadingView), 0, Qt::AlignCenter);
    m_stack->addWidget(m_loadingView);
    // The button reads m_retry when it is pressed, so one error view serves successive failures,
    // each with its own retry; an empty one does nothing.
    m_error = new AppErrorState(
        QString(), QString(),
        [this] {
            if (m_retry)
                m_retry();
        },
        m_stack);
    m_error->setObjectName(QStringLiteral("editorLoadFailure"));
    m_stack->addWidget(m_error);

    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("editorScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("editorBody"));
    auto* body = new QVBoxLayout(m_content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    if (m_parts.header)
        body->addWidget(m_parts.header);
    // Keeps the pinned block's room in the body; without it the first sections would lie hidden
    // under the block.
    m_placeholder = new QWidget(m_content);
    body->addWidget(m_placeholder);
    body->addSpacing(kBottomRoom);
    body->addStretch(1);
    m_scroll->setWidget(m_content);
    m_stack->addWidget(m_scroll);
    column->addWidget(m_stack, 1);

    // The line entry, the divider and the column titles sit over the body and stop at its top.
    m_pinned = new QWidget(m_scroll->viewport());
    m_pinned->setObjectName(QStringLiteral("editorPinned"));
    auto* pinned = new QVBoxLayout(m_pinned);
    pinned->setContentsMargins(0, 0, 0, 0);
    pinned->setSpacing(0);
    // Both entries are built once and stay alive, and followWindow only shows or hides them. That
    // is why text typed in the panel survives a narrower window.
    m_panelPin = new QuickAddPinnedHeader(m_parts.quickAddPanel, kPanelHeight, m_pinned);
    m_compactBar = new QuickAddCompactBar(false, [this] { openQuickAddSheet(); });
    m_barPin = new QuickAddPinnedHeader(m_compactBar, kCompactBarHeight, m_pinned);
    auto* rule = new QFrame(m_pinned);
    rule->setFixedHeight(1);
    setRole(rule, Role::divider);
    m_linesHeader = new LinesHeader(m_pinned);
    pinned->addWidget(m_panelPin);
    pinned->addWidget(m_barPin);
    pinned->addWidget(rule);
    pinned->addWidget(m_linesHeader);
    // Made after the line entry that stands over it, so that Tab reads the lines after the entry.
    m_sectionsBox = new QWidget(m_content);
    m_sections = new QVBoxLayout(m_sectionsBox);
    m_sections->setContentsMargins(ReceiptLineColumns::kRowInset, 8, ReceiptLineColumns::kRowInset, 0);
    m_sections->setSpacing(6);
    // The place is looked up because the header above is optional. The body then reads header,
    // placeholder, sections, bottom room, stretch.
    body->insertWidget(body->indexOf(m_placeholder) + 1, m_sectionsBox);
    m_pinned->setAutoFillBackground(true);
    // The block's place depends on the placeholder's y and the viewport's width, which can change
    // without any scrolling, for example when the header grows. The filters catch those changes,
    // and the scroll bar's signal below catches the scrolling.
    m_content->installEventFilter(this);
    m_placeholder->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placePinned(); });

    m_totals = new ReceiptOrderTotalsBar(this);
    connect(m_totals, &ReceiptOrderTotalsBar::addPaymentRequested, this,
        &ReceiptOrderDetailScaffold::addPaymentRequested);
    connect(m_totals, &ReceiptOrderTotalsBar::saveDraftRequested, this,
        &ReceiptOrderDetailScaffold::saveDraftRequested);
    connect(m_totals, &ReceiptOrderTotalsBar::validateRequested, this,
        &ReceiptOrderDetailScaffold::validateRequested);
    column->addWidget(m_totals);
    // A stack starts on the first widget added, here the loading view, so the scrolled body has to
    // be chosen explicitly.
    m_stack->setCurrentWidget(m_scroll);
    followWindow();
}

ReceiptOrderDetailScaffold::~ReceiptOrderDetailScaffold()
{
    // m_sheet is a QPointer, null once the sheet has been destroyed, so only a sheet that still
    // exists is closed.
    if (m_sheet)
        m_sheet->close();
}

void ReceiptOrderDetailScaffold::setLoading(bool loading)
{
    // Passing false brings back the scrolled body from the failure view as well, not only from the
    // progress indicator.
    m_stack->setCurrentWidget(loading ? m_loadingView : static_cast<QWidget*>(m_scroll));
}

void ReceiptOrderDetailScaffold::showLoadFailure(const QString& message, std::function<void()> retry)
{
    m_retry = std::move(retry);
    m_error->setTitle(message);
    m_stack->setCurrentWidget(m_error);
}

bool ReceiptOrderDetailScaffold::isLoading() const { return m_stack->currentWidget() == m_loadingView; }

QWidget* ReceiptOrderDetailScaffold::shownBody() const { return m_stack->currentWidget(); }

void ReceiptOrderDetailScaffold::setState(const ReceiptOrderTotals& totals, bool showLinesHeader)
{
    ReceiptOrderTotals given = totals;
    // Overwrites whatever the page put in canValidate: an editable order with 3 lines can be
    // validated, one with 0 lines or a read-only one cannot.
    given.canValidate = !given.readOnly && given.lineCount > 0;
    m_readOnly = given.readOnly;
    m_showLinesHeader = showLinesHeader;
    m_lineCount = given.lineCount;
    m_compactBar->setReadOnly(m_readOnly);
    m_linesHeader->setDeletable(!m_readOnly);
    m_totals->setTotals(given);
    // The line count and the titles flag decide whether the column titles show, which changes the
    // height of the pinned block and its placeholder.
    followWindow();
}

void ReceiptOrderDetailScaffold::setBodySections(const QList<QWidget*>& sections)
{
    // A section found in both lists is kept with its state. The others are hidden at once, since
    // deleteLater waits for the event loop and they would stay visible until then. The list holds
    // plain pointers, so a section must stay alive until a later call replaces it.
    for (QWidget* old : std::as_const(m_sectionWidgets)) {
        if (!sections.contains(old)) {
            old->hide();
            old->deleteLater();
        }
    }
    // Deleting a layout item leaves its widget alive, so the kept sections can be added again in
    // their new order.
    while (QLayoutItem* item = m_sections->takeAt(0))
        delete item;
    m_sectionWidgets = sections;
    for (QWidget* section : sections)
        m_sections->addWidget(section);
    // The sections and their rows are made after the totals bar.
    tabInReadingOrder(m_sectionsBox);
}

void ReceiptOrderDetailScaffold::openQuickAddSheet()
{
    // One sheet at a time: m_sheet stays set until the sheet object is destroyed, and a second
    // request meanwhile does nothing. A read-only order or a page without a builder opens none.
    if (m_sheet || m_readOnly || !m_parts.quickAddPanelBuilder)
        return;
    auto* sheet = new BottomSheet(this, kSheetHeight);
    sheet->setObjectName(QStringLiteral("quickAddSheet"));
    m_sheet = sheet;
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(sheet);
    auto* row = new QHBoxLayout(bar);
    auto* close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("quickAddSheetClose"));
    close->setIcon(AppIcons::icon(AppIcon::close));
    close->setAutoRaise(true);
    auto* title = new QLabel(QStringLiteral("Ajouter un article"), bar);
    setRole(title, Role::sectionTitle);
    auto* done = new QToolButton(bar);
    done->setObjectName(QStringLiteral("quickAddSheetDone"));
    done->setIcon(AppIcons::icon(AppIcon::check));
    done->setToolTip(QStringLiteral("Fermer"));
    done->setAutoRaise(true);
    row->addWidget(close);
    row->addWidget(title, 1);
    row->addWidget(done);
    column->addWidget(bar);
    // The page's panel receives closeSheet and may call it late; the guard turns a call after the
    // sheet's end into nothing.
    QPointer<BottomSheet> guard = sheet;
    const std::function<void()> closeSheet = [guard] {
        if (guard)
            guard->close();
    };
    connect(close, &QToolButton::clicked, sheet, closeSheet);
    connect(done, &QToolButton::clicked, sheet, closeSheet);
    QWidget* panel = m_parts.quickAddPanelBuilder(sheet, closeSheet);
    if (panel)
        column->addWidget(panel, 1);
    // Makes the sheet take its full allowed height even when the panel asks for less.
    sheet->setMinimumHeight(sheet->maxSheetHeight());
    // Not awaited: this method returns while the sheet is still open.
    fireAndForget(BottomSheet::openUntilClosed(sheet));
}

void ReceiptOrderDetailScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followWindow();
}

bool ReceiptOrderDetailScaffold::eventFilter(QObject* watched, QEvent* event)
{
    // The events are only observed; they go on to the base class and still reach their widgets.
    if ((watched == m_content || watched == m_placeholder || watched == m_scroll->viewport())
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move
            || event->type() == QEvent::LayoutRequest))
        placePinned();
    return QWidget::eventFilter(watched, event);
}

void ReceiptOrderDetailScaffold::followWindow()
{
    // The window's class, read at every change, so a resize swaps the entry without losing state.
    m_wide = ReceiptOrderDetailStyles::isDesktop(this);
    m_panelPin->setVisible(m_wide && m_parts.quickAddPanel);
    m_barPin->setVisible(!m_wide);
    m_linesHeader->setVisible(m_showLinesHeader && m_lineCount > 0);
    // The 1 is the divider's height: a narrow window without column titles gives 64 + 1 = 65.
    // isVisibleTo is asked because isVisible stays false until the whole window is shown, which
    // would leave the titles out during construction.
    const int height = (m_wide ? kPanelHeight : kCompactBarHeight) + 1
        + (m_linesHeader->isVisibleTo(m_pinned) ? LinesHeader::kHeight : 0);
    // Both heights must stay equal, or the first section would slide under the block or leave a
    // gap below it.
    m_pinned->setFixedHeight(height);
    m_placeholder->setFixedHeight(height);
    placePinned();
}

void ReceiptOrderDetailScaffold::placePinned()
{
    // The placeholder's y is counted from the content's top, so subtracting the scroll value gives
    // its place in the viewport. With y 200, a scroll of 50 puts the block at 150; a scroll of 260
    // gives -60, so the block stops at 0 and is raised. At exactly 0 it is still flat.
    const int top = m_placeholder->y() - m_scroll->verticalScrollBar()->value();
    m_pinned->setGeometry(0, std::max(0, top), m_scroll->viewport()->width(), m_pinned->height());
    // The scrolled content is a child of the same viewport, so the block has to be kept above it
    // in the stacking order.
    m_pinned->raise();
    const bool under = top < 0;
    m_panelPin->setScrolledUnder(under);
    m_barPin->setScrolledUnder(under);
}

} // namespace zantiro

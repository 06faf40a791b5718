/*
 * Presents a page of past sales with the chosen sale's detail, side by side in the expanded mode
 * and one at a time otherwise. The sheet keeps its state in plain fields (rows, selected index,
 * loaded detail, page numbers), and each change ends in rebuild, which discards the whole content
 * and builds it anew. Data enters through setSales, and a tapped row goes through selectSale,
 * which awaits the full sale and ignores answers that a later choice has overtaken. Everything the
 * user can trigger leaves through the callbacks in m_actions, which one constructor wires to the
 * till's state notifier. Fields must therefore be updated before rebuild is called, never after.
 */
#include "features/pos/presentation/history/sales_history_sheet.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/tap_area.h"
#include "core/async/fire_and_forget.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/pos/presentation/history/sales_history_values.h"
#include "features/pos/state/pos_state_notifier.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

// Returns and cancellations read in the theme's danger colour.
QColor dangerInk() { return AppTheme::toneColor(Tone::danger); }

// Gives the object names one common prefix: key("title") yields "pos-sales-history-title".
QString key(const QString& tail) { return QStringLiteral("pos-sales-history-") + tail; }

QFrame* divider(Qt::Orientation orientation)
{
    auto* line = new QFrame();
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFixedSize(orientation == Qt::Horizontal ? QSize(QWIDGETSIZE_MAX, 1) : QSize(1, QWIDGETSIZE_MAX));
    setRole(line, Role::divider);
    return line;
}

// A default-constructed QColor is invalid, so leaving the colour out keeps the palette the theme
// gave the label.
QLabel* label(const QString& text, const QString& name = {}, const QColor& color = {})
{
    auto* l = new QLabel(text);
    l->setObjectName(name);
    if (color.isValid()) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, color);
        l->setPalette(palette);
    }
    return l;
}

QLabel* centred(const QString& text, const QString& name)
{
    QLabel* l = label(text, name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QLabel* icon(const QString& name, int side = 24)
{
    auto* l = new QLabel();
    l->setPixmap(MaterialIcons::icon(name, AppTheme::colors().textPrimary).pixmap(side, side));
    return l;
}

// A sale without a number still gets the "N° " prefix, followed by whatever shownField makes of an
// empty string.
QString numberOf(const Sale& sale)
{
    return QStringLiteral("N° ") + shownField(sale.documentNumber.value_or(QString()));
}

// Empty when the sale has no client; callers then leave the client line out.
QString clientName(const Sale& sale) { return sale.client ? sale.client->fullName() : QString(); }

// A list of rows in a scrolling area, separated by dividers.
QScrollArea* scrollingRows(const QList<QWidget*>& rows, const QString& name)
{
    auto* inner = new QWidget();
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Dividers go between rows only, so three rows get two dividers and a single row gets none.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addWidget(divider(Qt::Horizontal));
        column->addWidget(rows[i]);
    }
    // The stretch takes the spare height, keeping a short list at the top instead of spreading its
    // rows over the area.
    column->addStretch();
    auto* area = new QScrollArea();
    area->setObjectName(name);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(inner);
    return area;
}

} // namespace

// Builds a first, empty view for the width the widget has at construction; resizeEvent corrects
// the layout once the real width is known.
SalesHistorySheet::SalesHistorySheet(SalesHistoryActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("pos-sales-history"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_mode = PosLayoutSpec::forWidth(width()).mode;
    rebuild();
}

// Runs the other constructor first, so the sheet is complete before any sales arrive. The
// callbacks hold the notifier by reference, which means it must outlive the sheet, while the
// context is copied into each callback that needs it.
SalesHistorySheet::SalesHistorySheet(
    PosStateNotifier& pos, PosContext context, std::function<bool()> mayCancel, QWidget* parent)
    : SalesHistorySheet(
        SalesHistoryActions {
            .onPageChanged = [&pos, context](int page) { return pos.loadSalesHistoryPage(context, page); },
            .onClose = [&pos] { pos.hideSalesHistoryPanel(); },
            .onReprint = [&pos, context](SalePtr sale) { return pos.printSaleTicket(context, sale); },
            .onCancel = [&pos, context](SalePtr sale) { return pos.cancelSaleFromHistory(context, sale); },
            .onReturn = [&pos, context](SalePtr sale) { return pos.startReturnFromSale(context, sale); },
            .loadFullSale = [&pos](qint64 id) { return pos.fetchSaleFullById(id); },
            .mayCancel = std::move(mayCancel),
        },
        parent)
{
    // Copies the history part of the notifier's state into the sheet. It takes the whole state
    // each time, so it does not matter what caused the signal.
    const auto follow = [this, &pos] {
        const PosState& s = pos.state();
        setSales(s.salesHistory, s.salesHistoryPage, s.salesHistoryTotalPages, s.salesHistoryTotalElements);
    };
    // With the sheet as receiver, Qt drops the connection when the sheet is destroyed, so the
    // captured this cannot be used afterwards.
    connect(&pos, &StateNotifierBase::stateChanged, this, follow);
    // The signal reports later changes only, so the state already there is fetched once by hand.
    follow();
}

void SalesHistorySheet::setSales(QList<SalePtr> ventes, int page, int totalPages, int totalElements)
{
    // The same list (element by element, by identity) keeps the selection.
    const bool same = ventes == m_ventes;
    // The follower calls this on every state signal, including ones that did not touch the
    // history. Returning here spares a rebuild, which would replace the widgets under the user's
    // pointer for nothing.
    if (same && page == m_page && totalPages == m_totalPages && totalElements == m_totalElements)
        return;
    // A different list makes the selected index meaningless, since the same position may now hold
    // another sale, so the rows are recomputed and the selection dropped. When only the page
    // numbers differ, the selection stays and the rebuild below just refreshes the texts.
    if (!same) {
        m_ventes = std::move(ventes);
        m_rows = sales_history::rowsOf(m_ventes);
        clearSelection();
        m_listScroll = 0;
    }
    m_page = page;
    m_totalPages = totalPages;
    m_totalElements = totalElements;
    rebuild();
}

// Prefers the loaded detail and falls back to the row's own sale, so the action buttons have a
// sale to work on while the detail is still loading. Null means that there is neither.
SalePtr SalesHistorySheet::currentSale() const
{
    if (m_detailed)
        return m_detailed;
    if (hasSelection())
        return m_rows[*m_selectedIndex];
    return nullptr;
}

// Guards the indexing in currentSale: with three rows, indexes 0 to 2 count as a selection, while
// 3 or no index at all do not.
bool SalesHistorySheet::hasSelection() const
{
    return m_selectedIndex && *m_selectedIndex >= 0 && *m_selectedIndex < m_rows.size();
}

// Raising the counter also makes a detail request in flight outdated: when it answers, selectSale
// finds a different number and discards the result. The caller is responsible for rebuilding.
void SalesHistorySheet::clearSelection()
{
    ++m_selection;
    m_selectedIndex.reset();
    m_detailed = nullptr;
    m_loadingDetail = false;
}

// Rebuilds only when the width crosses into another layout mode. Within one mode the layouts
// stretch by themselves, and a rebuild at every resize step would throw the widgets away
// continually.
void SalesHistorySheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const PosLayoutMode mode = PosLayoutSpec::forWidth(event->size().width()).mode;
    if (mode != m_mode) {
        m_mode = mode;
        rebuild();
    }
}

// Shows the row as chosen at once, then fills in the detail when it arrives. The sale is taken by
// value because the coroutine goes on after the tapped row, and the handler that held the sale,
// have been deleted by the rebuild.
QCoro::Task<> SalesHistorySheet::selectSale(SalePtr sale, int index)
{
    // Each choice gets its own number. If one row is given 5 and a second tap 6 before the first
    // answer, that answer compares 5 with 6 and is dropped.
    const quint64 choice = ++m_selection;
    m_selectedIndex = index;
    m_loadingDetail = true;
    m_detailed = nullptr;
    // Without an id or a loader there is nothing to ask for, so the row's sale serves as the
    // detail directly and no loading state is shown.
    if (!sale->id || !m_actions.loadFullSale) {
        m_detailed = sale;
        m_loadingDetail = false;
        rebuild();
        co_return;
    }
    // Draws the selection and the loading indicator before the wait begins.
    rebuild();
    // The sheet may be destroyed during the wait, so this pointer has to be tested before any
    // member is touched again.
    QPointer<SalesHistorySheet> self(this);
    SalePtr full;
    try {
        QCoro::Task<SalePtr> loading = m_actions.loadFullSale(*sale->id);
        full = co_await loading;
    } catch (const std::exception& error) {
        // A failed load is logged and the list's version of the sale is shown instead, so the
        // panel does not stay in its loading state.
        qWarning().noquote() << "[POS] Détail de la vente non chargé :" << error.what();
        full = sale;
    }
    // Only the answer for the row chosen last, on a sheet still there, becomes the detail.
    if (!self || choice != m_selection)
        co_return;
    // An answer without a sale falls back to the row's sale too, so m_detailed is set whichever
    // way the load ended.
    m_detailed = full ? full : sale;
    m_loadingDetail = false;
    rebuild();
}

// The common way out for sale actions. A callback that was not provided, or a null sale, makes
// this a no-op; otherwise the task is started and nothing here waits for it.
void SalesHistorySheet::run(const std::function<QCoro::Task<>(SalePtr)>& action, SalePtr sale)
{
    if (action && sale)
        fireAndForget(action(std::move(sale)));
}

// Replaces the whole content according to the current fields. The scroll position is read from the
// old list before it goes and given to the new one afterwards.
void SalesHistorySheet::rebuild()
{
    if (m_listArea)
        m_listScroll = m_listArea->verticalScrollBar()->value();
    // Reset because buildSalesList sets it only when there are rows; with an empty list it would
    // keep pointing into the content being deleted.
    m_listArea = nullptr;
    // Deletion is deferred, so the old content is hidden straight away; a hidden widget takes no
    // room in the layout beside its replacement.
    if (m_content) {
        // The click that led here may still be running in one of its widgets.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = m_mode == PosLayoutMode::expanded ? buildSplit() : buildProgressiveHistory();
    m_layout->addWidget(m_content);
    m_content->show(); // now, not on the layout's next turn: it replaces what the cashier saw
    // The new scroll bar has no range until the area has been laid out, and a value set now would
    // be clamped. Queuing the call lets the layout happen first, and the guarded pointer covers
    // another rebuild deleting the area in the meantime.
    if (m_listArea) {
        QPointer<QScrollArea> area = m_listArea;
        const int scroll = m_listScroll;
        QMetaObject::invokeMethod(
            this,
            [area, scroll] {
                if (area)
                    area->verticalScrollBar()->setValue(scroll);
            },
            Qt::QueuedConnection);
    }
}

// The flag marks the layout that shows one pane at a time. Only there does a selection change the
// title and turn the icon into a back button, since in the split view the list stays visible next
// to the detail.
QWidget* SalesHistorySheet::buildHeader(bool progressive)
{
    auto* header = new QWidget();
    auto* row = new QHBoxLayout(header);
    const bool selected = progressive && hasSelection();
    if (selected) {
        auto* back = new QToolButton();
        back->setObjectName(key(QStringLiteral("back-list")));
        back->setIcon(MaterialIcons::icon(QStringLiteral("arrow_back"), AppTheme::colors().textPrimary));
        back->setToolTip(QStringLiteral("Retour à la liste"));
        back->setFixedSize(48, 48);
        connect(back, &QToolButton::clicked, this, [this] {
            m_selectedIndex.reset();
            rebuild();
        });
        row->addWidget(back);
    } else {
        row->addWidget(icon(QStringLiteral("history")));
    }
    QLabel* title
        = label(selected ? QStringLiteral("Détail de la vente") : QStringLiteral("Historique des ventes"),
            key(QStringLiteral("title")));
    setRole(title, Role::dialogTitle);
    // With its width hint ignored, a long title is cut off rather than forcing the sheet to grow
    // wider than the screen.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(title, 1);
    // Counts the rows of this page, not the total over all pages, which the pagination bar shows.
    row->addWidget(
        label(QString::number(m_rows.size()) + QStringLiteral(" ticket(s)"), key(QStringLiteral("count"))));
    return header;
}

// Builds one tappable row per sale and records the scroll area in m_listArea for rebuild. With no
// sales it returns a plain message and leaves m_listArea null.
QWidget* SalesHistorySheet::buildSalesList()
{
    if (m_rows.isEmpty())
        return centred(
            QStringLiteral("Aucune vente trouvée pour cette période."), key(QStringLiteral("empty")));
    const QColor primary = AppTheme::colors().primary;
    QList<QWidget*> rows;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const SalePtr sale = m_rows[i];
        // An empty optional compares unequal to every index, so no row is marked when nothing is
        // selected.
        const bool selected = m_selectedIndex == i;
        // The handler keeps its own copy of the sale pointer, so it does not depend on m_rows
        // staying the same.
        auto* row = new TapArea([this, sale, i] { fireAndForget(selectSale(sale, i)); });
        row->setObjectName(key(QStringLiteral("row-%1").arg(i)));
        row->setProperty("selected", selected);
        setRole(row, Role::listRow);
        setRowState(row, selected ? RowState::selected : RowState::normal);
        auto* line = new QHBoxLayout(row);
        auto* left = new QVBoxLayout();
        left->addWidget(label(numberOf(*sale), {}, selected ? primary : QColor()));
        left->addWidget(label(sales_history::dateText(*sale)));
        const QString client = clientName(*sale);
        if (!client.isEmpty()) {
            QLabel* name = label(client);
            // A long client name gives way to the amount column instead of widening the row.
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            left->addWidget(name);
        }
        line->addLayout(left, 1);
        auto* right = new QVBoxLayout();
        QLabel* total = label(sales_history::amountText(sale->totalAmount));
        total->setAlignment(Qt::AlignRight);
        const sales_history::StatusLabel status = sales_history::statusOf(*sale);
        QLabel* state = label(status.text, key(QStringLiteral("status-%1").arg(i)), status.color);
        state->setAlignment(Qt::AlignRight);
        right->addWidget(total);
        right->addWidget(state);
        line->addLayout(right);
        rows.append(row);
    }
    m_listArea = scrollingRows(rows, key(QStringLiteral("rows")));
    return m_listArea;
}

// Lists the articles of one sale, in the danger colour where some of the quantity has been
// returned. It works on the sale it is given and reads no selection state.
QWidget* SalesHistorySheet::buildLines(const Sale& sale)
{
    if (sale.saleDetails.isEmpty())
        return centred(QStringLiteral("Aucune ligne pour ce ticket."), key(QStringLiteral("no-lines")));
    const QHash<qint64, double> returned = sales_history::returnedByProduct(sale);
    QList<QWidget*> rows;
    for (int i = 0; i < int(sale.saleDetails.size()); ++i) {
        const Saleligne& l = sale.saleDetails[i];
        // Returns are looked up by product, so a line without a product id counts as having none.
        const double back = l.productId ? returned.value(*l.productId) : 0;
        const bool isReturned = back > sales_history::kReturnedFrom;
        const QColor color = isReturned ? dangerInk() : AppTheme::colors().textPrimary;
        // The unit price is derived from the line total: 12.00 for a quantity of 3 gives 4.00. A
        // quantity of zero or less gives 0 and avoids the division.
        const double unit = l.quantity > 0 ? l.totalTtc / l.quantity : 0;
        QString subtitle = QStringLiteral("Qté: ") + sales_history::amountText(l.quantity)
            + QStringLiteral("   •   PU: ") + sales_history::amountText(unit);
        if (isReturned)
            subtitle += QStringLiteral("   •   Retourné: ") + sales_history::amountText(back);
        auto* row = new QWidget();
        row->setObjectName(key(QStringLiteral("line-%1").arg(i)));
        auto* line = new QHBoxLayout(row);
        auto* left = new QVBoxLayout();
        // A line with a blank name is shown by its product id, as in "Article 42", or as just
        // "Article " when it has no id either.
        QString name = shownField(l.productName.value_or(QString()));
        if (name.isEmpty())
            name = QStringLiteral("Article ") + (l.productId ? QString::number(*l.productId) : QString());
        QLabel* title = label(name, key(QStringLiteral("line-title-%1").arg(i)), color);
        title->setWordWrap(true);
        // Limits a wrapped name to two lines of text plus two pixels: a line spacing of 16 gives a
        // maximum height of 34.
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        left->addWidget(title);
        left->addWidget(label(subtitle, key(QStringLiteral("line-subtitle-%1").arg(i)), color));
        line->addLayout(left, 1);
        line->addWidget(label(sales_history::amountText(l.totalTtc), {}, color));
        rows.append(row);
    }
    return scrollingRows(rows, key(QStringLiteral("lines")));
}

// Tests the states in order: no selection, detail still loading, then the sale itself. The first
// two return early, so the code below can rely on currentSale giving a sale.
QWidget* SalesHistorySheet::buildDetailsPanel()
{
    if (!hasSelection())
        return centred(QStringLiteral("Sélectionnez un ticket à gauche pour voir le détail."),
            key(QStringLiteral("no-selection")));
    if (m_loadingDetail) {
        auto* box = new QWidget();
        box->setObjectName(key(QStringLiteral("loading")));
        auto* centre = new QHBoxLayout(box);
        centre->addWidget(new CircularProgressIndicator(), 0, Qt::AlignCenter);
        return box;
    }
    const SalePtr sale = currentSale();
    auto* panel = new QWidget();
    auto* column = new QVBoxLayout(panel);
    auto* top = new QHBoxLayout();
    top->addWidget(icon(QStringLiteral("receipt_long")));
    QLabel* number = label(numberOf(*sale), key(QStringLiteral("detail-number")));
    number->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(number, 1);
    top->addWidget(label(sales_history::amountText(sale->totalAmount), key(QStringLiteral("detail-total")),
        AppTheme::colors().primary));
    column->addLayout(top);
    column->addWidget(label(QStringLiteral("Le ") + sales_history::dateText(*sale)));
    // Missing amounts are shown as 0, so the line keeps the same form for every sale.
    column->addWidget(label(QStringLiteral("Payé: ") + sales_history::amountText(sale->paidAmount.value_or(0))
            + QStringLiteral("  •  Reste: ") + sales_history::amountText(sale->remainingAmount.value_or(0)),
        key(QStringLiteral("detail-paid"))));
    const QString client = clientName(*sale);
    if (!client.isEmpty())
        column->addWidget(label(QStringLiteral("Client: ") + client, key(QStringLiteral("detail-client"))));
    if (sale->canceled.value_or(false))
        column->addWidget(
            label(QStringLiteral("⚠ Ticket annulé : ") + shownField(sale->cancelReason.value_or(QString())),
                key(QStringLiteral("detail-canceled")), dangerInk()));
    column->addWidget(divider(Qt::Horizontal));
    if (!sale->relatedReturns.isEmpty()) {
        column->addWidget(label(QStringLiteral("Retours liés à ce ticket :")));
        auto* chips = new QHBoxLayout();
        // Null entries are skipped but the index still advances, so a chip's object name gives the
        // position in relatedReturns, not among the chips shown.
        for (int i = 0; i < int(sale->relatedReturns.size()); ++i) {
            const SalePtr ret = sale->relatedReturns[i];
            if (!ret)
                continue;
            // The document number comes first, then the id; with neither, the chip shows only the
            // date.
            const QString number = ret->documentNumber ? shownField(*ret->documentNumber)
                : ret->id                              ? QString::number(*ret->id)
                                                       : QString();
            QLabel* chip = label(
                QStringLiteral("Retour ") + number + QStringLiteral(" – ") + sales_history::dateText(*ret),
                key(QStringLiteral("return-chip-%1").arg(i)));
            setRole(chip, Role::chip);
            chips->addWidget(chip);
        }
        chips->addStretch();
        column->addLayout(chips);
        column->addWidget(divider(Qt::Horizontal));
    }
    QLabel* articles = label(QStringLiteral("Articles du ticket"));
    setRole(articles, Role::sectionTitle);
    column->addWidget(articles);
    // The lines take all the remaining height and scroll within it, while the details above keep
    // their natural size.
    column->addWidget(buildLines(*sale), 1);
    return panel;
}

// Offers the actions for the current sale, as a menu behind one button when compact and as a row
// of buttons otherwise. Both forms follow the same rules: printing is offered for any sale,
// returning only for one that is not cancelled, and cancelling only if the user may do so as well.
// Without a sale it returns null, so callers must test the result before adding it.
QWidget* SalesHistorySheet::buildActionButtons(bool compact)
{
    const SalePtr sale = currentSale();
    if (!sale)
        return nullptr;
    // A sale whose cancelled flag is missing counts as not cancelled.
    const bool canceled = sale->canceled.value_or(false);
    // Cancelling a sale voids it: only a user who may cancel sales is offered it.
    const bool mayCancel = !m_actions.mayCancel || m_actions.mayCancel();
    if (compact) {
        auto* button = new QToolButton();
        button->setObjectName(key(QStringLiteral("actions")));
        button->setToolTip(QStringLiteral("Actions de la vente"));
        button->setIcon(MaterialIcons::icon(QStringLiteral("more_vert"), AppTheme::colors().textPrimary));
        button->setMinimumSize(48, 48);
        button->setPopupMode(QToolButton::InstantPopup);
        // Owned by the button, so the menu disappears with it at the next rebuild.
        auto* menu = new QMenu(button);
        menu->setObjectName(key(QStringLiteral("actions-menu")));
        const auto entry = [this, menu, sale](const QString& text, const char* value,
                               const std::function<QCoro::Task<>(SalePtr)>& action) {
            QAction* item = menu->addAction(text);
            item->setData(QString::fromLatin1(value));
            // Action and sale are copied into the handler, because the parameters of this helper
            // are gone when the entry is triggered.
            connect(item, &QAction::triggered, this, [this, action, sale] { run(action, sale); });
        };
        entry(QStringLiteral("Imprimer"), "print", m_actions.onReprint);
        if (!canceled) {
            entry(QStringLiteral("Retour"), "return", m_actions.onReturn);
            if (mayCancel)
                entry(QStringLiteral("Annuler"), "cancel", m_actions.onCancel);
        }
        button->setMenu(menu);
        return button;
    }
    auto* box = new QWidget();
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* print = new QPushButton(MaterialIcons::icon(QStringLiteral("print"), AppTheme::colors().onPrimary),
        QStringLiteral("Imprimer"));
    print->setObjectName(key(QStringLiteral("print"))); // the theme's plain button is the filled one
    // The handler keeps the sale shown when the button was built, so a click acts on what the user
    // sees even if the selection fields have changed since.
    connect(print, &QPushButton::clicked, this, [this, sale] { run(m_actions.onReprint, sale); });
    row->addWidget(print);
    if (!canceled) {
        auto* ret = new QPushButton(MaterialIcons::icon(QStringLiteral("reply"), AppTheme::colors().primary),
            QStringLiteral("Retour"));
        ret->setObjectName(key(QStringLiteral("return")));
        connect(ret, &QPushButton::clicked, this, [this, sale] { run(m_actions.onReturn, sale); });
        row->addWidget(ret);
    }
    if (!canceled && mayCancel) {
        auto* cancel = new QPushButton(
            MaterialIcons::icon(QStringLiteral("cancel"), dangerInk()), QStringLiteral("Annuler"));
        cancel->setObjectName(key(QStringLiteral("cancel")));
        cancel->setFlat(true);
        setTone(cancel, Tone::danger);
        connect(cancel, &QPushButton::clicked, this, [this, sale] { run(m_actions.onCancel, sale); });
        row->addWidget(cancel);
    }
    return box;
}

// Returns null for a single page or none, and the callers then add no bar.
QWidget* SalesHistorySheet::buildPaginationBar()
{
    if (m_totalPages <= 1)
        return nullptr;
    auto* bar = new QWidget();
    bar->setObjectName(key(QStringLiteral("pager")));
    auto* row = new QHBoxLayout(bar);
    // Pages are counted from 0 inside and from 1 on screen: m_page 0 of 3 reads "Page 1 / 3".
    row->addWidget(
        label(
            QStringLiteral("Page %1 / %2 (%3 ventes)").arg(m_page + 1).arg(m_totalPages).arg(m_totalElements),
            key(QStringLiteral("page"))),
        1);
    // The target page is fixed when the button is built. That holds because setSales rebuilds the
    // bar whenever the page or the number of pages changes.
    const auto pageButton
        = [this, row](AppIcon glyph, const QString& tip, const QString& name, bool enabled, int page) {
              auto* button = new QToolButton();
              button->setObjectName(key(name));
              row->addWidget(button); // in the bar's direction before its arrow is chosen
              setReadingDirectionIcon(button, glyph, AppTheme::colors().textPrimary);
              button->setToolTip(tip);
              button->setEnabled(enabled);
              connect(button, &QToolButton::clicked, this, [this, page] {
                  if (m_actions.onPageChanged)
                      fireAndForget(m_actions.onPageChanged(page));
              });
          };
    // Disabled on the first page, so a request for page -1 cannot be made from here.
    pageButton(AppIcon::chevronLeft, QStringLiteral("Page précédente"), QStringLiteral("prev"), m_page >= 1,
        m_page - 1);
    // With three pages the last one is 2, and 2 + 1 < 3 is false, which disables the button there.
    pageButton(AppIcon::chevronRight, QStringLiteral("Page suivante"), QStringLiteral("next"),
        m_page + 1 < m_totalPages, m_page + 1);
    return bar;
}

// Lays out the header, the list beside the detail, the pager if there is one, and the footer.
// Selecting a row changes the right-hand side and the footer's actions, while the list stays where
// it is.
QWidget* SalesHistorySheet::buildSplit()
{
    auto* box = new QWidget();
    box->setObjectName(key(QStringLiteral("expanded-split")));
    // The height is fixed, so long lists scroll inside their own areas rather than making the
    // sheet taller.
    box->setFixedHeight(520);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(false));
    column->addWidget(divider(Qt::Horizontal));
    auto* body = new QHBoxLayout();
    QWidget* list = buildSalesList();
    list->setObjectName(list->objectName().isEmpty() ? key(QStringLiteral("list")) : list->objectName());
    // The stretches 3 and 4 share the width between list and detail: 700 pixels split into roughly
    // 300 and 400.
    body->addWidget(list, 3);
    body->addWidget(divider(Qt::Vertical));
    QWidget* detail = buildDetailsPanel();
    body->addWidget(detail, 4);
    column->addLayout(body, 1);
    if (QWidget* pager = buildPaginationBar())
        column->addWidget(pager);
    column->addWidget(divider(Qt::Horizontal));
    auto* footer = new QHBoxLayout();
    auto* back
        = new QPushButton(MaterialIcons::icon(QStringLiteral("arrow_back"), AppTheme::colors().primary),
            QStringLiteral("Retour à la caisse"));
    back->setObjectName(key(QStringLiteral("close")));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_actions.onClose)
            m_actions.onClose();
    });
    footer->addWidget(back);
    footer->addStretch();
    // Null while no sale is available; the footer then holds only the button back to the till.
    if (QWidget* actions = buildActionButtons(false))
        footer->addWidget(actions);
    column->addLayout(footer);
    return box;
}

// Builds both the list and the detail but shows only one of them, depending on the selection.
// Choosing a sale or going back to the list ends in a rebuild, which decides afresh which pane is
// visible.
QWidget* SalesHistorySheet::buildProgressiveHistory()
{
    auto* box = new QWidget();
    // The name follows the layout mode, so each narrower mode can be told apart by its object
    // name.
    box->setObjectName(key(posLayoutModeName(m_mode)));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(true));
    column->addWidget(divider(Qt::Horizontal));
    const bool selected = hasSelection();
    auto* listPane = new QWidget();
    listPane->setObjectName(key(QStringLiteral("list")));
    auto* listColumn = new QVBoxLayout(listPane);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(buildSalesList());
    auto* detailPane = new QWidget();
    detailPane->setObjectName(key(QStringLiteral("detail")));
    auto* detailColumn = new QVBoxLayout(detailPane);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->addWidget(buildDetailsPanel());
    column->addWidget(listPane, 1);
    column->addWidget(detailPane, 1);
    // Only once they have their parent: a parentless widget made visible is a window of its own,
    // and showing it takes the focus away from the till.
    listPane->setVisible(!selected);
    detailPane->setVisible(selected);
    // The pager belongs to the list, so it is left out while a detail fills the sheet.
    if (!selected) {
        if (QWidget* pager = buildPaginationBar())
            column->addWidget(pager);
    }
    column->addWidget(divider(Qt::Horizontal));
    auto* footer = new QHBoxLayout();
    auto* back
        = new QPushButton(MaterialIcons::icon(QStringLiteral("arrow_back"), AppTheme::colors().primary),
            QStringLiteral("Caisse"));
    back->setObjectName(key(QStringLiteral("back-cart")));
    back->setFlat(true);
    back->setMinimumSize(48, 48);
    // The button stretches across the footer and leaves only the width the compact actions button
    // needs.
    back->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_actions.onClose)
            m_actions.onClose();
    });
    footer->addWidget(back, 1);
    // With the list showing there is no sale on screen to act on, so the actions are added only
    // beside a detail.
    if (selected) {
        if (QWidget* actions = buildActionButtons(true))
            footer->addWidget(actions);
    }
    column->addLayout(footer);
    return box;
}

} // namespace zantiro

/*
 * Shows the supplier returns one page at a time, with a search field, a pager and a button that
 * starts a new return. The controller holds the data: the search, refresh and pager handlers only
 * ask it for work, and its stateChanged signal brings the answer back through render(), which
 * picks the loading, error or data view. For data, renderList() throws the old rows away and
 * builds new ones. Pages pushed from here report back through a callback that reloads the list; it
 * holds this page in a QPointer, since it may run when the page is already gone.
 */
#include "features/purchase/presentation/pages/return_orders/return_orders_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/floating_button.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/page_app_bar.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/controllers/return_orders_controller.h"
#include "features/purchase/presentation/pages/return_orders/new_return_sheet.h"
#include "features/purchase/presentation/pages/return_orders/return_from_receipt/return_from_receipt_page.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_order_detail_page.h"
#include "features/purchase/public/return_order_providers.h"

#include <QBoxLayout>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace ReturnOrderRowText {

// An empty number counts as a missing one, so an unset number and "" both give "Brouillon". The
// row uses this text as its accessible name too.
QString title(const ReturnOrder& order)
{
    return order.number && !order.number->isEmpty() ? *order.number : QStringLiteral("Brouillon");
}

// The day is the first ten characters of the date text: one of 19 characters is cut to 10, one of
// 9 or fewer gives "-". No date parsing takes place, so the day appears in the order the text has
// it.
QString subtitle(const ReturnOrder& order)
{
    const QString name = shownField(order.supplierName.value_or(QString()));
    // Tested after shownField(), so a name that it turns into an empty text gets the dash as well
    // as a missing one.
    const QString supplier = name.isEmpty() ? QStringLiteral("-") : name;
    // A return without date holds the empty text: "-" stands for it.
    const QString day = order.returnDate.size() >= 10 ? order.returnDate.left(10) : QStringLiteral("-");
    return supplier + QStringLiteral(" • ") + day + QStringLiteral(" • ") + shownField(order.status);
}

// An amount of 12.5 reads "12.500 TND".
QString amount(const ReturnOrder& order)
{
    return fixedDecimals(order.totalAmount, 3) + QStringLiteral(" TND");
}

} // namespace ReturnOrderRowText

namespace {

// Serves the fixed lines of the page and the ones between rows. It sets no object name, which is
// how rows() tells a divider from a row.
QFrame* rowDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    setRole(line, Role::divider);
    return line;
}

// One dense row: the number over the supplier, date and status, the total at the end. Enter or
// Space on it opens it as a click does.
class ReturnOrderRow : public TapArea {
public:
    // The base is initialised before m_onOpen, so it gets its copy of onOpen first and the move
    // comes last. Moving it into the base instead would leave m_onOpen empty and the keys without
    // an action.
    ReturnOrderRow(const ReturnOrder& order, std::function<void()> onOpen, QWidget* parent)
        : TapArea(onOpen, parent)
        , m_onOpen(std::move(onOpen))
    {
        // rows() finds the rows by this name; change both together.
        setObjectName(QStringLiteral("return_order_row"));
        // Takes focus by Tab and by click; the focus handlers below and the tab chain made in
        // renderList() depend on it.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(ReturnOrderRowText::title(order));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 6, 16, 6);
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = new ElidedLabel(ReturnOrderRowText::title(order), this);
        title->setObjectName(QStringLiteral("return_order_row_title"));
        title->setTextStyle(14, QFont::DemiBold);
        title->setColor(AppTheme::colors().textPrimary);
        auto* subtitle = new ElidedLabel(ReturnOrderRowText::subtitle(order), this);
        subtitle->setObjectName(QStringLiteral("return_order_row_subtitle"));
        subtitle->setTextStyle(12, QFont::Normal);
        subtitle->setColor(AppTheme::colors().subtitleText);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        auto* total = new QLabel(ReturnOrderRowText::amount(order), this);
        total->setObjectName(QStringLiteral("return_order_row_total"));
        total->setAlignment(Qt::AlignVCenter | Qt::AlignTrailing);
        row->addLayout(texts, 1);
        row->addWidget(total);
        setRole(this, Role::listRow);
    }

protected:
    // The row the keyboard is on stands out as the current one.
    void focusInEvent(QFocusEvent* event) override
    {
        TapArea::focusInEvent(event);
        setRowState(this, RowState::current);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        TapArea::focusOutEvent(event);
        setRowState(this, RowState::normal);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Key_Return is the main key and Key_Enter the one of the keypad. The three keys stop here
        // and do not reach the base; every other key does.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Space) {
            m_onOpen();
            return;
        }
        TapArea::keyPressEvent(event);
    }

private:
    std::function<void()> m_onOpen;
};

} // namespace

ReturnOrdersPage::ReturnOrdersPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(returnOrdersControllerProvider))
{
    setObjectName(QStringLiteral("returnOrdersPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new PageAppBar(QStringLiteral("Bons de retour"), {}, false, this);
    // The refresh action and the retry of the error view below share reload().
    m_refresh = bar->addAction(AppIcon::refresh, QStringLiteral("Rafraîchir"), [this] { reload(); });
    m_refresh->setObjectName(QStringLiteral("return_orders_refresh"));
    column->addWidget(bar);

    m_body = new QStackedWidget(this);
    m_loading = new AppLoadingState(QStringLiteral("Chargement des bons de retour…"), m_body);
    m_error = new AppErrorState(
        QStringLiteral("Impossible de charger les données."), QStringLiteral("Veuillez réessayer."),
        [this] { reload(); }, m_body);
    m_data = new QWidget(m_body);
    auto* data = new QVBoxLayout(m_data);
    data->setContentsMargins(0, 0, 0, 0);
    data->setSpacing(0);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 8, 16, 8);
    searchRow->setSpacing(8);
    m_search = new QLineEdit(m_data);
    m_search->setObjectName(QStringLiteral("return_orders_search"));
    m_search->setPlaceholderText(QStringLiteral("Recherche (N°, fournisseur)…"));
    m_search->setAccessibleName(QStringLiteral("Recherche (N°, fournisseur)…"));
    m_search->setClearButtonEnabled(true);
    // Only Return and the search button start a search. Typing or clearing the field changes the
    // text alone, and the list stays as it is until then.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { runSearch(); });
    m_searchButton = iconToolButton(AppIcons::icon(AppIcon::search, AppTheme::colors().primary),
        QStringLiteral("Rechercher"), QStringLiteral("return_orders_search_button"), m_data);
    connect(m_searchButton, &QToolButton::clicked, this, [this] { runSearch(); });
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_searchButton);
    data->addLayout(searchRow);
    data->addWidget(rowDivider(m_data));

    m_listArea = new QStackedWidget(m_data);
    m_empty = new AppEmptyState(QString(), QString(), AppIcon::inbox, m_listArea);
    auto* scroll = new QScrollArea(m_listArea);
    scroll->setObjectName(QStringLiteral("return_orders_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Its rows are the stops; taking the keyboard to one scrolls it into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_rowsBox = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    m_rowsLayout->setSpacing(0);
    // This stretch stays the last item of the layout: it keeps a short list at the top, and
    // renderList() inserts in front of it and clears down to it.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rowsBox);
    // The order counts: renderList() shows the scroll area by its index, 1.
    m_listArea->addWidget(m_empty);
    m_listArea->addWidget(scroll);
    data->addWidget(m_listArea, 1);

    data->addWidget(rowDivider(m_data));
    m_pager = new QWidget(m_data);
    m_pager->setObjectName(QStringLiteral("return_orders_pager"));
    auto* pager = new QHBoxLayout(m_pager);
    pager->setContentsMargins(16, 6, 16, 6);
    // In a right-to-left layout the box layout puts the previous button on the right, so the
    // chevrons are swapped to keep pointing outwards. The direction is read once, when the page is
    // built.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_previous = iconToolButton(AppIcons::icon(rtl ? AppIcon::chevronRight : AppIcon::chevronLeft),
        QStringLiteral("Page précédente"), QStringLiteral("return_orders_previous"), m_pager);
    m_next = iconToolButton(AppIcons::icon(rtl ? AppIcon::chevronLeft : AppIcon::chevronRight),
        QStringLiteral("Page suivante"), QStringLiteral("return_orders_next"), m_pager);
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->prevPage());
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->nextPage());
    });
    m_pageLabel = new QLabel(m_pager);
    m_pageLabel->setObjectName(QStringLiteral("return_orders_page_label"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    pager->addWidget(m_previous);
    pager->addWidget(m_pageLabel, 1);
    pager->addWidget(m_next);
    data->addWidget(m_pager);

    m_body->addWidget(m_loading);
    m_body->addWidget(m_error);
    m_body->addWidget(m_data);
    column->addWidget(m_body, 1);

    m_newReturn = new QPushButton(
        AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary), QStringLiteral("Nouveau retour"), this);
    m_newReturn->setObjectName(QStringLiteral("return_orders_new"));
    connect(m_newReturn, &QPushButton::clicked, this, [this] { openNewReturnMenu(); });
    FloatingButton::install(m_newReturn, m_pager);
    // The bottom margin leaves the last row room to scroll clear of the floating button. It is set
    // this late because room() needs the button to exist.
    m_rowsLayout->setContentsMargins(0, 0, 0, FloatingButton::room(m_newReturn));

    // Tab order: the search, its button, the rows, the new return floating over their end, then the
    // pager under it.
    setTabOrder(m_search, m_searchButton);

    // With this page as the context object the connection ends when the page is destroyed, while
    // the controller lives on.
    if (m_controller)
        connect(m_controller, &StateNotifierBase::stateChanged, this, [this] { render(); });
    // The value handed over is ignored: applyUser() reads the provider itself, so the same code
    // serves the first call below and the later changes.
    m_userSubscription
        = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { applyUser(); });
    // Called by hand once, because stateChanged tells only of later changes: a controller that
    // outlived an earlier page may already hold a list, which has to show at once.
    applyUser();
    render();
}

ReturnOrdersPage::~ReturnOrdersPage() = default;

// Walks the layout, so the order is the one on screen. The stretch has no widget, hence the null
// test. The pointers hold only until the next renderList(), which deletes the rows.
QList<QWidget*> ReturnOrdersPage::rows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (QWidget* w = m_rowsLayout->itemAt(i)->widget(); w && w->objectName() == u"return_order_row")
            out.append(w);
    return out;
}

void ReturnOrdersPage::applyUser()
{
    // While the user is not loaded: as without the right.
    const CurrentUser user = m_container.read(currentUserProvider).valueOr(CurrentUser::empty());
    m_newReturn->setVisible(user.hasPermission(QStringLiteral("PURCHASE_CREATE")));
}

// An error is tested first, then loading, then data, so a state that still carries a value while
// loading shows the loading view. The views not shown keep their content.
void ReturnOrdersPage::render()
{
    if (!m_controller)
        return;
    const ReturnOrdersController::State& state = m_controller->state();
    if (state.hasError()) {
        qWarning().noquote() << QStringLiteral("ReturnOrdersPage load failed: ") + state.errorMessage();
        m_body->setCurrentWidget(m_error);
        return;
    }
    // The test of value() is what lets renderList() dereference it without a check of its own.
    if (state.isLoading() || !state.value()) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    // Filled before it is shown, so the rows of the previous page do not appear in between.
    renderList();
    m_body->setCurrentWidget(m_data);
}

// Call it only when the controller's state holds a value, as render() makes sure.
void ReturnOrdersPage::renderList()
{
    const ReturnOrdersController::Page& page = *m_controller->state().value();
    // rows() returns a list of its own, so deleting while looping is fine. Deleting a widget also
    // takes its item out of the layout, which leaves the dividers and the stretch for the next
    // loop.
    for (QWidget* row : rows())
        delete row;
    while (m_rowsLayout->count() > 1) { // the dividers; the stretch stays last
        // takeAt() hands the item over, and an item does not own its widget, so both are deleted.
        QLayoutItem* item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    if (page.content.isEmpty()) {
        // Read at this moment: a text typed but not searched yet counts too.
        if (!m_search->text().trimmed().isEmpty()) {
            m_empty->setTitle(QStringLiteral("Aucun résultat trouvé."));
            m_empty->setMessage(QStringLiteral("Aucun bon de retour ne correspond à votre recherche."));
        } else {
            m_empty->setTitle(QStringLiteral("Aucun bon de retour disponible."));
            m_empty->setMessage(QString());
        }
        m_listArea->setCurrentWidget(m_empty);
        // Without rows the tab chain goes from the search button straight to the new return
        // button.
        setTabOrder(m_searchButton, m_newReturn);
    } else {
        QPointer<ReturnOrdersPage> self = this;
        // Position in the layout, dividers included. Three returns give row 0, divider 1, row 2,
        // divider 3, row 4, with the stretch pushed to 5.
        int at = 0;
        QWidget* previous = m_searchButton;
        for (const ReturnOrder& order : page.content) {
            if (at > 0)
                m_rowsLayout->insertWidget(at++, rowDivider(m_rowsBox));
            // Copied, because order refers to the controller's state, which a later load can
            // replace while the row is still there. A return without an id gets a row that does
            // nothing when opened.
            const std::optional<qint64> id = order.id;
            auto* row = new ReturnOrderRow(
                order,
                [self, id] {
                    if (self && id)
                        self->openReturn(*id);
                },
                m_rowsBox);
            m_rowsLayout->insertWidget(at++, row);
            // Each row is chained after the one before it, the first after the search button. New
            // rows need this at each rebuild, as the old ones left the chain when deleted.
            setTabOrder(previous, row);
            previous = row;
        }
        setTabOrder(previous, m_newReturn);
        m_listArea->setCurrentIndex(1);
    }
    // page.number counts from 0. With 3 pages, number 0 reads "Page 1 / 3" with only next enabled;
    // number 2 reads "Page 3 / 3", and 3 < 3 is false, so next is disabled.
    m_pageLabel->setText(QStringLiteral("Page %1 / %2").arg(page.number + 1).arg(page.totalPages));
    m_previous->setEnabled(page.number >= 1);
    m_next->setEnabled(page.number + 1 < page.totalPages);
    setTabOrder(m_newReturn, m_previous);
    setTabOrder(m_previous, m_next);
}

// An empty field is searched too and sends an empty text. The rows come back through render(), not
// from the task started here.
void ReturnOrdersPage::runSearch()
{
    if (m_controller)
        fireAndForget(m_controller->search(m_search->text().trimmed()));
}

void ReturnOrdersPage::reload()
{
    if (m_controller)
        fireAndForget(m_controller->loadPage());
}

// Reloads even when the closed page reports false, unlike a new return, which reloads only after
// true. Without a navigator above the page nothing happens.
void ReturnOrdersPage::openReturn(qint64 id)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<ReturnOrdersPage> self = this;
    ReturnOrderDetailPageParams params;
    params.returnOrderId = id;
    params.onClosed = [self](bool) { // whatever the result
        if (self)
            self->reload();
    };
    navigator->push(std::make_unique<ReturnOrderDetailPage>(m_container, std::move(params)));
}

// Returns while the sheet is still open: the choice is handled in the finished handler.
// WA_DeleteOnClose deletes the sheet later through the event loop, so the handler can still read
// it.
void ReturnOrdersPage::openNewReturnMenu()
{
    auto* sheet = new NewReturnSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        const std::optional<NewReturnChoice> choice = sheet->choice();
        Navigator* navigator = Navigator::of(this);
        // A sheet dismissed without a choice ends here.
        if (!choice || !navigator)
            return;
        // The callback goes into the pushed page and runs when that page is destroyed, long after
        // this handler, so it cannot rely on this.
        QPointer<ReturnOrdersPage> self = this;
        const ReturnPageClosed onClosed = [self](bool saved) {
            if (saved && self)
                self->reload();
        };
        // In both branches {} leaves the id unset, where openReturn() fills it in.
        if (*choice == NewReturnChoice::fromReceipt)
            navigator->push(std::make_unique<ReturnFromReceiptPage>(
                m_container, ReturnFromReceiptPageParams { {}, onClosed }));
        else
            navigator->push(std::make_unique<ReturnOrderDetailPage>(
                m_container, ReturnOrderDetailPageParams { {}, onClosed }));
    });
    sheet->open();
    sheet->fromReceiptEntry()->setFocus();
}

} // namespace zantiro

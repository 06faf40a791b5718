/*
 * Lists supplier payments page by page, with search, filters, sorting and actions on each row. The
 * state is m_criteria and m_pageIndex: setCriteria() takes new criteria, brings the card and the
 * chips in line, then either loads the first page or redraws from the page already held. Loads run
 * through the controller, whose state changes call render(); that picks the spinner, a message or
 * the rows, and fills m_shown for renderRows(). Row actions open the detail page or go through
 * write(), which reloads unless the server refused.
 */
#include "features/purchase/supplier_payment/presentation/supplier_payment_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/network/refused_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_list_controller.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_writes.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_filters.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_rows.h"
#include "features/purchase/supplier_payment/public/supplier_payment_repository.h"
#include "features/purchase/supplier_payment/supplier_payment_providers.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

using Rules = SupplierPaymentListController::Page;

// The load, then the page's trigger; both outlive the page that asked.
QCoro::Task<> loadAndCount(QPointer<SupplierPaymentListController> controller, ProviderContainer* container,
    SupplierPaymentFilterRequest filter, int page, QString sort)
{
    // The arguments are taken by value because the coroutine keeps running after its caller has
    // returned. Without a controller nothing is loaded and the trigger stays as it is.
    if (!controller)
        co_return;
    QCoro::Task<> loading = controller->searchSupplierPayments(std::move(filter), page, std::move(sort));
    co_await loading;
    // Raised after the load has ended, and through the container alone: the controller is not
    // touched again after the wait.
    container->setState(
        supplierPaymentReloadTriggerProvider, container->read(supplierPaymentReloadTriggerProvider) + 1);
}

QLabel* messageLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("supplier_payment_message"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(24);
    return label;
}

} // namespace

// The order matters: setCriteria() near the end draws the card, chips, content and pager, so each
// of them has to exist by then.
SupplierPaymentPage::SupplierPaymentPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(supplierPaymentListControllerProvider))
{
    setObjectName(QStringLiteral("supplierPaymentPage"));
    // While no user is available the empty one stands in; the subscription below replaces it.
    m_user = m_container.read(currentUserProvider).valueOr(CurrentUser::empty());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 8);
    column->setSpacing(10);
    column->addWidget(buildHeader());

    QPointer<SupplierPaymentPage> self = this;
    SupplierPaymentFilterCard::Callbacks callbacks;
    // Each callback copies the current criteria and changes one field, so the other filters
    // survive. The keyword alone passes false: typing redraws from the page already held and sends
    // no request for each letter.
    callbacks.onKeyword = [this](const QString& text) {
        SupplierPaymentCriteria next = m_criteria;
        next.keyword = text;
        setCriteria(next, false);
    };
    callbacks.onStatus = [this](std::optional<QString> status) {
        SupplierPaymentCriteria next = m_criteria;
        next.status = std::move(status);
        setCriteria(next, true);
    };
    callbacks.onStartDate = [this](std::optional<QDate> day) {
        SupplierPaymentCriteria next = m_criteria;
        next.startDate = day;
        setCriteria(next, true);
    };
    callbacks.onEndDate = [this](std::optional<QDate> day) {
        SupplierPaymentCriteria next = m_criteria;
        next.endDate = day;
        setCriteria(next, true);
    };
    callbacks.onHideCancelled = [this](bool hide) {
        SupplierPaymentCriteria next = m_criteria;
        next.hideCancelled = hide;
        setCriteria(next, true);
    };
    // Starts from fresh criteria but keeps the sort direction, which is no filter. The search
    // field is emptied apart because showCriteria() leaves its text alone.
    callbacks.onReset = [this] {
        SupplierPaymentCriteria next;
        next.sortAscending = m_criteria.sortAscending;
        m_card->setSearchText(QString());
        setCriteria(next, true);
    };
    callbacks.onOpenFilters = [this] { openFilters(); };
    // Unlike the other callbacks this one must return a value, so it falls back to the system date
    // when the page is gone.
    callbacks.today = [self] { return self ? self->today() : QDate::currentDate(); };
    m_card = new SupplierPaymentFilterCard(std::move(callbacks), this);
    column->addWidget(m_card);

    m_chips = new QWidget(this);
    m_chipsFlow = new FlowLayout(m_chips, 8);
    m_chipsFlow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chips);

    m_content = new QStackedWidget(this);
    m_content->setObjectName(QStringLiteral("supplier_payment_content"));
    m_loading = new QWidget(m_content);
    auto* loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);
    m_message = messageLabel(m_content);
    auto* scroll = new QScrollArea(m_content);
    scroll->setObjectName(QStringLiteral("supplier_payment_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rowsHolder = new QWidget(scroll);
    auto* rowsColumn = new QVBoxLayout(m_rowsHolder);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_rowsHolder);
    // The order sets the indices: render() reaches the scroll area as index 2.
    m_content->addWidget(m_loading);
    m_content->addWidget(m_message);
    m_content->addWidget(scroll);
    column->addWidget(m_content, 1);
    // The width of this stack decides between table and cards, so its resizes are watched in
    // eventFilter().
    m_content->installEventFilter(this);
    buildPager(column);

    if (m_controller)
        connect(m_controller, &StateNotifierBase::stateChanged, this, [this] { render(); });
    // A change of user can change the permissions, so "Nouveau" and the rows' actions are worked
    // out again. The payments themselves are not loaded again.
    m_userSubscription = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>& user) {
        m_user = user.valueOr(CurrentUser::empty());
        m_new->setVisible(canCreate());
        renderRows();
    });
    m_new->setVisible(canCreate());
    // Draws the page from what the controller already holds, without a request.
    setCriteria(m_criteria, false);
    // The first load runs once the page is in place; until then the last page loaded shows.
    QTimer::singleShot(0, this, [this] { reload(); });
}

SupplierPaymentPage::~SupplierPaymentPage() = default;

QWidget* SupplierPaymentPage::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Règlements fournisseurs"), header);
    title->setObjectName(QStringLiteral("supplier_payment_title"));
    AppTheme::applyTextStyle(title, TextStyle::titleLarge);
    auto* subtitle
        = new QLabel(QStringLiteral("Recherche, consultation et suivi des paiements fournisseurs"), header);
    AppTheme::applyTextStyle(subtitle, TextStyle::subtitle);
    subtitle->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    m_reload = iconToolButton(
        AppIcon::refresh, QStringLiteral("Recharger"), QStringLiteral("supplier_payment_reload"), header);
    // Asks for the current page again with the same criteria; it does not go back to the first.
    connect(m_reload, &QToolButton::clicked, this, [this] { reload(); });
    m_new = new QPushButton(
        AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary), QStringLiteral("Nouveau"), header);
    m_new->setObjectName(QStringLiteral("supplier_payment_new"));
    // No id: the detail page opens for a payment still to be written.
    connect(m_new, &QPushButton::clicked, this, [this] { openDetail(std::nullopt); });
    row->addWidget(m_reload, 0, Qt::AlignTop);
    row->addWidget(m_new, 0, Qt::AlignTop);
    return header;
}

// Called after the content was added, which puts the pager below it. Its visibility, label and
// buttons are left to renderPager().
void SupplierPaymentPage::buildPager(QVBoxLayout* column)
{
    m_pager = new QWidget(this);
    m_pager->setObjectName(QStringLiteral("supplier_payment_pager"));
    auto* row = new QHBoxLayout(m_pager);
    row->setContentsMargins(0, 0, 0, 0);
    m_previous = iconToolButton(AppIcons::icon(AppIcon::chevronLeft), QStringLiteral("Page précédente"),
        QStringLiteral("supplier_payment_previous"), m_pager);
    m_next = iconToolButton(AppIcons::icon(AppIcon::chevronRight), QStringLiteral("Page suivante"),
        QStringLiteral("supplier_payment_next"), m_pager);
    // Previous points back in the reading direction: right in a right-to-left language.
    setReadingDirectionIcon(m_previous, AppIcon::chevronLeft);
    setReadingDirectionIcon(m_next, AppIcon::chevronRight);
    m_pageLabel = new QLabel(m_pager);
    m_pageLabel->setObjectName(QStringLiteral("supplier_payment_page_label"));
    connect(m_previous, &QToolButton::clicked, this, [this] { goToPage(m_pageIndex - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(m_pageIndex + 1); });
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_pageLabel);
    row->addWidget(m_next);
    row->addStretch(1);
    column->addWidget(m_pager);
}

// Governs "Nouveau" and is also handed to the actions of each row.
bool SupplierPaymentPage::canCreate() const
{
    return m_user.hasPermission(QStringLiteral("SUPPLIER_PAYMENT_CREATE"));
}

bool SupplierPaymentPage::canCancel() const
{
    return m_user.hasPermission(QStringLiteral("SUPPLIER_PAYMENT_CANCEL"));
}

// Tells how the rows were last drawn; it keeps that answer while there are no rows.
bool SupplierPaymentPage::showsTable() const { return m_tableShown; }

// Empty while the spinner or the rows are in front, even if the label still holds an older
// message.
QString SupplierPaymentPage::messageText() const
{
    return m_content->currentWidget() == m_message ? m_message->text() : QString();
}

// Taken from the container's clock, so the card, the filter sheet and the page agree on the day.
QDate SupplierPaymentPage::today() const { return m_container.read(clockProvider)->now().date(); }

// The filter, the page and the sort are fixed at the moment of the call. Criteria changed during
// the load do not alter the request, but render() applies the newer ones to its answer.
void SupplierPaymentPage::reload()
{
    fireAndForget(loadAndCount(m_controller, &m_container, SupplierPaymentListRules::buildFilter(m_criteria),
        m_pageIndex, SupplierPaymentListRules::sortOf(m_criteria)));
}

void SupplierPaymentPage::reloadFromFirstPage()
{
    // New criteria can give fewer pages, so the old index might lie past the end. Drawing before
    // the load shows the new criteria at once on the rows already held.
    m_pageIndex = 0;
    render();
    reload();
}

// Does not check the index: renderPager() keeps it in range by disabling the arrow that would
// leave it.
void SupplierPaymentPage::goToPage(int index)
{
    m_pageIndex = index;
    reload();
}

void SupplierPaymentPage::setCriteria(SupplierPaymentCriteria criteria, bool load)
{
    m_criteria = std::move(criteria);
    m_card->showCriteria(m_criteria);
    QPointer<SupplierPaymentPage> self = this;
    // Direct children only: the labels and buttons inside a chip go with their chip and must not
    // be handed over as chips themselves.
    const QList<QWidget*> previous = m_chips->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    m_chipsFlow->replaceWidgets(previous,
        supplierPaymentCriterionChips(
            m_criteria,
            [self](SupplierPaymentCriteria next) {
                // `next` is the criteria without the chip crossed out.
                if (!self)
                    return;
                // Crossing out the keyword must also empty the field, since showCriteria() does
                // not touch the typed text.
                if (next.keyword.isEmpty())
                    self->m_card->setSearchText(QString());
                // Queued: the chip that asked goes with the chips rebuilt.
                QTimer::singleShot(0, self, [self, next] {
                    if (self)
                        self->setCriteria(next, false);
                });
            },
            m_chips));
    // A hidden strip takes neither height nor spacing in the column.
    m_chips->setVisible(m_chipsFlow->count() > 0);
    if (load)
        reloadFromFirstPage();
    else
        render();
}

void SupplierPaymentPage::openFilters()
{
    QPointer<SupplierPaymentPage> self = this;
    auto* sheet = new SupplierPaymentFiltersSheet(
        m_criteria, [self] { return self ? self->today() : QDate::currentDate(); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // The sheet is still alive here, as deletion on close waits for the event loop. Its result()
    // is the optional that hides the int of QDialog::result(); it is empty for any close but
    // "Appliquer", and the criteria then stay unchanged.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (!sheet->result())
            return;
        // Built on the page's criteria because the sheet carries neither the hiding of cancelled
        // payments nor the sort direction; both are kept.
        SupplierPaymentCriteria next = m_criteria;
        next.keyword = sheet->result()->keyword;
        next.status = sheet->result()->status;
        next.startDate = sheet->result()->startDate;
        next.endDate = sheet->result()->endDate;
        m_card->setSearchText(next.keyword);
        setCriteria(next, false);
    });
    sheet->open();
    sheet->searchField()->setFocus();
}

void SupplierPaymentPage::render()
{
    // Without a controller the page stays on the spinner.
    const SupplierPaymentListController::State state
        = m_controller ? m_controller->state() : SupplierPaymentListController::State::loading();
    // Cleared first, so that loading and errors leave renderRows() nothing to draw and the old
    // rows disappear.
    m_shown.clear();
    if (state.isLoading()) {
        m_content->setCurrentWidget(m_loading);
    } else if (state.hasError()) {
        m_message->setText(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(state.error()));
        m_content->setCurrentWidget(m_message);
    } else {
        // The criteria are applied again to the page received, so fewer rows may show than the
        // server sent. If none pass, the message appears although the pager can still offer other
        // pages.
        m_shown = SupplierPaymentListRules::applyFilters(state.value()->content, m_criteria);
        if (m_shown.isEmpty()) {
            m_message->setText(QStringLiteral("Aucun règlement fournisseur trouvé."));
            m_content->setCurrentWidget(m_message);
        } else {
            m_content->setCurrentIndex(2);
        }
    }
    renderRows();
    renderPager();
}

void SupplierPaymentPage::renderRows()
{
    // Deleted at once, not later, so this must not run from inside a signal of one of these rows;
    // that is why the sort below is queued. The pointer is reset because an empty list returns
    // before a new widget is made.
    delete m_rows;
    m_rows = nullptr;
    if (m_shown.isEmpty())
        return;
    // Remembered so that eventFilter() can tell when a resize crosses the limit.
    m_tableShown = m_content->width() >= kTableWidth;
    const SupplierPaymentActionsBuilder actions
        = [this](const SupplierPayment& payment, QWidget* parent) { return actionsFor(payment, parent); };
    if (m_tableShown) {
        m_rows = supplierPaymentTable(
            m_shown, m_criteria.sortAscending,
            [this] {
                // The direction goes out with the request through sortOf(), so turning it loads
                // again from the first page.
                SupplierPaymentCriteria next = m_criteria;
                next.sortAscending = !next.sortAscending;
                // Queued: the button that asked goes with the table rebuilt.
                QTimer::singleShot(0, this, [this, next] { setCriteria(next, true); });
            },
            actions, m_rowsHolder);
    } else {
        m_rows = new QWidget(m_rowsHolder);
        auto* cards = new QVBoxLayout(m_rows);
        cards->setContentsMargins(0, 0, 0, 0);
        cards->setSpacing(8);
        for (const SupplierPayment& payment : m_shown)
            cards->addWidget(supplierPaymentCard(payment, actions, m_rows));
        // Takes up the spare height, so a few cards stay at the top at their own size.
        cards->addStretch(1);
    }
    m_rowsHolder->layout()->addWidget(m_rows);
    // Made again with each answer and width, after the pager: Tab reads them before it.
    tabInReadingOrder(m_rowsHolder);
}

void SupplierPaymentPage::renderPager()
{
    const SupplierPaymentListController::State state
        = m_controller ? m_controller->state() : SupplierPaymentListController::State::loading();
    // Null while loading or after an error; the pager is then hidden and its label left as it was.
    const Rules* page = state.isLoading() || state.hasError() ? nullptr : state.value();
    m_pager->setVisible(page && page->totalPages > 1);
    if (!page)
        return;
    // The index starts at 0 and the label at 1: index 0 of 3 pages reads "Page 1 / 3".
    m_pageLabel->setText(QStringLiteral("Page %1 / %2 (%3 règlements)")
                             .arg(m_pageIndex + 1)
                             .arg(page->totalPages)
                             .arg(page->totalElements));
    m_previous->setEnabled(m_pageIndex >= 1);
    // With 3 pages, next works at index 0 and 1 and is off at 2.
    m_next->setEnabled(m_pageIndex < page->totalPages - 1);
}

// The table or the cards by the width the rows get.
bool SupplierPaymentPage::eventFilter(QObject* watched, QEvent* event)
{
    // Rows are rebuilt when the width crosses kTableWidth, not at each step of a drag. The event
    // is passed on, so the stack still lays itself out.
    if (watched == m_content && event->type() == QEvent::Resize && !m_shown.isEmpty()
        && (m_content->width() >= kTableWidth) != m_tableShown)
        renderRows();
    return QWidget::eventFilter(watched, event);
}

QWidget* SupplierPaymentPage::actionsFor(const SupplierPayment& payment, QWidget* parent)
{
    QPointer<SupplierPaymentPage> self = this;
    // The callbacks keep copies of the id and the payment: the reference points into m_shown,
    // which render() clears while a dialog or a request may still be open.
    const std::optional<qint64> id = payment.id;
    return new SupplierPaymentActions(
        payment, canCreate(), canCancel(),
        [self, id] {
            if (self)
                self->openDetail(id, true);
        },
        [self, payment](SupplierPaymentListRules::RowAction action) {
            if (self)
                self->runAction(payment, action);
        },
        parent);
}

void SupplierPaymentPage::runAction(
    const SupplierPayment& payment, SupplierPaymentListRules::RowAction action)
{
    // Cancelling asks first; validating writes at once.
    switch (action) {
    case SupplierPaymentListRules::RowAction::edit:
        openDetail(payment.id);
        break;
    case SupplierPaymentListRules::RowAction::validate:
        validatePayment(payment);
        break;
    case SupplierPaymentListRules::RowAction::cancel:
        cancelPayment(payment);
        break;
    }
}

void SupplierPaymentPage::openDetail(std::optional<qint64> paymentId, bool readonly)
{
    Navigator* navigator = Navigator::of(this);
    // Outside a navigator there is nowhere to open the page, so the click does nothing.
    if (!navigator)
        return;
    QPointer<SupplierPaymentPage> self = this;
    SupplierPaymentDetailPageParams params;
    params.paymentId = paymentId;
    params.readOnly = readonly;
    // Called when the detail page closes, perhaps after this list has gone. Closing without saving
    // leaves the rows as they are and sends no request.
    params.onClosed = [self](bool saved) {
        if (saved && self)
            self->reload();
    };
    navigator->push(std::make_unique<SupplierPaymentDetailPage>(m_container, std::move(params)));
}

void SupplierPaymentPage::validatePayment(const SupplierPayment& payment)
{
    // Without an id there is no payment on the server to name in the request.
    if (!payment.id)
        return;
    fireAndForget(write(*payment.id, true));
}

void SupplierPaymentPage::cancelPayment(const SupplierPayment& payment)
{
    if (!payment.id)
        return;
    // Copied now because the user answers later, when the row and its payment may have been
    // replaced.
    const qint64 id = *payment.id;
    Confirmation question;
    question.title = QStringLiteral("Annuler le règlement");
    question.text = QStringLiteral("Voulez-vous vraiment annuler ce règlement ?");
    question.confirmLabel = QStringLiteral("Oui, annuler");
    question.cancelLabel = QStringLiteral("Non");
    question.objectName = QStringLiteral("supplier_payment_cancel_dialog");
    question.destructive = true;
    question.confirmIcon = AppIcons::icon(AppIcon::warning, AppTheme::colors().onPrimary);
    QPointer<SupplierPaymentPage> self = this;
    // Returns at once; the write starts from the callback, if this page still exists.
    askConfirmation(this, question, [self, id] {
        if (self)
            fireAndForget(self->write(id, false));
    });
}

QCoro::Task<> SupplierPaymentPage::write(qint64 id, bool validating)
{
    // Taken before the wait: the page can be closed while the request runs, and `this` may not be
    // used afterwards until `self` has been checked.
    QPointer<SupplierPaymentPage> self = this;
    const std::shared_ptr<SupplierPaymentRepository> repository
        = m_container.read(supplierPaymentRepositoryProvider);
    if (!repository)
        co_return;
    // In the user's unconfirmed writes: the list left and opened again retries under the same key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    // Names both the payment and the action: validating 42 gives "supplier-payments/42/validate".
    // A cancel of the same payment therefore has an intent of its own.
    const QString target = QStringLiteral("supplier-payments/%1/%2")
                               .arg(id)
                               .arg(validating ? QStringLiteral("validate") : QStringLiteral("cancel"));
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<void>> writing = validating
        ? supplier_payment_writes::validate(repository, intent, id)
        : supplier_payment_writes::cancel(repository, intent, id);
    const WriteResult<void> result = co_await writing;
    // Done before the check on the page, and on the local `writes`, so a settled write is
    // forgotten even when the list was closed meanwhile. One still pending is kept for the next
    // attempt.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    // Three outcomes meet here: saved, refused and unconfirmed. The last is reported as an error
    // but still leads to a reload, since the server may have carried it out.
    if (result.isSaved())
        SnackbarUtil::showSuccess(this,
            validating ? QStringLiteral("Règlement validé avec succès.")
                       : QStringLiteral("Règlement annulé avec succès."));
    else
        SnackbarUtil::showError(this,
            refusedOrUnconfirmedWords(result,
                validating ? QStringLiteral("La validation n'est pas confirmée")
                           : QStringLiteral("L'annulation n'est pas confirmée"),
                validating ? QStringLiteral("Échec de validation : ")
                           : QStringLiteral("Échec d’annulation : ")));
    // The row shows what the server holds, whatever the answer said.
    if (result.status != WriteStatus::refused)
        reload();
}

} // namespace zantiro

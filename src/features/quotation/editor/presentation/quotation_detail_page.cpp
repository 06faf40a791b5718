/*
 * Runs the quotation editor, from loading a stored quotation or starting a blank one to saving it
 * and leaving. m_quotation holds the record as the server last gave it, while edits live in the
 * header's fields and in m_lines until form() gathers them. Reads and saves are coroutines that
 * may outlast the page, so they check a QPointer after waiting. State changes are followed by
 * refresh() or one of its narrower parts, which redraw from the members. Leaving goes through the
 * navigator where possible, and reportClosed() tells the opener once.
 */
#include "features/quotation/editor/presentation/quotation_detail_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "common/writes/unconfirmed_writes.h"
#include "common/writes/validation_settled.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/providers.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"
#include "features/quotation/domain/quotation_line_math.h"
#include "features/quotation/editor/presentation/quotation_action_button.h"
#include "features/quotation/editor/presentation/quotation_header_card.h"
#include "features/quotation/editor/presentation/quotation_line_rows.h"
#include "features/quotation/editor/presentation/quotation_quick_add_panel.h"
#include "features/quotation/public/quotation_controller.h"
#include "features/quotation/public/quotation_providers.h"
#include "features/quotation/public/quotation_writes.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>

namespace zantiro {

namespace {

// Page size of the client lookup that searches by id; one result is enough when the query hits the
// right client.
constexpr int kClientSearchSize = 1;
// Page size of the fallback client read and of the depot read, both of which search the first page
// only.
constexpr int kStoredLookupSize = 500;
constexpr int kBottomSpace = 90;
// Page width in pixels below which resizeEvent() stacks the bottom bar's pills above its buttons.
constexpr int kOneLineBar = 1000;

// The values are indexes into m_body, so their order must match the order in which buildBody()
// adds the pages.
enum BodyPage { loadingPage, errorPage, formPage };

QLabel* pill(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    setRole(label, Role::chip);
    return label;
}

// Returns a copy of the first record with this id. A record whose optional id is empty never
// equals a number, so it cannot match by accident.
template <class T> std::optional<T> withId(const QList<T>& records, qint64 id)
{
    const auto found
        = std::find_if(records.cbegin(), records.cend(), [id](const T& record) { return record.id == id; });
    return found == records.cend() ? std::nullopt : std::optional<T>(*found);
}

} // namespace

QString QuotationDetailPage::fmtMoney(double amount) { return QuotationLineMath::money(amount); }

// m_loading is computed from m_params, not from the moved-from argument, so m_params must be
// declared before it in the class. buildBody() has to run before start(), which writes into the
// header's fields.
QuotationDetailPage::QuotationDetailPage(
    ProviderContainer& container, QuotationDetailPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_scheduler(*container.read(schedulerProvider))
    , m_controller(*container.notifier(quotationControllerProvider))
    , m_params(std::move(params))
    , m_loading(m_params.id.has_value())
{
    setObjectName(QStringLiteral("quotationDetailPage"));
    buildBody();
    start();
}

QuotationDetailPage::~QuotationDetailPage() = default;

void QuotationDetailPage::buildBody()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new PageAppBar(m_params.id ? QStringLiteral("Détail devis") : QStringLiteral("Nouveau devis"),
        {}, true, this, PageAppBar::Look::filled);
    column->addWidget(m_appBar);

    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new CircularProgressIndicator(loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    // The error page's retry runs load() again, which clears the error and returns to the loading
    // page.
    m_errorView = new AppErrorState(
        QStringLiteral("Impossible de charger le devis."), QString(), [this] { load(); }, m_body);
    m_errorView->setObjectName(QStringLiteral("quotationLoadError"));
    m_body->addWidget(m_errorView);

    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("quotationScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(12, 12, 12, 0);
    contentColumn->setSpacing(12);
    // Made here, where it reads, so its cards built later take Tab at this place.
    m_cardsBox = new QWidget(content);
    m_cardsBox->setObjectName(QStringLiteral("quotationCards"));
    // Stays hidden until rebuildCards() finds a card to show, so an empty box adds no gap above
    // the header.
    m_cardsBox->hide();
    m_cardsColumn = new QVBoxLayout(m_cardsBox);
    m_cardsColumn->setContentsMargins(0, 0, 0, 0);
    m_cardsColumn->setSpacing(12);
    m_header = new QuotationHeaderCard(m_container, m_scheduler, content);
    m_quickAdd = new QuotationQuickAddPanel(m_container, m_scheduler, content);
    QFrame* divider = kit::divider(content);
    m_table = new QuotationLinesTable(content);
    m_emptyLines = new QLabel(
        QStringLiteral("Aucune ligne. Recherchez un article puis cliquez sur Ajouter."), content);
    m_emptyLines->setObjectName(QStringLiteral("quotationNoLines"));
    m_emptyLines->setAlignment(Qt::AlignCenter);
    m_emptyLines->setWordWrap(true);
    contentColumn->addWidget(m_cardsBox);
    contentColumn->addWidget(m_header);
    contentColumn->addWidget(m_quickAdd);
    contentColumn->addWidget(divider);
    contentColumn->addWidget(m_table);
    contentColumn->addWidget(m_emptyLines);
    contentColumn->addSpacing(kBottomSpace);
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    m_table->pinHeaderIn(scroll);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);
    column->addWidget(buildBottomBar());

    // The deposit changes no line, so redrawing the totals is enough.
    connect(m_header, &QuotationHeaderCard::depositEdited, this, &QuotationDetailPage::refreshTotals);
    connect(
        m_quickAdd, &QuotationQuickAddPanel::proposed, this, &QuotationDetailPage::addOrReplaceFromQuickAdd);
    connect(m_table, &QuotationLinesTable::removeRequested, this, &QuotationDetailPage::removeLine);
    connect(m_table, &QuotationLinesTable::editRequested, this, &QuotationDetailPage::editLine);
}

QWidget* QuotationDetailPage::buildBottomBar()
{
    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("quotationBottomBar"));
    setRole(bottom, Role::card);
    auto* column = new QVBoxLayout(bottom);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    // A plain QBoxLayout rather than a QHBoxLayout, because resizeEvent() switches its direction.
    m_bottomRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_bottomRow->setSpacing(8);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(8);
    m_linesPill = pill(bottom, "quotationLinesPill");
    m_totalPill = pill(bottom, "quotationTotalPill");
    m_depositPill = pill(bottom, "quotationDepositPill");
    auto* linesIcon = new QLabel(bottom);
    linesIcon->setPixmap(AppIcons::icon(AppIcon::list).pixmap(QSize(16, 16)));
    pills->addWidget(linesIcon);
    pills->addWidget(m_linesPill);
    pills->addWidget(m_totalPill);
    pills->addWidget(m_depositPill);
    pills->addStretch(1);
    m_bottomRow->addLayout(pills, 1);
    m_actionsRow = new QHBoxLayout;
    m_actionsRow->setSpacing(8);
    // The leading stretch pushes the buttons to the right; "Fermer" comes first and
    // refreshStatusActions() appends the others after it.
    m_actionsRow->addStretch(1);
    m_close = new QPushButton(AppIcons::icon(AppIcon::close), QStringLiteral("Fermer"), bottom);
    m_close->setObjectName(QStringLiteral("quotationClose"));
    m_close->setProperty("variant", QStringLiteral("outlined"));
    connect(m_close, &QPushButton::clicked, this, &QuotationDetailPage::close);
    m_actionsRow->addWidget(m_close);
    m_bottomRow->addLayout(m_actionsRow);
    column->addLayout(m_bottomRow);
    m_hint = new QLabel(bottom);
    m_hint->setObjectName(QStringLiteral("quotationStatusHint"));
    keepAlignedToLayout(m_hint, Qt::AlignRight | Qt::AlignVCenter);
    m_hint->setWordWrap(true);
    setRole(m_hint, Role::caption);
    column->addWidget(m_hint);
    return bottom;
}

// With an id, the fields are filled by the load. A new quotation starts with today's date and a
// deposit of "0", and needs no server read before its form is shown.
void QuotationDetailPage::start()
{
    if (m_params.id) {
        load();
        return;
    }
    m_header->dateField()->setText(QuotationDraft::todayText(m_container.read(clockProvider)->now().date()));
    m_header->depositField()->setText(QStringLiteral("0"));
    refresh();
    takeStartFocusLater();
}

// The navigator is looked up on show, when the page sits in its window, rather than in the
// constructor. The flag keeps the connection single when the page is hidden and shown again; if no
// navigator is found, the next show tries again.
void QuotationDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_watchingNavigator)
        return;
    // Every way out (Fermer, the bar's back arrow, a pop from elsewhere) reports once.
    if (Navigator* navigator = Navigator::of(this)) {
        m_watchingNavigator = true;
        connect(navigator, &Navigator::routePopped, this, [this](QWidget* page) {
            if (page == this)
                reportClosed();
        });
    }
}

// Guarded because leave() and the navigator's signal can both lead here. The flag is set before
// the callback, so a callback that closes the page again cannot report twice. m_saved must be set
// before this runs.
void QuotationDetailPage::reportClosed()
{
    if (m_closedReported)
        return;
    m_closedReported = true;
    if (m_params.onClosed)
        m_params.onClosed(m_saved);
}

// Queued so that it runs after the current event, once the form has been switched in. The state is
// tested when the call runs, not when it is queued, since a load may have begun or failed in
// between. Qt drops the call if the page is destroyed first.
void QuotationDetailPage::takeStartFocusLater()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_loading && !hasLoadError())
                m_header->takeStartFocus();
        },
        Qt::QueuedConnection);
}

// A page without a stored quotation is editable; once there is one, it is editable only while it
// is a draft.
bool QuotationDetailPage::isReadonly() const { return m_quotation && !m_quotation->isDraft(); }

// Serves both the first opening and the error page's retry. m_loading is set back by showStored()
// on success and by the handler below on failure, so each outcome leaves the loading page.
void QuotationDetailPage::load()
{
    if (!m_params.id)
        return;
    m_loading = true;
    m_loadError.reset();
    refresh();
    startTask(
        this, loadNow(*m_params.id), [] {},
        [this](const std::exception_ptr& error) {
            // Both fields must be set before refresh(), which picks the error page and withholds
            // the status actions from them.
            m_loading = false;
            m_loadError = SnackbarUtil::extractMessage(error);
            m_errorView->setMessage(*m_loadError);
            SnackbarUtil::showException(this, error);
            refresh();
        });
}

QCoro::Task<> QuotationDetailPage::loadNow(qint64 id)
{
    QPointer<QuotationDetailPage> self = this;
    QCoro::Task<Quotation> reading = m_controller.findById(id);
    const Quotation quotation = co_await reading;
    // The page may have been closed during the read; from here on its members are used again.
    if (!self)
        co_return;
    QCoro::Task<> showing = showStored(quotation);
    co_await showing;
}

// Takes the quotation by value, so the coroutine owns it across its wait. The header's texts go in
// first, then client and depot are looked up, and only then do the lines appear and the loading
// page give way to the form. The user thus never sees a form with its client still missing because
// the lookup is running.
QCoro::Task<> QuotationDetailPage::showStored(Quotation quotation)
{
    QPointer<QuotationDetailPage> self = this;
    m_quotation = quotation;
    m_header->numberField()->setText(quotation.number.value_or(QString()));
    m_header->dateField()->setText(quotation.quotationDate.value_or(QString()));
    m_header->validUntilField()->setText(quotation.validUntil.value_or(QString()));
    m_header->projectField()->setText(quotation.projectName.value_or(QString()));
    m_header->siteAddressField()->setText(quotation.siteAddress.value_or(QString()));
    m_header->noteField()->setPlainText(quotation.note.value_or(QString()));
    m_header->depositField()->setText(QuotationDraft::depositText(quotation.depositRate));
    QCoro::Task<> finding = loadSelectedClientAndDepot(quotation);
    co_await finding;
    if (!self)
        co_return;
    // Set after the lookup and right before refresh(), which draws the table and the totals from
    // m_lines.
    m_lines = quotation.lines;
    m_loading = false;
    refresh();
    takeStartFocusLater();
}

// The quotation keeps only the ids: the pickers need the records.
QCoro::Task<> QuotationDetailPage::loadSelectedClientAndDepot(Quotation quotation)
{
    QPointer<QuotationDetailPage> self = this;
    ClientController* clients = m_container.notifier(clientControllerProvider);
    try {
        // The id is searched as text, so the single result may be another client that merely
        // contains those digits. withId() rejects it, and the first 500 clients are then searched:
        // for id 12, a hit with id 112 leads to the second read.
        QCoro::Task<PaginatedResponse<Client>> byQuery
            = clients->fetchPageWithQuery(0, kClientSearchSize, QString::number(quotation.clientId));
        std::optional<Client> found = withId((co_await byQuery).content, quotation.clientId);
        if (!found) {
            QCoro::Task<PaginatedResponse<Client>> firstPage = clients->fetchPage(0, kStoredLookupSize);
            found = withId((co_await firstPage).content, quotation.clientId);
        }
        if (!self)
            co_return;
        // May be empty when neither read had the client; the header then shows no client, without
        // an error message.
        m_header->setClient(found);
    } catch (const std::exception&) {
        if (!self)
            co_return;
        // The failure is told but not rethrown, so the depot is still looked up and the quotation
        // still opens.
        SnackbarUtil::showError(this, QStringLiteral("Impossible de charger le client."));
    }
    // The depot is optional; without one there is nothing to read.
    if (!quotation.warehouseId)
        co_return;
    try {
        DepotController* depots = m_container.notifier(depotControllerProvider);
        QCoro::Task<PaginatedResponse<Depot>> page = depots->fetchPage(0, kStoredLookupSize);
        const std::optional<Depot> found = withId((co_await page).content, *quotation.warehouseId);
        if (!self)
            co_return;
        m_header->setDepot(found);
    } catch (const std::exception&) {
        if (self)
            SnackbarUtil::showError(this, QStringLiteral("Impossible de charger le dépôt."));
    }
}

// Takes a snapshot of what is on the page together with the quotation it came from. The number and
// date fields are not read here, so a new editable field has to be added to this method to reach
// the save.
QuotationForm QuotationDetailPage::form() const
{
    QuotationForm form;
    form.loaded = m_quotation;
    form.client = m_header->client();
    form.depot = m_header->depot();
    form.validUntil = m_header->validUntilField()->text();
    form.projectName = m_header->projectField()->text();
    form.siteAddress = m_header->siteAddressField()->text();
    form.note = m_header->noteField()->toPlainText();
    form.depositText = m_header->depositField()->text();
    form.lines = m_lines;
    return form;
}

double QuotationDetailPage::estimateTotalTtc() const { return QuotationDraft::estimateTotalTtc(m_lines); }

// Uses the rate as typed at this moment, not the stored one, so the pill follows the field before
// any save.
double QuotationDetailPage::depositAmount() const
{
    return QuotationDraft::depositAmount(
        QuotationDraft::depositRate(m_header->depositField()->text()), estimateTotalTtc());
}

// Receives both new lines and edited ones: editLine() puts a line back in the panel, and its
// proposal returns here, where addOrReplace() settles which of the two it is.
void QuotationDetailPage::addOrReplaceFromQuickAdd(const QuotationQuickAddArgs& args)
{
    if (isReadonly())
        return;
    QuotationDraft::addOrReplace(m_lines, QuotationDraft::lineFromProposal(args));
    refreshLines();
    refreshTotals();
    editTyped();
}

void QuotationDetailPage::removeLine(int index)
{
    if (isReadonly() || index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    refreshLines();
    refreshTotals();
    editTyped();
}

// Only copies the line into the panel. m_lines keeps it unchanged until the panel proposes it
// again, so giving up the edit loses nothing.
void QuotationDetailPage::editLine(int index)
{
    if (isReadonly() || index < 0 || index >= m_lines.size())
        return;
    m_quickAdd->prefillFromLine(m_lines.at(index));
}

// Checks first and sends second: a refused form leaves no busy state behind. The form is read
// once, so what is checked is what is sent, even if the user types on while the save runs.
void QuotationDetailPage::save()
{
    if (isReadonly() || m_busy.saving)
        return;
    const QuotationForm current = form();
    if (const std::optional<QString> error = QuotationDraft::saveError(current)) {
        SnackbarUtil::showError(this, *error);
        return;
    }
    // A new quotation has none until its creation is confirmed; then its saves are updates.
    const std::optional<qint64> updateId = m_quotation ? m_quotation->id : std::nullopt;
    // Set before the task starts, so a second press returns at the top. saveNow() clears it when
    // an answer comes, the handler below when an exception does.
    m_busy.saving = true;
    refreshStatusActions();
    startTask(
        this, saveNow(QuotationDraft::toSave(current), updateId), [] {},
        [this](const std::exception_ptr& error) {
            // Everything typed stays on the page.
            m_busy.saving = false;
            refreshStatusActions();
            SnackbarUtil::showException(this, error);
        });
}

// One press of "Enregistrer" is one intent: a lost answer keeps its key for the retry, and the
// page reads the server back before it says anything.
QCoro::Task<> QuotationDetailPage::saveNow(Quotation quotation, std::optional<qint64> updateId)
{
    // Sends the body in one or two writes, then turns the result into a message and either leaves
    // the page or stays on it.
    QPointer<QuotationDetailPage> self = this;
    // In the user's unconfirmed writes, with what it sent: one per body for an update, one for the
    // creation until the server has the quotation, so the page left and opened again goes under
    // its key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = updateId ? quotationTarget(*updateId, u"update") : quotationCreateTarget();
    // What an earlier attempt sent without a confirmed outcome, or empty; comparing it with the
    // current body decides below which key the write goes under.
    const std::optional<Quotation> unconfirmed = writes.first<Quotation>(target);
    // Another body after a lost answer is another intent; the same body again goes under its key.
    if (updateId && (!unconfirmed || !sameBody(*unconfirmed, quotation)))
        writes.forget(target);
    // A creation left unconfirmed goes again as it was first sent, under its key, so the server makes
    // one quotation; what was typed since follows as that quotation's update.
    std::optional<Quotation> typedSince;
    if (!updateId && unconfirmed && !sameBody(*unconfirmed, quotation)) {
        // The new body must be moved out before quotation is overwritten. If A was sent without an
        // answer and B is typed now, A goes again as the creation and B waits in typedSince.
        typedSince = std::move(quotation);
        quotation = *unconfirmed;
    }
    // Taken after the forget above, so a changed update gets a new key while an unchanged one gets
    // its kept key back.
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<Quotation>> saving = saveQuotation(&m_controller, intent, quotation, updateId);
    WriteResult<Quotation> result = co_await saving;
    // Recorded before the check on the page, so closing it during the save still keeps a pending
    // write for the next opening, and clears a settled one.
    if (intent.isPending())
        writes.keep(target, quotation);
    else
        writes.forget(target);
    if (!self)
        co_return;
    // The second write needs the id made by the first. If the creation failed, it is skipped and
    // the creation's result is reported below; what was typed is still in the fields.
    if (typedSince && result.isSaved() && result.record && result.record->id) {
        // From here the page holds a quotation the server made: a failed update is retried as one.
        m_quotation = *result.record;
        const QString updating = quotationTarget(*result.record->id, u"update");
        writes.forget(updating);
        const WriteIntent update = writes.take(updating);
        QCoro::Task<WriteResult<Quotation>> sending
            = saveQuotation(&m_controller, update, *typedSince, result.record->id);
        // Overwrites the creation's result, so the message and the decision to leave depend on the
        // update. With A created and B refused, the page stays open and shows B's refusal.
        result = co_await sending;
        if (update.isPending())
            writes.keep(updating, *typedSince);
        else
            writes.forget(updating);
        if (!self)
            co_return;
    }
    // Both writes are over, so saving is possible again on every path below that stays on the
    // page.
    m_busy.saving = false;
    if (result.isSaved()) {
        // A save can succeed without returning the record; the page then keeps the one it had.
        if (result.record)
            m_quotation = *result.record;
        SnackbarUtil::showSuccess(this, QStringLiteral("Devis enregistré."));
        leave(true);
        co_return;
    }
    // Refused as done while a step is unknown: the step went, before what was typed since.
    if (const std::optional<QuotationStep> step = stepUnknown();
        step && result.status == WriteStatus::alreadyDone && m_quotation && m_quotation->id) {
        std::optional<Quotation> stored;
        try {
            QCoro::Task<Quotation> reading = m_controller.findById(*m_quotation->id);
            stored = co_await reading;
        } catch (const std::exception&) {
            // Unread: the refusal's words below, and the step stays to be settled.
        }
        if (!self)
            co_return;
        // A stored quotation that left the draft state shows that the unknown step went through,
        // so its unconfirmed write is forgotten. If it is still a draft, the general refusal below
        // applies instead.
        if (stored && !stored->isDraft()) {
            m_container.read(unconfirmedWritesProvider).forget(quotationStepTarget(*step, *m_quotation->id));
            // When stepSettled() answers false, the page shows the stored quotation itself and
            // gives the reason for the refusal.
            if (!stepSettled(*step, *stored)) {
                takeQuotation(*stored);
                SnackbarUtil::showError(this, writeFailureWords(result));
            }
            refreshStatusActions();
            co_return;
        }
    }
    refreshStatusActions();
    SnackbarUtil::showError(this, writeFailureWords(result));
    // Done already: the quotation is no draft any more, and the page shows it as it stands.
    if (result.status == WriteStatus::alreadyDone)
        readAgainQuietly();
}

void QuotationDetailPage::close() { leave(false); }

// The flag goes first, because pop() reaches reportClosed() through the signal connected in
// showEvent(). The page pops only when it is the current one, since popping otherwise would close
// another page; in that case, or without a navigator, it reports directly.
void QuotationDetailPage::leave(bool saved)
{
    m_saved = saved;
    Navigator* navigator = Navigator::of(this);
    if (navigator && navigator->currentPage() == this)
        navigator->pop();
    else
        reportClosed();
}

QString QuotationDetailPage::linesPillText() const { return m_linesPill->text(); }
QString QuotationDetailPage::totalPillText() const { return m_totalPill->text(); }
QString QuotationDetailPage::depositPillText() const { return m_depositPill->text(); }

// Redraws the whole page from its members. Loading wins over an error, and the form shows when
// there is neither. Safe to repeat: the status buttons and the cards are rebuilt only when their
// content changed.
void QuotationDetailPage::refresh()
{
    m_body->setCurrentIndex(m_loading ? loadingPage : (m_loadError ? errorPage : formPage));
    const bool readOnly = isReadonly();
    m_header->setReadOnly(readOnly);
    m_quickAdd->setVisible(!readOnly);
    refreshLines();
    refreshTotals();
    refreshStatusActions();
    rebuildCards();
}

// The table and the "no lines" notice take turns, and the rows' editing follows the read-only
// state.
void QuotationDetailPage::refreshLines()
{
    const bool hasLines = !m_lines.isEmpty();
    m_table->setVisible(hasLines);
    m_emptyLines->setVisible(!hasLines);
    m_table->showLines(m_lines, !isReadonly());
}

void QuotationDetailPage::refreshTotals()
{
    m_linesPill->setText(QStringLiteral("Lignes : ") + QString::number(m_lines.size()));
    m_totalPill->setText(
        QStringLiteral("Total TTC : ") + fmtMoney(estimateTotalTtc()) + QStringLiteral(" DT"));
    m_depositPill->setText(QStringLiteral("Acompte : ") + fmtMoney(depositAmount()) + QStringLiteral(" DT"));
}

// m_statusButtons and m_statusActions run in parallel, so one index serves both. The status chip
// is stored with an empty action and matches none; the result is null when the action is not
// offered.
QPushButton* QuotationDetailPage::statusButton(QuotationAction action) const
{
    for (qsizetype i = 0; i < m_statusButtons.size(); ++i)
        if (m_statusActions.at(i) == action)
            return m_statusButtons.at(i);
    return nullptr;
}

void QuotationDetailPage::refreshStatusActions()
{
    // A failed read offers no action but "Fermer": nothing was read to act on.
    const QuotationStatusActions actions
        = m_loadError ? QuotationStatusActions {} : quotationStatusActions(m_quotation, m_busy);
    // Rebuilding would drop the focus and restart a running ring, so an equal set is left alone.
    // The flag is needed for the first call, when an empty set would equal the initial
    // m_shownActions.
    if (m_actionsBuilt && actions == m_shownActions)
        return;
    m_actionsBuilt = true;
    m_shownActions = actions;
    // Hidden at once and deleted later, so a button whose click led to this refresh outlives its
    // own handler.
    for (QPushButton* button : std::as_const(m_statusButtons)) {
        m_actionsRow->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_statusButtons.clear();
    m_statusActions.clear();
    for (const QuotationStatusControl& control : actions.controls) {
        auto* button = new QuotationActionButton(control, m_close->parentWidget());
        // A control without an action is a mere status chip: it gets a fixed name and no click
        // handler.
        if (control.action) {
            button->setObjectName(QStringLiteral("quotationAction_%1").arg(int(*control.action)));
            // Copied out because control belongs to the local actions, which are gone by the time
            // of the click.
            const QuotationAction action = *control.action;
            connect(button, &QPushButton::clicked, this, [this, action] { onStatusAction(action); });
        } else {
            button->setObjectName(QStringLiteral("quotationStatusChip"));
        }
        m_actionsRow->addWidget(button);
        m_statusButtons.append(button);
        m_statusActions.append(control.action);
    }
    // Made after the page, they read after "Fermer".
    QList<QWidget*> stops;
    for (QPushButton* button : std::as_const(m_statusButtons)) {
        // A control that does not take Tab, whatever its kind, is left out of the order.
        if (button->focusPolicy() & Qt::TabFocus)
            stops.append(button);
    }
    tabInPlace(m_close, stops);
    m_hint->setText(actions.hint);
    // Hidden when empty, so it takes no row in the bar.
    m_hint->setVisible(!actions.hint.isEmpty());
}

void QuotationDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At 999 pixels the pills stand above the buttons; at 1000 both share one line.
    m_bottomRow->setDirection(width() < kOneLineBar ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

} // namespace zantiro

/*
 * Edits one stock exit, or shows it read-only once it is validated or cancelled. With an id the
 * page loads the exit and showExit fills the form; without one it starts on today's date and takes
 * the warehouse itself when there is just one. m_lines holds the lines: adding or removing changes
 * that list first, then redrawLines brings rows, buttons and total into step, and scheduleAutosave
 * follows. m_chain holds the exit's id and runs the draft save made on leaving, for which
 * m_unsaved holds the page open.
 */
#include "features/stock/stock_exit/presentation/stock_exit_detail_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/scan_catcher.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/unsaved_edits.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_roles.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"
#include "features/stock/stock_exit/presentation/quick_add_exit_panel.h"
#include "features/stock/stock_exit/presentation/stock_exit_header_card.h"
#include "features/stock/stock_exit/presentation/stock_exit_line_rows.h"
#include "features/stock/stock_exit/providers.h"
#include "features/stock/stock_exit/stock_exit_controller.h"
#include "features/stock/stock_exit/stock_exit_save_chain.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace zantiro {

namespace {

QPushButton* footerButton(const QString& text, const char* name, const char* variant, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("variant", QString::fromLatin1(variant));
    return button;
}

} // namespace

// Members are initialised in the order they are declared, so m_controller and m_params must be
// declared before m_chain, which reads both. The id is taken from m_params because params has been
// moved from by then.
StockExitDetailPage::StockExitDetailPage(
    ProviderContainer& container, StockExitDetailPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_params(std::move(params))
    , m_controller(*container.notifier(stockExitControllerProvider))
    , m_scheduler(*container.read(schedulerProvider))
    , m_clock(*container.read(clockProvider))
    , m_chain(std::make_unique<StockExitSaveChain>(
          m_controller, container.read(unconfirmedWritesProvider), m_params.id))
{
    setObjectName(QStringLiteral("stockExitDetailPage"));
    // Left with an autosave on its timer or on its way, the draft is saved first.
    m_unsaved = new UnsavedEdits(
        this,
        [this] {
            // A draft counts as unsaved while its timer runs or a save is under way, unless the
            // page is already closing or validating, or the form has nothing that can be sent.
            const bool waiting = (m_autosave && m_autosave->isActive()) || m_chain->isSaving();
            return waiting && !m_closing && !m_validating && silentBody(m_chain->id()).has_value();
        },
        [this]() -> QCoro::Task<bool> {
            // The timer is stopped first so that it does not start a second save of the same
            // draft.
            cancelAutosave();
            QPointer<StockExitDetailPage> self = this;
            // The body is built when the chain asks for it, with the id the chain gives, so it
            // carries the fields as they are at that moment. A page that is gone yields no body.
            QCoro::Task<std::optional<StockExit>> saving = m_chain->save(
                [self](std::optional<qint64> id) { return self ? self->silentBody(id) : std::nullopt; });
            const std::optional<StockExit> saved = co_await saving;
            if (self && saved)
                self->m_loaded = *saved;
            // Reports false when nothing was saved, so the caller can tell a failed save from a
            // finished one.
            co_return saved.has_value();
        });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_chip = new QLabel(this);
    m_chip->setObjectName(QStringLiteral("stockExitStatusChip"));
    setRole(m_chip, Role::filledBadge);
    m_chip->hide();
    auto* bar
        = new PageAppBar(QStringLiteral("Bon de sortie"), { m_chip }, true, this, PageAppBar::Look::filled);
    connect(bar->backButton(), &QToolButton::clicked, this, &StockExitDetailPage::closePage);
    column->addWidget(bar);

    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack, 1);
    auto* loading = new QLabel(QStringLiteral("Chargement…"), m_stack);
    loading->setAlignment(Qt::AlignCenter);
    // The order of insertion gives the stack its indexes, used as bare numbers elsewhere: 0 is the
    // loading text, 1 the form added by buildForm, 2 the error view.
    m_stack->addWidget(loading);
    buildForm();
    m_error = new AppErrorState(
        QStringLiteral("Chargement impossible"), QString(), [this] { load(); }, m_stack);
    m_error->setObjectName(QStringLiteral("stockExitLoadError"));
    m_stack->addWidget(m_error);

    const auto shortcut = [this](QKeySequence keys, void (StockExitDetailPage::*action)()) {
        auto* s = new QShortcut(keys, this);
        // The keys act only while the focus is in this page or one of its children, so another
        // page in the same window does not trigger them.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &StockExitDetailPage::saveDraft);
    // Qt tells the main Return key from the keypad's Enter, and the latter can carry the keypad
    // modifier; the three sequences cover these cases.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), &StockExitDetailPage::validateExit);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), &StockExitDetailPage::validateExit);
    shortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)),
        &StockExitDetailPage::validateExit);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), &StockExitDetailPage::addEmptyLine);

    // What a scanner types while the focus is in the body but not in a field primes the quick add.
    new ScanCatcher(m_body, m_clock, [this](const QString& code) { m_quickAdd->primeFromScan(code); });
    // An existing exit is read from the server; a new one opens the form straight away.
    if (m_params.id) {
        load();
    } else {
        m_stack->setCurrentIndex(1);
        pickSingleWarehouse();
    }
    // Runs for both cases, so a page opened read-only has its controls disabled before the exit
    // has arrived.
    applyReadonly();
    redrawFooter();
    // Once shown, the body has the focus so a scanner works at once.
    QTimer::singleShot(0, this, [this] {
        if (m_stack->currentIndex() == 1)
            m_body->setFocus(Qt::OtherFocusReason);
        if (Navigator* navigator = Navigator::of(this))
            connect(navigator, &Navigator::routePopped, this, [this](QWidget* page) {
                if (page == this && m_params.onClosed)
                    std::exchange(m_params.onClosed, {})();
            });
    });
}

// A timer still pending must not start a save for a page that is being destroyed.
StockExitDetailPage::~StockExitDetailPage() { cancelAutosave(); }

void StockExitDetailPage::buildForm()
{
    auto* scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("stockExitScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget(scroll);
    m_body->setObjectName(QStringLiteral("stockExitBody"));
    // The body itself can take the focus, which gives scanned keys a place to land when no field
    // is active.
    m_body->setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    m_header = new StockExitHeaderCard(m_container, m_scheduler, m_body);
    // Today's date is the default for a new exit; showExit replaces it when one is loaded.
    m_header->dateField()->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    connect(m_header, &StockExitHeaderCard::depotPicked, this, [this] { scheduleAutosave(); });
    // m_quickAdd is created further down; the lambda reads the member when the signal arrives, so
    // the order here does no harm.
    connect(m_header, &StockExitHeaderCard::focusArticleRequested, this,
        [this] { m_quickAdd->focusArticleField(); });
    column->addWidget(m_header);

    ArticleController& articles = *m_container.notifier(articleControllerProvider);
    m_quickAdd = new QuickAddExitPanel(
        articles, m_clock, m_scheduler,
        [this](const Article& article, double quantity, double ht, double ttc) {
            addOrReplaceLine(article, quantity, ht, ttc);
        },
        m_body);
    column->addWidget(m_quickAdd);
    auto* divider = new QFrame(m_body);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    m_linesHeader = new ExitLinesHeader(m_body);
    column->addWidget(m_linesHeader);
    // The rows have a layout of their own, so a new one is simply appended and still lands above
    // the spacing and the stretch.
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(1);
    column->addLayout(m_rowsColumn);
    column->addSpacing(60);
    column->addStretch(1);
    scroll->setWidget(m_body);

    // The footer sits beside the scroll area and not inside it, so the total and the buttons stay
    // visible however long the list is.
    auto* form = new QWidget(m_stack);
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    formColumn->addWidget(scroll, 1);

    auto* footer = new QFrame(form);
    footer->setObjectName(QStringLiteral("stockExitFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 8, 12, 8);
    m_addLine = footerButton(QStringLiteral("Ajouter une ligne"), "stockExitAddLine", "outlined", footer);
    connect(m_addLine, &QPushButton::clicked, this, &StockExitDetailPage::addEmptyLine);
    m_total = new QLabel(footer);
    m_total->setObjectName(QStringLiteral("stockExitTotal"));
    m_total->setAlignment(Qt::AlignCenter);
    QFont bold = m_total->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    m_total->setFont(bold);
    m_autosaveNote = new QLabel(footer);
    m_autosaveNote->setObjectName(QStringLiteral("stockExitAutosaveNote"));
    setRole(m_autosaveNote, Role::muted);
    m_save = footerButton(QStringLiteral("Enregistrer  Ctrl+S"), "stockExitSave", "outlined", footer);
    connect(m_save, &QPushButton::clicked, this, &StockExitDetailPage::saveDraft);
    m_validate = footerButton(QStringLiteral("Valider  Ctrl+Entrée"), "stockExitValidate", "filled", footer);
    connect(m_validate, &QPushButton::clicked, this, &StockExitDetailPage::validateExit);
    row->addWidget(m_addLine);
    row->addWidget(m_total, 1);
    row->addWidget(m_autosaveNote);
    row->addWidget(m_save);
    row->addWidget(m_validate);
    formColumn->addWidget(footer);
    m_stack->addWidget(form);
}

bool StockExitDetailPage::isReadonly() const
{
    // A loaded exit that is validated or cancelled closes the page to edits whatever the caller
    // asked for; a new one, with nothing loaded, follows the parameter alone.
    return m_params.readonly || (m_loaded && (m_loaded->isValidated() || m_loaded->isCancelled()));
}

std::optional<qint64> StockExitDetailPage::currentId() const { return m_chain->id(); }

void StockExitDetailPage::load()
{
    // m_params.id must be set: it is dereferenced below without a test. The flag keeps
    // addEmptyLine from adding a line that showExit would then overwrite.
    m_loading = true;
    m_stack->setCurrentIndex(0);
    startTask(
        this, m_controller.findById(*m_params.id), [this](const StockExit& exit) { showExit(exit); },
        [this](const std::exception_ptr& error) { showLoadFailure(error); });
}

void StockExitDetailPage::showExit(const StockExit& exit)
{
    // Set before applyReadonly and redrawLines below, since both ask isReadonly, which reads the
    // loaded status.
    m_loaded = exit;
    // Keeps the day alone: "2024-05-03T00:00:00.000" shows as "2024-05-03", the form midnightOf
    // reads when the exit is sent.
    m_header->dateField()->setText(exit.orderDate.left(10));
    m_header->numberField()->setText(exit.numberBS.value_or(QString()));
    m_header->reasonField()->setText(exit.reason.value_or(QString()));
    m_header->destinationField()->setText(exit.destination.value_or(QString()));
    // A product listed twice counts once: its last values, in its first place.
    m_lines = normalizeLinesReplace(exit.orderDetails);
    // A warehouse that came with the exit is locked; applyReadonly below passes the lock on to the
    // header.
    if (exit.warehouse) {
        m_header->setDepot(*exit.warehouse);
        m_depotLocked = true;
    }
    const QString status = exit.status.value_or(QString());
    // A status without words of its own is shown as received, and an absent or empty one as a
    // dash.
    m_chip->setText(exit.statusWords().value_or(status.isEmpty() ? QStringLiteral("-") : status));
    m_chip->show();
    m_loading = false;
    m_stack->setCurrentIndex(1);
    applyReadonly();
    redrawLines();
    m_body->setFocus(Qt::OtherFocusReason);
}

void StockExitDetailPage::showLoadFailure(const std::exception_ptr& error)
{
    // Cleared here as well as in showExit, so that a failed load does not leave the page marked as
    // loading.
    m_loading = false;
    m_error->setMessage(
        SnackbarUtil::extractMessage(error) + QStringLiteral("\nVérifiez la connexion puis réessayez."));
    m_stack->setCurrentIndex(2);
}

void StockExitDetailPage::pickSingleWarehouse()
{
    DepotController* depots = m_container.notifier(depotControllerProvider);
    startTask(
        this, depots->fetchPage(0, StockExitHeaderCard::kDepotPageSize),
        [this](const PaginatedResponse<Depot>& page) {
            // The answer is dropped if a warehouse was chosen while it was on its way, or if there
            // is more than one to choose from.
            if (page.content.size() != 1 || m_header->depot())
                return;
            m_header->setDepot(page.content.first());
            m_depotLocked = true;
            applyReadonly();
        },
        [](const std::exception_ptr&) {});
}

// Brings the controls into line with isReadonly and the warehouse lock. Call it after a change to
// the loaded exit or to the lock, since nothing here watches them.
void StockExitDetailPage::applyReadonly()
{
    const bool readonly = isReadonly();
    m_header->setState(m_params.id.has_value(), readonly, m_depotLocked);
    m_quickAdd->setReadonly(readonly);
    m_addLine->setEnabled(!readonly);
    m_save->setEnabled(!readonly);
    // Validating needs a line as well; redrawLines repeats this test whenever the list changes.
    m_validate->setEnabled(!readonly && !m_lines.isEmpty());
    if (readonly)
        cancelAutosave();
}

// The new figures replace the old ones and are not added up: a product listed with 2 and entered
// again with 3 ends at 3. The line keeps its place, its server id and its piece count.
void StockExitDetailPage::addOrReplaceLine(const Article& article, double quantity, double ht, double ttc)
{
    const qint64 productId = article.id.value_or(0);
    const double totalHt = ht * quantity;
    const double totalTtc = ttc * quantity;
    auto found = std::find_if(m_lines.begin(), m_lines.end(),
        [productId](const StockExitLine& line) { return line.key() == productId; });
    if (found != m_lines.end()) {
        *found = found->copyWith(quantity, ht, ttc, totalHt, totalTtc);
    } else {
        StockExitLine line;
        line.productId = productId;
        line.product = article;
        line.quantity = quantity;
        line.numberPiece = 1;
        line.unitCostHt = ht;
        line.unitCostTtc = ttc;
        line.lineTotalHt = totalHt;
        line.lineTotalTtc = totalTtc;
        m_lines.append(line);
    }
    SnackbarUtil::showSuccess(
        this, article.reference + QStringLiteral(" ajouté"), std::chrono::milliseconds(kAddedMessageMs));
    // Marked before the redraw at the end, which reads the set; the scheduled call takes the mark
    // off and draws again.
    m_highlighted.insert(productId);
    m_scheduler.schedule(std::chrono::milliseconds(kHighlightMs), this, [this, productId] {
        m_highlighted.remove(productId);
        redrawLines();
    });
    redrawLines();
    scheduleAutosave();
}

void StockExitDetailPage::addEmptyLine()
{
    // While loading, a line added now would be lost when showExit replaces the list.
    if (isReadonly() || m_loading)
        return;
    // The line has no product yet, and formCheckFailure refuses the form as long as it stays that
    // way.
    StockExitLine line;
    line.quantity = 1;
    line.numberPiece = 1;
    m_lines.append(line);
    redrawLines();
    scheduleAutosave();
}

void StockExitDetailPage::removeLine(int index)
{
    // The index comes from the row that was clicked, so it is checked against the list as it is
    // now.
    if (isReadonly() || index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    redrawLines();
    scheduleAutosave();
}

void StockExitDetailPage::redrawLines()
{
    // Rows are kept and shown another line when they can, so a scan on a long exit touches little.
    const bool readonly = isReadonly();
    // A row gets its delete action when it is made, so a change between editable and read-only
    // means making the rows anew.
    if (readonly != m_rowsReadonly) {
        for (StockExitLineReadonlyRow* row : std::as_const(m_rows))
            row->deleteLater();
        m_rows.clear();
        m_rowsReadonly = readonly;
    }
    // Surplus rows go from the end: with A, B, C and B removed, the third row goes and the second
    // is given C. deleteLater matters because the call may come from the click of the very row
    // being dropped.
    while (m_rows.size() > m_lines.size())
        m_rows.takeLast()->deleteLater();
    const qsizetype kept = m_rows.size();
    for (int i = 0; i < m_lines.size(); ++i) {
        const StockExitLine& line = m_lines.at(i);
        if (i < m_rows.size()) {
            m_rows.at(i)->setLine(line);
        } else {
            std::function<void()> onDelete;
            // The index is captured and not the line, which stays right because row i is given
            // line i at every redraw.
            if (!readonly)
                onDelete = [this, i] { removeLine(i); };
            auto* row = new StockExitLineReadonlyRow(line, std::move(onDelete), m_body);
            connect(row, &StockExitLineReadonlyRow::doubleClicked, this, [this, i] {
                // The row may outlast its line for a moment, hence the test before reading the
                // list.
                if (i < m_lines.size())
                    m_quickAdd->prefillFromLine(m_lines.at(i));
            });
            m_rowsColumn->addWidget(row);
            m_rows.append(row);
        }
        const std::optional<qint64> key = line.key();
        m_rows.at(i)->setHighlighted(key && m_highlighted.contains(*key));
    }
    // Rows made now go last in the window's chain: Tab takes them under the lines' header again.
    if (m_rows.size() > kept) {
        QList<QWidget*> stops;
        for (StockExitLineReadonlyRow* row : std::as_const(m_rows))
            stops.append(row->deleteButton());
        tabInPlace(m_linesHeader, std::move(stops));
    }
    m_linesHeader->setVisible(!m_lines.isEmpty());
    m_validate->setEnabled(!readonly && !m_lines.isEmpty());
    redrawFooter();
}

void StockExitDetailPage::redrawFooter()
{
    // The total goes through the same normalisation as the exit that is sent, so both agree when a
    // product is listed twice.
    m_total->setText(
        QStringLiteral("Total TTC : ") + fixedDecimals(footerTotalTtc(m_lines), 3) + QStringLiteral(" TND"));
    m_autosaveNote->setVisible(m_lastAutosave.has_value());
    if (m_lastAutosave)
        m_autosaveNote->setText(QStringLiteral("Brouillon enregistré ")
            + m_lastAutosave->time().toString(QStringLiteral("HH:mm")));
}

StockExitForm StockExitDetailPage::form() const
{
    StockExitForm form;
    // The id comes from the chain and not from the page's parameters, which for a new exit hold
    // none.
    form.id = m_chain->id();
    form.number = m_header->numberField()->text();
    form.date = m_header->dateField()->text();
    form.reason = m_header->reasonField()->text();
    form.destination = m_header->destinationField()->text();
    form.depot = m_header->depot();
    form.lines = m_lines;
    return form;
}

std::optional<StockExit> StockExitDetailPage::silentBody(std::optional<qint64> id) const
{
    StockExitForm now = form();
    // Gives no body, and so no save, when the page is read-only, has no warehouse or has no line;
    // it shows no message about it.
    if (isReadonly() || !now.depot || now.lines.isEmpty())
        return std::nullopt;
    // The id handed in replaces the one form() read, so the caller decides which exit the body is
    // for.
    now.id = id;
    return stockExitFromForm(now);
}

void StockExitDetailPage::closePage()
{
    if (m_closing)
        return;
    // The page closes inside the callback, which lets m_unsaved finish a waiting save before it.
    m_unsaved->leave([this] {
        // Tested again because two clicks on the back button can both get past the first test
        // while a save is running; the page must be popped once.
        if (m_closing)
            return;
        // Set before the pop, which also makes the test given to m_unsaved report nothing left to
        // save.
        m_closing = true;
        cancelAutosave();
        if (Navigator* navigator = Navigator::of(this))
            navigator->pop();
    });
}

} // namespace zantiro

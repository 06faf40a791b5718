/*
 * Builds the editor page of a sale and redraws it from a small shared state: the lines, the sale
 * last held by the save chain, the document type in the header card and the fiscal settings. The
 * constructor builds the widgets, then subscribes, then starts the load, and that order matters
 * because the callbacks write to the widgets. Proposals from the quick-add panel and deletions
 * from the rows change the line list, which raises a generation number, redraws the page and
 * schedules an autosave. Totals compare that generation with the one of the loaded sale to tell
 * edited lines from stored ones.
 */
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/app_context/public/providers.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/unsaved_edits.h"
#include "core/async/widget_task.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/company/public/providers.h"
#include "features/selling/editor/presentation/sale_editor_settlement.h"
#include "features/selling/editor/presentation/sale_lines_view.h"
#include "features/selling/editor/presentation/selling_header_card.h"
#include "features/selling/editor/presentation/selling_quick_add_panel.h"
#include "features/selling/public/selling_providers.h"
#include "features/selling/public/vente_controller.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

#include <cmath>

namespace zantiro {

namespace {

// Width in pixels below which the bottom bar stacks its buttons under the totals: 599 stacks, 600
// stays in a row.
constexpr int kNarrowPage = 600;
constexpr std::chrono::milliseconds kAddedNote { 800 };

// Dinar amounts are shown with three decimals, the dinar being divided into 1000 millimes.
QString tnd(double amount) { return fixedDecimals(amount, 3) + QStringLiteral(" TND"); }

} // namespace

// The initialisers read m_params, not params, which has been moved from by then. m_isEdit and
// m_saves depend on it, so m_params, m_isEdit and m_saves must stay declared in that order in the
// class. A correction counts as not editing even when a saleId is given, so its save chain starts
// without an id.
SellingDetailPage::SellingDetailPage(
    ProviderContainer& container, SellingDetailPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_scheduler(*container.read(schedulerProvider))
    , m_clock(*container.read(clockProvider))
    , m_controller(*container.notifier(venteControllerProvider))
    , m_params(std::move(params))
    , m_isEdit(m_params.saleId && !m_params.isCorrectionMode)
    , m_saves(
          m_controller, container.read(unconfirmedWritesProvider), m_isEdit ? m_params.saleId : std::nullopt)
{
    setObjectName(QStringLiteral("sellingDetailPage"));
    // Left with an autosave on its timer or on its way, the draft is saved first.
    m_unsaved = new UnsavedEdits(
        this,
        [this] {
            // Work is waiting when the autosave timer runs or a save is under way. It does not
            // count once an explicit save has set m_leaving, as that save already takes care of
            // the content.
            const bool waiting = (m_autosave && m_autosave->isActive()) || m_saves.isSaving();
            return waiting && !m_leaving && canSaveSilently();
        },
        [this]() -> QCoro::Task<bool> {
            // The timer is stopped before the save starts, so that it does not fire a second save
            // of the same draft while this one is awaited.
            cancelAutosave();
            QCoro::Task<bool> saving = saveDraftSilent();
            co_return co_await saving;
        });
    buildBody();
    // The callback is empty because nothing is redrawn when the user changes; holding the
    // subscription is what matters.
    m_userSubscription = m_container.listen(currentUserProvider, [](const AsyncValue<CurrentUser>&) {});
    m_settingsSubscription = m_container.listen(
        companyFiscalSettingsControllerProvider,
        [this](const AsyncValue<CompanyFiscalSettings>& state) {
            // An error drops the settings even if an earlier value is still held, and totals()
            // then passes a null pointer to the calculation. Only the bottom bar depends on the
            // settings, so the rows are not redrawn.
            m_settings = state.hasValue() && !state.hasError() ? std::optional(*state.value()) : std::nullopt;
            refreshBottomBar();
        },
        true);

    const auto shortcut = [this](const QKeySequence& keys, auto action) {
        auto* key = new QShortcut(keys, this);
        // The keys work while the focus is on the page or inside it, so they do not act for other
        // widgets of the same window.
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        // isReadonly() is false for any correction, whatever its type, so the ticket test is
        // needed beside it to stop a correction whose type is a receipt.
        if (!isReadonly() && !isTicket())
            onSaveDraft();
    });
    // Qt reports the main Enter key and the keypad one as two different keys, so both get a
    // shortcut.
    for (const Qt::Key enter : { Qt::Key_Return, Qt::Key_Enter })
        shortcut(QKeySequence(Qt::CTRL | enter), [this] {
            if (!m_params.isCorrectionMode && !isReadonly() && !isTicket())
                onValidate();
        });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (!isReadonly())
            m_quickAdd->focusArticleDropdown();
    });
    // Comes last: it fills the header card and refreshes the whole page, which needs the widgets
    // made by buildBody().
    start();
}

SellingDetailPage::~SellingDetailPage() { cancelAutosave(); }

// Creates the widgets once; their later texts, visibility and enabled state come from refresh()
// and refreshBottomBar(). Creation order also sets the default Tab order, so moving a block can
// change how the keyboard walks through the page.
void SellingDetailPage::buildBody()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    setRole(bar, Role::appBar);
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 16, 8);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("editorBack"));
    back->setAutoRaise(true);
    back->setIcon(AppIcons::icon(AppIcon::back, AppTheme::colors().onPrimary));
    back->setToolTip(QStringLiteral("Retour"));
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QToolButton::clicked, this, &SellingDetailPage::leave);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("editorTitle"));
    AppTheme::applyTextStyle(m_title, TextStyle::titleMedium);
    m_statusChip = new QLabel(bar);
    m_statusChip->setObjectName(QStringLiteral("editorStatus"));
    m_statusChip->setVisible(m_isEdit);
    barRow->addWidget(back);
    barRow->addWidget(m_title, 1);
    buildAppBarPdfButtons(barRow);
    barRow->addWidget(m_statusChip);
    column->addWidget(bar);

    // Pages are added in the order loading, error, form, and refresh() picks them by the indexes
    // 0, 1 and 2. Another page must be added after these, or the indexes there changed too.
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new CircularProgressIndicator(loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    m_error = new QLabel(m_body);
    m_error->setObjectName(QStringLiteral("editorLoadError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_body->addWidget(m_error);

    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(12, 12, 12, 0);
    contentColumn->setSpacing(12);
    // Made here, where it reads, so its sections built later take Tab at this place.
    m_documentsBox = new QWidget(content);
    m_documentsBox->setObjectName(QStringLiteral("editorDocuments"));
    m_documentsBox->hide();
    m_documents = new QVBoxLayout(m_documentsBox);
    m_documents->setContentsMargins(0, 0, 0, 0);
    m_documents->setSpacing(12);
    contentColumn->addWidget(m_documentsBox);
    m_header = new SellingHeaderCard(m_container, m_scheduler, m_isEdit, content);
    m_quickAdd = new SellingQuickAddPanel(m_container, m_scheduler, m_clock, content);
    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    m_linesView = new SaleLinesView(content);
    contentColumn->addWidget(m_header);
    contentColumn->addWidget(m_quickAdd);
    contentColumn->addWidget(divider);
    contentColumn->addWidget(m_linesView);
    contentColumn->addSpacing(60);
    // Takes the spare height, so a document with few lines stays at the top instead of being
    // spread over the viewport.
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("editorBottomBar"));
    bottom->setFrameShape(QFrame::StyledPanel);
    m_bottomRow = new QBoxLayout(QBoxLayout::LeftToRight, bottom);
    m_bottomRow->setContentsMargins(12, 8, 12, 8);
    auto* summary = new QVBoxLayout;
    summary->setSpacing(2);
    // Makes a label of the summary and appends it at once, so the order of the calls below is the
    // order on screen from top to bottom.
    const auto label = [&](const char* name) {
        auto* l = new QLabel(bottom);
        l->setObjectName(QLatin1StringView(name));
        summary->addWidget(l);
        return l;
    };
    m_total = label("editorTotal");
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    m_stamp = label("editorStamp");
    m_payment = label("editorPayment");
    m_note = label("editorNote");
    m_draftTime = label("editorDraftTime");
    m_draftUnconfirmed = label("editorDraftUnconfirmed");
    // By default a QLabel guesses whether its text is rich text; plain text makes any tags in a
    // message appear as they are.
    m_draftUnconfirmed->setTextFormat(Qt::PlainText);
    m_draftUnconfirmed->setWordWrap(true);
    setRole(m_draftUnconfirmed, Role::notice);
    setTone(m_draftUnconfirmed, Tone::warning);
    m_draftUnconfirmed->hide();
    m_bottomRow->addLayout(summary, 1);
    // The callback reloads the document by its id, so it may run only once the save chain has an
    // id.
    m_settlement = new SaleEditorSettlement(m_container, *this, [this] { loadSale(); });
    m_bottomRow->addWidget(m_settlement->button());
    buildIssueInvoiceButton(bottom);
    m_save = new QPushButton(bottom);
    m_save->setObjectName(QStringLiteral("editorSave"));
    m_save->setText(m_params.isCorrectionMode ? QStringLiteral("Enregistrer correction  Ctrl+S")
                                              : QStringLiteral("Enregistrer  Ctrl+S"));
    connect(m_save, &QPushButton::clicked, this, &SellingDetailPage::onSaveDraft);
    m_bottomRow->addWidget(m_save);
    m_validate = new QPushButton(QStringLiteral("Valider  Ctrl+Entrée"), bottom);
    m_validate->setObjectName(QStringLiteral("editorValidate"));
    m_validate->setVisible(!m_params.isCorrectionMode);
    connect(m_validate, &QPushButton::clicked, this, &SellingDetailPage::onValidate);
    m_bottomRow->addWidget(m_validate);
    column->addWidget(bottom);

    connect(m_header, &SellingHeaderCard::clientChanged, this, &SellingDetailPage::scheduleAutosave);
    connect(m_header, &SellingHeaderCard::depotChanged, this, &SellingDetailPage::scheduleAutosave);
    // The type decides whether the page is read-only, how totals are computed and which notes
    // appear, so a change redraws everything.
    connect(m_header, &SellingHeaderCard::docTypeChanged, this, &SellingDetailPage::refresh);
    connect(m_header, &SellingHeaderCard::focusArticleRequested, m_quickAdd,
        &SellingQuickAddPanel::focusArticleDropdown);
    connect(m_quickAdd, &SellingQuickAddPanel::proposed, this, &SellingDetailPage::receiveProposal);
    connect(m_quickAdd, &SellingQuickAddPanel::changed, this, &SellingDetailPage::scheduleAutosave);
    connect(m_linesView, &SaleLinesView::deleteRequested, this, &SellingDetailPage::deleteLine);
    connect(m_linesView, &SaleLinesView::editRequested, this, [this](const Saleligne& line) {
        if (!isReadonly())
            m_quickAdd->prefillFromLine(line);
    });
}

// Sets the defaults, today's date and a delivery note, then takes one of three paths. A new draft
// is ready at once, while the two others stay on the loading page until their task ends. The
// closing refresh() also displays the error that initCorrection() can set without starting a task.
void SellingDetailPage::start()
{
    m_header->setDateText(saleDateText(m_clock.now().date()));
    m_header->setDocType(DocType::deliveryNote);
    if (m_params.isCorrectionMode) {
        initCorrection();
    } else if (m_isEdit) {
        loadSale();
    } else {
        m_loading = false;
        ready();
    }
    refresh();
}

// Needs an id in the save chain, as the optional is dereferenced unchecked. m_loading is not
// raised here, so a reload keeps the form visible until the answer comes; a failure then replaces
// the form with the error page.
void SellingDetailPage::loadSale()
{
    startTask(
        this, m_controller.findById(*m_saves.saleId()), [this](const SalePtr& sale) { showLoaded(sale); },
        [this](const std::exception_ptr& error) {
            m_loading = false;
            m_loadError = QStringLiteral("Erreur de chargement : ") + SnackbarUtil::extractMessage(error);
            refresh();
        });
}

// Replaces the whole form with the stored sale, including the lines being edited. The sale goes
// into the save chain first, since isReadonly(), totals() and the title read it from there.
void SellingDetailPage::showLoaded(const SalePtr& sale)
{
    m_saves.setSaved(sale);
    m_header->setCode(sale->code.value_or(QString()));
    m_header->setDateText(saleDateText(sale->saleDate.dateTime.date()));
    m_lines = sale->saleDetails;
    // Equal generations mean the lines are those of the stored sale. From 4, both become 5 here;
    // adding a line then makes 6 against 5, and totals() reports the lines as changed.
    m_savedGeneration = ++m_linesGeneration;
    m_header->setClient(sale->client);
    m_header->setDepot(sale->warehouse);
    m_header->setDocType(sale->documentType);
    m_loadedType = sale->documentType;
    m_loading = false;
    m_loadError.clear();
    ready();
    refresh();
}

// Fills a new form from the source document. The source is kept in m_sourceSale and not in the
// save chain, so the correction is not taken for an already stored sale.
void SellingDetailPage::initCorrection()
{
    if (!m_params.correctionSaleId) {
        m_loading = false;
        m_loadError = QStringLiteral("Correction : correctionSaleId manquant.");
        return;
    }
    startTask(
        this, m_controller.findFullById(*m_params.correctionSaleId),
        [this](const SalePtr& source) {
            m_sourceSale = source;
            m_header->setClient(source->client);
            m_header->setDepot(source->warehouse);
            m_header->setDocType(source->documentType);
            m_header->setCode(QString());
            m_lines.clear();
            for (const Saleligne& original : source->saleDetails) {
                // A fresh line takes over just the article, price, rates and quantity; anything
                // else the original line holds, such as its stored totals, is left behind.
                Saleligne line;
                line.productId = original.productId;
                line.productName = original.productName;
                line.unitPriceHt = original.unitPriceHt;
                line.tvaRate = original.tvaRate;
                line.fodecRate = original.fodecRate;
                line.discountRate = original.discountRate;
                // The sign is dropped, so a source quantity of -3 is entered as 3. It must be set
                // before the totals are computed from it on the next line.
                line.quantity = std::abs(original.quantity);
                line.computeTotalsFallback();
                m_lines.append(line);
            }
            // Only the line generation moves, here from 0 to 1 with the saved one still at 0, so
            // totals() treats these lines as changed rather than stored.
            ++m_linesGeneration;
            m_loading = false;
            m_loadError.clear();
            ready();
            refresh();
        },
        [this](const std::exception_ptr& error) {
            m_loading = false;
            m_loadError = QStringLiteral("Erreur chargement vente à corriger : ")
                + SnackbarUtil::extractMessage(error);
            refresh();
        });
}

// The focus request is queued because callers run ready() before refresh(). By the time the event
// loop delivers it, refresh() has switched the stack from the loading page to the form, where a
// field can take the focus.
void SellingDetailPage::ready()
{
    QMetaObject::invokeMethod(
        this, [this] { m_header->takeStartFocus(); }, Qt::QueuedConnection);
}

// Reads the type currently chosen in the header card, which may differ from that of the saved
// sale.
bool SellingDetailPage::isTicket() const { return m_header->docType() == DocType::receipt; }

bool SellingDetailPage::isValidated() const
{
    const SalePtr sale = m_saves.saved();
    return sale && sale->docStatus == DocStatus::VALIDATED;
}

bool SellingDetailPage::isReadonly() const
{
    // Tested first, so that a correction stays editable whatever type it took over from its
    // source.
    if (m_params.isCorrectionMode)
        return false;
    const SalePtr sale = m_saves.saved();
    return isTicket()
        || (sale && (sale->docStatus == DocStatus::VALIDATED || sale->docStatus == DocStatus::CANCELED));
}

bool SellingDetailPage::isInvoiceDoc() const
{
    const SalePtr sale = m_saves.saved();
    // Either the stored type or the chosen one is enough, so a saved invoice still counts as one
    // if the header card shows another type.
    return (sale && sale->documentType == DocType::invoice) || m_header->docType() == DocType::invoice;
}

SaleForm SellingDetailPage::form() const
{
    return { m_header->code(), m_header->dateText(), m_header->docType(), m_header->client(),
        m_header->depot(), m_lines };
}

// Works on the normalised lines, the same form the rows show, so the total matches what is on
// screen. The saved sale and the settings may both be null.
DocumentTotals SellingDetailPage::totals() const
{
    const SalePtr sale = m_saves.saved();
    return documentTotals(linesTotalTtc(normalizeLinesReplace(m_lines)), isInvoiceDoc(), sale.get(),
        m_linesGeneration != m_savedGeneration, m_settings ? &*m_settings : nullptr);
}

// Falls back from the code to the id while the sale has no code or is not loaded yet: a sale with
// id 57 reads "Vente #57" until its code is known.
QString SellingDetailPage::titleText() const
{
    if (m_params.isCorrectionMode) {
        QString source = QStringLiteral("-");
        if (m_sourceSale && m_sourceSale->code)
            source = *m_sourceSale->code;
        else if (m_params.correctionSaleId)
            source = QString::number(*m_params.correctionSaleId);
        return QStringLiteral("Correction (vente #") + source + QLatin1Char(')');
    }
    if (m_isEdit) {
        const SalePtr sale = m_saves.saved();
        return QStringLiteral("Vente #")
            + (sale && sale->code ? *sale->code : QString::number(m_params.saleId.value_or(0)));
    }
    return QStringLiteral("Nouvelle vente");
}

// Redraws the whole page from the current state. It keeps no state of its own, so it can be called
// after any change, but the change must be made first.
void SellingDetailPage::refresh()
{
    m_title->setText(titleText());
    if (m_isEdit) {
        const SalePtr sale = m_saves.saved();
        m_statusChip->setText(
            sale && sale->docStatus ? DocStatusX::name(*sale->docStatus) : QStringLiteral("-"));
    }
    // Loading wins over an error, and the form shows only when neither applies. Code that sets
    // m_loadError must therefore also clear m_loading for the message to appear.
    m_body->setCurrentIndex(m_loading ? 0 : (!m_loadError.isEmpty() ? 1 : 2));
    m_error->setText(m_loadError);
    const bool readOnly = isReadonly();
    const SalePtr sale = m_saves.saved();
    // The status is tested apart from isReadonly(), which is also true for a ticket and would then
    // lock the very type field needed to leave ticket mode.
    const bool lockedByStatus
        = sale && (sale->docStatus == DocStatus::VALIDATED || sale->docStatus == DocStatus::CANCELED);
    // A Ticket chosen here can be changed back; a document opened as a Ticket cannot.
    const bool typeStaysEnabled
        = !m_params.isCorrectionMode && !lockedByStatus && m_loadedType != DocType::receipt;
    m_header->setReadOnly(readOnly, typeStaysEnabled);
    m_quickAdd->setReadOnly(readOnly);
    m_linesView->showLines(normalizeLinesReplace(m_lines), m_recentKeys, readOnly);
    refreshDocuments();
    refreshBottomBar();
}

void SellingDetailPage::refreshBottomBar()
{
    if (!m_total)
        return;
    const DocumentTotals t = totals();
    m_total->setText(QStringLiteral("Total TTC : ") + tnd(t.total));
    m_stamp->setText(QStringLiteral("dont timbre fiscal : ") + tnd(t.stamp));
    // A document without stamp duty hides this label instead of showing a zero amount.
    m_stamp->setVisible(t.stamp > 0);
    m_payment->setText(QStringLiteral("Règlement : Espèces"));
    m_payment->setVisible(!isTicket() && !m_params.isCorrectionMode);
    QStringList notes;
    if (isValidated() && !m_params.isCorrectionMode)
        notes << QStringLiteral("Document VALIDÉ : modification interdite (lecture seule).");
    if (isTicket())
        notes << QStringLiteral("Mode Ticket : lecture seule, enregistrement et validation désactivés.");
    m_note->setText(notes.join(QLatin1Char('\n')));
    m_note->setVisible(!notes.isEmpty());
    const bool showDraft = !m_params.isCorrectionMode && m_lastAutosaveAt;
    m_draftTime->setText(showDraft
            ? QStringLiteral("Brouillon: ") + m_lastAutosaveAt->toString(QStringLiteral("HH:mm"))
            : QString());
    m_draftTime->setVisible(showDraft);
    m_draftUnconfirmed->setText(m_unconfirmedDraft);
    m_draftUnconfirmed->setVisible(!m_unconfirmedDraft.isEmpty() && !isReadonly());
    const bool readOnly = isReadonly();
    m_save->setEnabled(!readOnly && !isTicket());
    // Validation asks for more than saving does: at least one line, and no validation already
    // running, which keeps a second click from starting another.
    m_validate->setEnabled(!readOnly && !isTicket() && !m_validating && !m_lines.isEmpty() && !isValidated());
    m_settlement->refresh(m_params.isCorrectionMode);
}

QPushButton* SellingDetailPage::encaisserButton() const { return m_settlement->button(); }

void SellingDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the direction of the existing layout changes, so the buttons keep their state and order
    // while the page is resized.
    m_bottomRow->setDirection(width() < kNarrowPage ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void SellingDetailPage::receiveProposal(const SellingQuickAddArgs& args)
{
    if (isReadonly())
        return;
    // Returns the index of the line added or replaced, which the next line uses to find its key.
    // The correction flag goes to both calls, so that the line is built and matched under the same
    // mode.
    const int position = addOrReplaceLine(
        m_lines, lineFromProposal(args, m_params.isCorrectionMode), m_params.isCorrectionMode);
    // Marked before linesChanged(), whose refresh() hands the recent keys to the rows; marked
    // afterwards, the line would not be highlighted by that redraw.
    markRecent(naturalKey(m_lines.at(position)));
    linesChanged();
    // A short note that replaces whatever message was shown, so a run of scans stays readable.
    if (SnackbarHost* host = SnackbarHost::of(this))
        host->show(SnackbarOptions { SnackbarKind::info, args.label + QStringLiteral(" ajouté"),
                       AppTheme::colors().snackbar, {}, {}, kAddedNote },
            this);
}

// The row comes from the normalised list, so its position says nothing about m_lines. The line is
// found by its natural key instead, and all lines sharing that key are removed together. An
// unknown key removes nothing.
void SellingDetailPage::deleteLine(const Saleligne& line)
{
    if (isReadonly())
        return;
    const QString key = naturalKey(line);
    m_lines.removeIf([&key](const Saleligne& l) { return naturalKey(l) == key; });
    linesChanged();
}

// To be called after each edit of m_lines. The generation is raised before refresh(), because
// totals() compares it while redrawing.
void SellingDetailPage::linesChanged()
{
    ++m_linesGeneration;
    refresh();
    scheduleAutosave();
}

// Does not redraw by itself when the key is added; the caller does. After 900 ms the key is taken
// out again and the page refreshed, which ends the highlight.
void SellingDetailPage::markRecent(const QString& key)
{
    m_recentKeys.insert(key);
    m_scheduler.schedule(kRecentFlash, this, [this, key] {
        m_recentKeys.remove(key);
        refresh();
    });
}

} // namespace zantiro

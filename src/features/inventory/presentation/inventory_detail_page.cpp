/*
 * Builds the count sheet once, then redraws it from the controller's state: the constructor lays
 * out the widgets, subscribes and starts the read, and render() chooses between progress, error
 * and count. m_shownStatus ties the parts together: unset, no count has been drawn; set to an open
 * status, it lets scans, picks and the status buttons through. On Enter a whole number goes to
 * scanNow() and other text to the quick pick, whose choice goes to pickNow(); both end in
 * countScan() with a quantity read beforehand. A coroutine can outlive the page, so those that use
 * it check a QPointer after each await.
 */
#include "features/inventory/presentation/inventory_detail_page.h"

#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/bottom_sheet.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/scan_catcher.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/inventory/controllers/inventory_detail_controller.h"
#include "features/inventory/presentation/inventory_line_tile.h"
#include "features/inventory/presentation/inventory_quick_pick.h"
#include "features/inventory/presentation/inventory_texts.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace zantiro {

namespace {

// What may be typed as the quantity of a scan: a correction may be negative.
const AmountRule kScanRule { .decimals = 3, .allowNegative = true, .kind = AmountKind::quantity };

const QString kDraft = QStringLiteral("DRAFT");
const QString kInProgress = QStringLiteral("IN_PROGRESS");

// The comparison is exact, so a status other than these two, even one unknown here, locks the
// sheet.
bool isEditable(const QString& status) { return status == kDraft || status == kInProgress; }

// Digits a product id may be: a whole number within 64 bits. Anything else (letters, a 20-digit
// code) is a text for the quick pick.
std::optional<qint64> wholeNumber(const QString& text)
{
    // toLongLong() alone would also take a sign or surrounding blanks; the digit check sends "-5"
    // to the quick pick instead of reading it as an id.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // An empty text passes the loop and is refused here, as is a number above 9223372036854775807.
    // Leading zeros are dropped: "0042" gives 42.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QPushButton* barButton(
    const QString& text, const QIcon& icon, const QString& toolTip, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(icon, text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(toolTip);
    return button;
}

// Both parameters are taken by value, so the coroutine's frame keeps the search service and the
// query alive until the answer is in, even if the picker that asked is gone.
QCoro::Task<QList<CountableProduct>> productsMatching(
    std::shared_ptr<CountableProductSearch> products, QString query)
{
    QCoro::Task<QList<CountableProduct>> searching
        = products->search(query.trimmed(), InventoryDetailPage::kSearchSize);
    co_return co_await searching;
}

} // namespace

// The page keeps references to the container and to the scheduler read from it, so both must
// outlive the page. The controller is held by a QPointer instead and is tested before use.
InventoryDetailPage::InventoryDetailPage(ProviderContainer& container, qint64 inventoryId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_inventoryId(inventoryId)
    , m_controller(container.notifier(inventoryDetailControllerProvider))
    , m_scheduler(*container.read(schedulerProvider))
{
    setObjectName(QStringLiteral("inventoryDetailPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // buildBar() creates m_bar, so it has to run before the bar is added to the column.
    buildBar();
    column->addWidget(m_bar);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("inventoryDetailProgress"));
    // An empty range turns the bar into a busy indicator: the length of a read is not known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    QSizePolicy keepRoom = m_progress->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true); // the sheet does not jump at every reload
    m_progress->setSizePolicy(keepRoom);
    column->addWidget(m_progress);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("inventoryDetailError"));
    m_error->setWordWrap(true);
    m_error->setContentsMargins(16, 16, 16, 16);
    setTone(m_error, Tone::danger);
    keepAlignedToLayout(m_error, Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(m_error);

    // Everything that belongs to a count sits under this one widget, so render() can hide it whole
    // while there is only an error or a first read to show.
    m_content = new QWidget(this);
    auto* body = new QVBoxLayout(m_content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_warehouse = new QLabel(m_content);
    m_warehouse->setObjectName(QStringLiteral("inventoryDetailWarehouse"));
    AppTheme::applyTextStyle(m_warehouse, TextStyle::titleMedium);
    setInk(m_warehouse, AppTheme::colors().textPrimary);
    m_date = new QLabel(m_content);
    m_date->setObjectName(QStringLiteral("inventoryDetailDate"));
    texts->addWidget(m_warehouse);
    texts->addWidget(m_date);
    keepAlignedToLayout(m_warehouse, Qt::AlignLeft | Qt::AlignVCenter);
    keepAlignedToLayout(m_date, Qt::AlignLeft | Qt::AlignVCenter);
    m_chip = new QLabel(m_content);
    m_chip->setObjectName(QStringLiteral("inventoryDetailStatus"));
    setRole(m_chip, Role::chip);
    header->addLayout(texts, 1);
    header->addWidget(m_chip, 0, Qt::AlignVCenter);
    body->addLayout(header);
    buildScanBar(body);
    body->addWidget(kit::divider(m_content));
    m_linesArea = new QScrollArea(m_content);
    m_linesArea->setObjectName(QStringLiteral("inventoryDetailLines"));
    m_linesArea->setWidgetResizable(true);
    m_linesArea->setFrameShape(QFrame::NoFrame);
    auto* lines = new QWidget(m_linesArea);
    m_linesLayout = new QVBoxLayout(lines);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(0);
    // The stretch stays the last item, because placeTiles() inserts its blocks before it; a short
    // count is thus held at the top instead of being spread over the height.
    m_linesLayout->addStretch(1);
    m_linesArea->setWidget(lines);
    body->addWidget(m_linesArea, 1);
    column->addWidget(m_content, 1);

    // What a scanner types while the focus is on a button or a line of the sheet is a scan too.
    new ScanCatcher(this, *container.read(clockProvider), [this](const QString& code) {
        if (isCounting()) {
            m_scan->setText(code);
            scan();
        }
    });
    // The subscription comes before the load, so no state the load produces is missed, and setId()
    // comes before load(), which is not told which count to read. The closing render() draws the
    // state as it stands without waiting for a notification.
    m_subscription = container.listen(inventoryDetailControllerProvider, [this](const auto&) { render(); });
    m_controller->setId(inventoryId);
    fireAndForget(m_controller->load());
    render();
}

InventoryDetailPage::~InventoryDetailPage()
{
    // The pending call would open a picker on a page that is going away. The picker may have gone
    // already: the QPointer is then null and the delete does nothing.
    cancelQuickPickTimer();
    // The picker belongs to the window: it goes with the sheet it counts for.
    delete m_pick.data();
}

PickSheet* InventoryDetailPage::quickPick() const { return m_pick.data(); }

void InventoryDetailPage::buildBar()
{
    m_more = new QToolButton(this);
    m_more->setObjectName(QStringLiteral("inventoryDetailMore"));
    m_more->setIcon(MaterialIcons::icon(QStringLiteral("more_vert"), AppTheme::colors().textPrimary));
    m_more->setToolTip(QStringLiteral("Plus"));
    m_more->setAccessibleName(QStringLiteral("Plus"));
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setAutoRaise(true);
    setRole(m_more, Role::menuButton);
    m_menu = new QMenu(m_more);
    // Both entries are made once; showCount() then shows the one that fits the status, so the menu
    // never offers both moves together.
    m_startAction
        = m_menu->addAction(MaterialIcons::icon(QStringLiteral("play_arrow"), AppTheme::colors().textPrimary),
            QStringLiteral("Lancer (EN COURS)"));
    m_backToDraftAction
        = m_menu->addAction(MaterialIcons::icon(QStringLiteral("undo"), AppTheme::colors().textPrimary),
            QStringLiteral("Revenir en brouillon"));
    connect(m_startAction, &QAction::triggered, this, &InventoryDetailPage::askStart);
    connect(m_backToDraftAction, &QAction::triggered, this, &InventoryDetailPage::askBackToDraft);
    m_more->setMenu(m_menu);

    m_validate = barButton(QStringLiteral("Valider"),
        MaterialIcons::icon(QStringLiteral("check_circle_outline"), AppTheme::colors().onPrimary),
        QStringLiteral("Clôturer et verrouiller cet inventaire"), "inventoryDetailValidate", this);
    connect(m_validate, &QPushButton::clicked, this, &InventoryDetailPage::askValidate);
    m_cancel = barButton(QStringLiteral("Annuler"), AppIcons::icon(AppIcon::block, AppTheme::colors().error),
        QStringLiteral("Annuler et verrouiller cet inventaire"), "inventoryDetailCancel", this);
    m_cancel->setProperty("variant", QStringLiteral("outlinedDanger"));
    connect(m_cancel, &QPushButton::clicked, this, &InventoryDetailPage::askCancel);

    auto* actions = new QWidget(this);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_more);
    row->addSpacing(6);
    row->addWidget(m_validate);
    row->addSpacing(8);
    row->addWidget(m_cancel);
    row->addSpacing(8);
    m_bar = new PageAppBar(QStringLiteral("Inventaire"), { actions }, true, this);
}

void InventoryDetailPage::buildScanBar(QVBoxLayout* column)
{
    m_scanBar = new QWidget(m_content);
    m_scanBar->setObjectName(QStringLiteral("inventoryScanBar"));
    auto* row = new QHBoxLayout(m_scanBar);
    row->setContentsMargins(16, 0, 16, 12);
    row->setSpacing(8);
    m_scan = new QLineEdit(m_scanBar);
    m_scan->setObjectName(QStringLiteral("inventoryScanField"));
    m_scan->setAccessibleName(QStringLiteral("Référence / Nom / Code-barres"));
    m_scan->setClearButtonEnabled(true);
    m_scan->setMinimumWidth(140);
    // textEdited, unlike textChanged, is not emitted by setText(), so a code put in by the scan
    // catcher does not start the quick pick's pause.
    connect(m_scan, &QLineEdit::textEdited, this, &InventoryDetailPage::scheduleQuickPick);
    connect(m_scan, &QLineEdit::returnPressed, this, &InventoryDetailPage::scan);
    // The starting quantity matches what scanQuantity() gives for an empty field. scanNow() and
    // pickNow() clear the code alone, so a quantity typed here also serves the next scan.
    m_quantity = new QLineEdit(QStringLiteral("1"), m_scanBar);
    m_quantity->setObjectName(QStringLiteral("inventoryScanQuantity"));
    m_quantity->setAccessibleName(QStringLiteral("Qté"));
    m_quantity->setFixedWidth(90);
    m_quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The same rule guides the typing here and the reading in scanQuantity(), so the two agree on
    // decimals and sign.
    AmountInput::attach(m_quantity, kScanRule);
    connect(m_quantity, &QLineEdit::returnPressed, this, &InventoryDetailPage::scan);
    m_add = barButton(QStringLiteral("Ajouter"),
        MaterialIcons::icon(QStringLiteral("qr_code_scanner"), AppTheme::colors().onPrimary), QString(),
        "inventoryScanAdd", m_scanBar);
    connect(m_add, &QPushButton::clicked, this, &InventoryDetailPage::scan);
    m_search
        = barButton(QStringLiteral("Chercher"), AppIcons::icon(AppIcon::search, AppTheme::colors().primary),
            QString(), "inventoryScanSearch", m_scanBar);
    m_search->setProperty("variant", QStringLiteral("outlined"));
    connect(m_search, &QPushButton::clicked, this, &InventoryDetailPage::searchProducts);
    row->addWidget(labelledField(QStringLiteral("Référence / Nom / Code-barres"), m_scan, m_scanBar), 1);
    row->addWidget(labelledField(QStringLiteral("Qté"), m_quantity, m_scanBar));
    row->addWidget(m_add, 0, Qt::AlignBottom);
    row->addWidget(m_search, 0, Qt::AlignBottom);
    column->addWidget(m_scanBar);
}

// What is drawn depends on the state and on whether a count is already on the sheet. A failure
// without a count fills the sheet, while one over a count becomes a message. A value is drawn in
// either case, and a read still running changes nothing but the progress bar once a count is
// there.
void InventoryDetailPage::render()
{
    if (!m_controller)
        return;
    const AsyncValue<Inventory>& state = m_controller->state();
    m_progress->setVisible(state.isLoading());
    if (state.hasError() && m_shownStatus) {
        // A reload failing over a count shown: the count stays with what is typed, and the
        // failure is said beside it, once, instead of a sheet of nothing but an error.
        if (!m_reloadFailureSaid)
            SnackbarUtil::showError(this,
                QStringLiteral("Erreur: ") + failureWords(state.error())
                    + QStringLiteral(" L'inventaire montre le dernier état lu."));
        m_reloadFailureSaid = true;
        m_progress->hide();
        return;
    }
    // Any other state arms the message again, so a later failed reload is said even if the
    // previous one was too.
    m_reloadFailureSaid = false;
    if (state.hasError()) {
        m_shownStatus.reset();
        m_bar->setTitle(QStringLiteral("Inventaire"));
        m_error->setText(QStringLiteral("Erreur: ") + failureWords(state.error()));
        m_error->show();
        m_content->hide();
        hideActions();
        return;
    }
    // A read that works after a failed first one has to take the error away; showCount() brings
    // the content back.
    m_error->hide();
    if (const Inventory* inventory = state.value())
        showCount(*inventory);
    else if (!m_shownStatus) {
        // The first read: nothing but the progress bar. Later reads keep the count shown meanwhile,
        // with the focus and what is being typed.
        m_bar->setTitle(QStringLiteral("Inventaire"));
        m_content->hide();
        hideActions();
    }
}

void InventoryDetailPage::hideActions()
{
    m_more->hide();
    m_validate->hide();
    m_cancel->hide();
}

// This goes by the status last drawn, so what is accepted matches what the user sees, and before
// the first count nothing is.
bool InventoryDetailPage::isCounting() const { return m_shownStatus && isEditable(*m_shownStatus); }

// Draws the head of the sheet, then its lines. For "VALIDATED" the scan bar and the menu are
// hidden, while both status buttons stay in view but disabled; for "DRAFT" the scan bar is there
// and the menu holds the start entry alone.
void InventoryDetailPage::showCount(const Inventory& inventory)
{
    // This must be read before the next line sets the status, and the status must be set before
    // setActionsEnabled(), which reads it through isCounting().
    const bool first = !m_shownStatus;
    m_shownStatus = inventory.status;
    const bool editable = isEditable(inventory.status);
    m_bar->setTitle(inventory.code + QStringLiteral(" • ") + inventory.status);
    m_warehouse->setText(QStringLiteral("Dépôt #") + QString::number(inventory.warehouseId));
    m_date->setText(QStringLiteral("Date: ") + InventoryTexts::day(inventory));
    m_chip->setText(inventory.status);
    m_startAction->setVisible(inventory.status == kDraft);
    m_backToDraftAction->setVisible(inventory.status == kInProgress);
    m_more->setVisible(inventory.status == kDraft || inventory.status == kInProgress);
    m_validate->show();
    m_cancel->show();
    setActionsEnabled();
    m_scanBar->setVisible(editable);
    if (!editable)
        cancelQuickPickTimer();
    showLines(inventory, editable);
    m_content->show();
    // The scan field takes the focus when a count first appears; doing so at later reads would
    // pull the user out of a line being edited.
    if (first && editable)
        m_scan->setFocus(Qt::OtherFocusReason);
}

// Tries the cheapest update first: one tile when the controller names the changed line, then all
// tiles in place when the products and their order are the same, and last a rebuild of the order
// that reuses tiles by product id.
void InventoryDetailPage::showLines(const Inventory& inventory, bool editable)
{
    // A scan or a saved quantity changes one line in its place: only its tile is told, without a
    // walk over the others.
    const QList<InventoryLine>& lines = inventory.lines;
    // The hint is used only if it still fits the tiles on the sheet: same number of lines, same
    // product at that index, same editable state. When a count goes from "DRAFT" to "VALIDATED"
    // the last test fails, since every tile then has to be locked, not just one.
    if (const std::optional<qsizetype> at = m_controller->lineChangedInPlace(); at
        && lines.size() == m_tiles.size() && *at < lines.size()
        && m_tiles[*at]->line().productId == lines[*at].productId && editable == m_tiles[*at]->isEditable()) {
        m_tiles[*at]->setLine(lines[*at], editable);
        return;
    }
    if (lines.size() == m_tiles.size()
        && std::equal(lines.cbegin(), lines.cend(), m_tiles.cbegin(),
            [](const InventoryLine& line, const InventoryLineTile* tile) {
                return line.productId == tile->line().productId;
            })) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            m_tiles[i]->setLine(lines[i], editable);
        return;
    }
    // Tiles are kept by product, so a reload touches little and keeps what is typed.
    QHash<qint64, InventoryLineTile*> kept;
    QList<InventoryLineTile*> ordered;
    for (const InventoryLine& line : inventory.lines) {
        // take() also removes the entry, so after the loop m_tileOf holds just the products the
        // count no longer lists. The map has one tile per product id and relies on a product
        // having one line.
        InventoryLineTile* tile = m_tileOf.take(line.productId);
        const qint64 productId = line.productId;
        if (tile) {
            tile->setLine(line, editable);
        } else {
            // The callbacks capture the product id and not the line, which is a reference into the
            // controller's state and may be replaced before the user acts. The tile gets its
            // parent when placeTiles() adds it to a block.
            tile = new InventoryLineTile(
                line, editable,
                [this, productId](double quantity) { return saveQuantity(productId, quantity); },
                [this, productId] { startTask(this, removeLine(productId), [] {}); });
        }
        kept.insert(productId, tile);
        ordered.append(tile);
    }
    placeTiles(ordered);
    m_tiles = ordered;
    for (InventoryLineTile* gone : std::as_const(m_tileOf))
        delete gone;
    m_tileOf = kept;
}

// The tiles sit in blocks of kTilesPerBlock, in the count's order: painting a tile walks the
// widgets beside it, which among thousands of lines made every frame cost the whole count.
void InventoryDetailPage::placeTiles(const QList<InventoryLineTile*>& ordered)
{
    // Rounds up: with 64 tiles a block, 130 lines give (130 + 63) / 64 = 3 blocks, 64 lines give 1
    // and an empty count gives 0.
    const qsizetype blocks = (ordered.size() + kTilesPerBlock - 1) / kTilesPerBlock;
    QWidget* holder = m_linesArea->widget();
    while (m_blocks.size() < blocks) {
        auto* block = new QWidget(holder);
        block->setObjectName(QStringLiteral("inventoryLinesBlock"));
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_linesLayout->insertWidget(int(m_blocks.size()), block);
        m_blocks.append(LinesBlock { block, {} });
    }
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        LinesBlock& block = m_blocks[b];
        const QList<InventoryLineTile*> wanted = ordered.mid(b * kTilesPerBlock, kTilesPerBlock);
        // The lists hold pointers, so a block is left alone when it keeps the same tiles in the
        // same order. Taking out the 100th of 200 lines leaves the first block untouched and
        // refills the other three, whose tiles each move up by one.
        if (wanted == block.tiles)
            continue;
        auto* column = static_cast<QVBoxLayout*>(block.widget->layout());
        for (InventoryLineTile* tile : std::as_const(block.tiles))
            column->removeWidget(tile);
        for (InventoryLineTile* tile : wanted)
            column->addWidget(tile);
        block.tiles = wanted;
    }
    while (m_blocks.size() > blocks)
        delete m_blocks.takeLast().widget;
}

void InventoryDetailPage::setActionsEnabled()
{
    // A status change under way also disables the buttons and the menu, so a second one cannot be
    // started from them.
    const bool editable = isCounting() && !m_changingStatus;
    m_validate->setEnabled(editable);
    m_cancel->setEnabled(editable);
    m_more->setEnabled(editable);
}

// An empty field counts as 1. A text that cannot be read is reported here and gives nullopt, so
// callers just stop without a message of their own.
std::optional<double> InventoryDetailPage::scanQuantity()
{
    const QString text = m_quantity->text().trimmed();
    if (text.isEmpty())
        return 1.0;
    const AmountReading reading = readAmount(text, kScanRule);
    if (!reading.ok()) {
        SnackbarUtil::showError(this, QStringLiteral("Quantité invalide"));
        return std::nullopt;
    }
    return reading.value;
}

// Each edit restarts the 160 ms pause, so only the last text opens the picker: keys at 0, 100 and
// 200 ms open it once, at 360 ms. Digits typed slowly open it too.
void InventoryDetailPage::scheduleQuickPick(const QString& typed)
{
    cancelQuickPickTimer();
    const QString text = typed.trimmed();
    m_scanTimer = m_scheduler.schedule(kScanDebounce, this, [this, text] {
        if (!text.isEmpty())
            openQuickPick(text);
    });
}

void InventoryDetailPage::cancelQuickPickTimer()
{
    if (m_scanTimer)
        m_scanTimer->cancel();
    m_scanTimer.reset();
}

void InventoryDetailPage::scan()
{
    // A reader's digits and Enter come faster than the pause that opens the quick pick.
    cancelQuickPickTimer();
    if (!isCounting())
        return;
    const QString text = m_scan->text().trimmed();
    if (text.isEmpty()) {
        SnackbarUtil::showInfo(this, QStringLiteral("Saisir une référence/nom ou un ID produit."));
        return;
    }
    // The quantity is fixed before the search starts, so typing a new one during the wait does not
    // alter this scan.
    const std::optional<double> quantity = scanQuantity();
    if (!quantity)
        return;
    if (!wholeNumber(text)) {
        openQuickPick(text);
        return;
    }
    startTask(this, scanNow(text, *quantity), [] {});
}

// An empty text is let through here, unlike in scan() and after the pause: the picker then opens
// with no query.
void InventoryDetailPage::searchProducts()
{
    cancelQuickPickTimer();
    openQuickPick(m_scan->text().trimmed());
}

// Looks for an article whose reference or code is exactly the text, and otherwise takes the digits
// as a product id. If "1234" is the reference of product 77, the scan counts product 77; with no
// such match it counts product 1234.
QCoro::Task<> InventoryDetailPage::scanNow(QString text, double quantity)
{
    QPointer<InventoryDetailPage> self = this;
    // A code the reader gave is an article's reference or code before it is an id.
    std::optional<CountableProduct> product;
    // A failed search ends the scan instead of falling back to the id: the digits could be another
    // article's reference, and the wrong product would be counted.
    try {
        const std::shared_ptr<CountableProductSearch> products
            = m_container.read(countableProductSearchProvider);
        QCoro::Task<QList<CountableProduct>> searching = products->search(text, kSearchSize);
        const QList<CountableProduct> found = co_await searching;
        for (const CountableProduct& candidate : found) {
            // A candidate without an id is passed over, which is what allows the id to be read
            // below without a test. The search may return near matches, so equality is checked
            // here.
            if (candidate.id && (candidate.reference == text || candidate.code == text)) {
                product = candidate;
                break;
            }
        }
    } catch (const std::exception&) {
        if (self)
            SnackbarUtil::showError(this, failureWords(std::current_exception()));
        co_return;
    }
    if (!self || !m_controller)
        co_return;
    // scan() has already checked that the text is a whole number, so the fallback has a value; a
    // new caller must check the same.
    const qint64 productId = product ? *product->id : *wholeNumber(text);
    QCoro::Task<bool> counting = countScan(productId, quantity);
    const bool counted = co_await counting;
    if (!self || !counted)
        co_return;
    // A text typed meanwhile (the next scan) stays.
    if (m_scan->text().trimmed() == text)
        m_scan->clear();
    // The tile is looked up once the counting is done, since a product new to the count has no
    // tile before that.
    revealLine(productId);
    // A product counted by its bare id has no name at hand, so that case ends without a message.
    if (product)
        SnackbarUtil::showSuccess(
            this, QStringLiteral("Ajouté: '") + shownField(product->name) + QLatin1Char('\''));
}

void InventoryDetailPage::openQuickPick(const QString& text)
{
    if (m_pickOpen || !isCounting())
        return;
    // The quantity is read once, at the opening, and goes with the pick; an unreadable one keeps
    // the picker shut.
    const std::optional<double> quantity = scanQuantity();
    if (!quantity)
        return;
    std::shared_ptr<CountableProductSearch> products = m_container.read(countableProductSearchProvider);
    // Set before the sheet opens, so a second request, such as Enter right after the pause has run
    // out, does not stack another picker. The closing handler is what clears it.
    m_pickOpen = true;
    // Plain functions handing over to coroutines: a coroutine lambda's captures would go with the
    // picker while its call still runs.
    const auto search = [products](QString query) { return productsMatching(products, std::move(query)); };
    const auto pick
        = [this, qty = *quantity](CountableProduct product) { return pickNow(std::move(product), qty); };
    PickSheet* sheet = InventoryQuickPick::create(text, search, pick, m_scheduler, this);
    m_pick = sheet;
    const auto closed = [this] {
        m_pickOpen = false;
        if (isCounting()) {
            window()->activateWindow();
            m_scan->setFocus(Qt::OtherFocusReason);
        }
    };
    // The same handler serves a normal close and a failure; otherwise a failed opening would leave
    // m_pickOpen set and block later picks.
    startTask(
        this, BottomSheet::openUntilClosed(sheet), closed, [closed](const std::exception_ptr&) { closed(); });
}

QCoro::Task<> InventoryDetailPage::pickNow(CountableProduct product, double quantity)
{
    // A product without an id cannot be counted, so the choice is dropped before anything is sent.
    if (!product.id || !m_controller)
        co_return;
    QPointer<InventoryDetailPage> self = this;
    QCoro::Task<bool> counting = countScan(*product.id, quantity);
    const bool counted = co_await counting;
    if (!self || !counted)
        co_return;
    SnackbarUtil::showSuccess(
        this, QStringLiteral("Ajouté: '") + shownField(product.name) + QLatin1Char('\''));
    // The field held the search words, so it is emptied whatever it says, whereas scanNow() keeps
    // a text that has changed.
    m_scan->clear();
    revealLine(*product.id);
}

// The line just counted, brought into view in a long count.
void InventoryDetailPage::revealLine(qint64 productId)
{
    // value() gives a null pointer for a product without a tile, and the view then stays where it
    // is.
    if (InventoryLineTile* tile = m_tileOf.value(productId))
        m_linesArea->ensureWidgetVisible(tile, 0, 0);
}

void InventoryDetailPage::reload()
{
    // Nothing is awaited here: the outcome comes back through the subscription and render().
    if (m_controller)
        fireAndForget(m_controller->load());
}

} // namespace zantiro

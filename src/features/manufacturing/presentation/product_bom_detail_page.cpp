/*
 * Edits one bill of materials: the product it makes, its status and its component lines. The
 * page's members hold that state and the widgets are redrawn from it, while version and
 * description stay in the header's fields until a save reads them. Quantities are kept as typed
 * text and become numbers through parseDouble whenever a total, a check or the body to send needs
 * one. Adding or removing a line leads to rebuildRows, because each row's callbacks hold its
 * index. save checks the form and copies it into a ProductBom, then saveNow sends it as a
 * creation, an update or one after the other.
 */
#include "features/manufacturing/presentation/product_bom_detail_page.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/manufacturing/controllers/product_bom_controller.h"
#include "features/manufacturing/presentation/finished_product_picks.h"
#include "features/manufacturing/presentation/mfg_form_parts.h"
#include "features/manufacturing/presentation/product_bom_header_card.h"
#include "features/manufacturing/presentation/product_bom_lines.h"
#include "features/manufacturing/presentation/public/bom_product_picker_sheet.h"
#include "features/manufacturing/providers.h"
#include "features/manufacturing/public/manufacturing_writes.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace zantiro {

// Turns a stored line into editable texts. A line stored without a unit is shown as PIECE and goes
// out as PIECE on the next save, whereas product.unit keeps the absent value.
BomLineForm BomLineForm::fromEntity(const ProductBomLine& line)
{
    BomLineForm form;
    form.id = line.id;
    form.product.id = line.componentProductId;
    form.product.code = line.componentProductCode;
    form.product.name = line.componentProductName;
    form.product.label = line.displayLabel();
    form.product.unit = line.unit;
    form.quantity = shortestDecimal(line.quantity);
    form.unit = line.unit.value_or(QStringLiteral("PIECE"));
    form.note = line.note.value_or(QString());
    form.wasteRate = line.wasteRate;
    return form;
}

// onPill is called without a check, so it has to hold a function.
ProductBomDetailScaffold::ProductBomDetailScaffold(
    const QString& title, std::function<void()> onPill, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_product = new QLabel(this);
    m_product->setObjectName(QStringLiteral("bomAppBarProduct"));
    setRole(m_product, Role::chip);
    m_product->setMaximumWidth(260);
    m_pill = new QToolButton(this);
    m_pill->setObjectName(QStringLiteral("bomStatusPill"));
    m_pill->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setRole(m_pill, Role::chip); // a pill of its state's tone
    connect(m_pill, &QToolButton::clicked, this, [onPill] { onPill(); });
    m_bar = new PageAppBar(title, { m_pill, m_product }, true, this);
    m_bar->setFixedHeight(50);
    column->addWidget(m_bar);
    // No product is known yet, so the pill and the product label start hidden.
    show(std::nullopt, false);
}

// This overload hides QWidget::show(), so a caller holding this type uses setVisible(true) to show
// the widget itself. Without a product the active flag is not looked at, and the old texts stay in
// the hidden widgets.
void ProductBomDetailScaffold::show(const std::optional<BomProductPick>& product, bool active)
{
    m_pill->setVisible(product.has_value());
    m_product->setVisible(product.has_value());
    if (!product)
        return;
    const QString label = shownField(product->label);
    // Cut at 240 pixels, 20 under the label's maximum width of 260; the tooltip keeps the whole
    // label.
    m_product->setText(m_product->fontMetrics().elidedText(label, Qt::ElideRight, 240));
    m_product->setToolTip(label);
    const Tone tone = active ? Tone::success : Tone::danger;
    const QColor color = AppTheme::toneColor(tone);
    m_pill->setText(active ? QStringLiteral("Nomenclature active") : QStringLiteral("Nomenclature OFF"));
    m_pill->setToolTip(
        active ? QStringLiteral("Nomenclature activée") : QStringLiteral("Nomenclature désactivée"));
    m_pill->setIcon(active ? MaterialIcons::icon(QStringLiteral("check_circle_outline"), color)
                           : AppIcons::icon(AppIcon::block, color));
    setTone(m_pill, tone);
}

// "1,5" becomes "1.5" and reads as 1.5. Text that cannot be read gives 0, which the "greater than
// zero" checks of addQuickComponent and save then refuse, so no separate error for bad input is
// needed.
double ProductBomDetailPage::parseDouble(const QString& text)
{
    QString read = text;
    read.replace(QLatin1Char(','), QLatin1Char('.'));
    return parseAmountOrNull(read.trimmed()).value_or(0);
}

// All widgets are made before the load or the restore begins, since load, showBom and refresh use
// them without null checks. The container, controller and scheduler are held by reference and must
// outlive the page.
ProductBomDetailPage::ProductBomDetailPage(ProviderContainer& container, std::optional<qint64> bomId,
    std::function<void(bool)> onClosed, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(*container.notifier(productBomControllerProvider))
    , m_scheduler(*container.read(schedulerProvider))
    , m_bomId(bomId)
    , m_onClosed(std::move(onClosed))
{
    setObjectName(QStringLiteral("productBomDetailPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scaffold = new ProductBomDetailScaffold(
        bomId ? QStringLiteral("Modifier nomenclature") : QStringLiteral("Nouvelle nomenclature"),
        [this] { setActive(!m_active); }, this);
    column->addWidget(m_scaffold);

    const MfgSheetBody sheet = mfgSheetBody(QStringLiteral("bomDetail"), this);
    m_body = sheet.stack;
    m_progress = sheet.progress;
    QWidget* content = sheet.content;
    QVBoxLayout* form = sheet.form;
    m_loadError = new QLabel(content);
    m_loadError->setObjectName(QStringLiteral("bomLoadError"));
    m_loadError->setWordWrap(true);
    setRole(m_loadError, Role::errorLine);
    m_loadError->hide();
    form->addWidget(m_loadError);
    m_header = new ProductBomHeaderCard({ .onOpenPicker = [this] { openPicker(); },
                                            .onClearProduct = [this] { setProduct(std::nullopt); },
                                            .onActiveToggled = [this](bool on) { setActive(on); } },
        content);
    form->addWidget(m_header);
    // The picked component is kept by the page, not handed over with onAdd: onPick stores it,
    // hasPick tells whether there is one, and addQuickComponent reads it from m_quickPick.
    m_quickAdd = new ProductBomQuickAddPanel(m_container, m_scheduler,
        { .onPick = [this](std::optional<BomProductPick> pick) { setQuickPick(std::move(pick)); },
            .onAdd = [this] { addQuickComponent(); },
            .hasPick = [this] { return m_quickPick.has_value(); } },
        content);
    form->addWidget(m_quickAdd);
    form->addWidget(kit::divider(content));
    m_linesHeader = new ProductBomLinesHeader(content);
    form->addWidget(m_linesHeader);
    // The rows get a holder of their own, so rebuildRows can delete and append them without
    // disturbing what comes before and after in the form.
    auto* rows = new QWidget(content);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(1);
    form->addWidget(rows);
    m_empty = new QFrame(content);
    m_empty->setObjectName(QStringLiteral("bomEmptyCard"));
    setRole(m_empty, Role::card);
    m_empty->setMaximumWidth(700);
    m_empty->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    auto* emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(
        MaterialIcons::icon(QStringLiteral("account_tree"), AppTheme::colors().primary).pixmap(52, 52));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    auto* emptyTitle = new QLabel(QStringLiteral("Aucun composant dans cette nomenclature"), m_empty);
    emptyTitle->setObjectName(QStringLiteral("bomEmptyTitle"));
    QFont titleFont = emptyTitle->font();
    titleFont.setPixelSize(17);
    titleFont.setWeight(QFont::Black);
    emptyTitle->setFont(titleFont);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyTitle->setWordWrap(true);
    emptyColumn->addWidget(emptyTitle);
    auto* emptyText
        = new QLabel(QStringLiteral("Ajoutez un composant depuis la zone d'ajout rapide."), m_empty);
    setRole(emptyText, Role::muted);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyColumn->addWidget(emptyText);
    // Centred by room on either side rather than by alignment: an aligned card keeps the height
    // of its widest form and its wrapped title was cut to one line.
    auto* emptyRow = new QHBoxLayout;
    emptyRow->addStretch(1);
    // Stretches of 1, 10 and 1 give the card about ten twelfths of the row, so 600 of 720 pixels.
    // From about 840 pixels on it stays at its maximum of 700 and the sides take the rest.
    emptyRow->addWidget(m_empty, 10);
    emptyRow->addStretch(1);
    form->addLayout(emptyRow);
    form->addSpacing(90);
    form->addStretch(1);
    column->addWidget(m_body, 1);

    m_totals = new ProductBomTotalsBar([this] { save(); }, [this] { cancel(); }, this);
    column->addWidget(m_totals);

    // Only the fixed start of the Tab order is set here; rebuildRows links the rest, from the add
    // button on, each time the rows change.
    setTabOrder(m_header->descriptionField(), m_quickAdd->searchField());
    if (m_bomId) {
        fireAndForget(load(*m_bomId));
    } else {
        // A new bill has nothing to fetch, so the form shows at once; for a stored one load()
        // clears the flag when its answer is in.
        m_loading = false;
        // Opened over a creation left unconfirmed: that bill, as it went.
        if (const std::optional<ProductBom> unconfirmed
            = m_container.read(unconfirmedWritesProvider).first<ProductBom>(mfgBomNewTarget()))
            showBom(*unconfirmed);
    }
    // Needed in both cases: a new bill gets its form and any restored lines, a stored one its
    // loading bar while the answer is awaited.
    refresh();
    rebuildRows();
    // Typing starts at the finished product (Enter opens its search).
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call is queued because the page is not yet shown while its constructor runs. If
            // it is still hidden when the call comes, the focus is left where it is.
            if (isVisible())
                m_header->productField()->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

ProductBomDetailPage::~ProductBomDetailPage() = default;

BomProductPickerSheet* ProductBomDetailPage::pickerSheet() const { return m_picker.data(); }

// Fills the state and the header's text fields, replacing any lines already there, but does not
// redraw: the caller must follow with rebuildRows. It leaves m_bomId alone, so a restored creation
// still counts as a new bill.
void ProductBomDetailPage::showBom(const ProductBom& bom)
{
    BomProductPick product;
    product.id = bom.productId;
    product.code = bom.productCode;
    product.name = bom.productName;
    product.label = bom.displayLabel();
    m_selectedProduct = product;
    m_header->versionField()->setText(bom.version);
    m_header->descriptionField()->setPlainText(bom.description.value_or(QString()));
    m_active = bom.active;
    m_status = bom.status;
    m_lines.clear();
    for (const ProductBomLine& line : bom.lines)
        m_lines.append(BomLineForm::fromEntity(line));
}

QCoro::Task<> ProductBomDetailPage::load(qint64 id)
{
    // The page may be closed while the answer is awaited. This pointer then turns null, and it is
    // tested after the wait before any member is touched.
    QPointer<ProductBomDetailPage> self = this;
    ProductBomController* controller = &m_controller;
    std::exception_ptr failure;
    try {
        QCoro::Task<ProductBom> pending = controller->findById(id);
        const ProductBom bom = co_await pending;
        if (!self)
            co_return;
        // Opened over a save left unconfirmed: that save, as it went.
        showBom(m_container.read(unconfirmedWritesProvider)
                    .first<ProductBom>(mfgBomUpdateTarget(id))
                    .value_or(bom));
    } catch (const std::exception&) {
        // Kept for after the catch block, so that success and failure share the same closing steps
        // below.
        failure = std::current_exception();
    }
    // The failure path arrives here without having passed the test inside the try block, so the
    // page is tested again.
    if (!self)
        co_return;
    m_loading = false;
    // An empty form saved over the stored bill would replace it: the failed opening says so and
    // keeps "Enregistrer" off.
    if (failure) {
        // Nothing on this page clears the flag again, so saving stays off until the bill is opened
        // anew, as the message asks.
        m_loadFailed = true;
        m_loadError->setText(QStringLiteral("Impossible de charger la nomenclature : ")
            + failureWords(failure) + QStringLiteral(" Fermez la page et réessayez."));
        m_loadError->show();
        SnackbarUtil::showException(this, failure);
    }
    refresh();
    rebuildRows();
}

// Adds the quantities whatever their units: lines of "2,5" and "1" give 3.5. A text that does not
// read counts as 0.
double ProductBomDetailPage::totalQuantity() const
{
    double total = 0;
    for (const BomLineForm& line : m_lines)
        total += parseDouble(line.quantity);
    return total;
}

// Brings the widgets outside the rows in line with the state. It can be called after any change of
// product, status or flags; a change in the number or order of lines needs rebuildRows, which ends
// by calling this.
void ProductBomDetailPage::refresh()
{
    m_body->setCurrentIndex(m_loading ? 0 : 1);
    m_scaffold->show(m_selectedProduct, m_active);
    m_header->show(m_selectedProduct, m_active, m_status);
    m_linesHeader->setVisible(!m_lines.isEmpty());
    m_empty->setVisible(m_lines.isEmpty());
    m_totals->setFigures(int(m_lines.size()), totalQuantity(), 0);
    // save tests the same three flags itself, because it can also be called without the button.
    m_totals->saveButton()->setEnabled(!m_loading && !m_loadFailed && !m_saving);
}

// Deletes every row and makes new ones, so that each row's callbacks carry the present index of
// its line. It must not run inside a row's own signal, as the row would be deleted under its
// handler; removeLine queues it for that reason.
void ProductBomDetailPage::rebuildRows()
{
    // The exchange empties m_rows first, so the member never holds pointers to deleted rows.
    for (ProductBomLineRow* row : std::exchange(m_rows, {}))
        delete row;
    QWidget* holder = m_rowsLayout->parentWidget();
    for (int i = 0; i < m_lines.size(); ++i) {
        const BomLineForm& line = m_lines.at(i);
        const QString key = (line.id ? QString::number(*line.id) : QStringLiteral("new")) + QLatin1Char('-')
            + QString::number(line.product.id) + QLatin1Char('-') + QString::number(i);
        auto* row = new ProductBomLineRow(
            key, line.product.label, line.quantity, line.unit,
            [this, i](const QString& text) {
                // A removal shortens m_lines before the queued rebuild replaces the rows, so the
                // last row can briefly hold an index past the end.
                if (i < m_lines.size())
                    m_lines[i].quantity = text;
            },
            [this, i] { removeLine(i); }, holder);
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    // Rows made after the footer would come after it in the Tab order: the keys follow the page,
    // the quick add, then each line, then the footer's buttons.
    QWidget* previous = m_quickAdd->addButton();
    for (ProductBomLineRow* row : std::as_const(m_rows)) {
        setTabOrder(previous, row->quantityField());
        setTabOrder(row->quantityField(), row->removeButton());
        previous = row->removeButton();
    }
    // With no lines, previous is still the add button, and the order goes straight from it to the
    // footer.
    setTabOrder(previous, m_totals->cancelButton());
    setTabOrder(m_totals->cancelButton(), m_totals->saveButton());
    refresh();
}

// Choosing or clearing the product also drops the component being picked and its search text. The
// lines already added stay, even one that holds the new product; save refuses that case.
void ProductBomDetailPage::setProduct(std::optional<BomProductPick> product)
{
    m_selectedProduct = std::move(product);
    setQuickPick(std::nullopt);
    m_quickAdd->clearSearch();
    refresh();
}

void ProductBomDetailPage::setQuickPick(std::optional<BomProductPick> pick)
{
    m_quickPick = std::move(pick);
    // A missing or blank unit, or no pick at all, shows PIECE.
    const QString unit = m_quickPick && m_quickPick->unit && !m_quickPick->unit->trimmed().isEmpty()
        ? *m_quickPick->unit
        : QStringLiteral("PIECE");
    m_quickAdd->unitField()->setText(unit);
}

// Flag and status change together: on gives ACTIVE, off gives DRAFT. A loaded bill keeps whatever
// status it came with until the flag is set here, after which that status is replaced.
void ProductBomDetailPage::setActive(bool active)
{
    m_active = active;
    m_status = active ? QStringLiteral("ACTIVE") : QStringLiteral("DRAFT");
    refresh();
}

// Each check stops at its first failure with a message and leaves the pick and the typed quantity
// as they were, so the user can correct and press again.
void ProductBomDetailPage::addQuickComponent()
{
    if (!m_selectedProduct) {
        SnackbarUtil::showError(this, QStringLiteral("Sélectionnez d'abord le produit fini."));
        return;
    }
    if (!m_quickPick) {
        SnackbarUtil::showError(this, QStringLiteral("Sélectionnez un composant."));
        return;
    }
    if (m_quickPick->id == m_selectedProduct->id) {
        SnackbarUtil::showError(
            this, QStringLiteral("Le produit fini ne peut pas être son propre composant."));
        return;
    }
    const QString quantityText = m_quickAdd->quantityField()->text();
    const double quantity = parseDouble(quantityText);
    if (quantity <= 0) {
        SnackbarUtil::showError(this, QStringLiteral("La quantité doit être supérieure à zéro."));
        return;
    }
    // A component already in the list is not added twice: its quantity grows instead.
    const auto same = std::find_if(m_lines.begin(), m_lines.end(),
        [this](const BomLineForm& line) { return line.product.id == m_quickPick->id; });
    if (same != m_lines.end()) {
        // A line of "2" and a new "1,5" make 3.5, written back as text. The line keeps its own id,
        // unit and note.
        same->quantity = fixedDecimals(parseDouble(same->quantity) + quantity, 3);
    } else {
        BomLineForm line;
        line.product = *m_quickPick;
        // The text goes in as typed and is parsed again when needed. The line's id stays empty,
        // which marks it as new in the row key and in the body sent.
        line.quantity = quantityText;
        line.unit = m_quickPick->unit && !m_quickPick->unit->isEmpty() ? *m_quickPick->unit
                                                                       : QStringLiteral("PIECE");
        m_lines.append(line);
    }
    // Cleared only now, because the search for the same component and the new line both read it.
    m_quickPick.reset();
    m_quickAdd->quantityField()->setText(QStringLiteral("1"));
    m_quickAdd->unitField()->setText(QStringLiteral("PIECE"));
    rebuildRows();
}

// A position outside the list is ignored, which covers a row that is clicked again before the
// queued rebuild has replaced it.
void ProductBomDetailPage::removeLine(int position)
{
    if (position < 0 || position >= m_lines.size())
        return;
    m_lines.removeAt(position);
    // The row whose button ran this is still in its click handler.
    QMetaObject::invokeMethod(
        this, [this] { rebuildRows(); }, Qt::QueuedConnection);
    // The rows are replaced only later, so the header, the empty card and the figures are set
    // right here to match the shortened list.
    m_linesHeader->setVisible(!m_lines.isEmpty());
    m_empty->setVisible(m_lines.isEmpty());
    m_totals->setFigures(int(m_lines.size()), totalQuantity(), 0);
}

// No query and an empty one search alike.
QCoro::Task<QList<BomProductPick>> ProductBomDetailPage::searchFinishedProducts(std::optional<QString> query)
{
    return finishedProductPicks(m_container.notifier(articleControllerProvider), query.value_or(QString()));
}

void ProductBomDetailPage::openPicker()
{
    // One sheet at a time. The sheet is deleted on closing, which empties this guarded pointer and
    // lets the next call open another.
    if (m_picker)
        return;
    m_picker = new BomProductPickerSheet(
        this, [this](std::optional<QString> query) { return searchFinishedProducts(std::move(query)); },
        m_scheduler, m_selectedProduct ? m_selectedProduct->label : QString());
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    BomProductPickerSheet* sheet = m_picker;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // A sheet closed without a choice leaves the product, and so the quick pick, untouched.
        if (sheet->picked())
            setProduct(*sheet->picked());
    });
    // open() returns at once, without waiting for the choice; the result comes through the
    // finished signal above.
    sheet->open();
    sheet->searchField()->setFocus(Qt::OtherFocusReason);
}

// Checks the form, copies it into a ProductBom and starts the sending. The first check that fails
// shows its message and returns before anything is changed or sent.
void ProductBomDetailPage::save()
{
    if (m_loading || m_loadFailed || m_saving)
        return;
    if (!m_selectedProduct) {
        SnackbarUtil::showError(this, QStringLiteral("Produit fini obligatoire."));
        return;
    }
    if (m_lines.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Ajoutez au moins un composant."));
        return;
    }
    // addQuickComponent checked each quantity on entry, but a row's field can be edited
    // afterwards, and loaded lines never went through that check.
    for (const BomLineForm& line : std::as_const(m_lines)) {
        if (parseDouble(line.quantity) <= 0) {
            SnackbarUtil::showError(this, QStringLiteral("Chaque quantité doit être > 0."));
            return;
        }
    }
    // Repeated here because the finished product can be changed after its lines were added.
    for (const BomLineForm& line : std::as_const(m_lines)) {
        if (line.product.id == m_selectedProduct->id) {
            SnackbarUtil::showError(
                this, QStringLiteral("Un produit ne peut pas être son propre composant."));
            return;
        }
    }
    ProductBom bom;
    // Empty for a creation.
    bom.id = m_bomId;
    bom.productId = m_selectedProduct->id;
    bom.productCode = m_selectedProduct->code;
    bom.productName = m_selectedProduct->name;
    const QString version = m_header->versionField()->text().trimmed();
    // A blank version is sent as V1.
    bom.version = version.isEmpty() ? QStringLiteral("V1") : version;
    bom.status = m_status;
    bom.active = m_active;
    bom.description = mfgBlankAsNone(m_header->descriptionField()->toPlainText());
    for (int i = 0; i < m_lines.size(); ++i) {
        const BomLineForm& form = m_lines.at(i);
        ProductBomLine line;
        line.id = form.id;
        line.componentProductId = form.product.id;
        line.componentProductCode = form.product.code;
        line.componentProductName = form.product.name;
        line.quantity = parseDouble(form.quantity);
        line.unit = mfgBlankAsNone(form.unit);
        line.wasteRate = form.wasteRate;
        // Numbered from 1 in the order shown: when the second of three lines is removed, the third
        // goes out as 2.
        line.lineIndex = i + 1;
        line.note = mfgBlankAsNone(form.note);
        bom.lines.append(line);
    }
    // Set before the task starts, so a second press returns at the top of save while the first is
    // under way.
    m_saving = true;
    refresh();
    startTask(
        this, saveNow(std::move(bom)), [] {},
        [this](const std::exception_ptr& error) {
            // Reached when saveNow ends in an exception. A write that comes back as not saved is
            // dealt with inside saveNow, which resets the flag itself.
            m_saving = false;
            refresh();
            SnackbarUtil::showException(this, error);
        });
}

// A new bill is one intent per press, a bill's save one per body: a lost answer is settled by the
// bills the server lists, or the bill read again holding what was sent, and
// the retry goes under the same key.
QCoro::Task<> ProductBomDetailPage::saveNow(ProductBom bom)
{
    QPointer<ProductBomDetailPage> self = this;
    ProductBomController* controller = &m_controller;
    // Copied before any wait, since a settled creation fills m_bomId on the way. It still tells at
    // the end whether the user was creating or editing.
    const std::optional<qint64> id = m_bomId;
    // The writes live in the user's unconfirmed writes, past this page: a page opened again over a
    // creation left unknown sends it again under its key, so the server makes one bill; what was
    // typed since follows as that bill's update once the first is settled.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    if (!id) {
        const QString target = mfgBomNewTarget();
        const WriteIntent creation = writes.take(target);
        writes.keep(target, bom);
        QCoro::Task<WriteResult<ProductBom>> creating = createBom(controller, creation, bom);
        const WriteResult<ProductBom> result = co_await creating;
        // Done before the page is tested: the outcome is known and has to be recorded even if the
        // page was closed meanwhile.
        if (!creation.isPending())
            writes.forget(target);
        if (!self)
            co_return;
        // Three outcomes. An earlier creation found saved gives bom its id, so the update below
        // sends the present form to that bill. A creation saved just now leaves bom.id empty and
        // skips the update. Anything else shows the failure and keeps the page open.
        if (result.earlierIsSaved() && result.record && result.record->id) {
            // From here the page edits the bill the server made.
            m_bomId = result.record->id;
            bom.id = m_bomId;
        } else if (!result.isSaved()) {
            m_saving = false;
            refresh();
            SnackbarUtil::showError(this, writeFailureWords(result));
            co_return;
        }
    }
    // True for a bill opened for editing and for a creation just settled as an earlier one;
    // m_bomId is set in both cases.
    if (id || bom.id) {
        // The bill's save, one intent per body: the same body again goes under its key while its
        // outcome is unknown, a body changed since is another save.
        const qint64 bomId = *m_bomId;
        const QString target = mfgBomUpdateTarget(bomId);
        // Compared before keep() is called with the new body. For example, a quantity of 2 sent
        // without an answer and pressed again unchanged keeps its intent; changed to 3, the old
        // intent is forgotten and take() starts another.
        if (const std::optional<ProductBom> sent = writes.first<ProductBom>(target);
            sent && !sameBomBody(*sent, bom))
            writes.forget(target);
        const WriteIntent intent = writes.take(target);
        writes.keep(target, bom);
        QCoro::Task<WriteResult<void>> updating = updateBom(controller, intent, bomId, bom);
        const WriteResult<void> result = co_await updating;
        // As with the creation, the record is settled before the page is tested.
        if (!intent.isPending())
            writes.forget(target);
        if (!self)
            co_return;
        if (!result.isSaved()) {
            m_saving = false;
            refresh();
            SnackbarUtil::showError(
                this, writeFailureWords(result, QStringLiteral("La nomenclature n'est pas confirmée")));
            co_return;
        }
    }
    m_saving = false;
    // Shown while the page is still in place. It goes by the first id, so a creation followed by
    // its update is announced as a creation.
    SnackbarUtil::showSuccess(this,
        id ? QStringLiteral("Nomenclature modifiée avec succès.")
           : QStringLiteral("Nomenclature créée avec succès."));
    close(true);
}

void ProductBomDetailPage::cancel() { close(false); }

void ProductBomDetailPage::close(bool saved)
{
    // Copied first, because popping may destroy the page and its members; after the pop only
    // locals are used.
    const std::function<void(bool)> onClosed = m_onClosed;
    // Only this page goes: an answer arriving after another page was opened must not close that one.
    Navigator* navigator = Navigator::of(this);
    if (navigator && navigator->currentPage() == this)
        navigator->pop();
    // Told of the save even when another page is on top and nothing was popped.
    if (saved && onClosed)
        onClosed(true);
}

} // namespace zantiro

/*
 * Collects an invoice file, a supplier and a warehouse, sends them to be read by OCR and opens the
 * review page on the result. The constructor stacks a loading, an error and a form view, then
 * starts loading the two lists. The lists' selections and the picked file feed canScan(), which
 * gates both the button and scan(). Loading, picking and scanning are coroutines that check a
 * QPointer to the page after each wait, before touching a member. The controls mirror m_scanning,
 * the file and the selections only through refresh(), so it has to follow a change of any of them.
 */
#include "features/purchase/presentation/pages/receipt_order/ocr/scan_invoice_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_picker.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_receipt_order_edit_page.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/public/receipt_order_providers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>

#include <cmath>
#include <utility>

namespace zantiro {

namespace {

// Serves as the page size asked of both controllers and as the cap on the entries kept.
constexpr int kListSize = 50;

QComboBox* choiceDropDown(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // Long names are cut, not widening the form.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(16);
    box->setPlaceholderText(QStringLiteral("Choisir…"));
    return box;
}

QLabel* tileIcon(AppIcon glyph, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(AppIcons::icon(glyph, color).pixmap(24, 24));
    return label;
}

} // namespace

ScanInvoicePage::ScanInvoicePage(ProviderContainer& container, std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("scanInvoicePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageAppBar(QStringLiteral("Scanner une facture"), {}, true, this));

    m_states = new QStackedWidget(this);
    column->addWidget(m_states, 1);
    m_loadingView = new AppLoadingState(QString(), m_states);
    m_states->addWidget(m_loadingView);
    // The title is empty here because loadListsNow writes it when a load fails; the callback
    // starts the loading again.
    m_error = new AppErrorState(
        QString(), QString(), [this] { loadLists(); }, m_states);
    m_states->addWidget(m_error);

    auto* scroll = new QScrollArea(m_states);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("scanInvoiceForm"));
    scroll->setWidget(m_form);
    // Added third, so the form is index 2 of the stack, and loadListsNow shows it by that number.
    // A view inserted before it would be shown in its place.
    m_states->addWidget(scroll);

    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(14);
    auto* intro = new QLabel(
        QStringLiteral(
            "Sélectionnez la facture fournisseur à scanner, le fournisseur et le dépôt de réception."),
        m_form);
    intro->setWordWrap(true);
    form->addWidget(intro);

    m_tile = new TapArea([this] { pickFile(); }, m_form);
    m_tile->setObjectName(QStringLiteral("scanInvoiceFileTile"));
    // Strong focus lets both Tab and a click reach the tile, where the tab order set below begins.
    m_tile->setFocusPolicy(Qt::StrongFocus);
    m_tile->setCursor(Qt::PointingHandCursor);
    m_tile->setFrameShape(QFrame::StyledPanel);
    auto* tileRow = new QHBoxLayout(m_tile);
    tileRow->setContentsMargins(12, 10, 12, 10);
    tileRow->setSpacing(12);
    m_tileIcon = new QLabel(m_tile);
    tileRow->addWidget(m_tileIcon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_tileTitle = new QLabel(m_tile);
    m_tileTitle->setObjectName(QStringLiteral("scanInvoiceFileTitle"));
    m_tileTitle->setWordWrap(true);
    setRole(m_tileTitle, Role::emphasis);
    m_tileSubtitle = new QLabel(m_tile);
    m_tileSubtitle->setObjectName(QStringLiteral("scanInvoiceFileSubtitle"));
    setRole(m_tileSubtitle, Role::muted);
    texts->addWidget(m_tileTitle);
    texts->addWidget(m_tileSubtitle);
    tileRow->addLayout(texts, 1);
    tileRow->addWidget(tileIcon(AppIcon::list, AppTheme::colors().textSecondary, m_tile));
    form->addWidget(m_tile);

    m_supplier = choiceDropDown(QStringLiteral("scanInvoiceSupplier"), m_form);
    form->addWidget(labelledField(QStringLiteral("Fournisseur *"), m_supplier, m_form));
    m_warehouse = choiceDropDown(QStringLiteral("scanInvoiceWarehouse"), m_form);
    form->addWidget(labelledField(QStringLiteral("Dépôt *"), m_warehouse, m_form));
    // Each selection can change the answer of canScan(), so both boxes lead to refresh().
    connect(m_supplier, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { refresh(); });

    m_scan = new BusyButton(
        AppIcons::icon(AppIcon::receipt, AppTheme::colors().onPrimary), QStringLiteral("Scanner"), m_form);
    m_scan->setObjectName(QStringLiteral("scanInvoiceButton"));
    m_scan->setBusyLabel(QStringLiteral("Scan en cours…"));
    connect(m_scan, &QPushButton::clicked, this, [this] { scan(); });
    form->addWidget(m_scan);
    form->addStretch(1);

    setTabOrder(m_tile, m_supplier);
    setTabOrder(m_supplier, m_warehouse);
    setTabOrder(m_warehouse, m_scan);
    // These come last because they need the widgets built above: showFile() writes the texts of
    // the empty tile, and the loading task switches views and fills the boxes.
    showFile();
    loadLists();
}

ScanInvoicePage::~ScanInvoicePage() = default;

QString ScanInvoicePage::sizeText(qint64 bytes)
{
    // The conversion to double keeps the fraction for the rounding: 2600 bytes is 2.54 and gives
    // "3 Ko", where an integer division would give 2.
    return QString::number(std::llround(double(bytes) / 1024)) + QStringLiteral(" Ko");
}

// The index in the box is also the index in m_suppliers, since loadListsNow fills both in the same
// order; sorting or filtering one alone would return another supplier. With nothing chosen the
// index is -1 and the result is empty.
std::optional<Fournisseur> ScanInvoicePage::selectedSupplier() const
{
    const int index = m_supplier->currentIndex();
    return index >= 0 && index < m_suppliers.size() ? std::optional(m_suppliers.at(index)) : std::nullopt;
}

std::optional<Depot> ScanInvoicePage::selectedWarehouse() const
{
    const int index = m_warehouse->currentIndex();
    return index >= 0 && index < m_warehouses.size() ? std::optional(m_warehouses.at(index)) : std::nullopt;
}

// scanNow() dereferences the file, the supplier, its id and the warehouse without testing them
// again, so each has to be required here. A running scan also makes this false, which stops a
// second one.
bool ScanInvoicePage::canScan() const
{
    const std::optional<Fournisseur> supplier = selectedSupplier();
    return m_file && supplier && supplier->id && selectedWarehouse() && !m_scanning;
}

void ScanInvoicePage::loadLists()
{
    startTask(this, loadListsNow(), [] {});
}

// Loads the suppliers, then the warehouses, into local lists, and changes the members only once
// both have arrived. If either load fails, the earlier lists stay and the error view is shown.
QCoro::Task<> ScanInvoicePage::loadListsNow()
{
    QPointer<ScanInvoicePage> self = this;
    m_loading = true;
    m_states->setCurrentWidget(m_loadingView);
    QList<Fournisseur> suppliers;
    QList<Depot> warehouses;
    try {
        QPointer<FournisseurController> fournisseurs = m_container.notifier(fournisseurControllerProvider);
        QCoro::Task<FournisseurController::Page> supplierPage = fournisseurs->fetchPage(0, kListSize);
        suppliers = (co_await supplierPage).content;
        if (!self)
            co_return;
        QPointer<DepotController> depots = m_container.notifier(depotControllerProvider);
        QCoro::Task<DepotController::Page> warehousePage = depots->fetchPage(0, kListSize);
        warehouses = (co_await warehousePage).content;
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        m_loading = false;
        // The words are built inside the handler because std::current_exception() returns the
        // caught error only while it is being handled.
        m_error->setTitle(QStringLiteral("Impossible de charger fournisseurs/dépôts : ")
            + failureWords(std::current_exception()));
        m_states->setCurrentWidget(m_error);
        co_return;
    }
    if (!self)
        co_return;
    // Only the first page of each can be chosen: the server's order, no search.
    m_suppliers = suppliers.mid(0, kListSize);
    m_warehouses = warehouses.mid(0, kListSize);
    // Clearing, filling and selecting would each run refresh() on half-filled boxes. The blockers
    // last until the coroutine ends, so refresh() is called by hand at the end.
    const QSignalBlocker blockSuppliers(m_supplier);
    const QSignalBlocker blockWarehouses(m_warehouse);
    m_supplier->clear();
    for (const Fournisseur& supplier : std::as_const(m_suppliers))
        m_supplier->addItem(supplier.shownName());
    // A single supplier is selected at once. With none or several, -1 shows the placeholder and
    // keeps canScan() false until the user chooses.
    m_supplier->setCurrentIndex(m_suppliers.size() == 1 ? 0 : -1);
    m_warehouse->clear();
    for (const Depot& warehouse : std::as_const(m_warehouses))
        m_warehouse->addItem(warehouse.shownName());
    m_warehouse->setCurrentIndex(m_warehouses.size() == 1 ? 0 : -1);
    m_loading = false;
    m_states->setCurrentIndex(2);
    refresh();
}

void ScanInvoicePage::pickFile()
{
    // An open dialog or a running scan ignores the call, so a second tap does not open another
    // dialog and the file stays the same during a scan.
    if (m_scanning || m_picking)
        return;
    startTask(this, pickFileNow(), [] {});
}

QCoro::Task<> ScanInvoicePage::pickFileNow()
{
    QPointer<ScanInvoicePage> self = this;
    // Set before the wait so that pickFile() refuses a second dialog. Each way out with the page
    // still alive must clear it, or the tile would stop responding.
    m_picking = true;
    FilePicker* picker = m_container.read(filePickerProvider);
    std::optional<PickedFile> picked;
    try {
        QCoro::Task<std::optional<PickedFile>> choosing
            = picker->pickFileAtMost(this, QStringLiteral("Choisir la facture"), kNameFilter, kMaxFileBytes);
        picked = co_await choosing;
    } catch (const FileTooLargeError&) {
        if (self) {
            m_picking = false;
            SnackbarUtil::showError(this, kTooLarge);
        }
        co_return;
    } catch (const std::exception& error) {
        if (self) {
            m_picking = false;
            SnackbarUtil::showError(this, failureWords(std::current_exception()));
        }
        co_return;
    }
    if (!self)
        co_return;
    m_picking = false;
    // A cancelled dialog keeps the file already chosen.
    if (picked) {
        // The tile shows the name and size, and the button depends on having a file, hence both
        // calls.
        m_file = std::move(picked);
        showFile();
        refresh();
    }
}

void ScanInvoicePage::scan()
{
    // Tested here as well as on the button, since scan() is public and can be called without a
    // click.
    if (!canScan())
        return;
    startTask(this, scanNow(), [] {});
}

// Sends the file under a write intent tied to what is scanned. The target joins the file's name,
// size and content hash with both ids, separated by a null character: without it, supplier 1 with
// warehouse 23 and supplier 12 with warehouse 3 would read the same.
QCoro::Task<> ScanInvoicePage::scanNow()
{
    QPointer<ScanInvoicePage> self = this;
    // The inputs are copied before the wait, so the request and the review page use the same file,
    // supplier and warehouse whatever happens to the form.
    const qint64 supplierId = *selectedSupplier()->id;
    const qint64 warehouseId = selectedWarehouse()->id;
    const PickedFile file = *m_file;
    // Another file, supplier or warehouse than the scan whose answer was lost is another scan; the
    // same one, from this page or one opened again, goes under its key (the user's unconfirmed
    // writes keep it).
    const QString target = QStringLiteral("purchase/ocr-scans/")
        + QStringList { file.name, QString::number(file.bytes.size()), QString::number(qHash(file.bytes)),
              QString::number(supplierId), QString::number(warehouseId) }
              .join(QChar(0));
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const WriteIntent intent = writes.take(target);
    // Set before the first wait, so canScan() refuses another scan at once; refresh() then locks
    // the fields and shows the button as busy.
    m_scanning = true;
    refresh();
    try {
        QPointer<AchatController> controller = m_container.notifier(achatControllerProvider);
        // The callback captures copies and not the page, so the request does not depend on the
        // page staying open.
        QCoro::Task<WriteResult<OcrIngestionResult>> reading
            = writeOnce(intent, [controller, file, supplierId, warehouseId](IdempotencyKey key) {
                  return controller->ingestFromOcr(
                      file.bytes, file.name, supplierId, warehouseId, std::move(key));
              });
        WriteResult<OcrIngestionResult> scanned = co_await reading;
        // Comes before the test on self, so a settled intent is forgotten even when the page was
        // closed during the wait. One still pending is kept, and the same scan sent again finds
        // it.
        if (!intent.isPending())
            writes.forget(target);
        if (!self)
            co_return;
        // A result without a record carries its failure as an exception; throwing it again lets
        // the handlers below word it like any other error.
        if (!scanned.record)
            std::rethrow_exception(scanned.failure);
        OcrIngestionResult result = std::move(*scanned.record);
        Navigator* navigator = Navigator::of(this);
        auto review = std::make_unique<OcrReceiptOrderEditPage>(m_container,
            OcrReceiptOrderEditPageParams {
                .result = std::move(result),
                .supplierId = supplierId,
                .warehouseId = warehouseId,
                .onSaved = m_onSaved,
                .sourceFile = file,
            });
        // The review page takes this page's place, so the coroutine ends without touching a member
        // again. m_scanning stays true, and this page cannot start another scan meanwhile.
        if (navigator) {
            navigator->replaceTop(std::move(review));
            co_return;
        }
        m_scanning = false;
        refresh();
    } catch (const ApiError& error) {
        if (!self)
            co_return;
        // An error without a status counts as 0 and so, like a 404, is shown in its own words. A
        // 503 gets the fixed text about the service.
        if (error.status().value_or(0) < 500)
            SnackbarUtil::showError(this, failureWords(std::current_exception()));
        else
            SnackbarUtil::showError(this, QStringLiteral("Service OCR indisponible, réessayez"));
        // Cleared before refresh(), which reads it to unlock the fields and the button for another
        // try.
        m_scanning = false;
        refresh();
    } catch (const std::exception&) {
        if (!self)
            co_return;
        SnackbarUtil::showError(
            this, QStringLiteral("Échec du scan : ") + failureWords(std::current_exception()));
        m_scanning = false;
        refresh();
    }
}

void ScanInvoicePage::showFile()
{
    // Returns before m_file is read, since the lines below dereference it. Only the tile changes
    // here; the button is left to refresh().
    if (!m_file) {
        m_tileIcon->setPixmap(AppIcons::icon(AppIcon::upload).pixmap(28, 28));
        m_tileTitle->setText(QStringLiteral("Choisir un fichier (PDF / image)"));
        m_tileSubtitle->setText(QStringLiteral("Caméra, galerie ou fichier"));
        return;
    }
    m_tileIcon->setPixmap(AppIcons::icon(AppIcon::receipt, AppTheme::colors().success).pixmap(28, 28));
    m_tileTitle->setText(m_file->name);
    m_tileSubtitle->setText(sizeText(m_file->size()));
}

void ScanInvoicePage::refresh()
{
    m_tile->setEnabled(!m_scanning);
    m_supplier->setEnabled(!m_scanning);
    m_warehouse->setEnabled(!m_scanning);
    m_scan->setBusy(m_scanning);
    // Comes after setBusy(), so canScan() has the last word on whether the button can be pressed.
    m_scan->setEnabled(canScan());
}

} // namespace zantiro

#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "core/network/write_intent.h"
#include "features/depots/public/depot.h"
#include "features/manufacturing/public/manufacturing_order.h"
#include "features/manufacturing/public/manufacturing_writes.h"
#include "features/manufacturing/public/product_bom.h"
#include "features/selling/public/sale.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class BusyButton;
class LinkedDocumentsCard;
class ManufacturingOrderController;
class PageAppBar;
class ProviderContainer;
class Scheduler;
class WorkflowProgressBanner;

// The sheet of one manufacturing order. Without orderId it creates one from the active bill of a
// finished product, then puts the new order's sheet in its place and tells onClosed true (the only
// time it does). With one it loads the order: editable while its status is exactly "DRAFT",
// read-only otherwise, with its workflow (release, start, complete, each confirmed, then the order
// read again) and, once done, its delivery note for a client, opened in the sale editor.
class ManufacturingOrderDetailPage : public QWidget {
    Q_OBJECT

public:
    ManufacturingOrderDetailPage(ProviderContainer& container, std::optional<qint64> orderId,
        std::function<void(bool created)> onClosed = {}, QWidget* parent = nullptr);
    ~ManufacturingOrderDetailPage() override;

    // Number and product name joined by " - ", the one present alone, else "Produit #" and the id.
    static QString productLabel(const ManufacturingOrder& order);
    // A typed number: a decimal comma or point; what does not read counts as 0.
    static double parseNumber(const QString& text);

    std::optional<qint64> orderId() const { return m_orderId; }
    bool isEdit() const { return m_orderId.has_value(); }
    bool isReadonly() const;
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool isBusy() const { return m_busy; }
    const std::optional<ManufacturingOrder>& loadedOrder() const { return m_order; }
    const SalePtr& deliveryNote() const { return m_deliveryNote; }

    PageAppBar* appBar() const { return m_appBar; }
    QLabel* headerTitle() const { return m_headerTitle; }
    QLabel* statusChip() const { return m_statusChip; }
    SearchablePicker<BomProductPick>* productPicker() const { return m_productPicker; }
    SearchablePicker<Depot>* depotPicker() const { return m_depotPicker; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* laborField() const { return m_labor; }
    QLineEdit* overheadField() const { return m_overhead; }
    QPlainTextEdit* noteField() const { return m_note; }
    // The validation texts under the three checked fields; empty when they hold.
    QString productError() const;
    QString depotError() const;
    QString quantityError() const;
    QLabel* componentsPill() const { return m_componentsPill; }
    QLabel* totalPill() const { return m_totalPill; }
    QLabel* unitPill() const { return m_unitPill; }
    QPushButton* closeButton() const { return m_close; }
    // The workflow buttons shown, left to right.
    QList<QPushButton*> workflowButtons() const;
    WorkflowProgressBanner* banner() const { return m_banner; }
    // Null while no linked document is shown.
    LinkedDocumentsCard* linkedDocs() const;
    QWidget* emptyLinesCard() const { return m_emptyLines; }
    QWidget* linesHeader() const { return m_linesHeader; }
    int lineRowCount() const;

    void save();
    void update();
    void release();
    void start();
    void complete();
    void createDeliveryNote();
    void closeSheet();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(QVBoxLayout* form, QWidget* content);
    void buildBottomBar(QVBoxLayout* column);
    QCoro::Task<QList<BomProductPick>> searchFinishedProducts(QString query);
    QCoro::Task<> load(qint64 id);
    void fillFields(const ManufacturingOrder& order);
    void takeProduct(const ManufacturingOrder& order);
    void takeDepot(const ManufacturingOrder& order);
    // The three checks of a save, shown under their fields; false when one fails.
    bool validate();
    // The typed header over `order`; false (and a message) without product or warehouse.
    bool readForm(ManufacturingOrder& order);
    QCoro::Task<> createNow(ManufacturingOrder order);
    QCoro::Task<> updateNow(qint64 id, ManufacturingOrder order);
    void runWorkflowAction(MfgStep step, const QString& text, const QString& title, const QString& success);
    QCoro::Task<> workflowNow(MfgStep step, qint64 id, QString success);
    // What the sheet holds differs from the order as stored: something typed is not on it.
    bool typedSince(const ManufacturingOrder& stored);
    // The order as the server holds it on the sheet: its fields, product and depot.
    void showStored(const ManufacturingOrder& stored);
    QCoro::Task<> deliveryNoteNow(MfgPendingNote note, ManufacturingOrder order);
    void openDeliveryNote(const Sale& sale, const ManufacturingOrder& order);
    void refresh();
    void rebuildLines();
    void rebuildLinks();
    void placeFields();

    ProviderContainer& m_container;
    ManufacturingOrderController& m_controller;
    Scheduler& m_scheduler;
    std::optional<qint64> m_orderId;
    std::function<void(bool)> m_onClosed;

    bool m_loading = true;
    bool m_saving = false;
    MfgStepIntents m_steps;
    bool m_busy = false;
    bool m_validated = false;
    std::optional<ManufacturingOrder> m_order;
    SalePtr m_deliveryNote;

    PageAppBar* m_appBar = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_topStrips = nullptr;
    WorkflowProgressBanner* m_banner = nullptr;
    LinkedDocumentsCard* m_links = nullptr;
    QFrame* m_headerCard = nullptr;
    QLabel* m_headerTitle = nullptr;
    QLabel* m_statusChip = nullptr;
    QBoxLayout* m_fieldsRow = nullptr;
    QWidget* m_productBlock = nullptr;
    QWidget* m_depotBlock = nullptr;
    QWidget* m_quantityBlock = nullptr;
    SearchablePicker<BomProductPick>* m_productPicker = nullptr;
    SearchablePicker<Depot>* m_depotPicker = nullptr;
    QLabel* m_productError = nullptr;
    QLabel* m_depotError = nullptr;
    QLabel* m_quantityError = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_labor = nullptr;
    QLineEdit* m_overhead = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QWidget* m_linesHeader = nullptr;
    QVBoxLayout* m_linesLayout = nullptr;
    QList<QWidget*> m_lineRows;
    QWidget* m_emptyLines = nullptr;
    QLabel* m_componentsPill = nullptr;
    QLabel* m_totalPill = nullptr;
    QLabel* m_unitPill = nullptr;
    QPushButton* m_close = nullptr;
    BusyButton* m_create = nullptr;
    BusyButton* m_update = nullptr;
    BusyButton* m_release = nullptr;
    BusyButton* m_start = nullptr;
    BusyButton* m_complete = nullptr;
    BusyButton* m_deliver = nullptr;
};

} // namespace zantiro

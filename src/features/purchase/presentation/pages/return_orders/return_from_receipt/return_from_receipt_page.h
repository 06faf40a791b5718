#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/network/write_once.h"
#include "features/purchase/presentation/pages/return_orders/return_page.h"
#include "features/purchase/public/achat.h"
#include "features/purchase/public/fournisseur.h"
#include "features/purchase/public/return_order.h"

#include <QList>
#include <QPointer>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class AppErrorState;
class ProviderContainer;
class ReturnOrdersController;

struct ReturnFromReceiptPageParams {
    std::optional<qint64> receiptOrderId; // none: the operator picks the supplier, then the order
    ReturnPageClosed onClosed;
};

// A return built by the server from a validated receipt order: for each of its lines, what was
// received, already returned and still returnable, and the whole quantity to send back, never
// beyond what is returnable. It closes with true once the return is created.
class ReturnFromReceiptPage final : public ReturnPage {
    Q_OBJECT

public:
    static constexpr int kReceiptPageSize = 50;
    static constexpr int kPickerWidth = 720;

    ReturnFromReceiptPage(
        ProviderContainer& container, ReturnFromReceiptPageParams params, QWidget* parent = nullptr);

    // The receipt order it was opened with.
    std::optional<qint64> receiptOrderId() const { return m_openedId; }
    // The receipt order worked on: the id text as a number, 0 when it is none.
    qint64 workingId() const;
    bool isLoading() const { return m_loading; }
    const QList<ReturnableLine>& lines() const { return m_lines; }

    // Null when opened with a receipt order.
    QLineEdit* idField() const { return m_idField; }
    SearchablePicker<Fournisseur>* supplierPicker() const { return m_supplier; }
    SearchablePicker<Achat>* receiptPicker() const { return m_receipt; }
    QPushButton* createButton() const { return m_create; }
    QLineEdit* reasonField() const { return m_reason; }
    QList<QLineEdit*> quantityFields() const { return m_quantities; }
    QList<QWidget*> rows() const { return m_rowWidgets; }
    QLabel* lineCountLabel() const { return m_lineCount; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* emptyLabel() const { return m_empty; }
    AppErrorState* loadError() const { return m_error; }
    // The lines area shown: progress, the empty text, the failure or the list.
    QWidget* shownView() const;

    // The receipt order's label in its picker.
    static QString receiptLabel(const Achat& achat);

    void create();

private:
    void created(const WriteResult<ReturnOrder>& result);
    void done(const ReturnOrder& made);
    QCoro::Task<bool> askAgain(ReturnOrder made);
    // The quantities and reason of a return asked from this receipt order and not confirmed.
    void showUnconfirmed();
    QWidget* buildHeader(ProviderContainer& container);
    void chooseSupplier();
    void chooseReceipt();
    void clearLines();
    void load();
    void showLines(QList<ReturnableLine> lines);
    void showLoadFailure(const std::exception_ptr& error);
    void refreshFooter();

    QPointer<ReturnOrdersController> m_controller;
    std::optional<qint64> m_openedId;
    QList<ReturnableLine> m_lines;
    bool m_loading = false;
    bool m_creating = false;
    LatestAnswer m_load;

    QPushButton* m_create = nullptr;
    QLineEdit* m_idField = nullptr;
    QString m_idText; // the receipt order worked on, in decimal, or empty
    SearchablePicker<Fournisseur>* m_supplier = nullptr;
    SearchablePicker<Achat>* m_receipt = nullptr;
    QStackedWidget* m_area = nullptr;
    QWidget* m_progress = nullptr;
    QLabel* m_empty = nullptr;
    AppErrorState* m_error = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QList<QWidget*> m_rowWidgets;
    QList<QLineEdit*> m_quantities;
    QLineEdit* m_reason = nullptr;
    QLabel* m_lineCount = nullptr;
    QLabel* m_total = nullptr;
};

} // namespace zantiro

#pragma once

#include "features/depots/public/depot.h"
#include "features/purchase/domain/receipt_order/purchase_header_values.h"
#include "features/purchase/public/fournisseur.h"
#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QFrame>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zantiro {

class ProviderContainer;
template <class T> class SearchablePicker;

// What the hosting page says of its document; given again whenever one of them changes.
struct HeaderCardInputs {
    bool isEdit = false; // an existing document
    bool readOnly = false;
    bool withholdingEnabled = false;
    bool fournisseurLocked = false;
    bool depotLocked = false;
    bool stampAvailable = false; // the "Timbre" chip is offered
    bool stampApplied = false;
};

// The header card of the receipt-order and purchase-order editors: number, date, supplier,
// warehouse and withholding type, with the "Retenue" and "Timbre" chips in its title row. It owns
// no document data: it writes the page's values and reports each change by a signal, so the page
// can redo its totals and save. The keyboard path of a new document is supplier, warehouse (unless
// one is chosen or locked, or the document exists), then headerCompleted().
class HeaderCard final : public QFrame {
    Q_OBJECT

public:
    static constexpr int kWideFrom = 600;
    static constexpr int kPickerPageSize = 50;
    static constexpr int kFieldHeight = 42;
    static constexpr int kWideWithholdingHeight = 46;
    static constexpr int kGap = 5;
    static constexpr std::chrono::milliseconds kSupplierSearchDelay { 400 };
    static constexpr std::chrono::milliseconds kLocalFilterDelay { 1000 };

    HeaderCard(ProviderContainer& container, std::shared_ptr<HeaderCardValues> values,
        const HeaderCardInputs& inputs, QWidget* parent = nullptr);
    ~HeaderCard() override;

    // The page's new inputs; the values are shown again too.
    void setInputs(const HeaderCardInputs& inputs);
    const HeaderCardInputs& inputs() const { return m_inputs; }
    // Shows the values as they are now (a loaded document, a supplier the page chose).
    void refresh();

    // The day picker, from 2000-01-01 to 2100-01-01, on the date field's day (today when it names
    // none); nothing while read-only.
    void openDatePicker();

    QLineEdit* numberField() const { return m_number; }
    QLineEdit* dateField() const { return m_date; }
    SearchablePicker<Fournisseur>* supplierPicker() const { return m_supplier; }
    SearchablePicker<Depot>* depotPicker() const { return m_depot; }
    SearchablePicker<WithholdingTaxType>* withholdingPicker() const { return m_withholding; }
    QPushButton* withholdingChip() const { return m_withholdingChip; }
    QPushButton* stampChip() const { return m_stampChip; }
    QLabel* withholdingHint() const { return m_withholdingHint; }
    bool supplierFocused() const { return m_supplierFocused; }
    bool depotFocused() const { return m_depotFocused; }
    bool isWide() const { return m_wide.value_or(false); }

signals:
    void withholdingEnabledChanged(bool enabled);
    void stampChanged(bool applied);
    void fournisseurChanged(const Fournisseur& supplier);
    void depotChanged(const Depot& depot);
    // By the user, or because a supplier was picked.
    void withholdingTaxTypeChanged(const std::optional<WithholdingTaxType>& type);
    // The header needs no more input: the page moves on to the line entry.
    void headerCompleted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPickers(ProviderContainer& container);
    QWidget* buildTitleRow();
    void place(bool wide);
    void applyInputs();
    void supplierPicked();
    void depotPicked();
    void toggleWithholding();
    // Runs once the current event is over, while the card is editable.
    void afterThisEvent(void (HeaderCard::*step)());
    void completeOrVisitDepot();
    void markFocus(QLineEdit* field, QAction*& mark, bool focused);

    std::shared_ptr<HeaderCardValues> m_values;
    HeaderCardInputs m_inputs;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    SearchablePicker<Fournisseur>* m_supplier = nullptr;
    SearchablePicker<Depot>* m_depot = nullptr;
    SearchablePicker<WithholdingTaxType>* m_withholding = nullptr;
    QPushButton* m_withholdingChip = nullptr;
    QPushButton* m_stampChip = nullptr;
    QLabel* m_withholdingHint = nullptr;
    QList<QWidget*> m_boxes; // number, date, supplier, warehouse, withholding, in that order
    QWidget* m_fieldsArea = nullptr;
    std::optional<bool> m_wide;
    QAction* m_supplierMark = nullptr;
    QAction* m_depotMark = nullptr;
    bool m_supplierFocused = false;
    bool m_depotFocused = false;
    bool m_firstShown = false;
};

} // namespace zantiro

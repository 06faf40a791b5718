#pragma once

#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;

namespace zantiro {

class CustomFormTextFieldForm;

// The rate text of the form, in percent: "1,5" gives 0.015; nothing when it is not one number
// between 0 and 100.
std::optional<double> withholdingRateFromPercent(const QString& text);

// Adds or edits one withholding tax type. The rate is typed in percent and kept as a fraction.
// Nothing is checked while typing; a submit checks every field and, when all hold, hands the type
// to onSubmit. The dialog stays open with what was typed until the caller closes it (after the
// server took the type), so a refused write loses nothing. Opened over a write of it still
// unconfirmed, it shows the type that write sent (`shown`) instead of the item.
class WithholdingTaxTypeFormDialog : public QDialog {
    Q_OBJECT

public:
    WithholdingTaxTypeFormDialog(std::optional<WithholdingTaxType> item,
        std::function<void(const WithholdingTaxType&)> onSubmit, QWidget* parent = nullptr,
        std::optional<WithholdingTaxType> shown = std::nullopt);

    bool isEdit() const { return m_item.has_value(); }
    // While the caller's write runs: the buttons do nothing.
    void setBusy(bool busy);

    CustomFormTextFieldForm* codeField() const { return m_code; }
    CustomFormTextFieldForm* labelField() const { return m_label; }
    CustomFormTextFieldForm* rateField() const { return m_rate; }
    QCheckBox* activeSwitch() const { return m_active; }
    QPushButton* submitButton() const { return m_submit; }

    void submit();

private:
    std::optional<WithholdingTaxType> m_item;
    std::optional<WithholdingTaxType> m_shown; // what the fields start with
    QString m_initialRateText;
    std::function<void(const WithholdingTaxType&)> m_onSubmit;
    CustomFormTextFieldForm* m_code = nullptr;
    CustomFormTextFieldForm* m_label = nullptr;
    CustomFormTextFieldForm* m_rate = nullptr;
    QCheckBox* m_active = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
};

} // namespace zantiro

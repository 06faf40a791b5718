#pragma once

#include "common/money/parse_amount.h"
#include "features/pos/state/line_edit_values.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace zantiro {

class PosResponsiveDialogSurface;

// The dialog in which the cashier changes one cart line (or the cart discount): it keeps its own
// working values while the cashier types, each field following the others but the one being
// typed in, and closes with a LineEditResult or nothing.
class LineEditDialog : public QWidget {
    Q_OBJECT

public:
    // Opens it, modal, over the window of `context`; ends when it closes.
    static QCoro::Task<std::optional<LineEditResult>> ask(QWidget* context, LineEditParams params);

    // The body alone; ask() puts it in its frame.
    explicit LineEditDialog(LineEditParams params, QWidget* parent = nullptr);

    // The frame of an open dialog, for its owner; null before ask().
    PosResponsiveDialogSurface* frame() const { return m_frame; }
    // What "Appliquer" accepted; none until then.
    const std::optional<LineEditResult>& result() const { return m_result; }
    // "Appliquer": accepts, or shows why not.
    void submit();

protected:
    // Enter with no field holding the caret applies, as "Appliquer" does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* addField(
        const QString& key, const QString& label, const AmountRule& rule, const QString& suffix = {});
    void connectField(QLineEdit* field, void (LineEditDialog::*onChanged)(const QString&));

    void onQtyChanged(const QString& text);
    void onPiecesChanged(const QString& text);
    void onUnitChanged(const QString& text);
    void onDiscountChanged(const QString& text);
    void onTotalChanged(const QString& text);
    void setAllFromState();
    void setIfNotFocused(QLineEdit* field, const QString& text);
    double calcTotal(double q, double pu, double d) const;
    double discountCap() const { return m_params.discountOnly ? m_params.discountCap : 100; }
    void showError(const QString& text);
    bool quantityBelowLeast() const;
    void showQuantityRefusal();

    LineEditParams m_params;
    AmountRule m_qtyRule;
    AmountRule m_discountRule;
    PosResponsiveDialogSurface* m_frame = nullptr;
    QWidget* m_fields = nullptr;
    QLineEdit* m_qty = nullptr;
    QLineEdit* m_pieces = nullptr;
    QLineEdit* m_unit = nullptr;
    QLineEdit* m_discount = nullptr;
    QLineEdit* m_total = nullptr;
    QLabel* m_error = nullptr;
    double m_q = 0;
    int m_p = 1;
    double m_pu = 0;
    double m_d = 0;
    double m_t = 0;
    bool m_syncing = false;
    bool m_fieldTookEnter = false; // the Enter a field just committed, on its way up
    std::optional<LineEditResult> m_result;
};

} // namespace zantiro

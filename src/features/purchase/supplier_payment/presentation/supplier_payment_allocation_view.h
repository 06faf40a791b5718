#pragma once

#include "features/purchase/supplier_payment/domain/supplier_payment_editor_state.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace zantiro {

// The allocation area of the supplier-payment editor: for each payment line, the amount it puts on
// each open receipt order of the supplier (the targeted one first, the others folded), with the
// automatic spread; read-only, the allocations the payment holds. It is built again only when
// what it lists changes; typing an amount only updates the figures beside it.
class SupplierPaymentAllocationView final : public QWidget {
    Q_OBJECT

public:
    struct Shown {
        bool readOnly = false;
        bool loading = false; // the payment itself is still being read
        const SupplierPayment* payment = nullptr; // read-only: the payment read
        bool ordersLoading = false;
        std::exception_ptr ordersError;
        QList<OpenReceiptOrder> orders;
    };

    SupplierPaymentAllocationView(SupplierPaymentEditorState& state, QWidget* parent = nullptr);

    void show(const Shown& shown);
    // The amounts typed for one line, or for all, are forgotten (a line removed, another supplier).
    void forgetLine(const QString& lineKey);
    void forgetAll();
    // Every input shows its pair's amount, "" for a pair without one.
    void syncTexts();

    QLineEdit* input(const QString& lineKey, qint64 receiptOrderId) const;
    QCheckBox* autoAllocateBox() const { return m_autoBox; }
    QString text() const;

signals:
    void autoAllocateToggled(bool enabled);
    // An amount was typed: the page's figures follow.
    void edited();

private:
    struct Row {
        QString lineKey;
        OpenReceiptOrder order;
        QLabel* rest = nullptr;
        QLineEdit* input = nullptr;
        QLabel* status = nullptr;
    };
    struct LineChips {
        QString lineKey;
        QLabel* allocated = nullptr;
        QLabel* remaining = nullptr;
    };

    QString shapeOf(const Shown& shown) const;
    void rebuild(const Shown& shown);
    void updateRows();
    QWidget* lineBlock(
        const SupplierPaymentLineRequestModel& line, const QList<OpenReceiptOrder>& orders, QWidget* parent);
    QWidget* table(const QString& lineKey, const QList<OpenReceiptOrder>& orders, QWidget* parent);
    QWidget* readonlyAllocations(const Shown& shown, QWidget* parent);
    void onEdited(const QString& lineKey, const OpenReceiptOrder& order, QLineEdit* input);
    bool isTargeted() const { return m_state.targetedReceiptOrderId().has_value(); }

    SupplierPaymentEditorState& m_state;
    bool m_readOnly = false;
    QString m_shape;
    QWidget* m_area = nullptr;
    QCheckBox* m_autoBox = nullptr;
    QList<Row> m_rows;
    QList<LineChips> m_lineChips;
    QHash<QString, QHash<qint64, QString>> m_texts; // what each amount input holds
    QHash<QString, bool> m_sectionOpen; // the "Autres BE ouverts" section of each line
    bool m_othersExpanded = false;
};

} // namespace zantiro

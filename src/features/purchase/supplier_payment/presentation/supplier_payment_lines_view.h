#pragma once

#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace zantiro {

// The payment lines of the supplier-payment editor, one tile each with its type, amount and
// instrument as chips; without lines, what to do next (for a payment of one receipt order: the
// amount to pay and "Choisir un mode de paiement").
class SupplierPaymentLinesView final : public QWidget {
    Q_OBJECT

public:
    struct Shown {
        QList<SupplierPaymentLineRequestModel> lines;
        bool readOnly = false;
        // A payment of one receipt order being written: the amount it owes.
        bool targetsOrder = false;
        double due = 0;
    };

    explicit SupplierPaymentLinesView(QWidget* parent = nullptr);

    void show(const Shown& shown);
    // One text per line tile, its chips joined by " | ".
    QStringList texts() const;

signals:
    void removeRequested(int index);
    void chooseRequested();

private:
    QVBoxLayout* m_tiles = nullptr;
};

} // namespace zantiro

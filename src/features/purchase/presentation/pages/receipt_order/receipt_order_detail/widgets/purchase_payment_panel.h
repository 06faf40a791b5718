#pragma once

#include "features/purchase/public/achat.h"

#include <QFrame>
#include <QList>
#include <QStringList>

class QLabel;

namespace zantiro {

// The payments recorded on a receipt order before supplier payments existed, read-only: the
// total, what they cover and what remains, then one row of small chips per payment.
class PurchasePaymentPanel final : public QFrame {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 620;

    PurchasePaymentPanel(double total, QList<PurchasePaymentModel> payments, QWidget* parent = nullptr);

    struct Figures {
        double paid = 0;
        double remaining = 0;
        bool settled = false;
    };
    // Paid is the payments' sum rounded once; settled when something is owed and paid covers it to
    // within 0.001.
    static Figures figures(double total, const QList<PurchasePaymentModel>& payments);
    static QString typeLabel(const QString& paymentType);
    // The chips of one payment, in their order.
    static QStringList chipTexts(const PurchasePaymentModel& payment);

    QLabel* statusChip() const { return m_status; }
    QLabel* remainingChip() const { return m_remaining; }
    // "Total: …", "Réglé: …", "Reste: …".
    QStringList amountTexts() const;
    // Each payment's chips.
    QList<QStringList> rows() const { return m_rows; }

private:
    QList<QLabel*> m_amounts;
    QLabel* m_status = nullptr;
    QLabel* m_remaining = nullptr;
    QList<QStringList> m_rows;
};

} // namespace zantiro

#pragma once

#include "core/state/providers.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace zantiro {

class FlowLayout;
class ProviderContainer;

// One chip of the indicator.
struct CheckTraiteChip {
    enum class Kind { overdue, rejected, pendingCheques, pendingBills, allCleared };
    Kind kind;
    QString text;

    bool operator==(const CheckTraiteChip&) const = default;
};

// The chips of these lines, in their fixed order: overdue (a line past due counts whatever its
// status), rejected, pending cheques, pending bills, or "all cleared". Statuses are compared as
// received. Empty when no chip applies (no line, or only cancelled ones).
QList<CheckTraiteChip> checkTraiteChips(const QList<PurchasePaymentReminderLine>& lines);

// The state of the cheques and bills paying one receipt order, as coloured chips, from the first
// answer the app got for it. It has no action, and shows nothing (taking no room) while the lines
// load, when they failed, or when no chip applies.
class CheckTraiteIndicator final : public QWidget {
    Q_OBJECT

public:
    CheckTraiteIndicator(ProviderContainer& container, qint64 receiptOrderId, QWidget* parent = nullptr);
    ~CheckTraiteIndicator() override;

    // The texts of the chips shown, in order.
    QStringList chipTexts() const;

private:
    void showChips(const QList<CheckTraiteChip>& chips);

    ProviderSubscription m_subscription;
    FlowLayout* m_row = nullptr;
    QList<QWidget*> m_chips;
};

} // namespace zantiro

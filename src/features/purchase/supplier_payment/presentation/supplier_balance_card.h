#pragma once

#include "core/state/provider_base.h"

#include <QFrame>

class QLabel;
class QProgressBar;
class QToolButton;

namespace zantiro {

class FlowLayout;
class ProviderContainer;
struct SupplierBalance;

// One supplier's balance as the server gives it: what was bought and paid, what remains due, the
// advance left, the net balance and the open receipt orders, each in a chip. A thin progress bar
// while it loads, the failure in words with a reload button when it fails.
class SupplierBalanceCard : public QFrame {
    Q_OBJECT

public:
    SupplierBalanceCard(ProviderContainer& container, qint64 supplierId, QWidget* parent = nullptr);
    ~SupplierBalanceCard() override;

    // The chips' texts in their order; empty while there is no balance.
    QStringList chipTexts() const;
    // The failure as shown; empty when there is none.
    QString errorText() const;
    bool isLoading() const;
    // Asks the server again.
    void reload();

private:
    void showBalance(const SupplierBalance& balance);
    void addChip(const QString& label, const QString& value, const QColor& color);

    ProviderContainer& m_container;
    qint64 m_supplierId;
    QProgressBar* m_progress = nullptr;
    QWidget* m_balance = nullptr;
    FlowLayout* m_chips = nullptr;
    QWidget* m_failure = nullptr;
    QLabel* m_errorText = nullptr;
    ProviderSubscription m_subscription;
};

} // namespace zantiro

#pragma once

#include "core/state/provider_container.h"

#include <QDialog>
#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {

class DebtPaymentsHistoryController;

// The payments recorded against one debt, as a sheet over its opener. The list is loaded once per
// debt for the whole run: opening the sheet again shows it at once, without a request. Closes with
// no result.
class PaymentsHistorySheet : public QDialog {
    Q_OBJECT

public:
    PaymentsHistorySheet(
        ProviderContainer& container, qint64 debtId, const QString& saleCode, QWidget* parent);
    ~PaymentsHistorySheet() override;

private:
    void render(const DebtPaymentsHistoryController& controller);

    QWidget* m_listArea = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    std::unique_ptr<ProviderSubscription> m_subscription;
};

} // namespace zantiro

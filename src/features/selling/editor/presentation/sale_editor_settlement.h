#pragma once

#include "common/paging/page_walk.h"
#include "features/debts/public/debt.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace zantiro {

class DebtUseCase;
class ProviderContainer;
class SellingDetailPage;

// The customer's open debt born of one sale, read by pages of `kDebtPageSize` until it is found
// or the pages end (a customer may owe more debts than one page holds).
inline constexpr int kDebtPageSize = 200;
QCoro::Task<std::optional<Debt>> findSaleDebt(
    std::shared_ptr<DebtUseCase> useCase, qint64 customerId, qint64 saleId, PageWalkOptions options = {});

// "Encaisser" of the sale editor: offered on a validated invoice or delivery note not fully paid;
// finds its open debt and opens the settlement sheet on it, then has the document reloaded.
class SaleEditorSettlement final : public QObject {
    Q_OBJECT

public:
    SaleEditorSettlement(ProviderContainer& container, SellingDetailPage& page, std::function<void()> reload);

    QPushButton* button() const { return m_button; }
    // Shows the button exactly when the document can be collected.
    void refresh(bool correctionMode);
    void collect();

private:
    bool canCollect(bool correctionMode) const;

    ProviderContainer& m_container;
    SellingDetailPage& m_page;
    std::function<void()> m_reload;
    QPushButton* m_button = nullptr;
    bool m_correctionMode = false;
    bool m_seeking = false;
};

} // namespace zantiro

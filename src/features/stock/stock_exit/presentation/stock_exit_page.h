#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_container.h"
#include "features/app_context/public/current_user.h"
#include "features/stock/stock_exit/domain/stock_exit.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace zantiro {

// "Stock → Sorties de stock": the stock exits page by page, each row with "Consulter", "Éditer",
// "Imprimer ticket" and "Annuler le BS" as its status and the user's "STOCK_ADJUST" allow.
class StockExitPage : public QWidget {
    Q_OBJECT

public:
    explicit StockExitPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~StockExitPage() override;

    GenericListPage<StockExit>* list() const { return m_list; }

    void openDetail(std::optional<qint64> id, bool readonly);
    void cancelStockExit(const StockExit& exit);
    void printStockExitTicket(const StockExit& exit);
    // The four buttons of one row.
    QWidget* rowActions(QWidget* parent, const StockExit& exit);

private:
    GenericListPage<StockExit>::Params params();
    void showUser(const CurrentUser& user);
    void bumpReload();
    QCoro::Task<> printNow(qint64 id);
    QCoro::Task<> cancelNow(qint64 id);

    ProviderContainer& m_container;
    CurrentUser m_user;
    GenericListPage<StockExit>* m_list = nullptr;
    ProviderSubscription m_userSubscription;
    ProviderSubscription m_reloadSubscription;
};

} // namespace zantiro

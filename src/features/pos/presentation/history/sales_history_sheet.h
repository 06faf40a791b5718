#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"
#include "features/pos/state/pos_view.h"
#include "features/selling/public/sale.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {

class PosStateNotifier;

// What the sheet asks of the till: paging, closing, the three actions and the full sale.
struct SalesHistoryActions {
    std::function<QCoro::Task<>(int page)> onPageChanged;
    std::function<void()> onClose;
    std::function<QCoro::Task<>(SalePtr sale)> onReprint;
    std::function<QCoro::Task<>(SalePtr sale)> onCancel;
    std::function<QCoro::Task<>(SalePtr sale)> onReturn;
    std::function<QCoro::Task<SalePtr>(qint64 id)> loadFullSale;
    // Whether the user may cancel a sale ("Annuler" is offered then); null: it may.
    std::function<bool()> mayCancel;
};

// The open session's sales, one server page at a time, with the detail of the chosen sale and
// its actions. Beside each other when wide (from 1100 pixels), one after the other below. It
// keeps only the selection: a new list clears it, and a full sale arriving for an earlier choice
// is dropped.
class SalesHistorySheet : public QWidget {
    Q_OBJECT

public:
    SalesHistorySheet(SalesHistoryActions actions, QWidget* parent = nullptr);
    // Follows the till's state; its operations tell `context` of their outcome.
    // Cancelling a sale takes the user's right: `mayCancel` tells it.
    SalesHistorySheet(PosStateNotifier& pos, PosContext context, std::function<bool()> mayCancel,
        QWidget* parent = nullptr);

    void setSales(QList<SalePtr> ventes, int page, int totalPages, int totalElements);

    PosLayoutMode mode() const { return m_mode; }
    // The user's rights changed: the actions are offered again as they allow.
    void rightsChanged() { rebuild(); }
    // The detailed sale, else the row selected; none without a selection.
    SalePtr currentSale() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QCoro::Task<> selectSale(SalePtr sale, int index);
    void clearSelection();
    bool hasSelection() const;

    QWidget* buildHeader(bool progressive);
    QWidget* buildSalesList();
    QWidget* buildDetailsPanel();
    QWidget* buildActionButtons(bool compact);
    QWidget* buildPaginationBar();
    QWidget* buildSplit();
    QWidget* buildProgressiveHistory();
    QWidget* buildLines(const Sale& sale);
    void run(const std::function<QCoro::Task<>(SalePtr)>& action, SalePtr sale);

    SalesHistoryActions m_actions;
    QList<SalePtr> m_ventes;
    QList<SalePtr> m_rows;
    int m_page = 0;
    int m_totalPages = 0;
    int m_totalElements = 0;
    std::optional<int> m_selectedIndex;
    SalePtr m_detailed;
    bool m_loadingDetail = false;
    quint64 m_selection = 0; // a new choice, or a new list, makes the earlier loads stale
    PosLayoutMode m_mode = PosLayoutMode::expanded;
    int m_listScroll = 0;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    QScrollArea* m_listArea = nullptr;
};

} // namespace zantiro

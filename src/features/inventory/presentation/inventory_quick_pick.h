#pragma once

#include "common/widgets/kit/bottom_sheet.h"
#include "core/async/widget_task.h"
#include "features/inventory/public/product_search.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class ScheduledCall;
class Scheduler;
class TapArea;

// The product picker of the count sheet: a search field, the matching products numbered with
// their prices, the first one highlighted. It searches 160 ms after each change the user makes
// (and once for the text it opens with); Enter picks the highlighted first row, a tap (or Enter on
// a row reached with the arrows or Tab) that row. Enter in the field takes a row of the text now
// typed only: before its answer (a scanner's next code), it searches at once and takes the first
// row of that answer, or says "Aucun résultat". One pick per opening: it waits for onPick, then
// closes.
class InventoryQuickPick : public BottomSheet {
    Q_OBJECT

public:
    using Search = std::function<QCoro::Task<QList<CountableProduct>>(QString query)>;
    using OnPick = std::function<QCoro::Task<>(CountableProduct product)>;

    static constexpr std::chrono::milliseconds kDebounce { 160 };
    static constexpr int kMaxListHeight = 360;
    static constexpr int kRowHeight = 44;

    // The scheduler outlives the picker.
    InventoryQuickPick(
        QString initialQuery, Search onSearch, OnPick onPick, Scheduler& scheduler, QWidget* host);
    ~InventoryQuickPick() override;

    QLineEdit* field() const { return m_field; }
    QToolButton* closeButton() const { return m_close; }
    const QList<CountableProduct>& results() const { return m_results; }
    // The rows shown, in order.
    const QList<TapArea*>& rows() const { return m_rows; }
    bool isPicking() const { return m_picking; }

    // "01", "02", ... "10".
    static QString positionText(int index);
    // Three decimals, 0.000 without a price.
    static QString priceText(const std::optional<double>& price);

protected:
    void showEvent(QShowEvent* event) override;
    // Down from the field reaches the rows, Up and Down move between them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const QString& text);
    void searchNow(const QString& text);
    void enter();
    void showResults(const QString& query, QList<CountableProduct> answer);
    void confirm(const std::optional<CountableProduct>& product);

    Search m_onSearch;
    OnPick m_onPick;
    Scheduler& m_scheduler;
    QLineEdit* m_field;
    QToolButton* m_close;
    QLabel* m_empty;
    QScrollArea* m_list;
    QVBoxLayout* m_rowsLayout;
    QList<TapArea*> m_rows;
    QList<CountableProduct> m_results;
    bool m_picking = false;
    std::optional<QString> m_resultsFor; // the text the rows answer, trimmed
    std::optional<QString> m_searching; // the text whose answer is on its way
    bool m_enterWaits = false;
    std::shared_ptr<ScheduledCall> m_debounce;
    LatestAnswer m_answer;
};

} // namespace zantiro

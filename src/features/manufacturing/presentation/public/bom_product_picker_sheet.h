#pragma once

#include "common/widgets/kit/bottom_sheet.h"
#include "core/async/widget_task.h"
#include "features/manufacturing/public/product_bom.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace zantiro {

class ScheduledCall;
class Scheduler;

// A finished product to choose, over the bottom of the window (three quarters of its height): a
// search field started with the current choice's label, searched at once, then 250 ms after the
// last keystroke, and the results. Choosing one closes the sheet with it (picked()).
class BomProductPickerSheet : public BottomSheet {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSearchDelay { 250 };
    // The query trimmed, none when empty.
    using Search = std::function<QCoro::Task<QList<BomProductPick>>(std::optional<QString>)>;

    BomProductPickerSheet(QWidget* host, Search search, Scheduler& scheduler, const QString& initialText);
    ~BomProductPickerSheet() override;

    QLineEdit* searchField() const { return m_field; }
    QListWidget* resultList() const { return m_results; }
    QLabel* messageLabel() const { return m_message; }
    const std::optional<BomProductPick>& picked() const { return m_picked; }

    void runSearch();
    void choose(int row);

private:
    void show(const QList<BomProductPick>& picks, const QString& message);

    Search m_search;
    Scheduler& m_scheduler;
    std::shared_ptr<ScheduledCall> m_wait;
    LatestAnswer m_searches;
    QList<BomProductPick> m_found;
    std::optional<BomProductPick> m_picked;

    QLineEdit* m_field = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QListWidget* m_results = nullptr;
};

} // namespace zantiro

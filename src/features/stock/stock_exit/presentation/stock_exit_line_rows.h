#pragma once

#include "features/stock/stock_exit/domain/stock_exit.h"

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;

namespace zantiro {

// One line of the exit: article, quantity, costs and total, with its delete button (disabled
// while the exit is read-only). A double click asks for the line back in the quick-add panel.
class StockExitLineReadonlyRow final : public QFrame {
    Q_OBJECT

public:
    StockExitLineReadonlyRow(
        const StockExitLine& line, std::function<void()> onDelete, QWidget* parent = nullptr);

    QToolButton* deleteButton() const { return m_delete; }
    // Shows another line in the same row; unchanged texts are not laid out again.
    void setLine(const StockExitLine& line);
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }
    // 3 -> "3", 2.5 -> "2.5", 2.333 -> "2.33", 1.999 -> "2".
    static QString quantityText(double quantity);
    static QString articleText(const StockExitLine& line);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* m_article = nullptr;
    QLabel* m_quantity = nullptr;
    QLabel* m_costHt = nullptr;
    QLabel* m_costTtc = nullptr;
    QLabel* m_total = nullptr;
    QToolButton* m_delete = nullptr;
    bool m_highlighted = false;
};

// The column titles above the rows, on the rows' widths.
class ExitLinesHeader final : public QFrame {
    Q_OBJECT

public:
    explicit ExitLinesHeader(QWidget* parent = nullptr);
};

} // namespace zantiro

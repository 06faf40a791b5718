#pragma once

#include "features/purchase/public/achat.h"
#include "features/purchase/public/order.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;

namespace zantiro {

// The figures of one receipt-order line, each rounded to 3 decimals.
struct ReceiptLineFigures {
    double unitHt = 0;
    double totalHt = 0;
    double fodec = 0;
    double totalTtc = 0;
    double unitTtc = 0;

    // The gross price, or the unit cost when the line has none.
    static ReceiptLineFigures of(const ReceiptOrderLine& line);
};

// The column widths shared by the lines header and the desktop rows.
struct ReceiptLineColumns {
    static constexpr int kRowFixed = 760; // the figures' cells
    static constexpr int kDeleteWidth = 40;
    static constexpr int kRowGaps = 36;
    static constexpr int kMinArticle = 180;
    // The side margin of the sections the rows stand in, which the header spans.
    static constexpr int kRowInset = 8;

    // The article column of the header given `available`, the rows' own within the inset on each
    // side, so that every title stands over its figures; 180 when the rows scroll sideways, and
    // the header with them.
    static int headerArticleWidth(int available, bool deletable);
    static bool headerScrolls(int available, bool deletable)
    {
        return rowScrolls(available - 2 * kRowInset, deletable);
    }
    // The same for a desktop row, whose fixed part grows by 40 with a delete button.
    static int rowArticleWidth(int available, bool deletable);
    static int rowMinWidth(bool deletable);
    static bool rowScrolls(int available, bool deletable) { return available < rowMinWidth(deletable); }
};

// A whole quantity without decimals, any other with at most 2 and no trailing zero: 4, 2.5, 2.46.
QString formatLineQuantity(double quantity);
// The product's reference and name, trimmed, the non-empty ones joined by " - "; "—" for none.
QString receiptLineArticleText(const ReceiptOrderLine& line);

// The pinned column titles above the receipt-order lines on wide windows, on light grey. Laid out
// as a desktop row is, within the rows' inset, so each title stands over its figures.
class LinesHeader final : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeight = 36;

    explicit LinesHeader(QWidget* parent = nullptr);

    // The rows below carry a delete button: the titles leave its room as they do.
    void setDeletable(bool deletable);

    QLabel* articleTitle() const { return m_article; }
    // The figures' titles, "Qté" to "Total TTC".
    const QList<QLabel*>& columnTitles() const { return m_titles; }
    QScrollArea* scroller() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut(int available);

    QScrollArea* m_scroll = nullptr;
    QWidget* m_row = nullptr;
    QLabel* m_article = nullptr;
    QList<QLabel*> m_titles;
    QWidget* m_deleteRoom = nullptr;
    bool m_deletable = false;
};

// One receipt-order line, read-only: a table row from a 600-wide window, a card below. It keeps
// nothing but the line; a tap on its bin is a signal.
class ReceiptOrderLineReadonlyRow final : public QFrame {
    Q_OBJECT

public:
    // The line picked for editing, or the one just added or changed.
    enum class Mark { none, selected, touched };
    struct Look {
        bool deletable = false;
        Mark mark = Mark::none;
    };

    ReceiptOrderLineReadonlyRow(const ReceiptOrderLine& line, Look look, QWidget* parent = nullptr);

    bool isCard() const { return m_card; }
    QLabel* articleLabel() const { return m_articleLabel; }
    QToolButton* deleteButton() const { return m_delete; }
    QScrollArea* scroller() const { return m_scroll; }
    // The cell texts in the header's order (desktop) or the card's values.
    QStringList cellTexts() const;
    const QList<QLabel*>& cellLabels() const { return m_values; }

signals:
    void deleteRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(bool card);
    QToolButton* binButton();

    ReceiptOrderLine m_line;
    Look m_look;
    std::optional<bool> m_built;
    bool m_card = false;
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_articleLabel = nullptr;
    QToolButton* m_delete = nullptr;
    QList<QLabel*> m_values;
};

// One purchase-order line in a list: the product's name, "Qté: q | PU: p", and the line total
// with its discount percentage taken off.
class OrderLineReadonlyRow final : public QFrame {
    Q_OBJECT

public:
    OrderLineReadonlyRow(const OrderLine& line, bool deletable, QWidget* parent = nullptr);

    static double lineTotal(const OrderLine& line);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QLabel* totalLabel() const { return m_total; }
    QToolButton* deleteButton() const { return m_delete; }

signals:
    void deleteRequested();

private:
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_total = nullptr;
    QToolButton* m_delete = nullptr;
};

} // namespace zantiro

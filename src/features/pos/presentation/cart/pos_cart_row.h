#pragma once

#include "features/pos/presentation/cart/cart_line_texts.h"
#include "features/pos/presentation/layout/pos_layout_spec.h"
#include "features/pos/public/pos_line.h"

#include <QFrame>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
class QMenu;
QT_END_NAMESPACE

namespace zantiro {

class ElidedLinesLabel;
class ElidedTextLabel;

// What one row shows: its line, the line's texts and the panel's flags.
struct PosCartRowData {
    PosLine line;
    PosCartLineTexts texts;
    bool isReturnMode = false;
    bool isSelected = false;

    friend bool operator==(const PosCartRowData&, const PosCartRowData&) = default;
};

// What a row calls, each with the line it shows at the time; onTap and onDoubleTap may be empty.
struct PosCartRowActions {
    std::function<void(const PosLine&)> onTap {};
    std::function<void(const PosLine&)> onDoubleTap {};
    std::function<void(const PosLine&)> onDecrement {};
    std::function<void(const PosLine&)> onIncrement {};
    std::function<void(const PosLine&)> onEdit {};
    std::function<void(const PosLine&)> onDelete {};
};

// A cart line in any mode: taps on it and its background by kind and selection. The panel keeps a
// row while its line stays in the cart and gives it the line's new values with setData.
class PosCartLineRow : public QFrame {
    Q_OBJECT

public:
    PosCartLineRow(qint64 productId, PosCartRowActions actions, QWidget* parent = nullptr);

    qint64 productId() const { return m_productId; }
    const PosCartRowData& data() const { return m_data; }
    void setData(const PosCartRowData& data);

protected:
    virtual void fill(const PosCartRowData& data) = 0;
    void decrement() const { call(m_actions.onDecrement); }
    void increment() const { call(m_actions.onIncrement); }
    void edit() const { call(m_actions.onEdit); }
    // Removes the line, then gives the cursor back to the article field.
    void deleteLine() const;
    // Test keys: prefix + product id.
    QString key(const char* prefix) const;
    // A divider under the row in place of its rounded background's gap.
    void setBottomBorder(bool bottomBorder) { m_bottomBorder = bottomBorder; }

    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void call(const std::function<void(const PosLine&)>& action) const;

    qint64 m_productId;
    PosCartRowActions m_actions;
    bool m_bottomBorder = false;
    bool m_filled = false;
    PosCartRowData m_data;
};

// Widths of the expanded mode's figure columns, shared by the rows and the panel's headings.
struct PosCartColumns {
    int price;
    int quantity;
    int total;

    // A table row of one line; the name takes what the figures leave.
    static const PosCartColumns wide;
    // Under the name, where the panel is narrow (the catalogue's cart beside its grid).
    static const PosCartColumns narrow;
};

// One line of the panel in the expanded mode (a table row) or the medium mode (a touch card of
// three lines); the compact mode has PosCompactCartRow. A narrow expanded panel puts the name
// above the figures and buttons, so neither is cut.
class PosCartRow final : public PosCartLineRow {
    Q_OBJECT

public:
    static constexpr int kButtonsColumn = 4 * 28 + 3 * 2;
    // The least width of an expanded panel whose rows hold the name and the figures on one line.
    static constexpr int kOneLineRowsFrom = 760;

    PosCartRow(const PosLayoutSpec& spec, qint64 productId, PosCartRowActions actions, bool nameAbove = false,
        QWidget* parent = nullptr);

private:
    void fill(const PosCartRowData& data) override;
    void buildExpanded(bool nameAbove);
    void buildMedium();

    PosLayoutSpec m_spec;
    ElidedLinesLabel* m_name = nullptr;
    QLabel* m_price = nullptr; // expanded
    QLabel* m_quantity = nullptr; // the quantity, or "RET : q / sold"
    QLabel* m_remaining = nullptr; // expanded, lines of a returned sale
    QLabel* m_total = nullptr;
    QLabel* m_detail = nullptr; // medium: "q × price"
    QLabel* m_discount = nullptr; // medium
    QLabel* m_sold = nullptr; // medium: "Vendu … · reste …"
};

// One line of the compact panel: name and total, then the detail text, minus, quantity, plus and a
// menu with "Modifier" and "Supprimer".
class PosCompactCartRow final : public PosCartLineRow {
    Q_OBJECT

public:
    PosCompactCartRow(qint64 productId, PosCartRowActions actions, QWidget* parent = nullptr);

    // The line menu while it is open.
    QMenu* lineMenu() const;

private:
    void fill(const PosCartRowData& data) override;
    void openMenu(QWidget* anchor);

    ElidedTextLabel* m_name;
    QLabel* m_total;
    ElidedTextLabel* m_detail;
    QLabel* m_quantity;
};

} // namespace zantiro

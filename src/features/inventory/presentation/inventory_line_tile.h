#pragma once

#include "features/inventory/public/inventory.h"

#include <QCoroTask>
#include <QFrame>

#include <functional>

class QLineEdit;
class QToolButton;

namespace zantiro {

class ElidedLabel;

// One line of the count sheet: the product, then the expected, counted and gap quantities; while
// the count is open, the counted quantity ("Réel") can be typed and saved (Enter or the save
// icon) and the line deleted. A text typed and not saved stays when the sheet shows the line again
// with the same counted quantity; a new counted quantity replaces it.
class InventoryLineTile : public QFrame {
    Q_OBJECT

public:
    using OnSetQty = std::function<QCoro::Task<>(double quantity)>;

    InventoryLineTile(const InventoryLine& line, bool editable, OnSetQty onSetQty,
        std::function<void()> onDelete, QWidget* parent = nullptr);

    void setLine(const InventoryLine& line, bool editable);
    const InventoryLine& line() const { return m_line; }
    bool isEditable() const { return m_editable; }

    QString titleText() const;
    QString subtitleText() const;
    // Null while the count is closed.
    QLineEdit* quantityField() const { return m_editable ? m_qty : nullptr; }
    QToolButton* saveButton() const { return m_editable ? m_save : nullptr; }
    QToolButton* deleteButton() const { return m_editable ? m_delete : nullptr; }

    // "5.0", "2.5": the shortest text that reads back as the value, with at least one decimal.
    static QString quantityText(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showLine(const InventoryLine& line, bool editable);
    void save();

    InventoryLine m_line;
    bool m_editable = false;
    bool m_saving = false;
    OnSetQty m_onSetQty;
    std::function<void()> m_onDelete;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    QWidget* m_tools;
    QLineEdit* m_qty;
    QToolButton* m_save;
    QToolButton* m_delete;
};

} // namespace zantiro

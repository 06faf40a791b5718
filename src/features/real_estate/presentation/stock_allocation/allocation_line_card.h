#pragma once

#include "common/money/parse_amount.h"
#include "common/widgets/picker/searchable_picker.h"
#include "features/articles/public/article.h"

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zantiro {

class NumberField;
class ProviderContainer;

// One material line being typed: the chosen material and the quantity text.
struct AllocationLineInput {
    std::optional<Article> material;
    QString quantityText = QStringLiteral("1");
};

// The card of one line: the material picker, the quantity and, when the material's stock is known,
// the stock or a warning that never blocks. The card holds its own line, so removing another card
// leaves its choice and text where they are.
class AllocationLineCard final : public QFrame {
    Q_OBJECT

public:
    explicit AllocationLineCard(ProviderContainer& container, QWidget* parent = nullptr);
    ~AllocationLineCard() override;

    const AllocationLineInput& line() const { return m_line; }
    // The quantity as the field's rule reads it.
    AmountReading quantityReading() const;
    void setRemovable(bool removable);
    void setMaterial(std::optional<Article> material);
    // The material's stock as read again (none: unknown), the quantity typed kept.
    void setStock(std::optional<double> stock);

    SearchablePicker<Article>* materialPicker() const { return m_picker; }
    QLineEdit* quantityField() const;
    NumberField* quantityBox() const { return m_quantity; }
    QToolButton* removeButton() const { return m_remove; }
    // Hidden while the material's stock is not known.
    QLabel* stockLine() const { return m_stock; }

    // "Ciment (CIM-45)".
    static QString materialLabel(const Article& article);

signals:
    void changed();
    void removeRequested();

private:
    void showStock();

    AllocationLineInput m_line;
    SearchablePicker<Article>* m_picker = nullptr;
    NumberField* m_quantity = nullptr;
    QToolButton* m_remove = nullptr;
    QLabel* m_stock = nullptr;
};

} // namespace zantiro

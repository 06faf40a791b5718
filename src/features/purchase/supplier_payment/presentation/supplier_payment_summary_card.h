#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;

namespace zantiro {

class FlowLayout;
class SupplierPaymentEditorState;

// Where the supplier payment stands: "Règlement à répartir", "Répartition complète" or an
// allocation past the payment, with the payment, what is spread, what is left and the advance.
class SupplierPaymentSummaryCard final : public QFrame {
    Q_OBJECT

public:
    explicit SupplierPaymentSummaryCard(QWidget* parent = nullptr);

    void show(const SupplierPaymentEditorState& state);
    // The title, then the chips.
    QStringList texts() const;

private:
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    FlowLayout* m_chips = nullptr;
};

} // namespace zantiro

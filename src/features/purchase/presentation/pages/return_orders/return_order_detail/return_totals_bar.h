#pragma once

#include "features/purchase/domain/return_order/return_order_editing.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace zantiro {

// The editor's foot: "Sous-total HT", "TVA" and "Total TTC", then "Enregistrer" and "Valider".
// Wide, the amounts fill the start and the buttons stand at the end; otherwise the amounts stand
// above the buttons, which share the width.
class ReturnTotalsBar final : public QFrame {
    Q_OBJECT

public:
    explicit ReturnTotalsBar(QWidget* parent = nullptr);

    void setTotals(const ReturnTotals& totals);
    void setWide(bool wide);
    bool isWide() const { return m_wide; }

    QLabel* htAmount() const { return m_ht; }
    QLabel* tvaAmount() const { return m_tva; }
    QLabel* ttcAmount() const { return m_ttc; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* validateButton() const { return m_validate; }

private:
    void layOut();

    QWidget* m_amounts = nullptr;
    QLabel* m_ht = nullptr;
    QLabel* m_tva = nullptr;
    QLabel* m_ttc = nullptr;
    QFrame* m_rule = nullptr; // along the top, over the page above
    QPushButton* m_save = nullptr;
    QPushButton* m_validate = nullptr;
    bool m_wide = false;
    bool m_laidOut = false;
};

} // namespace zantiro

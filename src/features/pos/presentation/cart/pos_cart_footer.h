#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"

#include <QFrame>
#include <QPushButton>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
class QMenu;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

class CircularProgressIndicator;

// What the footers show, as the panel worked it out.
struct PosCartFooterValues {
    int count = 0;
    double displayTotal = 0; // the total, positive for a return of returns only
    double subTotal = 0;
    double cartDiscount = 0;
    bool canEditCartDiscount = false;
    bool isReturnMode = false;
    bool isSubmitting = false;
    bool isSavingCart = false;
    bool cartUnread = false; // the server's cart holds what the till could not read

    // The cart can be emptied: it has lines, or the server's has some the till cannot show, and no
    // payment is being validated.
    bool canEmpty() const { return (count > 0 || cartUnread) && !isSubmitting; }
};

struct PosCartFooterActions {
    std::function<void()> onEmptyCart {};
    std::function<void()> onPay {};
    std::function<void()> onEditCartDiscount {};
};

// The full-width pay button: "PAYER (F4)" or "VALIDER LE RETOUR (F4)", or disabled with a
// spinning ring and "Traitement…" while a payment is being validated, "Enregistrement…" while a
// cart write waits for its answer. Enabled with an empty cart too: what paying nothing does is the
// payment flow's.
class PosCartPayButton final : public QPushButton {
    Q_OBJECT

public:
    PosCartPayButton(int height, int pixelSize, std::function<void()> onPay, QWidget* parent = nullptr);

    void setValues(bool isSubmitting, bool isReturnMode, bool isSavingCart = false);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();

    CircularProgressIndicator* m_spinner;
};

// The footer of the medium and expanded panels: sub-total, "TVA Incluse", the cart discount in
// jewelry, the total, "Vider le panier" and the pay button.
class PosCartFooter final : public QFrame {
    Q_OBJECT

public:
    PosCartFooter(const PosLayoutSpec& spec, PosCartFooterActions actions, QWidget* parent = nullptr);

    void setValues(const PosCartFooterValues& values);

private:
    PosCartFooterActions m_actions;
    QLabel* m_subTotal;
    QWidget* m_discountRow;
    QPushButton* m_discount;
    QLabel* m_totalLabel;
    QLabel* m_total;
    QPushButton* m_empty;
    PosCartPayButton* m_pay;
};

// The footer of the compact panel: the total with the cart menu, the line count and the pay
// button; sub-total, cart discount and "Vider le panier" are in the menu.
class PosCompactCartFooter final : public QFrame {
    Q_OBJECT

public:
    explicit PosCompactCartFooter(PosCartFooterActions actions, QWidget* parent = nullptr);

    void setValues(const PosCartFooterValues& values);
    // The cart menu while it is open.
    QMenu* cartMenu() const;

private:
    void openMenu();

    PosCartFooterActions m_actions;
    PosCartFooterValues m_values;
    QLabel* m_totalLabel;
    QLabel* m_total;
    QToolButton* m_menuButton;
    QLabel* m_count;
    PosCartPayButton* m_pay;
};

} // namespace zantiro

#pragma once

#include "core/state/provider_base.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

class CircularSpinnerHolder;

// The cart: its lines with their steppers, the wished delivery date, a note, the total and
// "Passer la commande". A placed order empties the cart and opens the order; a refused one keeps
// the cart, the date and the note for another press (with a new idempotency key); one whose answer
// was lost keeps them too, and the press again goes under the same key. Changed meanwhile, the
// cart waits for that order to be settled: stored, the page asks before a second order.
class CartScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNoteLimit = 1000;
    static constexpr int kLastDay = 180;
    // Asks for a day between first and last, starting on initial; none when closed without one.
    using DatePicker
        = std::function<std::optional<QDate>(QWidget* parent, QDate first, QDate initial, QDate last)>;

    // replace swaps this page for another location.
    CartScreen(ProviderContainer& container, std::function<void()> back,
        std::function<void(const QString&)> replace, QWidget* parent = nullptr);

    void setDatePicker(DatePicker picker) { m_picker = std::move(picker); }

    QPushButton* clearButton() const { return m_clear; }
    QPushButton* chooseDateButton() const { return m_choose; }
    QLabel* dateLabel() const { return m_date; }
    QPlainTextEdit* noteField() const { return m_note; }
    QLabel* noteCounter() const { return m_counter; }
    // Shown over an order sent from an earlier cart page and not confirmed yet.
    QLabel* unconfirmedNote() const { return m_unconfirmed; }
    // What became of the last order, kept until the next press: unknown, or settled while no cart
    // page was shown.
    QLabel* outcomeNote() const { return m_outcome; }
    QLabel* totalLabel() const { return m_total; }
    QPushButton* placeButton() const { return m_place; }
    bool isPlacing() const { return m_placing; }
    // The line cards in cart order.
    QList<QWidget*> lineCards() const;
    QWidget* emptyView() const { return m_empty; }

private:
    void render();
    QWidget* lineCard(const struct CartItem& item);
    void chooseDate();
    void place();
    void askSecond(const struct OrderCreated& earlier);
    void setPlacing(bool placing);
    QDate today() const;

    ProviderContainer& m_container;
    std::function<void(const QString&)> m_replace;
    ProviderSubscription m_cart;
    DatePicker m_picker;
    std::optional<QDate> m_chosen;
    bool m_placing = false;
    QStackedLayout* m_stack;
    QWidget* m_empty;
    QWidget* m_filled;
    QVBoxLayout* m_lines;
    QList<QPair<QString, QWidget*>> m_cards; // product id → card, in cart order
    QHash<QString, double> m_shownQuantity;
    QPushButton* m_clear;
    QLabel* m_date;
    QPushButton* m_choose;
    QPlainTextEdit* m_note;
    QLabel* m_counter;
    QLabel* m_unconfirmed;
    QLabel* m_outcome;
    QWidget* m_bottom;
    QLabel* m_total;
    QPushButton* m_place;
    QWidget* m_busy;
};

} // namespace zantiro::b2b

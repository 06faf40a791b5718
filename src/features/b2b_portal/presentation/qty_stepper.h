#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace zantiro::b2b {

// Minus, the quantity, plus. Minus is off when one step down would go under the minimum.
class QtyStepper : public QWidget {
    Q_OBJECT
public:
    QtyStepper(double quantity, double step, double minimum, QWidget* parent = nullptr);

    // A whole quantity without decimals (3), any other as its decimal text (2.5).
    static QString quantityText(double quantity);

    QToolButton* minusButton() const { return m_minus; }
    QToolButton* plusButton() const { return m_plus; }
    QString text() const;

signals:
    void changed(double quantity);

private:
    double m_quantity;
    double m_step;
    QToolButton* m_minus;
    QLabel* m_value;
    QToolButton* m_plus;
};

} // namespace zantiro::b2b

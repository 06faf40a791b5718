#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace zantiro {

class CircularProgressIndicator;

// The one-line reminder of the cart under the catalogue in the compact and medium modes: the
// line count and the total; a tap brings the cart forward. An empty cart reads "Panier vide" and
// takes no tap. While the sale is being validated it says so beside a turning ring, the cart's own
// pay button being out of sight. For screen readers it is a button.
class PosCartSummaryBar final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 56;

    explicit PosCartSummaryBar(std::function<void()> onTap, QWidget* parent = nullptr);

    static const QString kValidating;

    // totalText: the cart total as the owner writes it; validating: the sale is being validated.
    void setValues(int count, const QString& totalText, bool validating = false);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count = 0;
    QLabel* m_icon;
    CircularProgressIndicator* m_ring;
    QLabel* m_countText;
    QLabel* m_total;
    QLabel* m_chevron;
};

} // namespace zantiro

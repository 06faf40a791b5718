#pragma once

#include "features/b2b_portal/public/b2b_records.h"

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;

namespace zantiro::b2b {

class PortalImageLoader;
class PortalStatusBadge;

// The stock badge of a product: "En stock" green, "Stock faible" orange, "Rupture" red, "—" grey.
PortalStatusBadge* stockBadge(StockStatus status, QWidget* parent = nullptr);
// The promotion price in bold followed by the regular one struck through, or the price alone.
QWidget* priceView(const Product& product, QWidget* parent = nullptr);

// A product of the catalogue in one row: its picture, name, reference, badges, price and the add
// button (off only when out of stock). A click or Enter opens it.
class ProductCard : public QFrame {
    Q_OBJECT
public:
    ProductCard(const Product& product, PortalImageLoader* images, std::function<void()> open,
        std::function<void()> add, QWidget* parent = nullptr);

    const QString& productId() const { return m_productId; }
    QToolButton* addButton() const { return m_add; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_productId;
    std::function<void()> m_open;
    QToolButton* m_add;
};

} // namespace zantiro::b2b

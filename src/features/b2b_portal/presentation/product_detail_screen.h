#pragma once

#include "core/state/provider_base.h"

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QStackedLayout;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

// One product of the selected supplier: its picture, prices and quantities, and "Ajouter au
// panier", which adds it and closes the page.
class ProductDetailScreen : public QWidget {
    Q_OBJECT
public:
    ProductDetailScreen(ProviderContainer& container, QString productId, std::function<void()> back,
        QWidget* parent = nullptr);

    QPushButton* addButton() const { return m_add; }
    QWidget* shownState() const;

private:
    void render();

    ProviderContainer& m_container;
    QString m_productId;
    std::function<void()> m_back;
    ProviderSubscription m_product;
    ProviderSubscription m_supplier;
    QStackedLayout* m_body;
    QWidget* m_bottom;
    QPushButton* m_add;
};

} // namespace zantiro::b2b

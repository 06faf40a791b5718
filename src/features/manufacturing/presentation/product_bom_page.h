#pragma once

#include "common/widgets/drop_down_filter.h"
#include "common/widgets/generic_list/generic_list_page.h"
#include "features/manufacturing/public/product_bom.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace zantiro {

class ProductBomController;
class ProviderContainer;

// The "Activité" drop-down: "Toutes", "Active seulement", "Inactive seulement".
QComboBox* bomActivityDropDown(std::optional<bool> current, QWidget* parent);
std::optional<bool> bomActivityOf(const QComboBox* dropDown);

// The wide layout's filter: the drop-down, and "Réinitialiser" while a filter is set.
class DesktopBomFilters : public DropDownFilterBar {
    Q_OBJECT

public:
    DesktopBomFilters(std::optional<bool> current, std::function<void(std::optional<bool>)> onChosen,
        QWidget* parent = nullptr);
};

// The narrow layouts' filter: closed by "Réinitialiser" (no filter) or "Appliquer" with a result;
// any other way of closing has none.
class BomFiltersSheet : public DropDownFilterSheet {
    Q_OBJECT

public:
    BomFiltersSheet(std::optional<bool> current, QWidget* parent = nullptr);

    // Set when closed by one of the two buttons; its value is the filter.
    const std::optional<std::optional<bool>>& result() const { return m_result; }

private:
    std::optional<std::optional<bool>> m_result;
};

// "Production → Nomenclatures": every bill of the company, filtered by its active flag and
// searched on its product's name and code, with "Voir" and a menu (edit, activate, delete).
class ProductBomPage : public QWidget {
    Q_OBJECT

public:
    explicit ProductBomPage(ProviderContainer& container, QWidget* parent = nullptr);

    // The status's label and its tone's colour, compared upper-cased; any other code as it comes,
    // neutral.
    static QString statusLabel(const QString& status);
    static QColor statusColor(const QString& status);
    // The first column: product name, else the embedded product's name, else "Produit #" and id.
    static QString productText(const ProductBom& bom);
    // Whether the bill's product name or code holds the query (trimmed, any case).
    static bool matches(const ProductBom& bom, const QString& query);

    GenericListPage<ProductBom>* list() const { return m_list; }
    std::optional<bool> activeFilter() const { return m_activeFilter; }
    int reloadKey() const { return m_reload; }

    void setActiveFilter(std::optional<bool> active);
    void openFiltersSheet();
    void openDetail(std::optional<qint64> id);
    void onAction(const ProductBom& bom, const QString& value);
    void deleteBom(const ProductBom& bom);
    void activateBom(const ProductBom& bom);

private:
    GenericListPage<ProductBom>::Params params();
    void reload();
    QWidget* filterChip();
    QWidget* rowActions(QWidget* parent, const ProductBom& bom);

    ProviderContainer& m_container;
    ProductBomController& m_controller;
    std::optional<bool> m_activeFilter;
    int m_reload = 0;
    GenericListPage<ProductBom>* m_list = nullptr;
};

} // namespace zantiro

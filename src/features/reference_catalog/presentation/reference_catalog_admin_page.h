#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "features/reference_catalog/data/reference_models.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QComboBox;

namespace zantiro {

class ChoiceChip;
class ProviderContainer;
class ReferenceCatalogAdminRemoteDatasource;

// The root user's catalogue: food products by review status, from which a product's review opens,
// approved products are imported into the company (a selection or all) and the catalogue is
// seeded from the company's own products.
class ReferenceCatalogAdminPage final : public QWidget {
    Q_OBJECT

public:
    using Status = std::optional<ReferenceStatus>; // none: every status

    explicit ReferenceCatalogAdminPage(ProviderContainer& container, QWidget* parent = nullptr);

    GenericListPage<ReferenceProductAdminModel>* list() const { return m_list; }
    Status statusFilter() const { return m_status; }
    bool selectionMode() const { return m_selectionMode; }
    QList<qint64> selectedIds() const { return m_selectedIds; }
    int reloadKey() const { return m_reloadKey; }
    // The current header actions; the first two only under "Approuvés".
    QToolButton* selectionButton() const { return m_selectionButton; }
    QPushButton* importSelectedButton() const { return m_importSelected; }
    QPushButton* importAllButton() const { return m_importAll; }
    QPushButton* bootstrapButton() const { return m_bootstrap; }
    QComboBox* statusDropDown() const { return m_dropDown; }
    ChoiceChip* chip(Status status) const;

    void setStatus(Status status);
    void toggleSelectionMode();
    void openImportDialog(ReferenceImportScope scope);
    void openBootstrapDialog();
    void openDetail(qint64 id);

private:
    GenericListPage<ReferenceProductAdminModel>::Params params();
    QList<QWidget*> headerActions();
    QWidget* buildStatusFilterBar();
    QList<GenericListCell> rowCells(const ReferenceProductAdminModel& row);
    void setTicked(qint64 id, bool ticked);
    void refreshImportButton();
    void showStatus();
    void reload();

    ProviderContainer& m_container;
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> m_datasource;
    Status m_status = ReferenceStatus::pending;
    int m_reloadKey = 0;
    bool m_selectionMode = false;
    QList<qint64> m_selectedIds; // in the order they were ticked
    GenericListPage<ReferenceProductAdminModel>* m_list = nullptr;
    QWidget* m_filterBar = nullptr;
    QComboBox* m_dropDown = nullptr;
    std::array<ChoiceChip*, 4> m_chips {};
    QPointer<QToolButton> m_selectionButton;
    QPointer<QPushButton> m_importSelected;
    QPointer<QPushButton> m_importAll;
    QPointer<QPushButton> m_bootstrap;
};

} // namespace zantiro

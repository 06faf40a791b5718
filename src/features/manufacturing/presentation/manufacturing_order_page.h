#pragma once

#include "common/widgets/drop_down_filter.h"
#include "common/widgets/generic_list/generic_list_page.h"
#include "features/manufacturing/public/manufacturing_order.h"
#include "features/manufacturing/public/manufacturing_writes.h"

#include <QCoroTask>

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace zantiro {

class ManufacturingOrderController;
class ProviderContainer;

// The "Statut" drop-down: "Tous", then the five statuses.
QComboBox* mfgStatusDropDown(const std::optional<QString>& current, QWidget* parent);
std::optional<QString> mfgStatusOf(const QComboBox* dropDown);

// The wide layout's filter: the drop-down, and "Réinitialiser" while a filter is set.
class DesktopMfgFilters : public DropDownFilterBar {
    Q_OBJECT

public:
    DesktopMfgFilters(const std::optional<QString>& current,
        std::function<void(std::optional<QString>)> onChosen, QWidget* parent = nullptr);
};

// The narrow layouts' filter: closed by "Réinitialiser" (no filter) or "Appliquer" with a result;
// any other way of closing has none.
class MfgFiltersSheet : public DropDownFilterSheet {
    Q_OBJECT

public:
    explicit MfgFiltersSheet(const std::optional<QString>& current, QWidget* parent = nullptr);

    // Set when closed by one of the two buttons; its value is the status filter.
    const std::optional<std::optional<QString>>& result() const { return m_result; }

private:
    std::optional<std::optional<QString>> m_result;
};

// "Production → Ordres de fabrication": the company's orders, or one quotation's, a page at a
// time, searched and filtered by status on the server, with "Voir" and a menu of the steps each
// status allows (no confirmation here; cancelling is offered only here).
class ManufacturingOrderPage : public QWidget {
    Q_OBJECT

public:
    explicit ManufacturingOrderPage(ProviderContainer& container,
        std::optional<qint64> quotationId = std::nullopt, QWidget* parent = nullptr);

    // The seven cells' texts, the status chip's label last.
    static QStringList cellTexts(const ManufacturingOrder& order);

    GenericListPage<ManufacturingOrder>* list() const { return m_list; }
    std::optional<qint64> quotationId() const { return m_quotationId; }
    const std::optional<QString>& statusFilter() const { return m_status; }
    int reloadKey() const { return m_reload; }

    void setStatusFilter(std::optional<QString> status);
    void openFiltersSheet();
    void openDetail(std::optional<qint64> id);
    // "release", "start", "complete" or "cancel".
    void runAction(const ManufacturingOrder& order, const QString& action);

private:
    GenericListPage<ManufacturingOrder>::Params params();
    void reload();
    QList<QWidget*> filterChips();
    QWidget* rowActions(QWidget* parent, const ManufacturingOrder& order);
    QCoro::Task<> stepNow(qint64 id, QString shown, MfgStep step);

    ProviderContainer& m_container;
    ManufacturingOrderController& m_controller;
    std::optional<qint64> m_quotationId;
    std::optional<QString> m_status;
    int m_reload = 0;
    MfgStepIntents m_steps;
    GenericListPage<ManufacturingOrder>* m_list = nullptr;
};

} // namespace zantiro

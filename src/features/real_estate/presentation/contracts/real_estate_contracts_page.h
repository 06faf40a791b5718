#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_base.h"
#include "core/state/providers.h"
#include "features/real_estate/domain/real_estate_sale.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace zantiro {

class ProviderContainer;

// The reload key of the contracts list: every increment loads its first page again. Ends with the
// user's session.
extern const StateProvider<int> realEstateContractReloadTriggerProvider;

// The sale contracts of one project, chosen on the page: their totals and statuses, the contract
// form, the sheets, signing a draft, cancelling, and the project's schedule as a CSV file.
class RealEstateContractsPage : public QWidget {
    Q_OBJECT

public:
    explicit RealEstateContractsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~RealEstateContractsPage() override;

    std::optional<qint64> selectedProject() const { return m_selected; }
    void selectProject(qint64 projectId);
    // Null while the projects load or failed.
    QComboBox* projectPicker() const { return m_picker; }
    QLabel* projectsError() const { return m_projectsError; }
    QPushButton* exportButton() const { return m_export; }
    QLabel* placeholder() const { return m_placeholder; }
    // Null until a project is chosen.
    GenericListPage<RealEstateClientContract>* list() const { return m_list; }

    QCoro::Task<> openCreate();
    QCoro::Task<> exportScheduleCsv(qint64 projectId);

    // The cells of a row, in the list's column order.
    static QList<GenericListCell> rowCellsOf(const RealEstateClientContract& contract);
    static QString searchTextOf(const RealEstateClientContract& contract);

private:
    void showProjects();
    GenericListPage<RealEstateClientContract>::Params params();

    ProviderContainer& m_container;
    std::optional<qint64> m_selected;
    QPushButton* m_export = nullptr;
    QWidget* m_pickerBox = nullptr;
    QComboBox* m_picker = nullptr;
    QLabel* m_projectsError = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_placeholder = nullptr;
    GenericListPage<RealEstateClientContract>* m_list = nullptr;
    ProviderSubscription m_projectsSubscription;
    ProviderSubscription m_triggerSubscription;
};

// The actions of one contract row: "Ouvrir" always, "Signer" for a draft, "Annuler" for a draft or
// a signed contract. Signing and cancelling bump the reload trigger once they succeeded.
class ContractRowActions final : public QWidget {
    Q_OBJECT

public:
    ContractRowActions(ProviderContainer& container, RealEstateClientContract contract, QWidget* parent);

    QToolButton* openButton() const { return m_open; }
    QToolButton* signButton() const { return m_sign; }
    QToolButton* cancelButton() const { return m_cancel; }

    QCoro::Task<> open();
    void sign();
    void cancel();

private:
    QCoro::Task<> signWith(int count);
    QCoro::Task<> cancelNow();

    ProviderContainer& m_container;
    RealEstateClientContract m_contract;
    QToolButton* m_open = nullptr;
    QToolButton* m_sign = nullptr;
    QToolButton* m_cancel = nullptr;
};

} // namespace zantiro

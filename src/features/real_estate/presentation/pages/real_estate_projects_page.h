#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_base.h"
#include "core/state/providers.h"
#include "features/real_estate/public/real_estate_project.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QLabel;

namespace zantiro {

class ProviderContainer;
class RealEstateProjectController;

// The list's reload key. Nothing changes it: the list is refreshed through the project controller.
extern const StateProvider<int> realEstateProjectReloadTriggerProvider;

// The real-estate module's entry page: every project of the company, from which one is created or
// edited in the wizard, opened on its sheet, or deleted.
class RealEstateProjectsPage : public QWidget {
    Q_OBJECT

public:
    explicit RealEstateProjectsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~RealEstateProjectsPage() override;

    // Null while the controller loads or failed.
    GenericListPage<RealEstateProject>* list() const { return m_list; }
    QLabel* errorLabel() const { return m_error; }

    static QString searchTextOf(const RealEstateProject& project);
    static QList<GenericListCell> rowCellsOf(const RealEstateProject& project);

    void openDetail(const RealEstateProject& project);
    void openEdit(const RealEstateProject& project);
    // The wizard in create mode; the sheet of the project it closes with.
    QCoro::Task<> openCreate();
    // Asks, then deletes; a failure is said and the list stays as it was.
    void confirmDelete(const RealEstateProject& project);

private:
    void showControllerState();
    GenericListPage<RealEstateProject>::Params params();
    QWidget* rowActions(QWidget* parent, const RealEstateProject& project);
    QCoro::Task<> deleteProject(qint64 id);

    ProviderContainer& m_container;
    QPointer<RealEstateProjectController> m_controller;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_errorBox = nullptr;
    QLabel* m_error = nullptr;
    GenericListPage<RealEstateProject>* m_list = nullptr;
    // The keyboard was in the list that went and waits on the page for the next one.
    bool m_keyboardWaits = false;
    ProviderSubscription m_controllerSubscription;
    ProviderSubscription m_triggerSubscription;
};

} // namespace zantiro

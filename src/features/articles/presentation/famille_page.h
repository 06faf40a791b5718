#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_base.h"
#include "features/articles/public/famille.h"

#include <QCoroTask>
#include <QSet>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace zantiro {

class FamilleController;
class ProviderContainer;

// The product families, active or not, searched on the server. Users who may manage products add,
// edit and delete them; the others only read. While the family holder's own load fails, its
// error takes the place of the list.
class FamillePage : public QWidget {
    Q_OBJECT

public:
    explicit FamillePage(ProviderContainer& container, QWidget* parent = nullptr);
    ~FamillePage() override;

    // Null until the holder's first page has come.
    GenericListPage<Famille>* list() const { return m_list; }
    QString errorText() const;
    bool canManage() const { return m_canManage; }

    void openNew();
    void openEdit(const Famille& famille);
    // Behind "Confirmation"; a refusal is shown and the list stays as it is. One intent per
    // family, kept while its outcome is unknown; a press while it is in flight does nothing.
    void deleteFamille(const Famille& famille);

private:
    GenericListPage<Famille>::Params params();
    void showControllerState();
    void setCanManage(bool canManage);
    void openForm(std::optional<Famille> famille);
    void bumpReloadTrigger();
    QCoro::Task<> deleteNow(Famille famille);

    ProviderContainer& m_container;
    FamilleController* m_controller = nullptr;
    bool m_canManage = false;
    QStackedLayout* m_views = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_error = nullptr;
    GenericListPage<Famille>* m_list = nullptr;
    ProviderSubscription m_stateSubscription;
    ProviderSubscription m_userSubscription;
    ProviderSubscription m_reloadSubscription;
    QSet<qint64> m_deleting;
};

} // namespace zantiro

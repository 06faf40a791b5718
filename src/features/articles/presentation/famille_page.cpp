/*
 * Lists the families and opens the form or the deletion for one of them. A stacked layout shows
 * the progress, the error or the list, chosen by showControllerState from the controller's state.
 * Two more subscriptions follow the user's permission and the reload counter, and pass changes on
 * to the list when there is one. A saved form loads the page again and then raises the counter; a
 * confirmed deletion raises it directly.
 */
#include "features/articles/presentation/famille_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_deletion.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/providers.h"
#include "features/articles/presentation/detail_famille_page.h"
#include "features/articles/presentation/famille_page_providers.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"

#include <QBoxLayout>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>

namespace zantiro {

namespace {

const QString kManagePermission = QStringLiteral("PRODUCT_MANAGE");

void bumpReloadTriggerOf(ProviderContainer& container)
{
    // Only the change matters: adding one gives a value the list has not had as its reload key,
    // whatever the count was.
    container.setState(familleReloadTriggerProvider, container.read(familleReloadTriggerProvider) + 1);
}

} // namespace

FamillePage::FamillePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(familleControllerProvider))
{
    setObjectName(QStringLiteral("famillePage"));
    m_views = new QStackedLayout(this);

    m_loading = new QWidget(this);
    auto* centred = new QVBoxLayout(m_loading);
    centred->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);
    m_views->addWidget(m_loading);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("famille_error"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_views->addWidget(m_error);

    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            // While no user is known the permission counts as missing, so adding, editing and
            // deleting are withheld until it is proved.
            setCanManage(user.value() && user.value()->hasPermission(kManagePermission));
        },
        true);
    m_stateSubscription = m_container.listen(
        familleControllerProvider, [this](const AsyncValue<FamillePageData>&) { showControllerState(); },
        true);
    m_reloadSubscription = m_container.listen(familleReloadTriggerProvider, [this](int next) {
        // Without a list nothing is lost, since params() reads the current counter when the next
        // one is built.
        if (m_list)
            m_list->setReloadKey(next);
    });
}

FamillePage::~FamillePage() = default;

QString FamillePage::errorText() const
{
    return m_views->currentWidget() == m_error ? m_error->text() : QString();
}

// The list exists only while the holder has a page; after an error it starts again from page 0.
void FamillePage::showControllerState()
{
    const AsyncValue<FamillePageData> state = m_container.read(familleControllerProvider);
    // Tested before the value, so a state that has both an error and older data shows the error.
    if (state.hasError()) {
        m_error->setText(QStringLiteral("Erreur : ") + failureWords(state.error()));
        m_views->setCurrentWidget(m_error);
        if (m_list) {
            m_views->removeWidget(m_list);
            // Deleted later and not at once, because the state change may have come from a call
            // the list itself is still in. Clearing the pointer makes the next usable state build
            // a new list.
            m_list->deleteLater();
            m_list = nullptr;
        }
        return;
    }
    // The list is only covered here, not removed, so it comes back as it was when a value returns.
    if (!state.hasValue()) {
        m_views->setCurrentWidget(m_loading);
        return;
    }
    if (!m_list) {
        m_list = new GenericListPage<Famille>(params(), this);
        m_views->addWidget(m_list);
    }
    m_views->setCurrentWidget(m_list);
}

void FamillePage::setCanManage(bool canManage)
{
    if (canManage == m_canManage)
        return;
    m_canManage = canManage;
    // A list not yet built needs no update: params() will read m_canManage when it is.
    if (m_list)
        m_list->setParams(params());
}

GenericListPage<Famille>::Params FamillePage::params()
{
    // The holder lives with the application, longer than any load the list starts.
    FamilleController* controller = m_controller;
    GenericListPage<Famille>::Params p;
    p.title = QStringLiteral("Liste des Familles");
    p.hasActiveFilters = false;
    p.fetchPage = [controller](int page, int size) { return controller->fetchPage(page, size); };
    p.searchPage = [controller](int page, int size, QString query) {
        return controller->fetchPageWithQuery(page, size, std::move(query));
    };
    // The order must match the cells that rowCells returns: code, label, active.
    p.columns = { QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Actif") };
    p.rowCells = [](const Famille& famille) {
        return QList<GenericListCell> { famille.code, shownField(famille.name),
            famille.active ? QStringLiteral("Oui") : QStringLiteral("Non") };
    };
    // The space keeps the end of the code from running into the label: "F01" and "Vis" give "F01
    // Vis", which "01V" does not match.
    p.searchTextOf = [](const Famille& famille) { return famille.code + QLatin1Char(' ') + famille.name; };
    p.reloadKey = m_container.read(familleReloadTriggerProvider);
    // Without the permission these callbacks stay unset, so the list has no way into the form or
    // the deletion.
    if (m_canManage) {
        p.onAdd = [this] { openNew(); };
        p.onEdit = [this](const Famille& famille) { openEdit(famille); };
        p.onDelete = [this](const Famille& famille) { deleteFamille(famille); };
    }
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

void FamillePage::openNew() { openForm(std::nullopt); }

void FamillePage::openEdit(const Famille& famille) { openForm(famille); }

void FamillePage::openForm(std::optional<Famille> famille)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        qWarning() << "no navigator to open the family form";
        return;
    }
    // Runs after the form has saved, when it may already be gone: it holds only the holder and the
    // container, which outlive it.
    auto onSaved = [container = &m_container, controller = m_controller] {
        // The task belongs to the controller, so closing this page or the form does not end it.
        // The counter is raised only once loadPage has succeeded.
        startTask(controller, controller->loadPage(), [container] { bumpReloadTriggerOf(*container); });
    };
    navigator->push(std::make_unique<DetailFamillePage>(m_container, std::move(famille), std::move(onSaved)));
}

void FamillePage::deleteFamille(const Famille& famille)
{
    // The family is copied into the callback, as the reference may be gone by the time the user
    // answers.
    confirmDeletion(this, QStringLiteral("famille_delete"), [this, famille] {
        // Checked after the confirmation, so a second confirmation for the same family does
        // nothing while its deletion runs.
        if (!m_deleting.contains(famille.id))
            startTask(this, deleteNow(famille), [] {});
    });
}

QCoro::Task<> FamillePage::deleteNow(Famille famille)
{
    QPointer<FamillePage> self = this;
    // Recorded before the await, so the test in deleteFamille sees it as long as the answer is
    // pending.
    m_deleting.insert(famille.id);
    // Its intent is the user's: the page left and opened again retries under the same key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    // The id makes the target this family's own: id 7 gives "families/7/delete".
    const QString target = QStringLiteral("families/%1/delete").arg(famille.id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<void>> deleting = m_controller->deleteOnce(intent, famille);
    const WriteResult<void> result = co_await deleting;
    // Done before the page is tested, because the intent has to be cleared even when the page is
    // gone. A pending one stays, so that the next try takes it again.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    // Removed on success and on failure, so a deletion that failed can be tried again.
    m_deleting.remove(famille.id);
    if (!result.isSaved()) {
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
        co_return;
    }
    // Silent as any delete, unless it settles one the user was told was not confirmed.
    if (result.retried)
        SnackbarUtil::showSuccess(this, QStringLiteral("Famille supprimée."));
    // Reached only when the deletion is saved; the subscription made in the constructor then
    // passes the new counter to the list.
    bumpReloadTrigger();
}

void FamillePage::bumpReloadTrigger() { bumpReloadTriggerOf(m_container); }

} // namespace zantiro

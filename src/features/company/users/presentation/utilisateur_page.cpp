/*
 * Shows the company's accounts in a paged list and runs the actions on them: create, block,
 * reactivate and edit access. The signed-in user's permissions decide which actions the list
 * offers, so its parameters are built again whenever that user changes. Pages are fetched through
 * the controller, and the list reloads when the shared trigger goes up by one. Status and access
 * changes meet in one final step that raises the trigger, refreshes the signed-in user's context
 * if needed and shows the message; creation raises the trigger itself.
 */
#include "features/company/users/presentation/utilisateur_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/network/write_intent.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/app_role_labels.h"
#include "features/app_context/public/providers.h"
#include "features/company/users/presentation/access_profile_dialog.h"
#include "features/company/users/presentation/create_utilisateur_dialog.h"
#include "features/company/users/users_providers.h"
#include "features/company/users/utilisateur_controller.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <stdexcept>

namespace zantiro {

namespace {

const QString kCreatePermission = QStringLiteral("USER_CREATE");
const QString kAccessPermission = QStringLiteral("USER_ACCESS_MANAGE");

// Roles keep the order of the account and are joined with commas; an account without roles gives
// an empty text.
QString roleLabels(const Utilisateur& user)
{
    QStringList labels;
    for (const QString& role : user.roles)
        labels.append(AppRoleLabels::labelFor(role));
    return labels.join(QStringLiteral(", "));
}

// A pill with a dot and the status in bold: "Bloqué" in red, anything else "Actif" in green.
QWidget* statusChip(AccountStatus status, QWidget* parent)
{
    const bool blocked = status == AccountStatus::blocked;
    const Tone tone = blocked ? Tone::danger : Tone::success;
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("user_status_chip"));
    setRole(chip, Role::badge);
    setTone(chip, tone);
    // Maximum keeps the pill from growing wider than its content when the layout has room to
    // spare.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 10, 2);
    row->setSpacing(6);
    auto* dot = new ColorBar(AppTheme::toneColor(tone), 4, chip);
    dot->setFixedSize(8, 8);
    auto* label = new QLabel(blocked ? QStringLiteral("Bloqué") : QStringLiteral("Actif"), chip);
    label->setObjectName(QStringLiteral("user_status_label"));
    setRole(label, Role::strong);
    setTone(label, tone);
    row->addWidget(dot);
    row->addWidget(label);
    // The cell holds the pill at its own width.
    auto* cell = new QWidget(parent);
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(chip);
    // The stretch takes the rest of the cell's width, leaving the pill at the start of the line.
    line->addStretch(1);
    return cell;
}

} // namespace

UtilisateurPage::UtilisateurPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(utilisateurControllerProvider))
{
    setObjectName(QStringLiteral("utilisateurPage"));
    // The list must exist before the two subscriptions below, whose callbacks use it. This first
    // params() call still sees the default m_user.
    m_list = new GenericListPage<Utilisateur>(params(), this);
    m_list->setObjectName(QStringLiteral("users_list"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);

    // While the user is not known, nothing is granted.
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            m_user = user.valueOr(CurrentUser::empty());
            m_list->setParams(params());
        },
        true);
    m_triggerSubscription = m_container.listen(
        utilisateurReloadTriggerProvider, [this](int key) { m_list->setReloadKey(key); });
}

UtilisateurPage::~UtilisateurPage() = default;

// Builds the whole set of parameters from the current m_user. It runs once for the new list and
// again at each change of user, so a permission gained or lost adds or removes its actions without
// a new page.
GenericListPage<Utilisateur>::Params UtilisateurPage::params()
{
    // The fetch callback is kept by the list and may run after the controller has ended, so it
    // holds a guarded pointer instead of a plain one.
    QPointer<UtilisateurController> controller = m_controller;
    GenericListPage<Utilisateur>::Params p;
    p.title = QStringLiteral("Utilisateurs");
    p.columns = { QStringLiteral("Username"), QStringLiteral("Email"), QStringLiteral("Rôle"),
        QStringLiteral("Statut") };
    p.columnPriorities = { GenericListColumnPriority::essential, GenericListColumnPriority::secondary,
        GenericListColumnPriority::essential, GenericListColumnPriority::essential };
    p.rowCells = [](const Utilisateur& user) {
        // Copied out because the chip is built later by the callback, which must not depend on the
        // row's reference.
        const AccountStatus status = user.accountStatus;
        return QList<GenericListCell> { shownField(user.username), shownField(user.email), roleLabels(user),
            GenericListCell::control([status](QWidget* parent) { return statusChip(status, parent); }) };
    };
    p.fetchPage = [controller](int page, int size) {
        // A fetch without a controller fails with an exception rather than calling through a null
        // pointer.
        if (!controller)
            throw std::logic_error("the users controller is gone");
        return controller->fetchPage(page, size);
    };
    p.searchTextOf = [](const Utilisateur& user) { return user.username; };
    // Without the permission the callback stays unset, and the same goes for the row actions
    // below.
    if (m_user.hasPermission(kCreatePermission))
        p.onAdd = [this] { openCreateDialog(); };
    if (m_user.hasPermission(kAccessPermission))
        p.rowActionsBuilder
            = [this](QWidget* parent, const Utilisateur& user) { return rowActions(parent, user); };
    // The current key is read again each time: after three changes it is 3, and rebuilt parameters
    // must carry 3, not an older value.
    p.reloadKey = m_container.read(utilisateurReloadTriggerProvider);
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

QWidget* UtilisateurPage::rowActions(QWidget* parent, const Utilisateur& user)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("user_row_actions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The handlers copy the user and guard the page. They act on the account as it was when the
    // row was built, and do nothing once the page is gone.
    QPointer<UtilisateurPage> self = this;
    QToolButton* edit = iconToolButton(
        AppIcon::edit, QStringLiteral("Modifier l'accès"), QStringLiteral("user_edit_access"), box);
    connect(edit, &QToolButton::clicked, box, [self, user] {
        if (self)
            self->editRoles(user);
    });
    row->addWidget(edit);
    // Only a blocked account offers reactivation; any other status offers blocking. The click
    // handler below tests the same copied status, so icon and action agree.
    QToolButton* status = user.accountStatus == AccountStatus::blocked
        ? iconToolButton(MaterialIcons::icon(QStringLiteral("lock_open"), AppTheme::colors().primary),
            QStringLiteral("Réactiver l'accès"), QStringLiteral("user_reactivate"), box)
        : iconToolButton(AppIcons::icon(AppIcon::block, AppTheme::colors().error),
            QStringLiteral("Bloquer l'accès"), QStringLiteral("user_block"), box);
    connect(status, &QToolButton::clicked, box, [self, user] {
        if (!self)
            return;
        if (user.accountStatus == AccountStatus::blocked)
            self->reactivateAccess(user);
        else
            self->blockAccess(user);
    });
    row->addWidget(status);
    return box;
}

void UtilisateurPage::openCreateDialog()
{
    auto* dialog = new CreateUtilisateurDialog(m_container, window());
    // The dialog frees itself after closing. That deletion is deferred, so the finished handler
    // can still read its result.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // With the page as receiver, the connection ends with the page. A cancelled dialog also
    // arrives here, with created() empty, and changes nothing.
    connect(dialog, &QDialog::finished, this, [this, dialog](int) {
        const std::optional<Utilisateur> created = dialog->created();
        if (!created)
            return;
        // A new account is never the signed-in user's: no context to read again.
        m_container.setState(
            utilisateurReloadTriggerProvider, m_container.read(utilisateurReloadTriggerProvider) + 1);
        // A notice means the account found came from an earlier press and lacks the later edits,
        // so it replaces the plain success message.
        if (!dialog->notice().isEmpty())
            SnackbarUtil::showInfo(this, dialog->notice());
        else
            SnackbarUtil::showSuccess(
                this, QStringLiteral("Accès créé pour ") + shownField(created->username) + QLatin1Char('.'));
    });
    dialog->open();
}

void UtilisateurPage::blockAccess(const Utilisateur& user)
{
    Confirmation question;
    question.title = QStringLiteral("Bloquer l'accès de ") + shownField(user.username) + QStringLiteral(" ?");
    question.text = QStringLiteral("Il ne pourra plus se connecter ni utiliser sa session actuelle.");
    question.confirmLabel = QStringLiteral("Bloquer");
    question.objectName = QStringLiteral("user_block_dialog");
    // The answer comes later, so the account is captured by copy.
    askConfirmation(this, question, [this, user] {
        // The spelling matters: when the controller reads an account back after a lost answer, it
        // takes exactly "BLOCKED" as blocked and any other text as active.
        updateStatus(user, QStringLiteral("BLOCKED"),
            QStringLiteral("Accès de ") + shownField(user.username) + QStringLiteral(" bloqué."));
    });
}

// Runs at once, without the question that blocking asks.
void UtilisateurPage::reactivateAccess(const Utilisateur& user)
{
    updateStatus(user, QStringLiteral("ACTIVE"),
        QStringLiteral("Accès de ") + shownField(user.username) + QStringLiteral(" réactivé."));
}

// Common path of blocking and reactivating. The controller reloads its own page before its task
// completes; changed() then makes the visible list reload.
void UtilisateurPage::updateStatus(const Utilisateur& user, const QString& status, const QString& message)
{
    if (!m_controller)
        return;
    // The parameter is a reference and the callbacks run later, so they keep their own copy of the
    // name.
    const QString username = user.username;
    startTask(
        this, m_controller->updateStatus(user.id, status),
        [this, username, message] { changed(username, message); },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(this, writeFailureWords(error));
            // It may have been done: the list shows what the server holds.
            if (classifyWriteFailure(error) == WriteFailure::unknown)
                m_container.setState(
                    utilisateurReloadTriggerProvider, m_container.read(utilisateurReloadTriggerProvider) + 1);
        });
}

void UtilisateurPage::editRoles(const Utilisateur& user)
{
    const QString username = user.username;
    // A dialog closed without a change triggers no reload and no message.
    showAccessProfileDialog(this, m_container, user, [this, username](bool wasChanged) {
        if (wasChanged)
            changed(username, QStringLiteral("Accès mis à jour."));
    });
}

void UtilisateurPage::changed(const QString& username, const QString& message)
{
    m_container.setState(
        utilisateurReloadTriggerProvider, m_container.read(utilisateurReloadTriggerProvider) + 1);
    // Case is ignored, so a change to "Marie" also refreshes the context of a user signed in as
    // "marie". The empty check keeps an account without a name from matching a user who is not
    // known yet.
    if (!m_user.username.isEmpty() && username.compare(m_user.username, Qt::CaseInsensitive) == 0)
        m_container.invalidate(appContextProvider);
    SnackbarUtil::showSuccess(this, message);
}

} // namespace zantiro

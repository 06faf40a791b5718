/*
 * Shows a user's role and permissions, lets them be edited, and saves or resets them on the
 * server. Two sources feed the window, the profile read by load and the provider of assignable
 * roles; showState picks the view from both and calls buildBody once both are there. Edits live in
 * m_selectedRole and m_working, which the check boxes mirror, while m_profile stays as received.
 * The m_saving and m_resetting flags keep the two writes apart and hold the window open while one
 * runs. m_changed tells the opener whether the server's data may have changed.
 */
#include "features/company/users/presentation/access_profile_dialog.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/network/failure_words.h"
#include "core/network/set_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/app_role_labels.h"
#include "features/company/users/domain/access_profile_use_cases.h"
#include "features/company/users/presentation/role_widgets.h"
#include "features/company/users/presentation/users_labels.h"
#include "features/company/users/users_providers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedLayout>

#include <utility>

namespace zantiro {

namespace {

// The stored access holds the profile and the codes sent.
QCoro::Task<std::optional<AccessProfile>> profileHolds(
    std::shared_ptr<GetAccessProfileUseCase> get, qint64 userId, QStringList roles, QStringList codes)
{
    QCoro::Task<AccessProfile> reading = get->call(userId);
    const AccessProfile stored = co_await reading;
    QStringList held = stored.effectiveCodes();
    // Order carries no meaning here: codes sent as B, A match a stored A, B. Both lists are local
    // copies, so sorting them leaves the request's own order alone.
    held.sort();
    codes.sort();
    if (stored.roles == roles && held == codes)
        co_return stored;
    // An empty result says that the stored access is not what was sent, so the write cannot be
    // taken as done.
    co_return std::nullopt;
}

// The content has a fixed size so that the window does not jump when progress, message and body
// replace one another.
constexpr int kContentWidth = 460;
constexpr int kContentHeight = 520;

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame is drawn in the palette's WindowText colour, so that is the role to change for
    // the line's colour.
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, AppTheme::colors().divider);
    line->setPalette(palette);
    return line;
}

QWidget* centredProgress(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->addWidget(new CircularProgressIndicator(holder), 0, Qt::AlignCenter);
    return holder;
}

// Equal when both hold as many codes and each working code is in the baseline.
bool sameCodes(const QStringList& working, const QStringList& baseline)
{
    // Size plus inclusion proves equality only when neither list repeats a code. The callers see
    // to that: effectiveCodes skips repeats, role permissions are deduplicated first, and a toggle
    // removes a code before adding it. A, B against A, C passes here and fails in the loop.
    if (working.size() != baseline.size())
        return false;
    for (const QString& code : working) {
        if (!baseline.contains(code))
            return false;
    }
    return true;
}

} // namespace

// Returns at once; the outcome arrives through onClosed when the dialog finishes.
void showAccessProfileDialog(QWidget* page, ProviderContainer& container, const Utilisateur& user,
    std::function<void(bool changed)> onClosed)
{
    auto* dialog = new AccessProfileDialog(container, user, page->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The page is the connection's context, so a page destroyed earlier is not called back. The
    // dialog is still alive when finished is emitted, which makes reading its changed state here
    // valid.
    QObject::connect(dialog, &QDialog::finished, page,
        [dialog, closed = std::move(onClosed)](int) { closed(dialog->changed()); });
    dialog->open();
}

AccessProfileDialog::AccessProfileDialog(ProviderContainer& container, Utilisateur user, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("access_profile_dialog"));
    const QString title = QStringLiteral("Modifier les accès — ") + shownField(m_user.username);
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("access_profile_title"));
    setRole(titleLabel, Role::dialogTitle);
    keepAlignedToLayout(titleLabel, Qt::AlignLeft);
    column->addWidget(titleLabel);

    auto* content = new QWidget(this);
    content->setFixedSize(kContentWidth, kContentHeight);
    m_views = new QStackedLayout(content);
    // The order of the views matters: progress takes index 0 and the message index 1, and
    // buildBody relies on the body being at index 2.
    m_loading = centredProgress(content);
    m_views->addWidget(m_loading);
    m_messageView = new QWidget(content);
    auto* messageColumn = new QVBoxLayout(m_messageView);
    messageColumn->addStretch(1);
    m_message = new QLabel(m_messageView);
    m_message->setObjectName(QStringLiteral("access_profile_message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    messageColumn->addWidget(m_message);
    m_retry = new QPushButton(QStringLiteral("Réessayer"), m_messageView);
    m_retry->setObjectName(QStringLiteral("access_profile_retry"));
    m_retry->setProperty("variant", QStringLiteral("outlined"));
    // In a dialog, auto-default buttons react to Enter. Turning that off here and on the other
    // buttons keeps Enter from starting a load, a save or a reset by accident.
    m_retry->setAutoDefault(false);
    connect(m_retry, &QPushButton::clicked, this, &AccessProfileDialog::load);
    messageColumn->addWidget(m_retry, 0, Qt::AlignCenter);
    messageColumn->addStretch(1);
    m_views->addWidget(m_messageView);
    column->addWidget(content);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("access_profile_cancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &AccessProfileDialog::reject);
    m_save = new BusyButton(QStringLiteral("Enregistrer"), this);
    m_save->setObjectName(QStringLiteral("access_profile_save"));
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &AccessProfileDialog::save);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    column->addLayout(actions);

    // The roles may arrive before or after the profile. Both arrivals lead to showState, so the
    // later one brings up the body.
    m_rolesSubscription = m_container.listen(
        assignableRolesProvider, [this](const AsyncValue<QList<AssignableRole>>&) { showState(); });
    load();
}

AccessProfileDialog::~AccessProfileDialog() = default;

// Without a selected role the comparison is with an empty list, so a single ticked permission
// already counts as customised. Ticking a box and unticking it again brings the answer back to
// what it was.
bool AccessProfileDialog::isCustomised() const
{
    return !sameCodes(m_working, m_selectedRole.isEmpty() ? QStringList() : baselineFor(m_selectedRole));
}

// The label keeps its last text while hidden, so the current view decides whether that text
// counts.
QString AccessProfileDialog::messageText() const
{
    return m_views->currentWidget() == m_messageView ? m_message->text() : QString();
}

void AccessProfileDialog::load()
{
    // The old error and profile are cleared before showState, which then falls through to the
    // progress view. The retry button and an unconfirmed reset both come back through here.
    m_loadError = nullptr;
    m_profile.reset();
    showState();
    const std::shared_ptr<GetAccessProfileUseCase> useCase
        = m_container.read(getAccessProfileUseCaseProvider);
    m_load.start(
        this, useCase->call(m_user.id),
        [this](const AccessProfile& profile) {
            // The dialog works with one role, the first; a profile without roles gives an empty
            // text. Selection, working codes and profile must all be set before showState, because
            // buildBody reads the three of them.
            m_selectedRole = profile.roles.value(0);
            m_working = profile.effectiveCodes();
            m_profile = profile;
            // The old widget stays in the stack until buildBody removes it; clearing the pointer
            // is what forces the rebuild.
            m_body = nullptr; // built afresh for this profile
            showState();
        },
        [this](const std::exception_ptr& error) {
            m_loadError = error;
            showState();
        });
}

void AccessProfileDialog::showState()
{
    refreshControls();
    // The load error is tested before the missing profile, since a failed load leaves both and
    // would otherwise show progress for ever.
    if (m_loadError) {
        m_message->setText(QStringLiteral("Impossible de charger les accès : ") + failureWords(m_loadError));
        m_retry->show();
        m_views->setCurrentWidget(m_messageView);
        return;
    }
    if (!m_profile) {
        m_views->setCurrentWidget(m_loading);
        return;
    }
    const AsyncValue<QList<AssignableRole>> roles = m_container.read(assignableRolesProvider);
    // A roles error wins over a profile that is already there, because the role list cannot be
    // offered.
    if (roles.hasError()) {
        m_message->setText(
            QStringLiteral("Impossible de charger les profils : ") + failureWords(roles.error()));
        // Retry reloads the profile alone, which would not help with a failed role list.
        m_retry->hide();
        m_views->setCurrentWidget(m_messageView);
        return;
    }
    if (!roles.hasValue()) {
        m_views->setCurrentWidget(m_loading);
        return;
    }
    // A changed role list also rebuilds the body, since the defaults come from m_assignable. The
    // selection and the ticks are kept in members, so unsaved edits survive the rebuild.
    if (!m_body || *roles.value() != m_assignable)
        buildBody(*roles.value());
    m_views->setCurrentWidget(m_body);
}

void AccessProfileDialog::buildBody(const QList<AssignableRole>& roles)
{
    // Taken before the members below are replaced. Focus is set on the first build alone, so a
    // later rebuild does not move it to the roles.
    const bool first = m_boxes.isEmpty() && m_roles == nullptr;
    m_assignable = roles;
    // On the first build there is no third view and this gives null. Removing the old body frees
    // index 2 for the new one; deleteLater postpones its destruction to the event loop.
    if (QWidget* old = m_views->widget(2)) {
        m_views->removeWidget(old);
        old->deleteLater();
    }
    // The map points into the old body, so it is emptied before refreshChecks can walk it again.
    m_boxes.clear();
    m_body = new QWidget(m_views->parentWidget());
    m_body->setObjectName(QStringLiteral("access_profile_body"));
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    column->addWidget(headingLabel(QStringLiteral("Profil"), m_body));
    column->addWidget(divider(m_body));
    m_roles = new RoleRadioList(m_body);
    QStringList codes;
    for (const AssignableRole& role : roles)
        codes.append(role.name);
    m_roles->setRoles(codes);
    // Selected before the signal is connected, so the initial choice cannot reach onRoleChanged,
    // which would replace the user's own permissions with the role's defaults.
    m_roles->select(m_selectedRole);
    connect(m_roles, &RoleRadioList::roleChosen, this, &AccessProfileDialog::onRoleChanged);
    column->addWidget(m_roles);

    m_customisedRow = new QWidget(m_body);
    auto* customisedLine = new QHBoxLayout(m_customisedRow);
    customisedLine->setContentsMargins(0, 0, 0, 0);
    customisedLine->setSpacing(6);
    auto* icon = new QLabel(m_customisedRow);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("tune"), AppTheme::colors().textSecondary)
                        .pixmap(QSize(16, 16), devicePixelRatioF()));
    m_customised = smallGreyLabel(QStringLiteral("Profil : Personnalisé"), m_customisedRow);
    m_customised->setObjectName(QStringLiteral("access_profile_customised"));
    QFont italic = m_customised->font();
    italic.setItalic(true);
    m_customised->setFont(italic);
    customisedLine->addWidget(icon);
    customisedLine->addWidget(m_customised, 1);
    column->addWidget(m_customisedRow);

    column->addSpacing(6);
    column->addWidget(headingLabel(QStringLiteral("Accès"), m_body));
    column->addWidget(divider(m_body));
    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("access_profile_modules"));
    scroll->setFocusPolicy(Qt::NoFocus); // its boxes are the stops; it scrolls to the one Tab reaches
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* modules = new QWidget(scroll);
    m_modules = new QVBoxLayout(modules);
    m_modules->setContentsMargins(0, 0, 8, 0);
    m_modules->setSpacing(10);
    // Needs a loaded profile; showState returns earlier when there is none.
    for (const AccessModule& module : m_profile->modules)
        m_modules->addWidget(moduleSection(module, modules));
    m_modules->addStretch(1);
    scroll->setWidget(modules);
    // Must come after setWidget, which turns automatic background filling on for the widget it
    // receives.
    modules->setAutoFillBackground(false); // on the dialog's own background
    column->addWidget(scroll, 1);

    m_reset = new BusyButton(AppIcons::icon(AppIcon::refresh), QString(), m_body);
    m_reset->setObjectName(QStringLiteral("access_profile_reset"));
    m_reset->setProperty("variant", QStringLiteral("text"));
    m_reset->setAutoDefault(false);
    connect(m_reset, &QPushButton::clicked, this, &AccessProfileDialog::reset);
    column->addWidget(m_reset, 0, Qt::AlignLeading);

    // Added before refreshChecks runs, because refreshControls skips a body that is not in the
    // stack, and the reset button would keep its empty label.
    m_views->addWidget(m_body);
    // Made once the profile is read, after the dialog's buttons: Tab reads it as placed.
    tabInReadingOrder(this);
    refreshChecks();
    if (first) {
        const QList<QRadioButton*> buttons = m_roles->buttons();
        // The buttons are taken to follow the order of codes: a role in third place focuses index
        // 2, and an unlisted one, where indexOf gives -1, falls back to index 0.
        if (!buttons.isEmpty())
            buttons.value(qMax<qsizetype>(0, codes.indexOf(m_selectedRole)))->setFocus();
    }
}

QWidget* AccessProfileDialog::moduleSection(const AccessModule& module, QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("access_profile_module"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* title = smallGreyLabel(module.label.toUpper(), section, 11);
    title->setObjectName(QStringLiteral("access_profile_module_title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    for (const AccessPermission& permission : module.permissions) {
        auto* box = new QCheckBox(permission.label, section);
        box->setObjectName(QStringLiteral("access_permission_") + permission.code);
        const QString code = permission.code;
        // The clicked signal comes from the user's action and not from setChecked, so
        // refreshChecks can set the boxes without calling back here. The code is captured by value
        // because the loop's reference does not last.
        connect(box, &QCheckBox::clicked, this, [this, code](bool on) { onPermissionToggled(code, on); });
        m_boxes.insert(code, box);
        column->addWidget(box);
    }
    return section;
}

void AccessProfileDialog::onRoleChanged(const QString& code)
{
    m_selectedRole = code;
    // Picking a role discards the individual ticks and starts again from that role's defaults.
    m_working = baselineFor(code);
    refreshChecks();
}

void AccessProfileDialog::onPermissionToggled(const QString& code, bool on)
{
    // Removing first keeps a code from appearing twice and puts a newly ticked one last: with A,
    // B, C, unticking and reticking B gives A, C, B. The box already shows its new state, so the
    // controls alone are refreshed.
    m_working.removeAll(code);
    if (on)
        m_working.append(code);
    refreshControls();
}

QStringList AccessProfileDialog::baselineFor(const QString& code) const
{
    for (const AssignableRole& role : m_assignable) {
        if (role.name == code) {
            QStringList codes = role.permissions;
            // A role listed as A, A, B counts two codes afterwards; without this, sameCodes would
            // compare 3 with 2 and call an untouched role customised.
            codes.removeDuplicates();
            return codes;
        }
    }
    // An unknown role has no defaults, which makes choosing it clear the ticks.
    return {};
}

void AccessProfileDialog::refreshChecks()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(m_working.contains(it.key()));
    refreshControls();
}

void AccessProfileDialog::refreshControls()
{
    m_save->setBusy(m_saving);
    m_save->setEnabled(m_profile && !m_saving && !m_resetting);
    m_cancel->setEnabled(!m_saving && !m_resetting);
    // The save and cancel buttons exist from the constructor on, but the widgets below belong to
    // the body. After a load or a reset m_body is null until the rebuild, and they must not be
    // touched then.
    if (!m_body || m_views->indexOf(m_body) < 0)
        return;
    m_customisedRow->setVisible(isCustomised());
    m_reset->setLabel(QStringLiteral("Réinitialiser selon ")
        + (m_selectedRole.isEmpty() ? QStringLiteral("le profil") : AppRoleLabels::labelFor(m_selectedRole)));
    m_reset->setBusy(m_resetting);
    m_reset->setEnabled(!m_selectedRole.isEmpty() && !m_resetting && !m_saving);
}

void AccessProfileDialog::save()
{
    if (!m_profile || m_saving || m_resetting || m_selectedRole.isEmpty())
        return;
    // Set before the request starts, so a second click meets the guard above and the disabled
    // button.
    m_saving = true;
    refreshControls();
    const std::shared_ptr<UpdateAccessProfileUseCase> useCase
        = m_container.read(updateAccessProfileUseCaseProvider);
    const std::shared_ptr<GetAccessProfileUseCase> get = m_container.read(getAccessProfileUseCaseProvider);
    const qint64 userId = m_user.id;
    const QStringList roles { m_selectedRole };
    // Copied once, so the write and the check that may follow it speak of the same codes even if
    // m_working changes meanwhile.
    const QStringList codes = m_working;
    startTask(
        this,
        setOnce([useCase, userId, roles, codes] { return useCase->call(userId, roles, codes); },
            [get, userId, roles, codes] { return profileHolds(get, userId, roles, codes); }),
        [this](const AccessProfile&) {
            m_saving = false;
            // Set before accept, because the finished handler reads it while the dialog closes.
            m_changed = true;
            accept();
        },
        [this](const std::exception_ptr& error) {
            // The dialog stays open with its ticks untouched, so the user can try again.
            m_saving = false;
            refreshControls();
            SnackbarUtil::showError(this, writeFailureWords(error));
        });
}

void AccessProfileDialog::reset()
{
    if (!m_profile || m_resetting || m_saving || m_selectedRole.isEmpty())
        return;
    m_resetting = true;
    refreshControls();
    const std::shared_ptr<ResetAccessProfileUseCase> useCase
        = m_container.read(resetAccessProfileUseCaseProvider);
    const std::shared_ptr<GetAccessProfileUseCase> get = m_container.read(getAccessProfileUseCaseProvider);
    const qint64 userId = m_user.id;
    // Copied for the check below, which then does not depend on the dialog's own list.
    const QList<AssignableRole> assignable = m_assignable;
    startTask(
        this,
        // A whole state set again: a lost answer is settled by the profile read again, holding its
        // role's permissions and no others.
        setOnce([useCase, userId] { return useCase->call(userId); },
            [get, userId, assignable]() -> QCoro::Task<std::optional<AccessProfile>> {
                // The captures belong to the closure and not to the coroutine frame, so the
                // closure has to stay alive until this await has finished.
                QCoro::Task<AccessProfile> reading = get->call(userId);
                const AccessProfile stored = co_await reading;
                const QString role = stored.roles.value(0);
                for (const AssignableRole& known : assignable) {
                    QStringList baseline = known.permissions;
                    baseline.removeDuplicates();
                    // A stored role with defaults A, B confirms the reset when exactly A and B are
                    // in force; an extra C, a missing B or a profile without a role does not.
                    if (!role.isEmpty() && known.name == role && sameCodes(stored.effectiveCodes(), baseline))
                        co_return stored;
                }
                co_return std::nullopt;
            }),
        [this](const AccessProfile& profile) {
            m_resetting = false;
            m_changed = true;
            // An answer without roles keeps the current selection, so the role buttons and the
            // reset label still have one.
            if (!profile.roles.isEmpty())
                m_selectedRole = profile.roles.first();
            m_working = profile.effectiveCodes();
            m_profile = profile;
            // The modules may carry new states and labels, so the body is rebuilt from the answer.
            // Unlike a save, a reset leaves the dialog open.
            m_body = nullptr;
            showState();
            SnackbarUtil::showSuccess(this, QStringLiteral("Accès réinitialisé selon le profil."));
        },
        [this](const std::exception_ptr& error) {
            m_resetting = false;
            refreshControls();
            SnackbarUtil::showError(
                this, writeFailureWords(error, QStringLiteral("La réinitialisation n'est pas confirmée")));
            // It may have been done: the access shown is the server's.
            if (classifyWriteFailure(error) == WriteFailure::unknown) {
                // Marked as changed although unconfirmed, so the opener is told even if the reload
                // fails. The reload replaces the ticks on screen, unlike a failure whose outcome
                // is known.
                m_changed = true;
                load();
            }
        });
}

void AccessProfileDialog::reject()
{
    // Cancel, Escape and the window's close button all end up here. Ignoring them during a write
    // keeps the dialog there to receive the outcome.
    if (m_saving || m_resetting)
        return;
    // A reset already changed what the server holds: the caller hears of it.
    done(m_changed ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace zantiro

/*
 * Runs the dialog that creates a user's access: a scrolling form of four text fields and a role
 * list, with cancel and submit buttons beneath it. The constructor builds the widgets, then
 * subscribes to the assignable roles, and showRoles turns each state of that provider into a
 * spinner, an error text or the list. submit checks the role and the fields, locks the dialog
 * through setSubmitting, and hands one request to the controller. A success stores the created
 * user and closes the dialog; a failure unlocks it and keeps what was typed. The submitting flag
 * is what blocks a second submit and holds the dialog open.
 */
#include "features/company/users/presentation/create_utilisateur_dialog.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/svg_icon_engine.h"
#include "core/util/joined_fields.h"
#include "features/company/users/domain/create_utilisateur_request.h"
#include "features/company/users/presentation/role_widgets.h"
#include "features/company/users/presentation/users_labels.h"
#include "features/company/users/users_providers.h"
#include "features/company/users/utilisateur_controller.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedLayout>

#include <algorithm>

namespace zantiro {

namespace {

// The form is fixed at this width, and fitHeight asks for the form's height at the same width, so
// both have to follow one constant.
constexpr int kUserFormWidth = 460;
// What the form keeps when a message's strip takes room at the dialog's foot.
constexpr int kLeastFormHeight = 240;
// The messages in usernameProblem and passwordProblem spell out 50 and 8 in their text, so a
// change to either limit has to be made there too.
constexpr int kMaxUsername = 50;
constexpr int kMinPassword = 8;
// Compared exactly, case included, with the role names that showRoles receives.
const QString kCashier = QStringLiteral("CASHIER");

// Judges the trimmed text, the same form submit sends, so surrounding blanks neither count towards
// the limit nor satisfy the requirement. Three spaces are refused as empty; 50 characters between
// spaces pass, 51 do not. No value means the field is acceptable.
std::optional<QString> usernameProblem(const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return QStringLiteral("L'identifiant est obligatoire.");
    if (name.size() > kMaxUsername)
        return QStringLiteral("Maximum 50 caractères.");
    return std::nullopt;
}

std::optional<QString> emailProblem(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"), QRegularExpression::UseUnicodePropertiesOption);
    const QString email = text.trimmed();
    if (email.isEmpty() || pattern.match(email).hasMatch())
        return std::nullopt;
    return QStringLiteral("Email invalide.");
}

// On the text as typed: blanks count.
std::optional<QString> passwordProblem(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("Le mot de passe initial est obligatoire.");
    // Seven characters are refused and eight pass, even eight spaces, because neither this check
    // nor submit trims the password.
    if (text.size() < kMinPassword)
        return QStringLiteral("8 caractères minimum.");
    return std::nullopt;
}

// The eye struck through: what the toggle shows while the password is in clear.
QIcon crossedEyeIcon()
{
    return tintedSvgIcon(
        QStringLiteral("users/visibility_off"),
        [](const QColor& tint) {
            // The stroke is added by putting a path just before the closing svg tag, so it stays
            // inside the drawing and shares the attributes set on the root element.
            return AppIcons::svg(AppIcon::visibility, tint)
                .replace("</svg>", R"(<path d="M4 4l16 16"/></svg>)");
        },
        AppTheme::colors().textSecondary);
}

} // namespace

CreateUtilisateurDialog::CreateUtilisateurDialog(ProviderContainer& container, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("create_user_dialog"));
    const QString title = QStringLiteral("Ajouter un utilisateur");
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("create_user_title"));
    setRole(titleLabel, Role::dialogTitle);
    keepAlignedToLayout(titleLabel, Qt::AlignLeft);
    column->addWidget(titleLabel);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("create_user_scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // It follows the field the keyboard is on: a stop of its own would show nothing.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_form = new QWidget(m_scroll);
    m_form->setObjectName(QStringLiteral("create_user_form"));
    m_form->setFixedWidth(kUserFormWidth);
    buildFields(m_form);
    m_scroll->setWidget(m_form);
    // QScrollArea::setWidget turns the widget's autoFillBackground on, so switching it off has to
    // come after that call; done earlier, it would be undone.
    m_form->setAutoFillBackground(false); // on the dialog's own background
    // Room for the vertical bar is added beside the form's width. With the horizontal bar switched
    // off, a bar that took its room from the form would leave the form's edge out of reach.
    m_scroll->setFixedWidth(kUserFormWidth + m_scroll->verticalScrollBar()->sizeHint().width());
    column->addWidget(m_scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("create_user_cancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    // In a QDialog an auto-default button can be clicked by Enter pressed in a field. Both buttons
    // opt out, so Enter only moves between the fields as buildFields connects it.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CreateUtilisateurDialog::reject);
    m_submit = new BusyButton(QStringLiteral("Créer l'accès"), this);
    m_submit->setObjectName(QStringLiteral("create_user_submit"));
    m_submit->setAutoDefault(false);
    connect(m_submit, &QPushButton::clicked, this, &CreateUtilisateurDialog::submit);
    actions->addWidget(m_cancel);
    actions->addWidget(m_submit);
    column->addLayout(actions);

    // Subscribed after the form and both buttons exist, because showRoles can reach orderTabs,
    // which uses them all. The callback ignores its argument, and showRoles reads the provider
    // itself, so a click on a role can call it too.
    m_rolesSubscription = m_container.listen(
        assignableRolesProvider, [this](const AsyncValue<QList<AssignableRole>>&) { showRoles(); }, true);
    m_username->lineEdit()->setFocus();
}

// As tall as the form where the screen has room, scrolling beyond; kept centred over its window
// when the roles make it grow. Sized so, not held so: a message's strip at its foot takes its room
// from the form, which scrolls.
void CreateUtilisateurDialog::fitHeight()
{
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = over ? over->screen() : this->screen();
    // The room is the screen's usable height less 180, never under 240: 1080 gives 900, and 400
    // gives 240 rather than 220. Without a screen it is 520.
    const int room = qMax(240, screen ? screen->availableGeometry().height() - 180 : 520);
    // Wrapped labels make the height depend on the width, so it is asked for at the form's fixed
    // width when the layout supports that; the plain size hint is the fallback.
    const int wanted
        = m_form->hasHeightForWidth() ? m_form->heightForWidth(kUserFormWidth) : m_form->sizeHint().height();
    const int height = qMin(wanted, room);
    // showRoles calls this on each change, role clicks included; an unchanged height leaves the
    // dialog's size and position alone.
    if (height == m_fittedHeight)
        return;
    m_fittedHeight = height;
    // The full height is set as a minimum so that the dialog's size takes it in. Before the dialog
    // is shown it stays that way, and showEvent lowers it; once visible, adjustSize applies it
    // here and the minimum drops straight after.
    m_scroll->setMinimumHeight(height);
    if (!isVisible())
        return;
    adjustSize();
    m_scroll->setMinimumHeight(qMin(height, kLeastFormHeight));
    // Puts the dialog's centre on the parent window's centre. With that centre at (800, 500) and a
    // dialog of 500 by 600, whose own centre is (249, 299), it moves to (551, 201).
    if (over)
        move(over->geometry().center() - rect().center());
}

// Sized by the form's height, then free to give room to a message's strip.
void CreateUtilisateurDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_scroll->setMinimumHeight(qMin(m_scroll->minimumHeight(), kLeastFormHeight));
}

CreateUtilisateurDialog::~CreateUtilisateurDialog() = default;

// Fills the form and sets the field, toggle and role members that the other methods use without
// null checks, so it has to run before showRoles or submit can.
void CreateUtilisateurDialog::buildFields(QWidget* form)
{
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_username = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Identifiant *"), .validator = &usernameProblem }, form);
    m_username->setObjectName(QStringLiteral("create_user_username"));
    m_email
        = new CustomFormTextFieldForm({ .label = QStringLiteral("Email"), .validator = &emailProblem }, form);
    m_email->setObjectName(QStringLiteral("create_user_email"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_phone = new CustomFormTextFieldForm({ .label = QStringLiteral("Téléphone") }, form);
    m_phone->setObjectName(QStringLiteral("create_user_phone"));
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_password = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Mot de passe initial *"), .validator = &passwordProblem }, form);
    m_password->setObjectName(QStringLiteral("create_user_password"));
    QLineEdit* password = m_password->lineEdit();
    password->setEchoMode(QLineEdit::Password);
    password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_toggle = password->addAction(
        AppIcons::icon(AppIcon::visibility, AppTheme::colors().textSecondary), QLineEdit::TrailingPosition);
    m_toggle->setObjectName(QStringLiteral("create_user_password_toggle"));
    m_toggle->setToolTip(QStringLiteral("Afficher"));
    connect(m_toggle, &QAction::triggered, this, &CreateUtilisateurDialog::togglePassword);
    // Enter moves on to the next field; the password is the last one typed.
    const QList<CustomFormTextFieldForm*> order { m_username, m_email, m_phone, m_password };
    // Links each field to the one after it, which makes three connections for four fields. The
    // password gets none, so Enter there goes nowhere further.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QLineEdit* next = order[i + 1]->lineEdit();
        connect(order[i]->lineEdit(), &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    column->addWidget(m_username);
    column->addWidget(m_email);
    column->addWidget(m_phone);
    column->addWidget(m_password);
    QLabel* hint = smallGreyLabel(QStringLiteral("Ce mot de passe n'est pas temporaire : transmettez-le à "
                                                 "l'employé, il pourra le changer lui-même plus tard."),
        form);
    hint->setWordWrap(true);
    column->addWidget(hint);

    QLabel* profile = headingLabel(QStringLiteral("Profil *"), form);
    column->addSpacing(4);
    column->addWidget(profile);

    auto* roles = new QWidget(form);
    m_roleViews = new QStackedLayout(roles);
    m_rolesLoading = new QWidget(roles);
    auto* loadingRow = new QHBoxLayout(m_rolesLoading);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    auto* progress = new CircularProgressIndicator(m_rolesLoading);
    progress->setDiameter(24);
    progress->setStrokeWidth(3);
    loadingRow->addWidget(progress, 0, Qt::AlignLeading);
    // The first widget added to a QStackedLayout becomes the current one, so the spinner shows
    // until showRoles picks another view.
    m_roleViews->addWidget(m_rolesLoading);
    m_rolesError = new QLabel(roles);
    m_rolesError->setObjectName(QStringLiteral("create_user_roles_error"));
    m_rolesError->setWordWrap(true);
    keepAlignedToLayout(m_rolesError, Qt::AlignLeft);
    m_roleViews->addWidget(m_rolesError);
    m_roles = new RoleRadioList(roles);
    m_summary = new RoleRightsSummary;
    m_roles->setDetail(m_summary);
    // Choosing a role goes back through showRoles, which refreshes the rights summary and then
    // refits the height, as the summary may change size.
    connect(m_roles, &RoleRadioList::roleChosen, this, [this](const QString&) { showRoles(); });
    m_roleViews->addWidget(m_roles);
    column->addWidget(roles);
    column->addStretch(1);
}

QString CreateUtilisateurDialog::selectedRole() const { return m_roles->selected(); }

// The label keeps its last text after another view replaces it, so the text counts only while the
// label is the current view.
QString CreateUtilisateurDialog::rolesMessage() const
{
    return m_roleViews->currentWidget() == m_rolesError ? m_rolesError->text() : QString();
}

// Picks the view from the provider's present state. A settled error wins even over a value; an
// error that is being reloaded does not, and then the earlier roles stay on show, or the spinner
// when there are none.
void CreateUtilisateurDialog::showRoles()
{
    const AsyncValue<QList<AssignableRole>> roles = m_container.read(assignableRolesProvider);
    if (roles.hasError() && !roles.isLoading()) {
        m_rolesError->setText(
            QStringLiteral("Impossible de charger les profils : ") + failureWords(roles.error()));
        m_roleViews->setCurrentWidget(m_rolesError);
        fitHeight();
        return;
    }
    if (!roles.hasValue()) {
        m_roleViews->setCurrentWidget(m_rolesLoading);
        fitHeight();
        return;
    }
    // The list is refilled only when the roles differ, so a click on a role, which also comes
    // through here, does not reset it.
    if (*roles.value() != m_assignable) {
        m_assignable = *roles.value();
        QStringList codes;
        for (const AssignableRole& role : m_assignable)
            codes.append(role.name);
        m_roles->setRoles(codes);
        // Roles can arrive while a creation is under way, so the refilled list is given the
        // current lock state again.
        m_roles->setEnabled(!m_submitting);
    }
    // Once, the first time roles arrive: the cashier's, else the first; later the user's choice holds.
    if (!m_preselected && !m_assignable.isEmpty()) {
        // Set before select, so that a showRoles call set off by that selection would not select
        // again. An empty list leaves the flag down, and a later list still gets its preselection.
        // ADMIN then CASHIER selects CASHIER; ADMIN then MANAGER selects ADMIN.
        m_preselected = true;
        const bool hasCashier = std::ranges::any_of(
            m_assignable, [](const AssignableRole& role) { return role.name == kCashier; });
        m_roles->select(hasCashier ? kCashier : m_assignable.first().name);
    }
    for (const AssignableRole& role : std::as_const(m_assignable)) {
        if (role.name == m_roles->selected()) {
            m_summary->setPermissions(QSet<QString>(role.permissions.cbegin(), role.permissions.cend()));
            break;
        }
    }
    m_roleViews->setCurrentWidget(m_roles);
    // Runs after the list is filled, so that newly made role buttons are found in the focus chain.
    orderTabs();
    fitHeight();
}

// Tab goes down the dialog as it reads: the form (its profiles come after the buttons were made),
// then "Annuler" and "Créer l'accès".
void CreateUtilisateurDialog::orderTabs()
{
    QList<QWidget*> stops;
    // The focus chain is a ring, so the walk ends on coming back to the form. Stops are collected
    // first and linked afterwards, because setTabOrder rewires the chain being walked. The form's
    // own order is kept, and widgets that refuse Tab are left out.
    for (QWidget* widget = m_form->nextInFocusChain(); widget != m_form;
         widget = widget->nextInFocusChain()) {
        if (m_form->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus))
            stops.append(widget);
    }
    stops << m_cancel << m_submit;
    for (qsizetype i = 0; i + 1 < stops.size(); ++i)
        QWidget::setTabOrder(stops[i], stops[i + 1]);
}

// The field's echo mode is the only record of the state. It is read before being flipped, so
// hidden means the password was masked until this click, and the icon and tooltip follow from
// that.
void CreateUtilisateurDialog::togglePassword()
{
    QLineEdit* password = m_password->lineEdit();
    const bool hidden = password->echoMode() == QLineEdit::Password;
    password->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
    m_toggle->setIcon(
        hidden ? crossedEyeIcon() : AppIcons::icon(AppIcon::visibility, AppTheme::colors().textSecondary));
    m_toggle->setToolTip(hidden ? QStringLiteral("Masquer") : QStringLiteral("Afficher"));
}

void CreateUtilisateurDialog::submit()
{
    // A submit that arrives while one is running is dropped, so one dialog has at most one
    // creation in flight.
    if (m_submitting)
        return;
    const QString role = m_roles->selected();
    if (role.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Choisissez un profil pour cet utilisateur."));
        return;
    }
    if (!CustomFormTextFieldForm::validateForm(this))
        return;
    // Locks before the request is built and sent, so the fields cannot be edited while the answer
    // is awaited.
    setSubmitting(true);
    CreateUtilisateurRequest request;
    request.username = m_username->text().trimmed();
    request.email = m_email->text().trimmed();
    request.phone = m_phone->text().trimmed();
    // Sent exactly as typed, unlike the other fields: trimming could leave fewer characters than
    // passwordProblem accepted, and a password the user did not type.
    request.initialPassword = m_password->text();
    request.roles = { role };
    UtilisateurController* controller = m_container.notifier(utilisateurControllerProvider);
    startTask(
        this, controller->createOnce(std::move(request)),
        [this](const UtilisateurCreation& creation) {
            const WriteResult<Utilisateur>& result = creation.write;
            // A retry refused as done after a lost answer found the account the first attempt made.
            const bool made = result.isSaved() || (result.status == WriteStatus::alreadyDone && result.found);
            // Success also needs the record itself. A creation reported as made without one goes
            // on to the failure path below, and the dialog stays open.
            if (made && result.record) {
                m_created = *result.record;
                if (creation.asFirstSent)
                    m_notice
                        = QStringLiteral("L'accès de %1 avait déjà été créé tel que d'abord envoyé ; "
                                         "vos modifications n'y sont pas : faites-les sur cet utilisateur.")
                              .arg(shownField(result.record->username));
                // The result and any notice are stored before accept, whose signals may lead a
                // caller to read them. The flag is cleared directly rather than through
                // setSubmitting, so the controls stay disabled while the dialog closes.
                m_submitting = false;
                accept();
                return;
            }
            // Unlocked with the typed values still in place, so the user can correct them and
            // submit again.
            setSubmitting(false);
            SnackbarUtil::showError(this, writeFailureWords(result));
        },
        [this](const std::exception_ptr& error) {
            setSubmitting(false);
            SnackbarUtil::showError(this, failureWords(error));
        });
}

// The one switch for the locked state: flag, fields, role list and buttons change together. The
// password toggle is a QAction with an enabled state of its own, hence its separate line. Every
// path that fails after locking has to come back here with false, or the dialog could no longer be
// left.
void CreateUtilisateurDialog::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    for (CustomFormTextFieldForm* field : { m_username, m_email, m_phone, m_password })
        field->setEnabled(!submitting);
    m_toggle->setEnabled(!submitting);
    m_roles->setEnabled(!submitting);
    m_cancel->setEnabled(!submitting);
    m_submit->setEnabled(!submitting);
    m_submit->setBusy(submitting);
}

// Escape and the window's close button reach QDialog::reject through this override as well as the
// cancel button, so the flag holds all three. Closing would otherwise lose the outcome of a
// creation already sent.
void CreateUtilisateurDialog::reject()
{
    if (!m_submitting)
        QDialog::reject();
}

} // namespace zantiro

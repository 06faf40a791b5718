/*
 * Builds the portal's waiting page, its sign-in form and its account-creation form, and passes
 * what was typed to the AuthController. A submit, from the button or from Return in the last
 * field, checks each field, then either moves the focus to the first one that failed or gives
 * run() a callable that starts the controller's task. run() puts the virtual setBusy around that
 * task, so the base's flag and the form's own widgets change together and a second submit is
 * ignored meanwhile. Neither form changes the route after a success; it just stops being busy.
 */
#include "features/b2b_portal/presentation/auth_screens.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/async/widget_task.h"
#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zantiro::b2b {

namespace {

const QString kRequired = QStringLiteral("Champ requis");
const QString kTooShort = QStringLiteral("6 caractères minimum");
// Compared with the untrimmed QString size, so "12345" is refused and "123456" passes. kTooShort
// spells the same number out for the user: the two change together.
constexpr int kMinimumPassword = 6;

// The eye, crossed out while the text is masked.
QIcon eyeIcon(bool masked)
{
    const QIcon eye = MaterialIcons::icon(QStringLiteral("visibility"), PortalColors::onSurfaceVariant);
    if (!masked)
        return eye;
    // The stroke's coordinates belong to the 48 by 48 size asked for here: from (8, 6) near the
    // top left to (40, 42) near the bottom right, with room left for the round caps.
    QPixmap pixmap = eye.pixmap(48, 48);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(PortalColors::onSurfaceVariant, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, 6), QPointF(40, 42));
    return QIcon(pixmap);
}

QLabel* formIcon(const QString& name, QWidget* parent)
{
    QLabel* icon = portalMaterialIcon(name, 56, PortalColors::primary, parent);
    icon->setObjectName(QStringLiteral("portalFormIcon"));
    return icon;
}

} // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("portalSplash"));
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(formIcon(QStringLiteral("storefront"), this), 0, Qt::AlignCenter);
    column->addSpacing(16);
    auto* spinner = new CircularProgressIndicator(this);
    spinner->setColor(PortalColors::primary);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    column->addStretch(1);
}

// No mask state is stored: each press reads it from the first field, so the list needs at least
// one entry. The action keeps plain pointers, so the fields have to live as long as owner does.
void addMaskToggle(QLineEdit* owner, QList<QLineEdit*> fields)
{
    for (QLineEdit* field : fields)
        field->setEchoMode(QLineEdit::Password);
    QAction* eye = owner->addAction(eyeIcon(true), QLineEdit::TrailingPosition);
    eye->setObjectName(QStringLiteral("portalEye"));
    eye->setToolTip(QStringLiteral("Afficher le mot de passe"));
    // The first press finds the first field in Password mode: masked is true, every field turns to
    // Normal, the plain eye is set and the tooltip offers to mask again. The second press reverses
    // all of it. Fields that had drifted apart would be aligned on the first.
    QObject::connect(eye, &QAction::triggered, owner, [eye, fields] {
        const bool masked = fields.first()->echoMode() == QLineEdit::Password;
        for (QLineEdit* field : fields)
            field->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(eyeIcon(!masked));
        eye->setToolTip(
            masked ? QStringLiteral("Masquer le mot de passe") : QStringLiteral("Afficher le mot de passe"));
    });
}

// The spinner is a child of the button, so m_button has to stay declared before m_spinner: members
// are initialised in declaration order.
BusyButton::BusyButton(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_button(new QPushButton(text, this))
    , m_spinner(new CircularProgressIndicator(m_button))
    , m_text(text)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setObjectName(QStringLiteral("portalFilledButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_spinner->setDiameter(22);
    m_spinner->setStrokeWidth(3);
    m_spinner->setColor(PortalColors::primary);
    auto* centre = new QVBoxLayout(m_button);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_spinner->hide();
    // A disabled button emits no click, so this forwarded signal stays silent while busy.
    connect(m_button, &QPushButton::clicked, this, &BusyButton::clicked);
    setFocusProxy(m_button);
}

void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setEnabled(!busy);
    // The text is emptied because the spinner is centred over the same place. The accessible name
    // keeps the wording, so a screen reader still finds the button named while it shows no text.
    m_button->setText(busy ? QString() : m_text);
    m_button->setAccessibleName(m_text);
    m_spinner->setVisible(busy);
}

AuthForm::AuthForm(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
}

// Creates the field and its error line as a pair and hands the line back through error, which must
// not be null. The line starts hidden and takes up no room until check() shows it.
QLineEdit* AuthForm::addField(QVBoxLayout* form, const QString& label, const QString& iconName,
    const QString& objectName, QLabel** error)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(objectName);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->addAction(
        MaterialIcons::icon(iconName, PortalColors::onSurfaceVariant), QLineEdit::LeadingPosition);
    // The form's layout moves the field, and then the error line, under the widget the layout
    // belongs to; the parent given at construction is only the first one.
    form->addWidget(field);
    *error = new QLabel(this);
    (*error)->setObjectName(QStringLiteral("portalFieldError"));
    (*error)->setWordWrap(true);
    (*error)->hide();
    form->addWidget(*error);
    return field;
}

// An empty message means the field is valid: it clears and hides the line, so an error from an
// earlier submit goes away once corrected.
bool AuthForm::check(QLabel* error, const QString& message)
{
    error->setText(message);
    error->setVisible(!message.isEmpty());
    return message.isEmpty();
}

void AuthForm::setBusy(bool busy) { m_busy = busy; }

// Shared path of both submits. Either ending clears the busy state, and after a failure the fields
// keep their text for another try.
void AuthForm::run(std::function<QCoro::Task<>()> submit)
{
    // Comes before submit() is called, because a task may already run up to its first suspension
    // during that call. The call is virtual, so the derived form's buttons follow.
    setBusy(true);
    startTask(
        this, submit(), [this] { setBusy(false); },
        [this](const std::exception_ptr& error) {
            showError(this, error);
            setBusy(false);
        });
}

LoginScreen::LoginScreen(
    ProviderContainer& container, std::function<void(const QString&)> push, QWidget* parent)
    : AuthForm(container, parent)
{
    setObjectName(QStringLiteral("portalLoginScreen"));
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(formIcon(QStringLiteral("storefront"), form));
    column->addSpacing(12);
    auto* title = new QLabel(QStringLiteral("Espace client B2B"), form);
    title->setObjectName(QStringLiteral("portalHeadline"));
    title->setAlignment(Qt::AlignCenter);
    setPortalText(title, PortalText::display);
    column->addWidget(title);
    auto* brand = new QLabel(QStringLiteral("Zantiro"), form);
    brand->setObjectName(QStringLiteral("portalMuted"));
    brand->setAlignment(Qt::AlignCenter);
    column->addWidget(brand);
    column->addSpacing(32);
    m_login = addField(column, QStringLiteral("Email ou téléphone"), QStringLiteral("person_outline"),
        QStringLiteral("portalLogin"), &m_loginError);
    m_login->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addSpacing(16);
    m_password = addField(column, QStringLiteral("Mot de passe"), QStringLiteral("lock"),
        QStringLiteral("portalPassword"), &m_passwordError);
    addMaskToggle(m_password, { m_password });
    column->addSpacing(24);
    m_submit = new BusyButton(QStringLiteral("Se connecter"), form);
    column->addWidget(m_submit);
    column->addSpacing(8);
    m_register = new QPushButton(QStringLiteral("Pas de compte ? Créer un compte"), form);
    m_register->setObjectName(QStringLiteral("portalTextButton"));
    m_register->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_register);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(centredForm(form, this));

    connect(m_login, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::submit);
    connect(m_submit, &BusyButton::clicked, this, &LoginScreen::submit);
    connect(m_register, &QPushButton::clicked, this,
        [push = std::move(push)] { push(QStringLiteral("/register")); });
    // Focus given to the whole screen, as the portal does when it shows a route, lands in this
    // field.
    setFocusProxy(m_login);
}

QPushButton* LoginScreen::submitButton() const { return m_submit->button(); }

void LoginScreen::submit()
{
    // Return in the password field calls submit() directly, so disabling the button is not enough
    // to stop a second request.
    if (isBusy())
        return;
    // Both results are computed before either is tested, so one submit shows all the errors at
    // once. A login made of spaces counts as empty after trimming, while spaces in the password
    // count as characters.
    const bool loginOk = check(m_loginError, m_login->text().trimmed().isEmpty() ? kRequired : QString());
    const bool passwordOk
        = check(m_passwordError, m_password->text().size() < kMinimumPassword ? kTooShort : QString());
    if (!loginOk || !passwordOk) {
        (loginOk ? m_password : m_login)->setFocus();
        return;
    }
    AuthController* auth = m_container.notifier(authControllerProvider);
    const QString login = m_login->text().trimmed();
    const QString password = m_password->text();
    run([auth, login, password] { return auth->login(login, password); });
}

// The base call has to stay, since isBusy() reads the flag kept there. The link to the account
// creation is disabled too, so it cannot be followed during a sign-in.
void LoginScreen::setBusy(bool busy)
{
    AuthForm::setBusy(busy);
    m_submit->setBusy(busy);
    m_register->setEnabled(!busy);
}

RegisterScreen::RegisterScreen(ProviderContainer& container, std::function<void()> back, QWidget* parent)
    : AuthForm(container, parent)
{
    setObjectName(QStringLiteral("portalRegisterScreen"));
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(formIcon(QStringLiteral("account_circle"), form));
    column->addSpacing(24);
    m_email = addField(column, QStringLiteral("Email"), QStringLiteral("person_outline"),
        QStringLiteral("portalEmail"), &m_emailError);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addSpacing(16);
    m_password = addField(column, QStringLiteral("Mot de passe"), QStringLiteral("lock"),
        QStringLiteral("portalPassword"), &m_passwordError);
    column->addSpacing(16);
    m_confirm = addField(column, QStringLiteral("Confirmer le mot de passe"), QStringLiteral("lock"),
        QStringLiteral("portalConfirm"), &m_confirmError);
    // Has to come after both fields exist. The eye sits in the password field alone but switches
    // the confirmation with it.
    addMaskToggle(m_password, { m_password, m_confirm });
    column->addSpacing(24);
    m_submit = new BusyButton(QStringLiteral("Créer mon compte"), form);
    column->addWidget(m_submit);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new PortalAppBar(QStringLiteral("Créer un compte"), std::move(back), this));
    page->addWidget(centredForm(form, this), 1);

    connect(m_email, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, m_confirm, [this] { m_confirm->setFocus(); });
    connect(m_confirm, &QLineEdit::returnPressed, this, &RegisterScreen::submit);
    connect(m_submit, &BusyButton::clicked, this, &RegisterScreen::submit);
    setFocusProxy(m_email);
}

QPushButton* RegisterScreen::submitButton() const { return m_submit->button(); }

void RegisterScreen::submit()
{
    if (isBusy())
        return;
    const QString email = m_email->text().trimmed();
    // Looks only for an "@" once the trimmed text is not empty: "anna" is refused, "anna@" passes.
    const bool emailOk = check(m_emailError,
        email.isEmpty()                         ? kRequired
            : !email.contains(QLatin1Char('@')) ? QStringLiteral("Email invalide")
                                                : QString());
    const bool passwordOk
        = check(m_passwordError, m_password->text().size() < kMinimumPassword ? kTooShort : QString());
    // Independent of the length check: "abc" typed twice shows only the length error, "abcdef"
    // against "abcdeg" only this one.
    const bool confirmOk = check(m_confirmError,
        m_confirm->text() != m_password->text() ? QStringLiteral("Les mots de passe diffèrent") : QString());
    // The focus goes to the topmost failing field: with a valid email, a short password and a
    // differing confirmation, it is the password.
    if (!emailOk || !passwordOk || !confirmOk) {
        (!emailOk ? m_email : !passwordOk ? m_password : m_confirm)->setFocus();
        return;
    }
    AuthController* auth = m_container.notifier(authControllerProvider);
    const QString password = m_password->text();
    run([auth, email, password] { return auth->registerAccount(email, password); });
}

void RegisterScreen::setBusy(bool busy)
{
    AuthForm::setBusy(busy);
    m_submit->setBusy(busy);
}

} // namespace zantiro::b2b

/*
 * Collects the company code, username and password and runs one sign-in at a time as a coroutine.
 * The button, Enter in the password field and Enter on the check box or button all lead to _login,
 * which checks the fields, turns the form busy, waits for the auth provider and then opens the
 * home route or shows a message. The busy flag bars a second attempt, and a shared cancel token
 * lets the cancel button give up the running one. The form may be destroyed during a wait, so its
 * members are touched again only after a check that it still exists.
 */
#include "features/auth/presentation/login_form.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/network/answer_size_limit.h"
#include "core/network/api_error.h"
#include "core/network/cancel_token.h"
#include "core/network/transport_error.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"
#include "core/push/firebase_notification_service.h"
#include "core/push/push_providers.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/util/json_read.h"
#include "features/auth/data/session_retention.h"
#include "features/auth/providers.h"
#include "gen_l10n/app_localizations.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace zantiro {

namespace {

// Refuses codes below 0x20 and 0x7F itself: a tab (0x09) or a line feed (0x0A) counts, a space
// (0x20) does not.
bool hasControlCharacter(const QString& text)
{
    return std::any_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The value read is thrown away: only whether the read fails with SecureStoreError matters, not
// what the store holds.
QCoro::Task<bool> secureStoreAnswers(SecureStore& store)
{
    try {
        co_await store.read(SessionService::kAccessToken);
    } catch (const SecureStoreError&) {
        co_return false;
    }
    co_return true;
}

} // namespace

const QString LoginForm::kCompanyCodeControlCharacters
    = QStringLiteral("Le nom de société contient un retour à la ligne ou un autre caractère de contrôle. "
                     "Retirez-le et réessayez.");
// Shown for a SecureStoreError from the sign-in itself, and also when a general failure is
// followed by a store that does not answer.
const QString LoginForm::kSecureStoreUnavailable = QStringLiteral(
    "Le coffre sécurisé du système est indisponible : la session ne peut pas être enregistrée. "
    "Ouvrez une session de bureau avec un trousseau de clés, puis réessayez.");
const QString LoginForm::kPreferencesNotWritten = QStringLiteral(
    "Échec de la connexion : les préférences de cet ordinateur ne peuvent pas être enregistrées, la "
    "session n'a donc pas été ouverte. Vérifiez les droits d'écriture du dossier de l'application, puis "
    "réessayez.");
const QString LoginForm::kAnswerTooLarge = QStringLiteral(
    "Échec de la connexion : la réponse du serveur est trop volumineuse pour être lue. Vérifiez l'adresse "
    "du serveur ou contactez votre administrateur.");
// Shared by the connection, send and receive timeouts.
const QString LoginForm::kServerTooSlow = QStringLiteral(
    "Échec de la connexion : le serveur n'a pas répondu à temps. Vérifiez votre connexion, puis "
    "réessayez dans quelques instants.");
const QString LoginForm::kSignInCancelled
    = QStringLiteral("Connexion annulée : rien n'a été enregistré, vous pouvez réessayer.");
// Shared by a JsonTypeError and by an ApiError whose status is a success.
const QString LoginForm::kAnswerUnreadable = QStringLiteral(
    "Échec de la connexion : la réponse du serveur est illisible, ce n'est pas celle d'un serveur de "
    "connexion. Vérifiez l'adresse du serveur ou contactez votre administrateur.");

LoginForm::LoginForm(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("loginForm"));
    m_companyCode = new CustomTextField(
        { .label = QStringLiteral("Nom de société"), .textInputAction = TextInputAction::next }, this);
    m_companyCode->setObjectName(QStringLiteral("companyCodeField"));
    m_username = new CustomTextField({ .textInputAction = TextInputAction::next }, this);
    m_username->setObjectName(QStringLiteral("usernameField"));
    // The callback cannot await, so the task is handed to fireAndForget, as for the button's click
    // below.
    m_password = new CustomTextField(
        { .obscureText = true, .onSubmitted = [this](const QString&) { fireAndForget(_login()); } }, this);
    m_password->setObjectName(QStringLiteral("passwordField"));

    m_staySignedIn = new QCheckBox(this);
    m_staySignedIn->setObjectName(QStringLiteral("staySignedInBox"));
    // Ticked from the outset: the session is forgotten at the next start only if the user unticks
    // it.
    m_staySignedIn->setChecked(true);

    m_signInButton = new QPushButton(this);
    m_signInButton->setObjectName(QStringLiteral("signInButton"));
    m_signInButton->setFixedHeight(52);
    m_signInButton->setCursor(Qt::PointingHandCursor);
    m_signInButton->setProperty("variant", QStringLiteral("signIn"));
    connect(m_signInButton, &QPushButton::clicked, this, [this] { fireAndForget(_login()); });

    // A child of the button but in no layout, so setBusy has to place it by hand.
    m_progress = new CircularProgressIndicator(m_signInButton);
    m_progress->setObjectName(QStringLiteral("signInProgress"));
    m_progress->setColor(AppTheme::colors().onPrimary);
    m_progress->setDiameter(20);
    m_progress->setStrokeWidth(2);
    m_progress->hide();

    // Offered while the server is asked, so that a server slow to answer can be given up.
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("signInCancel"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->hide();
    // The token exists only during an attempt; without one a click does nothing.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_cancelToken)
            m_cancelToken->cancel();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_companyCode);
    column->addWidget(m_username);
    column->addWidget(m_password);
    column->addWidget(m_staySignedIn);
    column->addSpacing(6);
    column->addWidget(m_signInButton);
    column->addWidget(m_cancel);

    // The keyboard goes through the form in reading order, then on to the rest of the card.
    setTabOrder(m_companyCode->lineEdit(), m_username->lineEdit());
    setTabOrder(m_username->lineEdit(), m_password->lineEdit());
    setTabOrder(m_password->lineEdit(), m_staySignedIn);
    setTabOrder(m_staySignedIn, m_signInButton);
    setTabOrder(m_signInButton, m_cancel);

    // retranslate writes to the fields, the check box and both buttons, so they must all exist by
    // now. The company code's label is fixed above and does not follow the language.
    bindTranslations(this, [this](const AppLocalizations& texts) { retranslate(texts); });
    _loadTenantId();
}

void LoginForm::retranslate(const AppLocalizations& texts)
{
    m_username->setLabel(texts.identifier());
    m_password->setLabel(texts.password());
    m_staySignedIn->setText(texts.keepMeSignedIn());
    // While busy the button carries the progress ring in place of its text, and a language change
    // must not write over it. setBusy(false) puts the text back in the language then in use.
    if (!m_busy)
        m_signInButton->setText(texts.signIn());
    m_cancel->setText(texts.cancelSignIn());
}

// Runs in the constructor, before the first show: with a stored code and no username,
// focusFirstEmptyField then starts at the username.
void LoginForm::_loadTenantId()
{
    const std::optional<QString> tenant
        = m_container.read(preferencesProvider)->getString(SessionService::kTenantId);
    if (tenant && !tenant->isEmpty())
        m_companyCode->setText(*tenant);
}

QWidget* LoginForm::signInButton() const { return m_signInButton; }

void LoginForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again each time the form is hidden and shown; only the first places the
    // caret, so later ones leave it where the user put it.
    if (!m_focusPlaced) {
        m_focusPlaced = true;
        focusFirstEmptyField();
    }
}

// The caret starts where the user has something left to type.
void LoginForm::focusFirstEmptyField()
{
    // The password is the fallback, taken even when it is already filled. Blanks alone count as
    // empty in the other two fields, as they do in _login.
    CustomTextField* target = m_password;
    if (m_companyCode->text().trimmed().isEmpty())
        target = m_companyCode;
    else if (m_username->text().trimmed().isEmpty())
        target = m_username;
    target->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Enter on the check box or the button signs in, as it does in the password field.
void LoginForm::keyPressEvent(QKeyEvent* event)
{
    // Qt gives the main key as Key_Return and the keypad's as Key_Enter.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focused = focusWidget();
    if (enter && (focused == m_staySignedIn || focused == m_signInButton)) {
        _login();
        return;
    }
    // Enter elsewhere is not handled here: the password field signs in through its own
    // onSubmitted.
    QWidget::keyPressEvent(event);
}

void LoginForm::setBusy(bool busy)
{
    m_busy = busy;
    // Comes before the focus changes below: a disabled button cannot take the focus back when the
    // wait ends.
    m_signInButton->setEnabled(!busy);
    if (busy) {
        auto* fade = new QGraphicsOpacityEffect(m_signInButton);
        fade->setOpacity(0.6);
        // The button takes ownership of the effect; setting nullptr at the end of the wait deletes
        // it.
        m_signInButton->setGraphicsEffect(fade);
        m_signInButton->setText(QString());
        // Worked out at each wait because the button's width follows the layout. With a button of
        // 300 by 52 and a ring of 20 by 20, the ring goes to (140, 16).
        m_progress->move((m_signInButton->width() - m_progress->sizeHint().width()) / 2,
            (m_signInButton->height() - m_progress->sizeHint().height()) / 2);
        m_progress->show();
        // Shown before it is given the focus, which a hidden widget does not take until it
        // appears.
        m_cancel->show();
        // The sign-in button is disabled: the keyboard goes to the way out of the wait.
        if (!QApplication::focusWidget() || QApplication::focusWidget() == m_signInButton
            || isAncestorOf(QApplication::focusWidget()))
            m_cancel->setFocus(Qt::OtherFocusReason);
    } else {
        // Read before hide(), which moves the focus off the button and would make this false.
        const bool cancelFocused = m_cancel->hasFocus();
        m_cancel->hide();
        m_signInButton->setGraphicsEffect(nullptr);
        m_progress->hide();
        m_signInButton->setText(loc(this).signIn());
        if (cancelFocused)
            m_signInButton->setFocus(Qt::OtherFocusReason);
    }
}

QCoro::Task<> LoginForm::_login()
{
    // No co_await stands between this test and setBusy(true), so a second press cannot slip in
    // between them.
    if (m_busy)
        co_return;
    const QString companyCode = m_companyCode->text().trimmed();
    const QString username = m_username->text().trimmed();
    // Not trimmed: spaces may belong to a password, and one made only of spaces counts as filled.
    const QString password = m_password->text();
    if (companyCode.isEmpty() || username.isEmpty() || password.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Veuillez remplir tous les champs."));
        co_return;
    }
    // The code goes into a request header and is kept for the next start: a pasted line break
    // there would add a header of its own to every request.
    if (hasControlCharacter(m_companyCode->text())) {
        SnackbarUtil::showError(this, kCompanyCodeControlCharacters);
        co_return;
    }
    setBusy(true);

    // Becomes null if the form is destroyed during a wait. Each path that touches the form after a
    // co_await tests it first.
    QPointer self = this;
    // The container and the box's state are taken before the first wait, since reading them
    // through the form afterwards would fail once it is gone.
    ProviderContainer& container = m_container;
    const bool staySignedIn = m_staySignedIn->isChecked();
    std::exception_ptr failure;
    try {
        // Named values, not temporaries inside the co_await: GCC 12 destroys those twice.
        m_cancelToken = std::make_shared<CancelToken>();
        // The attempt shares the token with the form, so a click on the cancel button reaches the
        // request being waited for.
        const LoginAttempt attempt = LoginAttempt::next({ companyCode, username, password, m_cancelToken });
        const auto& provider = authControllerProvider(attempt);
        QCoro::Task<User> pending = container.future(provider);
        const User user = co_await pending;
        // Has its own try because the sign-in has already succeeded: a failed device registration
        // is logged and the home page still opens. The wait counts all the same, as the home page
        // opens only after it.
        try {
            co_await container.read(pushNotificationServiceProvider)->registerAfterLogin();
        } catch (const std::exception& error) {
            qWarning().noquote() << "Notification device registration unavailable: " << error.what();
        } catch (...) {
            qWarning().noquote() << "Notification device registration unavailable: unknown error";
        }
        // The session and tenant stay for this run either way; an unticked box only means the
        // next start forgets them.
        SessionRetention::rememberChoice(*container.read(preferencesProvider), staySignedIn);
        if (!self)
            co_return;
        SnackbarUtil::showSuccess(this, loc(this).welcome(user.username));
        container.read(navServiceProvider)->replaceAllWithRoute(NavService::kHomeRoute);
    } catch (...) {
        // Kept for later instead of handled here: C++ allows no co_await inside a catch block, and
        // the key store check below needs one.
        failure = std::current_exception();
    }
    // Opening the home route can take this form away too, so the test is needed after a success as
    // well.
    if (!self)
        co_return;
    // Read before the token is let go. It counts only together with a failure: a cancel that comes
    // during the device registration, after the answer, does not undo the sign-in.
    const bool cancelled = m_cancelToken && m_cancelToken->isCancelled();
    m_cancelToken.reset();
    if (failure && cancelled) {
        setBusy(false);
        // Giving up is the user's own choice, so it is told as information and the failure behind
        // it is not shown.
        SnackbarUtil::showInfo(this, kSignInCancelled);
        co_return;
    }
    QString message;
    if (failure) {
        message = _loginErrorMessage(failure, loc(this));
        // The request path reports a key store that cannot be read as a plain failure; when the
        // store does not answer, that is what the user must be told.
        if (message == loc(this).loginFailed()) {
            const bool answers = co_await secureStoreAnswers(*container.read(secureStoreProvider));
            // The check of the store is one more wait during which the form can go.
            if (!self)
                co_return;
            if (!answers)
                message = kSecureStoreUnavailable;
        }
    }
    // Reached after a success too, so a form that outlives the change of route is usable again.
    setBusy(false);
    if (failure)
        SnackbarUtil::showError(this, message);
}

// Rethrows the failure to choose a text by its type, and within ApiError by status, then size,
// then code. A 401 gives the wrong-password text; a 500 that is neither a size refusal nor a
// timeout matches nothing and falls to loginFailed, which makes _login ask the key store.
QString LoginForm::_loginErrorMessage(const std::exception_ptr& failure, const AppLocalizations& texts)
{
    try {
        // The pointer must hold an exception, as rethrowing a null one is undefined; _login calls
        // this only when failure is set.
        std::rethrow_exception(failure);
    } catch (const SecureStoreError&) {
        return kSecureStoreUnavailable;
    } catch (const PreferencesError&) {
        return kPreferencesNotWritten;
    } catch (const ApiError& error) {
        if (error.status() == 400)
            return texts.companyCodeNotFound();
        if (error.status() == 401)
            return texts.incorrectUsernameOrPassword();
        // Tested before the success range below: a refused answer that carries status 200 would
        // otherwise be called unreadable.
        if (AnswerSizeLimit::refused(error))
            return kAnswerTooLarge;
        const QString code = error.code().value_or(QString());
        // Only these three timeouts mean a slow server; another transport error goes on to the
        // general text.
        for (const TransportErrorKind kind : { TransportErrorKind::connectionTimeout,
                 TransportErrorKind::sendTimeout, TransportErrorKind::receiveTimeout })
            if (code == kindName(kind))
                return kServerTooSlow;
        // A success whose body could not be read: not a sign-in server's answer.
        if (const std::optional<int> status = error.status(); status && *status >= 200 && *status < 300)
            return kAnswerUnreadable;
    } catch (const JsonTypeError&) {
        // A page of a portal or a proxy, or JSON of another shape: the sign-in's failure, said.
        return kAnswerUnreadable;
    } catch (...) {
    }
    // Also reached from inside the ApiError branch when none of its tests match, such as an error
    // with neither status nor known code.
    return texts.loginFailed();
}

} // namespace zantiro

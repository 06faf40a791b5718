#include "features/auth/presentation/login_form.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/network/api_error.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/push/firebase_notification_service.h"
#include "core/push/push_providers.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/auth/data/session_retention.h"
#include "features/auth/providers.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace zantiro {

LoginForm::LoginForm(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("loginForm"));
    m_companyCode = new CustomTextField({ .label = QStringLiteral("Nom de société"),
                                            .textInputAction = TextInputAction::next },
        this);
    m_companyCode->setObjectName(QStringLiteral("companyCodeField"));
    m_username = new CustomTextField({ .textInputAction = TextInputAction::next }, this);
    m_username->setObjectName(QStringLiteral("usernameField"));
    m_password = new CustomTextField(
        { .obscureText = true, .onSubmitted = [this](const QString&) { fireAndForget(_login()); } }, this);
    m_password->setObjectName(QStringLiteral("passwordField"));

    m_staySignedIn = new QCheckBox(this);
    m_staySignedIn->setObjectName(QStringLiteral("staySignedInBox"));
    m_staySignedIn->setChecked(true);

    m_signInButton = new QPushButton(this);
    m_signInButton->setObjectName(QStringLiteral("signInButton"));
    m_signInButton->setFixedHeight(52);
    m_signInButton->setCursor(Qt::PointingHandCursor);
    const QColor blue = AppTheme::colors().primary;
    m_signInButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                                 " border-radius: 8px; font-weight: bold; font-size: 15px; }")
                                      .arg(blue.name()));
    m_staySignedIn->setStyleSheet(QStringLiteral("QCheckBox::indicator:checked { background: %1; border: 1px solid %1;"
                                                 " border-radius: 3px; image: url(:/assets/icons/check_white.svg); }")
                                      .arg(blue.name()));
    connect(m_signInButton, &QPushButton::clicked, this, [this] { fireAndForget(_login()); });

    m_progress = new CircularProgressIndicator(m_signInButton);
    m_progress->setObjectName(QStringLiteral("signInProgress"));
    m_progress->setColor(Qt::white);
    m_progress->setDiameter(20);
    m_progress->setStrokeWidth(2);
    m_progress->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_companyCode);
    column->addWidget(m_username);
    column->addWidget(m_password);
    column->addWidget(m_staySignedIn);
    column->addSpacing(6);
    column->addWidget(m_signInButton);

    bindTranslations(this, [this](const AppLocalizations& texts) { retranslate(texts); });
    _loadTenantId();
}

void LoginForm::retranslate(const AppLocalizations& texts)
{
    m_username->setLabel(texts.identifier());
    m_password->setLabel(texts.password());
    m_staySignedIn->setText(texts.keepMeSignedIn());
    if (!m_busy)
        m_signInButton->setText(texts.signIn());
}

void LoginForm::_loadTenantId()
{
    const std::optional<QString> tenant
        = m_container.read(preferencesProvider)->getString(SessionService::kTenantId);
    if (tenant && !tenant->isEmpty())
        m_companyCode->setText(*tenant);
}

void LoginForm::setBusy(bool busy)
{
    m_busy = busy;
    m_signInButton->setEnabled(!busy);
    if (busy) {
        auto* fade = new QGraphicsOpacityEffect(m_signInButton);
        fade->setOpacity(0.6);
        m_signInButton->setGraphicsEffect(fade);
        m_signInButton->setText(QString());
        m_progress->move((m_signInButton->width() - m_progress->sizeHint().width()) / 2,
            (m_signInButton->height() - m_progress->sizeHint().height()) / 2);
        m_progress->show();
    } else {
        m_signInButton->setGraphicsEffect(nullptr);
        m_progress->hide();
        m_signInButton->setText(loc(this).signIn());
    }
}

QCoro::Task<> LoginForm::_login()
{
    if (m_busy)
        co_return;
    const QString companyCode = m_companyCode->text().trimmed();
    const QString username = m_username->text().trimmed();
    const QString password = m_password->text();
    if (companyCode.isEmpty() || username.isEmpty() || password.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Veuillez remplir tous les champs."));
        co_return;
    }
    setBusy(true);

    QPointer self = this;
    ProviderContainer& container = m_container;
    const bool staySignedIn = m_staySignedIn->isChecked();
    std::exception_ptr failure;
    try {
        // Named values, not temporaries inside the co_await: GCC 12 destroys those twice.
        const LoginAttempt attempt = LoginAttempt::next({ companyCode, username, password });
        const auto& provider = authControllerProvider(attempt);
        QCoro::Task<User> pending = container.future(provider);
        const User user = co_await pending;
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
        NavService::instance().replaceAllWithRoute(NavService::kHomeRoute);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure)
        SnackbarUtil::showError(this, _loginErrorMessage(failure, loc(this)));
}

QString LoginForm::_loginErrorMessage(const std::exception_ptr& failure, const AppLocalizations& texts)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        if (error.status() == 400)
            return texts.companyCodeNotFound();
        if (error.status() == 401)
            return texts.incorrectUsernameOrPassword();
    } catch (...) {
    }
    return texts.loginFailed();
}

} // namespace zantiro

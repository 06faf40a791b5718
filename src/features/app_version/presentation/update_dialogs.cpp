/*
 * Shows the update dialogs: one that holds the user until the application is updated, and one that
 * warns and can be dismissed. Both get their frame from buildLayout, then add their own text and
 * button. In the mandatory dialog a click starts runUpdate, which hands the checked URL to an
 * AppUpdateAction and awaits it. Progress and failures come back to the dialog, and redraw derives
 * text and button from the download flag and the fraction. The action is passed in, so the dialog
 * does not know whether an installer is fetched or a browser opened.
 */
#include "features/app_version/presentation/public/update_dialogs.h"

#include "common/widgets/snackbar_util.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/app_version/public/windows_update_service.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace zantiro {

namespace {

// Icon and title in a row, the text below, the buttons at the end.
struct DialogParts {
    QLabel* title;
    // Left empty by buildLayout; the caller sets the text.
    QLabel* message;
    // Already begins with a stretch, so buttons added later line up on the right.
    QHBoxLayout* buttons;
};

// The dialog's object name must be set before this call, because the labels' names are derived
// from it: "mandatoryUpdateDialog" gives "mandatoryUpdateDialogTitle" and
// "mandatoryUpdateDialogMessage". The widgets and the layout belong to the dialog, so the returned
// pointers are valid for as long as it lives.
DialogParts buildLayout(
    QDialog* dialog, const QString& iconName, const QColor& iconColor, const QString& title)
{
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(440);
    auto* icon = new QLabel(dialog);
    icon->setPixmap(MaterialIcons::icon(iconName, iconColor).pixmap(28, 28));
    auto* titleLabel = new QLabel(title, dialog);
    titleLabel->setObjectName(dialog->objectName() + QStringLiteral("Title"));
    setRole(titleLabel, Role::dialogTitle);
    titleLabel->setWordWrap(true);
    auto* message = new QLabel(dialog);
    message->setObjectName(dialog->objectName() + QStringLiteral("Message"));
    message->setWordWrap(true);

    auto* head = new QHBoxLayout;
    // Aligned to the top so that the icon stays beside the first line when a long title wraps.
    head->addWidget(icon, 0, Qt::AlignTop);
    head->addWidget(titleLabel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    layout->addLayout(head);
    layout->addWidget(message);
    layout->addLayout(buttons);
    return DialogParts { titleLabel, message, buttons };
}

const QString kUnavailable = QStringLiteral("Mise à jour indisponible pour le moment. Contactez le support.");

// The application is locked behind it: it ends only with the application.
class MandatoryUpdateDialog final : public QDialog {
public:
    // The window flags ask for a title bar without a close button. Status and action are kept as
    // the dialog's own copies, since they are read at each click, long after the constructor's
    // caller has returned.
    MandatoryUpdateDialog(QWidget* parent, AppVersionStatus status, AppUpdateAction update)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
        , m_status(std::move(status))
        , m_update(std::move(update))
    {
        setObjectName(QStringLiteral("mandatoryUpdateDialog"));
        const DialogParts parts = buildLayout(this, QStringLiteral("error_outline"),
            AppTheme::colors().versionRequired, QStringLiteral("Mise à jour obligatoire"));
        m_message = parts.message;
        m_button = new QPushButton(this);
        m_button->setObjectName(QStringLiteral("mandatoryUpdateDialogButton"));
        m_button->setIcon(MaterialIcons::icon(QStringLiteral("refresh"), AppTheme::colors().onPrimary));
        m_button->setDefault(true);
        parts.buttons->addWidget(m_button);
        connect(m_button, &QPushButton::clicked, this, [this] { runUpdate(); });
        redraw();
    }

    void reject() override
    {
        // Escape and the window manager's close lead here: updating is the only way on.
    }

protected:
    // Refuses the close before QDialog's own handler runs, so WA_DeleteOnClose does not delete the
    // dialog on a close request.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }

private:
    // Rebuilds text and button from m_downloading and m_progress, so it must be called after
    // either changes. A fraction of 0.426 becomes 42.6, is rounded to 43 and shows as "43%".
    void redraw()
    {
        if (m_downloading) {
            m_message->setText(QStringLiteral("Téléchargement en cours : ")
                + QString::number(std::lround(m_progress * 100)) + QStringLiteral("%"));
            m_button->setText(QStringLiteral("Mise à jour..."));
        } else {
            m_message->setText(
                QStringLiteral("Votre version d'Zantiro n'est plus supportée. Installez la version ")
                + m_status.latestVersion + QStringLiteral(" pour continuer."));
            m_button->setText(QStringLiteral("Mettre à jour"));
        }
        m_button->setEnabled(!m_downloading);
    }

    // Runs one update attempt. The click handler drops the returned task; the coroutine carries on
    // by itself, so failures have to be handled in here, as nobody awaits them.
    QCoro::Task<> runUpdate()
    {
        // The flag is set before the first suspension, so a second call during a download ends
        // here even if it does not come from the disabled button.
        if (m_downloading)
            co_return;
        // Checked at the click: a missing URL, or one that is not https with a path ending in
        // ".exe", leads to the error and leaves the button usable.
        const std::optional<QString> url = m_status.safeDownloadUrl();
        if (!url) {
            SnackbarUtil::showError(this, kUnavailable);
            co_return;
        }
        m_downloading = true;
        // A retry starts again from 0% instead of the last attempt's fraction. When the download
        // size is unknown no fraction arrives, and the text stays at 0%.
        m_progress = 0;
        redraw();
        // The dialog can be destroyed with its parent while the download is suspended. This
        // pointer lives in the coroutine frame and turns null then, so it can still be tested
        // afterwards.
        QPointer self = this;
        std::exception_ptr failure;
        try {
            QCoro::Task<> running = m_update(*url, [self](double fraction) {
                if (!self)
                    return;
                self->m_progress = fraction;
                self->redraw();
            });
            co_await running;
        } catch (...) {
            // Kept for later, because the dialog may be gone by now and must be tested before an
            // error is shown on it.
            failure = std::current_exception();
        }
        // From here on members are used again, so this test has to come before them; a failure is
        // dropped together with the dialog.
        if (!self)
            co_return;
        if (failure)
            SnackbarUtil::showException(this, failure);
        // Also after the installer went to the system's own handler: the user may try again.
        m_downloading = false;
        redraw();
    }

    AppVersionStatus m_status;
    AppUpdateAction m_update;
    QLabel* m_message = nullptr;
    QPushButton* m_button = nullptr;
    bool m_downloading = false;
    double m_progress = 0;
};

} // namespace

// Picks the platform's way to update. Both lambdas are coroutines without captures and take their
// arguments by value, so nothing they use after a suspension depends on the caller's variables or
// on the lambda object.
AppUpdateAction defaultAppUpdateAction()
{
#ifdef Q_OS_WIN
    return [](QString downloadUrl, std::function<void(double)> onProgress) -> QCoro::Task<> {
        QCoro::Task<> update = launchAppUpdate(downloadUrl, std::move(onProgress));
        co_await update;
    };
#else
    return [](QString downloadUrl, std::function<void(double)>) -> QCoro::Task<> {
        // Elsewhere the URL goes to the system's handler, which reports no progress. A refusal
        // becomes an exception, so the dialog shows it like a failed download.
        if (!QDesktopServices::openUrl(QUrl(downloadUrl)))
            throw std::runtime_error(kUnavailable.toStdString());
        // Makes the body a coroutine, so the exception above is stored in the task and rethrown at
        // the caller's co_await.
        co_return;
    };
#endif
}

void showMandatoryUpdateDialog(QWidget* context, const AppVersionStatus& status)
{
    showMandatoryUpdateDialog(context, status, defaultAppUpdateAction());
}

// Returns at once, since open() does not wait for an answer as exec() would. The parent owns the
// dialog and destroys it with itself.
void showMandatoryUpdateDialog(QWidget* context, const AppVersionStatus& status, AppUpdateAction update)
{
    auto* dialog = new MandatoryUpdateDialog(context, status, std::move(update));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// Unlike the mandatory dialog this one keeps QDialog's usual ways out: the button or Escape ends
// it, and WA_DeleteOnClose then frees it.
void showUpdateRequiredNoUrlDialog(QWidget* context)
{
    auto* dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("updateRequiredNoUrlDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const DialogParts parts = buildLayout(dialog, QStringLiteral("error_outline"),
        AppTheme::colors().versionRequired, QStringLiteral("Mise à jour nécessaire"));
    parts.message->setText(
        QStringLiteral("Une nouvelle version d'Zantiro est requise, mais le lien de mise à jour "
                       "n'est pas disponible pour le moment.\n\nVous pouvez continuer "
                       "temporairement. Contactez Zantiro si le problème persiste."));
    auto* button = new QPushButton(QStringLiteral("Continuer"), dialog);
    button->setObjectName(QStringLiteral("updateRequiredNoUrlContinueButton"));
    button->setDefault(true);
    parts.buttons->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
}

} // namespace zantiro

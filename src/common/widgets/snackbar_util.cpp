/*
 * Turns outcomes into SnackbarOptions and hands them to the SnackbarHost found from the caller's
 * widget. Brief messages go through show(), which picks the background from the kind; those with
 * an action start from sticky(), and showRefusal builds its own options that likewise do not close
 * by themselves. Exceptions and ApiErrors get their text from failureWords, and showFailure
 * chooses between the conflict message with its refresh and a plain error.
 */
#include "common/widgets/snackbar_util.h"

#include "common/widgets/snackbar_host.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/theme/app_theme.h"

#include <utility>

namespace zantiro {

namespace {

void showOptions(QWidget* context, SnackbarOptions options)
{
    // With no host for the context the message is dropped silently, and its action never runs.
    if (SnackbarHost* host = SnackbarHost::of(context))
        host->show(std::move(options), context);
}

// The background is the error colour whatever the kind, so a caller wanting another one sets it
// afterwards. The final false keeps the message from closing by itself.
SnackbarOptions sticky(
    SnackbarKind kind, const QString& message, const QString& label, std::function<void()> action)
{
    return SnackbarOptions { kind, message, AppTheme::colors().error, label, std::move(action),
        SnackbarUtil::actionDuration, false };
}

} // namespace

void SnackbarUtil::show(
    QWidget* context, SnackbarKind kind, const QString& message, std::chrono::milliseconds duration)
{
    const AppColors& colors = AppTheme::colors();
    // A kind other than success and info falls through to the error colour.
    const QColor background = kind == SnackbarKind::success ? colors.success
        : kind == SnackbarKind::info                        ? colors.snackbar
                                                            : colors.error;
    SnackbarOptions options { kind, message, background };
    options.duration = duration;
    showOptions(context, std::move(options));
}

void SnackbarUtil::showSuccess(QWidget* context, const QString& message)
{
    show(context, SnackbarKind::success, message);
}

void SnackbarUtil::showSuccess(QWidget* context, const QString& message, std::chrono::milliseconds duration)
{
    show(context, SnackbarKind::success, message, duration);
}

void SnackbarUtil::showSuccessWithAction(
    QWidget* context, const QString& message, const QString& actionLabel, std::function<void()> action)
{
    SnackbarOptions options = sticky(SnackbarKind::success, message, actionLabel, std::move(action));
    // Replaces the error colour that sticky() put there.
    options.background = AppTheme::colors().success;
    showOptions(context, std::move(options));
}

void SnackbarUtil::showError(QWidget* context, const QString& message)
{
    show(context, SnackbarKind::error, message);
}

void SnackbarUtil::showRefusal(QWidget* context, const QString& message)
{
    SnackbarOptions options { SnackbarKind::error, message, AppTheme::colors().error };
    options.duration = actionDuration;
    options.closesByItself = false;
    showOptions(context, std::move(options));
}

void SnackbarUtil::showInfo(QWidget* context, const QString& message)
{
    show(context, SnackbarKind::info, message);
}

void SnackbarUtil::showApiError(QWidget* context, const ApiError& error)
{
    showError(context, failureWords(error));
}

void SnackbarUtil::showException(QWidget* context, const std::exception& error)
{
    showError(context, failureWords(error));
}

void SnackbarUtil::showException(QWidget* context, const std::exception_ptr& error)
{
    showError(context, failureWords(error));
}

void SnackbarUtil::showConflict(QWidget* context, const QString& message, std::function<void()> onRefresh)
{
    showOptions(
        context, sticky(SnackbarKind::conflict, message, QStringLiteral("Actualiser"), std::move(onRefresh)));
}

void SnackbarUtil::showErrorWithAction(QWidget* context, const QString& message, std::function<void()> action)
{
    showOptions(context,
        sticky(SnackbarKind::errorWithAction, message, QStringLiteral("Archiver"), std::move(action)));
}

// onRefresh is used just for a conflict: a 409 offers it under "Actualiser", while a 404 shows its
// words and drops it.
void SnackbarUtil::showFailure(
    QWidget* context, const std::exception_ptr& error, std::function<void()> onRefresh)
{
    if (isConflict(error))
        showConflict(context, extractMessage(error), std::move(onRefresh));
    else
        showException(context, error);
}

bool SnackbarUtil::isConflict(const std::exception& error)
{
    // The cast by pointer gives null for another exception type, which then counts as no conflict
    // instead of throwing.
    const auto* apiError = dynamic_cast<const ApiError*>(&error);
    return apiError && apiError->status() == 409;
}

// An exception_ptr can't be inspected directly, so it is rethrown and caught here to reach the
// overload above. What does not derive from std::exception is no conflict.
bool SnackbarUtil::isConflict(const std::exception_ptr& error)
{
    try {
        // Rethrowing a null pointer is not allowed; null skips to the false below.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return isConflict(e);
    } catch (...) {
    }
    return false;
}

QString SnackbarUtil::extractMessage(const std::exception& error) { return failureWords(error); }

QString SnackbarUtil::extractMessage(const std::exception_ptr& error) { return failureWords(error); }

QString SnackbarUtil::messageFromText(const QString& errorText) { return failureWords(errorText); }

} // namespace zantiro

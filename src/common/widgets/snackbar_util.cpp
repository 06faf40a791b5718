#include "common/widgets/snackbar_util.h"

#include "common/widgets/snackbar_host.h"
#include "core/network/api_error.h"
#include "core/network/dio_client.h"
#include "core/network/transport_error.h"
#include "core/theme/app_theme.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <utility>

namespace zantiro {

namespace {

const QString genericMessage = QStringLiteral("Une erreur est survenue.");

void showOptions(QWidget* context, SnackbarOptions options)
{
    if (SnackbarHost* host = SnackbarHost::of(context))
        host->show(std::move(options), context);
}

SnackbarOptions sticky(
    SnackbarKind kind, const QString& message, const QString& label, std::function<void()> action)
{
    return SnackbarOptions { kind, message, AppTheme::colors().error, label, std::move(action),
        SnackbarUtil::actionDuration, false };
}

// The first of "detail", "message", "title" that is present and not null; it must be a text.
std::optional<QString> jsonMember(const QString& text)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    for (const char* key : { "detail", "message", "title" }) {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isString())
            return std::nullopt;
        const QString member = value.toString().trimmed();
        return member.isEmpty() ? std::nullopt : std::optional<QString>(member);
    }
    return std::nullopt;
}

} // namespace

void SnackbarUtil::show(
    QWidget* context, SnackbarKind kind, const QString& message, std::chrono::milliseconds duration)
{
    const AppColors& colors = AppTheme::colors();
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
    showError(context, error.toUserMessage());
}

void SnackbarUtil::showException(QWidget* context, const std::exception& error)
{
    showError(context, extractMessage(error));
}

void SnackbarUtil::showException(QWidget* context, const std::exception_ptr& error)
{
    showError(context, extractMessage(error));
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
    const auto* apiError = dynamic_cast<const ApiError*>(&error);
    return apiError && apiError->status() == 409;
}

bool SnackbarUtil::isConflict(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return isConflict(e);
    } catch (...) {
    }
    return false;
}

QString SnackbarUtil::extractMessage(const std::exception& error)
{
    if (const auto* apiError = dynamic_cast<const ApiError*>(&error))
        return apiError->toUserMessage();
    // A failure of the raw pipeline (an upload): its text names the method and the address.
    if (const auto* transport = dynamic_cast<const TransportError*>(&error))
        return DioClient::_toApiError(nullptr, transport).toUserMessage();
    return messageFromText(QString::fromUtf8(error.what()));
}

QString SnackbarUtil::extractMessage(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return extractMessage(e);
    } catch (const QString& text) {
        return messageFromText(text);
    } catch (...) {
    }
    return genericMessage;
}

QString SnackbarUtil::messageFromText(const QString& errorText)
{
    const QString text = errorText.trimmed();
    if (text.startsWith(QLatin1Char('{'))) {
        if (const std::optional<QString> member = jsonMember(text))
            return *member;
    }
    return text.isEmpty() ? genericMessage : text;
}

} // namespace zantiro

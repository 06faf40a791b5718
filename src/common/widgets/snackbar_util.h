#pragma once

#include <QString>

#include <chrono>
#include <exception>
#include <functional>

class QWidget;

namespace zantiro {

class ApiError;
enum class SnackbarKind;

// The outcome messages of every page, shown at the bottom of the window of `context` (any widget
// in it); each new message replaces the one shown. Texts of its own are the same in every language.
class SnackbarUtil {
public:
    static constexpr std::chrono::milliseconds defaultDuration { 4000 };
    static constexpr std::chrono::milliseconds actionDuration { 6000 };

    static void showSuccess(QWidget* context, const QString& message);
    // A short-lived confirmation, as a scan's "… ajouté".
    static void showSuccess(QWidget* context, const QString& message, std::chrono::milliseconds duration);
    static void showError(QWidget* context, const QString& message);
    static void showInfo(QWidget* context, const QString& message);
    static void showApiError(QWidget* context, const ApiError& error);
    static void showException(QWidget* context, const std::exception& error);
    static void showException(QWidget* context, const std::exception_ptr& error);
    // Stays until "Actualiser" is pressed (which runs onRefresh), it is swiped away or replaced.
    static void showConflict(QWidget* context, const QString& message, std::function<void()> onRefresh);
    // A success that stays, like a conflict, with an action of its own ("Gérer", "Voir le BL").
    static void showSuccessWithAction(
        QWidget* context, const QString& message, const QString& actionLabel, std::function<void()> action);
    // A refusal that asks the user to act ("videz-le pour continuer"): it stays until the user
    // does something that shows another message, swipes it away or leaves its page.
    static void showRefusal(QWidget* context, const QString& message);
    // Stays like a conflict; its action reads "Archiver".
    static void showErrorWithAction(QWidget* context, const QString& message, std::function<void()> action);

    // How pages report a failed action: a conflict with its refresh, anything else in its words
    // (failureWords).
    static void showFailure(
        QWidget* context, const std::exception_ptr& error, std::function<void()> onRefresh);

    // An ApiError with status 409.
    static bool isConflict(const std::exception& error);
    static bool isConflict(const std::exception_ptr& error);

    // The text for the user: failureWords (core/network/failure_words.h), the one wording of a
    // failure; kept for the pages that ask the snack bars for it.
    static QString extractMessage(const std::exception& error);
    static QString extractMessage(const std::exception_ptr& error);
    static QString messageFromText(const QString& errorText);

private:
    // The common step of the success, error and neutral messages.
    static void show(QWidget* context, SnackbarKind kind, const QString& message,
        std::chrono::milliseconds duration = defaultDuration);
};

} // namespace zantiro

/*
 * Turns the failure of a load into an error page: a request's refusal speaks in its own words,
 * anything else gets a general sentence.
 */
#include "features/analytics/presentation/widgets/analytics_error_view.h"

#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/state/async_value.h"

#include <QDebug>

namespace zantiro {

AnalyticsErrorView::AnalyticsErrorView(
    const std::exception_ptr& error, std::function<void()> onRetry, const QString& title, QWidget* parent)
    : AppErrorState(title, messageOf(error), std::move(onRetry), parent)
{
    // The page shows only the user's words, so the detail of the failure is kept in the log.
    qWarning().noquote() << "Analytics load failed:" << exceptionMessage(error);
}

QString AnalyticsErrorView::messageOf(const std::exception_ptr& error)
{
    // A stored exception can be told apart only by throwing it again. A null pointer throws
    // nothing and falls through to the general sentence.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        return failureWords(apiError);
    } catch (...) {
    }
    return QStringLiteral("Veuillez réessayer.");
}

} // namespace zantiro

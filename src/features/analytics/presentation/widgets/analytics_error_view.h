#pragma once

#include "common/widgets/app_state_views.h"

#include <exception>
#include <functional>

namespace zantiro {

// A tab's failed load: its title, the failure's user message (a request's refusal), else
// "Veuillez réessayer.", and "Réessayer".
class AnalyticsErrorView : public AppErrorState {
    Q_OBJECT

public:
    AnalyticsErrorView(const std::exception_ptr& error, std::function<void()> onRetry, const QString& title,
        QWidget* parent = nullptr);

    static QString messageOf(const std::exception_ptr& error);
};

} // namespace zantiro

#pragma once

#include <QStackedWidget>
#include <QString>

#include <exception>
#include <functional>

namespace zantiro {

class AppErrorState;

// Where a list page follows its controller's page: a spinner while it loads, the failure with
// "Réessayer" (which runs `retry`), or the list the page builds once the page is in. The spinner
// and the failure are named "<prefix>_page_progress" and "<prefix>_page_error".
class ControllerListStack final : public QStackedWidget {
public:
    ControllerListStack(const QString& prefix, std::function<void()> retry, QWidget* parent);

    AppErrorState* errorView() const { return m_error; }

    // Shows the spinner or the failure for a controller state (an AsyncValue) that is not ready,
    // and takes the list away then; true when the page is in and the list is to be built.
    template <class State> bool follow(const State& state)
    {
        if (state.hasValue() && !state.isLoading() && !state.hasError())
            return true;
        if (state.hasError())
            showFailure(state.error());
        else
            showLoading();
        setList(nullptr);
        return false;
    }

    // Shows `list` in place of the one before, which goes; null only takes the old one away.
    void setList(QWidget* list);

private:
    void showFailure(const std::exception_ptr& error);
    void showLoading();

    QWidget* m_loading;
    AppErrorState* m_error;
    QWidget* m_list = nullptr;
};

} // namespace zantiro

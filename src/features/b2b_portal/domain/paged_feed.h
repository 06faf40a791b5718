#pragma once

#include "core/async/widget_task.h"
#include "core/state/state_notifier.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QCoroTask>
#include <QMetaObject>

#include <exception>
#include <utility>

namespace zantiro::b2b {

// A list loaded page after page ("Charger plus"), with a reload that starts again from the first
// page. State holds `items`, `loading`, `loadingMore`, `error`, `page` and `isLast`, plus the
// filters the derived controller reads in pageTask. Only the latest reload's answer is taken: an
// older filter answering late, or a further page answering after a reload, is dropped.
template <class State, class Item> class PagedFeed : public StateNotifier<State> {
public:
    void refresh()
    {
        State next = this->state();
        next.loading = true;
        next.loadingMore = false; // a further page still running is dropped
        next.error = nullptr;
        next.page = 0;
        next.isLast = false;
        this->setState(std::move(next));
        fetch(0, true);
    }

    // Nothing while a load runs or after the last page.
    void loadMore()
    {
        const State& now = this->state();
        if (now.loading || now.loadingMore || now.isLast)
            return;
        const int page = now.page + 1;
        State next = now;
        next.loadingMore = true;
        this->setState(std::move(next));
        fetch(page, false);
    }

protected:
    // The first page is asked for once the current event has been handled.
    PagedFeed()
        : StateNotifier<State>(State {})
    {
        QMetaObject::invokeMethod(
            this, [this] { refresh(); }, Qt::QueuedConnection);
    }

    // The request for one page, with the filters of the current state. The task must hold what it
    // uses (the repository) for as long as it runs, whoever holds the controller.
    virtual QCoro::Task<Paged<Item>> pageTask(int page) = 0;
    // False: there is nothing to ask, the list is empty and complete.
    virtual bool hasSource() const { return true; }

private:
    void fetch(int page, bool replace)
    {
        if (!hasSource()) {
            m_answer.cancel();
            State next = this->state();
            next.items.clear();
            next.loading = false;
            next.loadingMore = false;
            next.isLast = true;
            next.error = nullptr;
            this->setState(std::move(next));
            return;
        }
        m_answer.start(
            this, pageTask(page),
            [this, replace](Paged<Item> answer) {
                State next = this->state();
                if (replace)
                    next.items = std::move(answer.items);
                else
                    next.items.append(answer.items);
                next.loading = false;
                next.loadingMore = false;
                next.page = int(answer.page);
                next.isLast = answer.page + 1 >= answer.totalPages;
                next.error = nullptr;
                this->setState(std::move(next));
            },
            [this](const std::exception_ptr& error) {
                State next = this->state();
                next.loading = false;
                next.loadingMore = false;
                next.error = error;
                this->setState(std::move(next));
            });
    }

    LatestAnswer m_answer;
};

} // namespace zantiro::b2b

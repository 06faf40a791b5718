#pragma once

#include "common/paging/paginated_response.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"

#include <QCoroTask>
#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

namespace paging {
// The console lines of a page load, written the same way for every record type.
void logLoading(int page, int size);
void logReceived(qsizetype count, int totalPages);
void logFailed(const std::exception_ptr& error);
void logDropped(int page, int newerPage);
} // namespace paging

// The base of the list controllers: a notifier whose state is the loading, the page or the failure
// of one page of records, filled by the page fetch each controller supplies. The signals come from
// StateNotifierBase, so this template needs no meta-object of its own.
template <class T> class GenericController : public StateNotifier<AsyncValue<PaginatedResponse<T>>> {
public:
    using Page = PaginatedResponse<T>;
    using State = AsyncValue<Page>;

    GenericController()
        : StateNotifier<State>(State::loading())
    {
    }

    int page() const { return m_page; }
    int size() const { return m_size; }

    virtual QCoro::Task<Page> fetchPage(int page, int size) = 0;

    // Never fails: a failure of the fetch ends in the error state. When loads overlap, an answer for
    // another page than the last one asked for is dropped; for the same page the last answer wins.
    virtual QCoro::Task<> loadPage()
    {
        const int asked = m_page;
        m_lastAsked = asked;
        QPointer<StateNotifierBase> self = this;
        this->setState(State::loading());
        std::exception_ptr error;
        try {
            paging::logLoading(asked, m_size);
            QCoro::Task<Page> pending = fetchPage(asked, m_size);
            Page received = co_await pending;
            if (!self)
                co_return;
            if (m_lastAsked != asked) {
                paging::logDropped(asked, m_lastAsked);
                co_return;
            }
            paging::logReceived(received.content.size(), received.totalPages);
            this->setState(State::data(std::move(received)));
            co_return;
        } catch (...) {
            error = std::current_exception();
        }
        if (!self)
            co_return;
        if (m_lastAsked != asked) {
            paging::logDropped(asked, m_lastAsked);
            co_return;
        }
        paging::logFailed(error);
        this->setState(State::failure(error));
    }

protected:
    // Some fetches record the page they are asked for.
    void setPage(int page) { m_page = page; }

private:
    int m_page = 0;
    const int m_size = 5;
    int m_lastAsked = 0;
};

} // namespace zantiro

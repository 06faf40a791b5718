#pragma once

#include "common/paging/paginated_response.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zantiro::test {

// Wakes one waiting page request.
class PageRelease : public QObject {
    Q_OBJECT
signals:
    void released();
};

// A page loader under the test's control: each call is logged and waits until the test answers
// it (answer, fail), unless answerAtOnce is set.
template <class T> class ScriptedPages {
public:
    using Page = PaginatedResponse<T>;
    struct Call {
        int page = 0;
        int size = 0;
        QString query;
    };

    QList<Call> calls;
    // Answers every call at once (it may throw) instead of waiting.
    std::function<Page(int page, int size, const QString& query)> answerAtOnce;

    QCoro::Task<Page> load(int page, int size, QString query = {})
    {
        calls.append(Call { page, size, query });
        auto pending = std::make_shared<Pending>();
        m_pending.push_back(pending);
        if (answerAtOnce)
            co_return answerAtOnce(page, size, query);
        if (!pending->settled) {
            // Named: GCC 12 destroys temporaries of a co_await expression twice.
            auto released = qCoro(&pending->release, &PageRelease::released);
            co_await released;
        }
        if (pending->error)
            std::rethrow_exception(pending->error);
        co_return *pending->page;
    }

    int waiting() const
    {
        int count = 0;
        for (const auto& pending : m_pending)
            count += pending->settled ? 0 : 1;
        return count;
    }
    void answer(int call, Page page)
    {
        Pending& pending = *m_pending.at(call);
        pending.page = std::move(page);
        settle(pending);
    }
    void fail(int call, std::exception_ptr error)
    {
        Pending& pending = *m_pending.at(call);
        pending.error = std::move(error);
        settle(pending);
    }

private:
    struct Pending {
        PageRelease release;
        std::optional<Page> page;
        std::exception_ptr error;
        bool settled = false;
    };

    // The waiting request goes on before this returns: a signal wakes its coroutine through the
    // event queue.
    static void settle(Pending& pending)
    {
        pending.settled = true;
        emit pending.release.released();
        QCoreApplication::processEvents();
    }

    std::vector<std::shared_ptr<Pending>> m_pending;
};

// Page `page` of `all` cut in pages of `size`, with the counts a server gives.
template <class T> PaginatedResponse<T> slicePage(const QList<T>& all, int page, int size)
{
    PaginatedResponse<T> out;
    out.content = all.mid(qsizetype(page) * size, size);
    out.totalElements = all.size();
    out.totalPages = int((all.size() + size - 1) / size);
    out.number = page;
    return out;
}

} // namespace zantiro::test

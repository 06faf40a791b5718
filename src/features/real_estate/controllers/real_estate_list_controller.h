#pragma once

#include "common/paging/generic_controller.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zantiro {

// An action that needs the project a holder lists, asked before any project was given to it.
class RealEstateNoProjectError : public std::runtime_error {
public:
    static inline const QString kMessage = QStringLiteral("Aucun projet n'est sélectionné.");
    RealEstateNoProjectError()
        : std::runtime_error(kMessage.toStdString())
    {
    }
};

// A whole list published as the one page of a list holder.
template <class T> PaginatedResponse<T> realEstateWholePage(QList<T> items)
{
    PaginatedResponse<T> page;
    page.totalElements = items.size();
    page.content = std::move(items);
    page.totalPages = 1;
    page.number = 0;
    return page;
}

// The base of the real-estate list holders: every list comes whole from the server, whatever page
// is asked for. Loads are numbered: when they overlap, only the answer of the latest one started
// reaches the state, whatever order the answers come back in. A write waits for its reload.
template <class T> class RealEstateListController : public GenericController<T> {
public:
    using Page = typename GenericController<T>::Page;
    using State = typename GenericController<T>::State;

    explicit RealEstateListController(std::shared_ptr<RealEstateRepository> repository)
        : m_repository(std::move(repository))
    {
    }

    const std::shared_ptr<RealEstateRepository>& repository() const { return m_repository; }

    // The arguments are ignored. The state is not touched, so a list page may load with it.
    QCoro::Task<Page> fetchPage(int /*page*/, int /*size*/) override
    {
        QCoro::Task<QList<T>> pending = fetchAll();
        QList<T> items = co_await pending;
        co_return realEstateWholePage(std::move(items));
    }

    // Never fails; a failure is the error state until the next load.
    QCoro::Task<> loadPage() override
    {
        const LatestAnswer::Ticket ticket = m_loads.take();
        QPointer<StateNotifierBase> self = this;
        const int page = this->page();
        const int size = this->size();
        this->setState(State::loading());
        std::exception_ptr error;
        try {
            paging::logLoading(page, size);
            QCoro::Task<Page> pending = fetchPage(page, size);
            Page received = co_await pending;
            if (!self || !ticket.isLatest())
                co_return;
            paging::logReceived(received.content.size(), received.totalPages);
            this->setState(State::data(std::move(received)));
            co_return;
        } catch (...) {
            error = std::current_exception();
        }
        if (!self || !ticket.isLatest())
            co_return;
        paging::logFailed(error);
        this->setState(State::failure(error));
    }

protected:
    virtual QCoro::Task<QList<T>> fetchAll() = 0;

    // The write first: its failure reaches the caller as it is, and nothing is reloaded. Then the
    // whole list again, before the server's record is given back; a failed reload is only the
    // state's error.
    template <class R> QCoro::Task<R> thenReload(QCoro::Task<R> write)
    {
        const std::shared_ptr<RealEstateRepository> keep = m_repository;
        QPointer<StateNotifierBase> self = this;
        R result = co_await write;
        if (self) {
            QCoro::Task<> reload = loadPage();
            co_await reload;
        }
        co_return result;
    }
    QCoro::Task<> thenReload(QCoro::Task<> write)
    {
        const std::shared_ptr<RealEstateRepository> keep = m_repository;
        QPointer<StateNotifierBase> self = this;
        co_await write;
        if (self) {
            QCoro::Task<> reload = loadPage();
            co_await reload;
        }
    }

private:
    std::shared_ptr<RealEstateRepository> m_repository;
    LatestAnswer m_loads;
};

// A holder of one project's list at a time. Until a project is given it stays loading and sends
// nothing; the project is never cleared, the last one given decides what every watcher lists.
template <class T> class RealEstateProjectListController : public RealEstateListController<T> {
public:
    using RealEstateListController<T>::RealEstateListController;

    std::optional<qint64> projectId() const { return m_projectId; }

    // The same project again does nothing (the page calls loadPage when it wants it fresh);
    // another one is loaded without being waited for.
    void setProject(qint64 projectId)
    {
        if (m_projectId == projectId)
            return;
        m_projectId = projectId;
        fireAndForget(this->loadPage());
    }

protected:
    virtual QCoro::Task<QList<T>> fetchFor(qint64 projectId) = 0;

    // Without a project, the empty list and no request.
    QCoro::Task<QList<T>> fetchAll() final
    {
        if (!m_projectId)
            co_return QList<T> {};
        QCoro::Task<QList<T>> pending = fetchFor(*m_projectId);
        QList<T> items = co_await pending;
        co_return items;
    }

    qint64 requireProject() const
    {
        if (!m_projectId)
            throw RealEstateNoProjectError();
        return *m_projectId;
    }

private:
    std::optional<qint64> m_projectId;
};

} // namespace zantiro

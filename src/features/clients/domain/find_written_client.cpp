#include "core/util/json_holds.h"
#include "features/clients/public/client_model.h"
#include "features/clients/public/client_use_cases.h"

#include <QCoroTask>

#include <algorithm>

namespace zantiro {

namespace {

constexpr int kWrittenPageSize = 50;

QString textOf(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }

// The customer as stored holds what the form wrote and nothing more, every member the model
// writes compared (the loyalty card and points, the invoice and receipt flags, "active"...): an
// older twin that differs in any of them is not the user's save. The server gives the id, and
// the points and the active flag when the form leaves them out.
bool heldAsWritten(const Client& stored, const Client& written)
{
    return jsonSame(ClientModel::fromEntity(stored).toJson(), ClientModel::fromEntity(written).toJson(),
        { QStringLiteral("id"), QStringLiteral("loyaltyPoints"), QStringLiteral("active") });
}

// What the search is asked: the id of an edited customer (the server lists it first), else the
// most telling of what was typed.
QString searchedFor(const Client& written)
{
    if (written.id)
        return QString::number(*written.id);
    for (const std::optional<QString>& text :
        { written.phone, written.email, written.companyName, written.lastName, written.firstName }) {
        if (!textOf(text).isEmpty())
            return textOf(text);
    }
    return {};
}

} // namespace

QCoro::Task<std::optional<Client>> FindWrittenClientUseCase::call(Client written) const
{
    const std::shared_ptr<ClientRepository> repository = m_repository;
    const QString query = searchedFor(written);
    QCoro::Task<PaginatedResponse<Client>> first = repository->getClients(0, kWrittenPageSize, query);
    PaginatedResponse<Client> page = co_await first;
    // The newest are on the last page; an edited one is first on the first.
    if (!written.id && page.totalPages > 1) {
        QCoro::Task<PaginatedResponse<Client>> last
            = repository->getClients(page.totalPages - 1, kWrittenPageSize, query);
        page = co_await last;
    }
    std::optional<Client> found;
    for (const Client& stored : page.content) {
        if (written.id && stored.id != written.id)
            continue;
        if (heldAsWritten(stored, written) && (!found || stored.id.value_or(0) > found->id.value_or(0)))
            found = stored;
    }
    co_return found;
}

} // namespace zantiro

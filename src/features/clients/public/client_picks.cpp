/*
 * Gives client pickers a row label and a first page of at most kPageSize clients, fetched through
 * the controller without changing its state.
 */
#include "features/clients/public/client_picks.h"

#include "features/clients/public/client_controller.h"

namespace zantiro::ClientPicks {

QString label(const Client& client)
{
    // Trimmed first, so a company name of "  " falls through to the person's names.
    const QString company = client.companyName.value_or(QString()).trimmed();
    if (!company.isEmpty())
        return company;
    const QString names = client.fullName();
    if (!names.isEmpty())
        return names;
    return QStringLiteral("Client #") + (client.id ? QString::number(*client.id) : QString());
}

QCoro::Task<QList<Client>> firstPageMatching(ClientController* clients, QString query)
{
    QCoro::Task<PaginatedResponse<Client>> pending = query.isEmpty()
        ? clients->fetchPage(0, kPageSize)
        : clients->fetchPageWithQuery(0, kPageSize, query);
    co_return (co_await pending).content;
}

} // namespace zantiro::ClientPicks

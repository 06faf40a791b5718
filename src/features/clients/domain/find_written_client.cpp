#include "features/clients/public/client_use_cases.h"

#include <QCoroTask>

#include <algorithm>

namespace zantiro {

namespace {

constexpr int kWrittenPageSize = 50;

QString textOf(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }

// The customer as stored holds everything the form wrote: found so, it is the user's even when
// it is an older twin, which holds exactly what they wanted.
bool heldAsWritten(const Client& stored, const Client& written)
{
    const auto same = [](const std::optional<QString>& a, const std::optional<QString>& b) {
        return textOf(a) == textOf(b);
    };
    return same(stored.customerType, written.customerType) && same(stored.firstName, written.firstName)
        && same(stored.lastName, written.lastName) && same(stored.companyName, written.companyName)
        && same(stored.email, written.email) && same(stored.phone, written.phone)
        && same(stored.vatNumber, written.vatNumber) && same(stored.taxIdentifier, written.taxIdentifier)
        && same(stored.registrationNumber, written.registrationNumber)
        && same(stored.billingAddress, written.billingAddress)
        && same(stored.shippingAddress, written.shippingAddress)
        && stored.creditAllowed == written.creditAllowed
        && qAbs(stored.creditLimit - (written.creditAllowed ? written.creditLimit : 0)) < 0.0005;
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

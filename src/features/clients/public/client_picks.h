#pragma once

#include "features/clients/public/client.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace zantiro {

class ClientController;

// How the documents' client pickers show and find a client.
namespace ClientPicks {

constexpr int kPageSize = 50;

// The company's name, else the person's names, else "Client #id".
QString label(const Client& client);
// The first page of the clients, or of those the server finds for a query.
QCoro::Task<QList<Client>> firstPageMatching(ClientController* clients, QString query);

} // namespace ClientPicks

} // namespace zantiro

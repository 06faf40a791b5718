#pragma once

#include "core/network/write_intent.h"
#include "core/state/providers.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>

namespace zantiro {
class DioClient;
}

namespace zantiro::b2b {

// The supplier page's writes after an approval and on its identity panel, each carrying the key of
// the user's intent.
QCoro::Task<QJsonValue> postLinkAction(DioClient& client, QString linkId, QString action, IdempotencyKey key);
QCoro::Task<QJsonValue> patchLinkTerms(
    DioClient& client, QString linkId, QJsonObject body, IdempotencyKey key);
QCoro::Task<QString> postCatalogResync(DioClient& client, QString tenantId, IdempotencyKey key);
// The link as the server holds it now ("status", "terms").
QCoro::Task<QJsonObject> readLink(DioClient& client, QString linkId);

// A link approved during the session, as its row shows it.
struct ApprovedLink {
    enum class State { active, suspended, revoked, suspending, revoking }; // the last two: unconfirmed
    QString linkId;
    QString clientName;
    State state = State::active;
};

// The links the signed-in user approved, kept past the page: a link's row offers "Gérer", and a
// suspension or revocation whose outcome is unknown is asked again from it under its key (the
// user's unconfirmed writes keep its intent, "b2b/links/<id>/<action>").
struct SupplierLinks {
    QList<ApprovedLink> approved; // the latest first
    // By link: the terms its unconfirmed write sent, shown by the terms dialog opened again.
    QHash<QString, QJsonObject> unconfirmedTerms;

    void approve(const QString& linkId, const QString& clientName);
    void setState(const QString& linkId, ApprovedLink::State state);
};

// One for the signed-in user's session.
extern const Provider<std::shared_ptr<SupplierLinks>> supplierLinksProvider;

} // namespace zantiro::b2b

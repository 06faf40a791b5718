#pragma once

#include "core/network/write_intent.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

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

// The intents of a page's writes, by what they send: the same write asked again while its outcome
// is unknown goes under the same key; another value typed is another intent.
class WritesBySent {
public:
    WriteIntent& intent(const QString& what, const QJsonValue& sent = {});

private:
    QHash<QString, WriteIntent> m_intents;
};

} // namespace zantiro::b2b

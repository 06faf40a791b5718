#pragma once

#include "features/cash/domain/cash_repository.h"

#include <QString>

#include <memory>

namespace zantiro {

class Preferences;

// The cash operations, keeping the id of the session this till last saw open in the preferences
// ("cash.session.me"). The record is only written: the server's status is the truth.
class CashUseCase {
public:
    static inline const QString kSessionKey = QStringLiteral("cash.session.me");

    CashUseCase(std::shared_ptr<CashRepository> repository, Preferences& preferences);

    // Stores the reply's session id (0 when it has none); nothing on a failure.
    QCoro::Task<CashPreviewResponse> openMe(CashOpenRequest request, IdempotencyKey key);
    QCoro::Task<CashStatusResponse> statusMe();
    // Stores the session id when the status is open with both ids, else removes the record.
    QCoro::Task<CashStatusResponse> restoreFromServerIfAnyMe();
    QCoro::Task<CashPreviewResponse> previewMe();
    // Removes the record once closed; it stays on a failure.
    QCoro::Task<CashCloseResponse> closeMe(CashCloseRequest request, IdempotencyKey key);
    void saveSessionIdMe(qint64 sessionId);
    void clearSessionIdMe();

private:
    std::shared_ptr<CashRepository> m_repository;
    Preferences& m_preferences;
};

} // namespace zantiro

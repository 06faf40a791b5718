#pragma once

#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "features/purchase/data/scan_session/scan_session.h"

#include <QCoroTask>
#include <QDialog>
#include <QPixmap>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

namespace zantiro {

class ProviderContainer;
class ScanSessionRemoteDatasource;
class ScheduledCall;
class Scheduler;

// The QR code of a phone-scan session of one receipt order, waiting until the server says the
// phone's document arrived (yes) or "Annuler" (no). The session is polled every 2 s, one request
// at a time; only the server's "EXPIRED" ends the wait, never the client's clock.
class ScanQrModal final : public QDialog {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPollEvery { 2000 };
    static constexpr int kQrSide = 220;
    static constexpr int kWidth = 300;

    enum class View { loading, error, expired, session };

    // onCompleted runs once, when the scan completed, before the dialog closes with yes.
    ScanQrModal(ProviderContainer& container, qint64 receiptOrderId, std::function<void()> onCompleted,
        QWidget* parent = nullptr);
    ~ScanQrModal() override;

    View view() const;
    bool isPolling() const { return m_timer != nullptr; }

    // The QR code picture of that Base64 PNG, rounded, kQrSide square; null when it is empty or
    // not a picture.
    static QPixmap qrPixmap(const QString& pngBase64);

public Q_SLOTS:
    void reject() override;

private:
    void createSession();
    // A new session once the last one expired: another intent.
    void renewSession();
    void startPolling();
    void stopPolling();
    void tick();
    void poll();
    void render();
    void finish(int result);

    std::shared_ptr<ScanSessionRemoteDatasource> m_source;
    Scheduler* m_scheduler;
    qint64 m_receiptOrderId;
    std::function<void()> m_onCompleted;

    std::optional<ScanSession> m_session;
    std::exception_ptr m_error;
    bool m_loading = true;
    bool m_polling = false;
    bool m_expired = false;
    bool m_closed = false;
    std::shared_ptr<ScheduledCall> m_timer;
    quint64 m_generation = 0; // a new session silences the answers for the previous one
    LatestAnswer m_create;
    // The session asked, the receipt order's one (its controller keeps it while the answer is
    // lost): "Réessayer", or the dialog opened again, asks under the same key, so the server opens
    // one session, not two. A session expired is another one.
    WriteIntent m_intent;

    QStackedWidget* m_views = nullptr;
    QLabel* m_qr = nullptr;
};

// Opens the dialog over the window of `context`; a click outside does not close it. Yes when a
// scan completed, no when cancelled (or when its window went).
QCoro::Task<bool> showScanWithPhoneModal(
    QWidget* context, ProviderContainer& container, std::function<void()> onCompleted, qint64 receiptOrderId);

} // namespace zantiro

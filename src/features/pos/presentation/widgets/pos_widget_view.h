#pragma once

#include "features/pos/state/pos_view.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace zantiro {

class AlertSound;
class ProviderContainer;

// The till core's way to a screen: messages, the alert sound, the article field and the dialogs,
// over the window of one widget. Once the widget is gone it shows nothing and its dialogs answer
// as if cancelled.
class PosWidgetView final : public PosView {
public:
    // `container`: what the payment sheet reads the client's credit from (without it the sheet
    // shows no credit band) and what the client picker lists (without it the picker answers as if
    // closed).
    PosWidgetView(
        QWidget* widget, std::shared_ptr<AlertSound> alertSound, ProviderContainer* container = nullptr);
    static PosContext of(QWidget* widget, ProviderContainer& container);

    void showToast(const QString& text) override;
    void showRefusal(const QString& text) override;
    void playAlert() override;
    void focusArticleField() override;
    QCoro::Task<bool> confirmEmptyCart() override;
    QCoro::Task<std::optional<LineEditResult>> editLine(LineEditParams params) override;
    QCoro::Task<std::optional<PaymentResult>> showPaymentSheet(
        double total, std::optional<qint64> clientId, std::optional<PaymentModels> earlier) override;
    QCoro::Task<> tell(QString title, QString text) override;
    QCoro::Task<bool> askRetry(QString title, QString text) override;
    QCoro::Task<bool> askRetryAfterRefusal(QString title, QString text) override;
    QCoro::Task<std::optional<OpenCashValues>> askOpenCash(std::optional<OpenCashValues> earlier) override;
    QCoro::Task<> showCashPreview(CashPreviewResponse preview) override;
    QCoro::Task<std::optional<CloseCashValues>> askCloseCash(
        CashPreviewResponse preview, std::optional<CloseCashValues> earlier) override;
    QCoro::Task<std::optional<ClientPickerResult>> pickClient() override;
    QCoro::Task<bool> confirm(PosQuestion question) override;

    static constexpr int kToastMs = 2000;

private:
    QPointer<QWidget> m_widget;
    std::shared_ptr<AlertSound> m_alertSound;
    ProviderContainer* m_container = nullptr;
};

} // namespace zantiro

#pragma once

#include "features/pos/public/payment_models.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>

#include <optional>

class QFrame;

namespace zantiro {

class KeyboardLift;
class PaymentSheet;
class ProviderContainer;

// The payment dialog: a dim layer over the whole window and a card holding the payment sheet,
// whose layout follows the width the dialog offers (below 600 compact and covering it, below
// 1100 medium, then expanded in a card at most 900 by 900).
class PosPaymentDialogSurface : public QDialog {
    Q_OBJECT

public:
    // `earlier`: the amounts of a validation whose outcome is unknown, which the sheet shows.
    PosPaymentDialogSurface(ProviderContainer& container, double total, std::optional<qint64> clientId,
        QWidget* parent, std::optional<PaymentModels> earlier = std::nullopt);

    PaymentSheet* sheet() const { return m_sheet; }
    QFrame* card() const { return m_card; }
    // The on-screen keyboard's height: the card stands lifted above it (KeyboardLift).
    void setBottomInset(int inset);
    int lift() const;
    // What the sheet closed with; nothing when it was cancelled.
    const std::optional<PaymentResult>& paymentResult() const { return m_result; }

    // Opens the dialog over the window of `parent` and waits for the sheet's answer.
    static QCoro::Task<std::optional<PaymentResult>> ask(ProviderContainer& container, double total,
        std::optional<qint64> clientId, QWidget* parent, std::optional<PaymentModels> earlier = std::nullopt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Takes the whole window beneath: its width chooses the layout.
    void cover();
    void layoutCard();

    QPointer<QWidget> m_window;
    PaymentSheet* m_sheet = nullptr;
    QFrame* m_card = nullptr;
    KeyboardLift* m_lift = nullptr;
    std::optional<PaymentResult> m_result;
};

} // namespace zantiro

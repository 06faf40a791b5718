#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/domain/receipt_order/price_correction_draft.h"

#include <QCoroTask>
#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zantiro {

class AchatController;

// A write of the list's dialogs whose outcome is unknown, kept per receipt order by the list with
// the request it went with, so that its dialog opened again shows that request and sends it again
// as it was.
struct UnconfirmedCancellation {
    WriteIntent intent;
    std::optional<QString> reason;
};
struct UnconfirmedPriceCorrection {
    WriteIntent intent;
    QList<PriceCorrection> prices;
};

// Asks before a receipt order is cancelled, with an optional reason. Accepted by "Annuler le BE"
// only; the reason is handed on as typed.
class ReceiptOrderCancelDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReceiptOrderCancelDialog(const Achat& order, QWidget* parent = nullptr);

    QPlainTextEdit* reasonField() const { return m_reason; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* backButton() const { return m_back; }
    QLabel* unconfirmedNotice() const { return m_unconfirmed; }
    QString reason() const;
    // A cancellation of this order was sent and its outcome is unknown: the dialog shows it, with
    // the reason it went with, which can no longer be changed.
    void showUnconfirmed(const std::optional<QString>& reason);

private:
    QPlainTextEdit* m_reason = nullptr;
    QLabel* m_unconfirmed = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_back = nullptr;
};

// New purchase unit prices for the lines of a validated receipt order, with the totals they would
// give; it sends the correction itself and closes accepted once the server took it. A refusal
// stays in the dialog with the entries as typed.
class CorrectPricesDialog : public QDialog {
    Q_OBJECT

public:
    // `unconfirmed` is the receipt order's correction whose outcome may be unknown: its prices
    // are shown when it is, and every correction sent goes under its intent.
    CorrectPricesDialog(const Achat& order, AchatController* controller,
        std::shared_ptr<UnconfirmedPriceCorrection> unconfirmed, QWidget* parent = nullptr);

    const PriceCorrectionDraft& draft() const { return m_draft; }
    QLineEdit* priceField(qint64 lineId) const { return m_fields.value(lineId); }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The five totals as shown, top to bottom.
    QStringList totals() const;
    QString errorText() const;
    bool isSubmitting() const { return m_submitting; }

    QLabel* unconfirmedNotice() const { return m_unconfirmed; }

    void submit();

protected:
    void reject() override;

private:
    void refresh();
    void refuse(const QString& text);
    QCoro::Task<> submitNow(QList<PriceCorrection> changes);

    PriceCorrectionDraft m_draft;
    QPointer<AchatController> m_controller;
    // Kept while the correction's answer is lost: "Confirmer" again corrects once.
    std::shared_ptr<UnconfirmedPriceCorrection> m_pending;
    QLabel* m_unconfirmed = nullptr;
    QHash<qint64, QLineEdit*> m_fields;
    QList<QLabel*> m_totals;
    QLabel* m_error = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_submitting = false;
};

// "Information": the receipt order is already cancelled.
void showReceiptOrderInfoDialog(QWidget* parent);
// A historical payment waits for this receipt order: paying it anew is blocked; "Régulariser"
// runs onRegularize.
void showHistoricalRegularizationBlockedDialog(QWidget* parent, std::function<void()> onRegularize);

} // namespace zantiro

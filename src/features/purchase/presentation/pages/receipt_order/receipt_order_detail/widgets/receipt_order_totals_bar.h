#pragma once

#include "core/theme/theme_roles.h"
#include "features/purchase/public/achat.h"

#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class FlowLayout;

// What the purchase editor hands its totals bar; the bar computes nothing else.
struct ReceiptOrderTotals {
    bool readOnly = false;
    bool isCanceled = false;
    bool correctionFromValidated = false;
    bool canValidate = false;
    int lineCount = 0;
    double totalHt = 0;
    double totalTpf = 0;
    double totalTva = 0;
    double totalTtc = 0;
    bool stampApplied = false;
    double stampAmount = 0;
    std::optional<QString> withholdingLabel;
    double withholdingRate = 0; // a fraction
    double withholdingAmount = 0;
    double netToPay = 0;
    double paidAmount = 0;
    double remainingAmount = 0;
    QList<PurchasePaymentModel> legacyPayments;
    bool paymentAvailable = false; // the page offers a payment
    std::optional<QDateTime> draftSavedAt;

    // Something is owed and no more than 0.001 of it remains.
    bool isPaid() const;
};

// The bar at the foot of the purchase editors: the money figures as pills and the payment, save
// and validate buttons, compact below a 1024-wide window. Inputs in, signals out.
class ReceiptOrderTotalsBar final : public QFrame {
    Q_OBJECT

public:
    explicit ReceiptOrderTotalsBar(QWidget* parent = nullptr);

    void setTotals(const ReceiptOrderTotals& totals);
    const ReceiptOrderTotals& totals() const { return m_totals; }
    bool isWide() const { return m_wide; }

    QPushButton* paymentButton() const { return m_payment; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* validateButton() const { return m_validate; }
    QPushButton* legacyButton() const { return m_legacy; }
    QLabel* draftLabel() const { return m_draft; }
    // The pills shown, in order, as "caption value".
    QStringList pillTexts() const;
    // The pill of that caption, a chip whose tone (toneOf) gives its colour.
    QToolButton* pill(const QString& caption) const;

    // The "Paiements historiques" sheet.
    void openLegacyPayments();

signals:
    void addPaymentRequested();
    void saveDraftRequested();
    void validateRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* makePill(const QString& icon, const QString& caption, const QString& value, Tone tone);
    void arrange(bool wide);
    void fillPills();
    void applyButtons();

    ReceiptOrderTotals m_totals;
    bool m_wide = false;
    QList<QToolButton*> m_pills;
    QWidget* m_body = nullptr;
    FlowLayout* m_firstFlow = nullptr;
    FlowLayout* m_secondFlow = nullptr; // the first one in the wide layout
    QPushButton* m_payment = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_validate = nullptr;
    QPushButton* m_legacy = nullptr;
    QLabel* m_draft = nullptr;
    QWidget* m_draftRow = nullptr;
};

} // namespace zantiro

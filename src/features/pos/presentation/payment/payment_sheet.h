#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"
#include "features/pos/presentation/payment/payment_sheet_model.h"
#include "features/pos/public/payment_models.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace zantiro {

class AmountInput;
class PaymentChannelButton;
class PaymentCreditBand;
class ProviderContainer;

// The content of the till's payment dialog: the amount due spread over six channels, typed in one
// field or on the numpad, with what remains, the change and the credit. It calls no server; it
// ends with validated(result) or cancelled(), each emitted once.
class PaymentSheet : public QWidget {
    Q_OBJECT

public:
    // `earlier`: the amounts of an attempt whose outcome is unknown, shown in place of the total in
    // cash.
    PaymentSheet(ProviderContainer& container, double total, std::optional<qint64> clientId,
        QWidget* parent = nullptr, std::optional<PaymentModels> earlier = std::nullopt);
    ~PaymentSheet() override;

    // Lays the sheet out for the mode its frame chose; the amounts and the field stay.
    void setMode(PosLayoutMode mode);
    PosLayoutMode mode() const { return m_mode; }
    const PaymentSheetModel& model() const { return m_model; }

    // Focuses the amount field with its whole text selected.
    void focusAmount();

signals:
    void validated(const zantiro::PaymentResult& result);
    void cancelled();

private:
    // The widgets of the current layout that show figures; rebuilt with the layout.
    struct Parts {
        QLabel* remaining = nullptr;
        QLabel* remainingIcon = nullptr;
        QLabel* change = nullptr;
        QLabel* credit = nullptr;
        QLabel* hint = nullptr;
        QLabel* surplusSubtitle = nullptr;
        QLabel* surplus = nullptr;
        QLabel* amountLabel = nullptr;
        QWidget* mealBox = nullptr;
        QLabel* mealNet = nullptr;
        std::array<PaymentChannelButton*, 6> channels {};
        QScrollArea* channelScroll = nullptr; // the list of methods scrolls in every layout
        QList<QPushButton*> validateButtons;
    };

    void rebuild();
    QWidget* buildCompactMedium();
    QWidget* buildExpanded();
    QWidget* buildAmountEditor(QWidget* parent);
    QWidget* buildNumpad(QWidget* parent);
    QWidget* buildMealBox(QWidget* parent);
    QPushButton* channelButton(PaymentChannel channel, bool expanded, QWidget* parent);
    QPushButton* clearButton(const QString& text, QWidget* parent);
    QWidget* creditBand(QWidget* parent);
    void refresh();
    void syncField();

    void setActive(PaymentChannel channel);
    void handleNumpadKey(const QString& key);
    void handleValidateShortcut(bool print);
    void onValidate(bool print);
    void onCancel();
    void bindShortcuts();

    ProviderContainer& m_container;
    std::optional<qint64> m_clientId;
    PaymentSheetModel m_model;
    PosLayoutMode m_mode = PosLayoutMode::expanded;
    bool m_built = false;
    bool m_closing = false;
    QLineEdit* m_amount = nullptr; // kept across layouts
    AmountInput* m_amountInput = nullptr; // the field's amount rule
    PaymentCreditBand* m_band = nullptr; // kept across layouts
    QWidget* m_content = nullptr;
    QBoxLayout* m_root = nullptr;
    Parts m_parts;
};

} // namespace zantiro

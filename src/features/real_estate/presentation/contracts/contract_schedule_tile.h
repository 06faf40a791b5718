#pragma once

#include "features/real_estate/domain/real_estate_sale.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class AttachmentsSection;
class ProviderContainer;
class ScheduleTileText;

// One instalment of a contract's schedule: number and due day, the amounts and the last payment,
// the status chip, the payment button while it is payable, and its documents once expanded. A
// recorded payment reloads the shared instalments and then runs onChanged (the sheet reads its
// contract again). The sheet updates a tile in place when the same instalment comes back. Its
// texts and chip are painted by one widget: a schedule may hold hundreds of tiles.
class ScheduleTile final : public QWidget {
    Q_OBJECT

public:
    ScheduleTile(ProviderContainer& container, RealEstatePaymentSchedule installment, QString contractStatus,
        QString currency, std::function<void()> onChanged, QWidget* parent = nullptr);
    ~ScheduleTile() override;

    const RealEstatePaymentSchedule& installment() const { return m_item; }
    void update(RealEstatePaymentSchedule installment, QString contractStatus, QString currency);

    QString titleText() const;
    QString subtitleText() const;
    QString statusText() const;
    QColor statusColor() const;
    // Made the first time the instalment is payable, and shown only while it is.
    QToolButton* payButton() const { return m_pay; }
    bool isPayShown() const;
    bool isPayable() const;
    bool isBusy() const { return m_busy; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Built the first time the tile expands.
    AttachmentsSection* attachments() const { return m_attachments; }

    // Does nothing while a payment of this tile runs.
    QCoro::Task<> openRecordPayment();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    ProviderContainer& m_container;
    RealEstatePaymentSchedule m_item;
    QString m_contractStatus;
    QString m_currency;
    std::function<void()> m_onChanged;
    bool m_busy = false;
    bool m_expanded = false;
    QHBoxLayout* m_row = nullptr;
    ScheduleTileText* m_text = nullptr;
    QToolButton* m_pay = nullptr;
    QToolButton* m_expand = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyColumn = nullptr;
    AttachmentsSection* m_attachments = nullptr;
};

} // namespace zantiro

#pragma once

#include "features/purchase/public/order.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QToolButton;
class QWidget;

namespace zantiro {

// What the receipt-order editor's title bar shows beside its title: the purchase order it comes
// from, the count of lines, the return button of a validated order and the status.
class ReceiptOrderTitleChips final : public QObject {
    Q_OBJECT

public:
    ReceiptOrderTitleChips(const std::optional<Order>& fromOrder, QObject* parent);

    // For the title bar, which takes them.
    QList<QWidget*> widgets() const;
    void show(qsizetype lineCount, bool returnOffered, const std::optional<QString>& status);
    // The chips shown, in their order.
    QList<QLabel*> shown() const;
    QToolButton* returnButton() const { return m_returnButton; }

signals:
    void returnRequested();

private:
    QLabel* m_orderChip = nullptr;
    QLabel* m_linesChip = nullptr;
    QLabel* m_statusChip = nullptr;
    QToolButton* m_returnButton = nullptr;
};

} // namespace zantiro

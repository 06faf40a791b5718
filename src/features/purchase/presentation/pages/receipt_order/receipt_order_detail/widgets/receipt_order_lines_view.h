#pragma once

#include "features/purchase/public/achat.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace zantiro {

class ReceiptOrderLineReadonlyRow;

// The rows of a receipt order's lines, below the column titles: the picked line and the one last
// touched tinted. Only the rows whose look changed are built again, so adding to a long BE stays
// quick.
class ReceiptOrderLinesView final : public QWidget {
    Q_OBJECT

public:
    explicit ReceiptOrderLinesView(QWidget* parent = nullptr);

    void show(const QList<ReceiptOrderLine>& lines, const std::optional<QString>& selectedKey,
        const std::optional<QString>& touchedKey, bool readOnly);

    const QList<ReceiptOrderLineReadonlyRow*>& rows() const { return m_rows; }
    // The row a line's key scrolls to (the first of the rows sharing it).
    ReceiptOrderLineReadonlyRow* anchorOf(const QString& key) const;

signals:
    void deleteRequested(int index);
    // A double click on a row: its line goes into the line entry.
    void lineActivated(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<ReceiptOrderLineReadonlyRow*> m_rows;
    QList<QByteArray> m_looks; // what each row shows
    QHash<QString, QPointer<ReceiptOrderLineReadonlyRow>> m_anchors;
};

} // namespace zantiro

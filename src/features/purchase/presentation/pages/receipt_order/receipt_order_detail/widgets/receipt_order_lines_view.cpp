/*
 * Keeps a column of row widgets in step with a list of receipt-order lines. Each call of show
 * compares every line, by position, with a byte string of what the row there already displays, and
 * replaces the rows that differ. m_rows and m_looks run in parallel and must change together. Each
 * row carries its index as a property, which the delete signal and the double-click filter read to
 * tell the listener which line is meant.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_lines_view.h"

#include "core/theme/app_theme.h"
#include "features/purchase/domain/receipt_order/receipt_order_editing.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_line_rows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QJsonDocument>

namespace zantiro {

namespace {

const char* kRowIndex = "receiptLineIndex";

} // namespace

ReceiptOrderLinesView::ReceiptOrderLinesView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receiptOrderLines"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
}

ReceiptOrderLineReadonlyRow* ReceiptOrderLinesView::anchorOf(const QString& key) const
{
    // An unknown key gives an empty QPointer, so the result is null.
    return m_anchors.value(key);
}

void ReceiptOrderLinesView::show(const QList<ReceiptOrderLine>& lines,
    const std::optional<QString>& selectedKey, const std::optional<QString>& touchedKey, bool readOnly)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    m_anchors.clear();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ReceiptOrderLine& line = lines.at(i);
        const QString key = receiptLineKey(line);
        ReceiptOrderLineReadonlyRow::Look look;
        look.deletable = !readOnly;
        char tone = 'n';
        // An empty optional equals no key. A line that is both picked and touched is drawn as
        // picked.
        if (selectedKey == key) {
            look.mark = ReceiptOrderLineReadonlyRow::Mark::selected;
            tone = 's';
        } else if (touchedKey == key) {
            look.mark = ReceiptOrderLineReadonlyRow::Mark::touched;
            tone = 't';
        }
        // The fingerprint of the row's look: the line's data, its article text, the read-only
        // state and the mark. Appending a line builds one row; removing the second of five changes
        // what stands at positions two to four, so those are built again and the fifth is dropped.
        QByteArray shown = QJsonDocument(line.toJson()).toJson(QJsonDocument::Compact);
        shown += receiptLineArticleText(line).toUtf8();
        shown += readOnly ? 'r' : 'w';
        shown += tone;
        if (i < m_rows.size() && m_looks.at(i) == shown) {
            m_rows.at(i)->setProperty(kRowIndex, int(i));
        } else {
            auto* row = new ReceiptOrderLineReadonlyRow(line, look, this);
            row->setProperty(kRowIndex, int(i));
            row->installEventFilter(this);
            // The index is read at the click, not captured when the row is built.
            connect(row, &ReceiptOrderLineReadonlyRow::deleteRequested, this,
                [this, row] { emit deleteRequested(row->property(kRowIndex).toInt()); });
            if (i < m_rows.size()) {
                ReceiptOrderLineReadonlyRow* old = m_rows.at(i);
                // The layout hands back the old row's item: it is ours to delete.
                delete column->replaceWidget(old, row);
                old->hide();
                // Deferred, because a listener may call show from this row's own deleteRequested,
                // while the row is still emitting.
                old->deleteLater();
                m_rows[i] = row;
                m_looks[i] = shown;
            } else {
                column->addWidget(row);
                m_rows.append(row);
                m_looks.append(shown);
            }
        }
        // Rows sharing a key share the first one's anchor.
        if (!m_anchors.contains(key))
            m_anchors.insert(key, m_rows.at(i));
    }
    // A shorter list leaves rows over at the end; their looks go with them.
    while (m_rows.size() > lines.size()) {
        ReceiptOrderLineReadonlyRow* old = m_rows.takeLast();
        m_looks.removeLast();
        column->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

bool ReceiptOrderLinesView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QVariant index = watched->property(kRowIndex);
        if (index.isValid()) {
            emit lineActivated(index.toInt());
            // The double click ends here; events without a row index go on to the base class.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zantiro

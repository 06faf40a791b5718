#pragma once

#include "core/async/widget_task.h"
#include "features/purchase/public/return_order.h"

#include <QFrame>
#include <QList>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zantiro {

class ArticleCompletionField;
class ArticleController;

// The widths the line rows and their column header share.
struct ReturnLineColumns {
    static constexpr int kArticleMin = 180;
    static constexpr int kQuantity = 72;
    static constexpr int kPrice = 92;
    static constexpr int kRate = 72;
    static constexpr int kTotal = 108;
    static constexpr int kDelete = 40;
    static constexpr int kGap = 4;
    // The narrowest row: below, the lines scroll sideways.
    static int rowMinimumWidth(bool editable);
};

// One line of a return: its article, quantity, unit price and VAT rate, and its total with taxes.
// Every change updates the line at once; the discount and FODEC stay as loaded. A product whose
// details cannot be read leaves the line as it was, and says why. Compact, it is a
// small card of three rows; otherwise one row of fixed columns after the article.
class ReturnLineTile final : public QFrame {
    Q_OBJECT

public:
    ReturnLineTile(
        ArticleController& articles, ReturnOrderLine line, bool editable, QWidget* parent = nullptr);

    const ReturnOrderLine& line() const { return m_line; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    ArticleCompletionField* articleField() const { return m_article; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* priceField() const { return m_price; }
    QLineEdit* rateField() const { return m_rate; }
    QLabel* totalLabel() const { return m_total; }
    // Null on a read-only page.
    QToolButton* deleteButton() const { return m_delete; }

signals:
    void changed();
    void removeRequested();

private:
    void layOut();
    void takeArticle(const Article& article);
    void showTotal();

    ArticleController& m_articles;
    ReturnOrderLine m_line;
    bool m_editable;
    bool m_compact = false;
    ArticleCompletionField* m_article = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_rate = nullptr;
    QLabel* m_total = nullptr;
    QToolButton* m_delete = nullptr;
    QList<QLabel*> m_captions; // over the numbers, in the compact card only
    LatestAnswer m_details;
};

// "Article", "Qté", "PU HT", "TVA %", "Total" over the rows, in their widths, and an empty column
// over the delete buttons when the lines can change.
class ReturnLinesColumnHeader final : public QWidget {
    Q_OBJECT

public:
    explicit ReturnLinesColumnHeader(QWidget* parent = nullptr);
    void setEditable(bool editable);

private:
    QWidget* m_deleteColumn = nullptr;
};

} // namespace zantiro

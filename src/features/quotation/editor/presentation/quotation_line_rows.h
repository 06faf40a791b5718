#pragma once

#include "features/quotation/public/quotation.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

// The one column geometry of the quotation's line table, shared by its titles and its rows: eight
// fixed columns of 688 pixels after the article, gaps of 4, the remove column when the rows have
// one, and an article column of at least 180; below that the table scrolls sideways.
struct QuotationLinesGeometry {
    static constexpr int kFixedColumns = 688;
    static constexpr int kArticleMin = 180;
    static constexpr int kRemoveWidth = 40;
    static constexpr int kGap = 4;
    // Each side: the row's card inset (8) and its padding (6), or the titles' padding (14).
    static constexpr int kSideInsets = 28;

    int articleWidth = kArticleMin;
    int contentWidth = 0; // the width the titles and the rows take
    bool scrolls = false;

    // The columns after the article with their gaps: 720, or 764 with the remove column.
    static int fixedPart(bool removable);
    static QuotationLinesGeometry forWidth(int available, bool removable);
};

// The pinned titles over the rows: "Article", "Qté", "PU HT", "TVA %", "FODEC %", "Rem %",
// "PU TTC", "Total HT", "Total TTC" and, over the remove controls, an empty box.
class QuotationLinesHeader : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeight = 36;

    explicit QuotationLinesHeader(bool removable, QWidget* parent = nullptr);

    bool isRemovable() const { return m_removable; }
    void setArticleWidth(int width);
    QStringList titles() const;

private:
    bool m_removable;
    QList<QLabel*> m_cells;
    QWidget* m_removeBox = nullptr;
};

// One line as the table shows it: article, quantity, price, rates, then the prices computed from
// them (never the server's totals), and a bin when it may be removed. A double click asks for the
// line to be changed.
class QuotationLineReadonlyRow : public QFrame {
    Q_OBJECT

public:
    QuotationLineReadonlyRow(const QuotationLine& line, bool removable, QWidget* parent = nullptr);

    const QuotationLine& line() const { return m_line; }
    void setArticleWidth(int width);
    // The texts of the cells, left to right.
    QStringList cellTexts() const;
    QToolButton* removeButton() const { return m_remove; }

    // The quantity without trailing zeros: 2.5, 0.125, 3; 2.0004 gives 2.
    static QString quantityText(double quantity);

signals:
    void removeRequested();
    void editRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QuotationLine m_line;
    QStringList m_texts;
    QList<QLabel*> m_cells;
    QToolButton* m_remove = nullptr;
};

// The titles and the rows of the lines, in one sideways-scrolling area, so both stay aligned at
// every width.
class QuotationLinesTable : public QWidget {
    Q_OBJECT

public:
    explicit QuotationLinesTable(QWidget* parent = nullptr);

    // Rebuilds the rows; `editable` gives them the bin and lets a double click through.
    void showLines(const QList<QuotationLine>& lines, bool editable);
    QuotationLinesHeader* header() const { return m_header; }
    QList<QuotationLineReadonlyRow*> rows() const { return m_rows; }
    QuotationLinesGeometry geometry() const { return m_geometry; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // Keeps a copy of the titles at the top of the page's own scrolling area while rows pass
    // under it.
    void pinHeaderIn(QScrollArea* page);
    QuotationLinesHeader* pinnedHeader() const { return m_pinned; }

signals:
    void removeRequested(int index);
    void editRequested(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void fit();
    void placePinned();

    QScrollArea* m_scroll = nullptr;
    QScrollArea* m_page = nullptr;
    QWidget* m_pinnedClip = nullptr;
    QuotationLinesHeader* m_pinned = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    QuotationLinesHeader* m_header = nullptr;
    QList<QuotationLineReadonlyRow*> m_rows;
    bool m_editable = false;
    QuotationLinesGeometry m_geometry;
};

} // namespace zantiro

#pragma once

#include "features/selling/public/sale.h"

#include <QFrame>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

// The pinned column titles over the lines.
class SellingLinesHeader : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeight = 36;
    explicit SellingLinesHeader(QWidget* parent = nullptr);
};

// One line as the editor shows it: article, quantity, price, rates, computed prices and totals,
// and a delete button when the document can be changed. A double click asks to edit the line.
class SaleLineReadonlyRow : public QFrame {
    Q_OBJECT

public:
    explicit SaleLineReadonlyRow(QWidget* parent = nullptr);

    // Rewrites the cells only when something shown changed.
    void setLine(const Saleligne& line, bool deletable, bool recent);
    const Saleligne& line() const { return m_line; }
    bool isRecent() const { return m_recent; }
    // The texts of the cells, left to right (the delete button not included).
    QStringList cellTexts() const;
    QToolButton* deleteButton() const { return m_delete; }

signals:
    void deleteRequested(const Saleligne& line);
    void editRequested(const Saleligne& line);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Saleligne m_line;
    bool m_deletable = false;
    bool m_recent = false;
    bool m_shown = false;
    QList<QLabel*> m_cells;
    QToolButton* m_delete = nullptr;
};

// The header and the rows of the normalised lines. Rows are kept and rewritten when the lines
// change, so adding one line to a long document builds one row.
class SaleLinesView : public QWidget {
    Q_OBJECT

public:
    explicit SaleLinesView(QWidget* parent = nullptr);

    void showLines(const QList<Saleligne>& normalized, const QSet<QString>& recentKeys, bool readOnly);
    // The rows showing a line, in order.
    QList<SaleLineReadonlyRow*> rows() const;
    SellingLinesHeader* header() const { return m_header; }

signals:
    void deleteRequested(const Saleligne& line);
    void editRequested(const Saleligne& line);

private:
    SellingLinesHeader* m_header;
    QVBoxLayout* m_rowsColumn;
    QList<SaleLineReadonlyRow*> m_rows;
    int m_shown = 0;
};

} // namespace zantiro

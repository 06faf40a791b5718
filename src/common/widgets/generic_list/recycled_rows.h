#pragma once

#include <QAbstractScrollArea>
#include <QList>

#include <functional>
#include <map>
#include <vector>

namespace zantiro {

// A scrolling column of rows of which only those on screen exist: a row leaving the screen is
// bound to one coming in, so any number of rows costs the widgets of one screenful. A row's height
// is measured when it is bound; rows not seen yet count as high as the first one measured.
class RecycledRows : public QAbstractScrollArea {
    Q_OBJECT

public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    using Binder = std::function<void(QWidget* row, int index)>;

    RecycledRows(Factory factory, Binder binder, int spacing, QWidget* parent = nullptr);

    // Another set of rows: every row shown is bound again, from the top. A keyboard held in a row
    // stays in the list: on the row now at that place (the one after a row removed, or the last),
    // at the same stop of it, else on the list itself.
    void reset(int count);
    // Room kept under the last row (a floating button's), so that row scrolls clear of it.
    void setEndRoom(int room);
    // Drops every row widget; the next ones come from the factory. A keyboard held in a row stays
    // on the list, for the next reset to give to a row.
    void clearPool();
    int count() const { return m_count; }
    // The row widget showing `index`, scrolled into view; null while the rows are not on screen.
    QWidget* rowWidget(int index);
    // The row widgets on screen, in row order.
    QList<QWidget*> shownRows() const;
    // The widgets made, shown or waiting.
    int poolSize() const { return int(m_bound.size() + m_free.size()); }

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void placeRows();
    void placeOnce();
    void keepKeyboard();
    void returnKeyboard();
    QWidget* take(int index, bool& fresh);
    int heightOf(int index) const;
    int measure(QWidget* row) const;
    void ensureOffsets();
    int rowAt(int y) const;
    int totalHeight() const;

    Factory m_factory;
    Binder m_binder;
    int m_spacing;
    int m_endRoom = 0;
    int m_count = 0;
    int m_estimate = 0; // the first measured height, for rows not seen yet
    std::vector<int> m_heights; // 0: not measured
    std::vector<int> m_offsets; // top of each row, and the end
    bool m_offsetsDirty = true;
    bool m_placing = false;
    bool m_remeasure = false; // the shown rows' heights may have changed
    int m_keyboardRow = -1; // the row that held the window's keyboard when the rows went
    int m_keyboardStop = 0; // and which of its Tab stops
    std::map<int, QWidget*> m_bound; // row index -> the widget showing it
    QList<QWidget*> m_free; // made, hidden, waiting for a row
};

} // namespace zantiro

#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QGridLayout;

namespace zantiro {

// Children in equal columns, 12 px apart both ways; how many columns follows the grid's own width,
// never more than leave each child the room it needs.
class ResponsiveGrid : public QWidget {
    Q_OBJECT

public:
    using Columns = std::function<int(int width)>;

    ResponsiveGrid(QList<QWidget*> children, Columns columns, QWidget* parent = nullptr);

    int columnCount() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int columns);
    int fitting(int width) const;

    QList<QWidget*> m_children;
    Columns m_columnsFor;
    QGridLayout* m_grid;
    int m_columns = 0;
};

// Children side by side with their stretch factors from a width, 12 px apart; below it, one under
// the other.
class FlexRow : public QWidget {
    Q_OBJECT

public:
    FlexRow(QList<QWidget*> children, QList<int> stretches, int sideBySideFrom, QWidget* parent = nullptr);

    bool isSideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool sideBySide);

    QList<QWidget*> m_children;
    QList<int> m_stretches;
    int m_from;
    QBoxLayout* m_box;
    bool m_sideBySide = false;
};

} // namespace zantiro

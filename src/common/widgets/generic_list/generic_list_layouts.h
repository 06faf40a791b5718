#pragma once

#include "common/widgets/generic_list/generic_list_rows.h"
#include "common/widgets/generic_list/surface_card.h"

#include <QList>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace zantiro {
class ElidedLabel;
}

namespace zantiro {

class RecycledRows;

class GenericListRowSource {
public:
    virtual ~GenericListRowSource() = default;
    virtual int rowCount() const = 0;
    virtual GenericListRow row(int index) const = 0;
};

// The bordered card of one layout. Only the rows on screen exist as widgets: scrolling binds the
// rows leaving the screen to the records coming in, so any number of records costs one screenful
// of widgets. A column is never narrower than the widest figure (date, amount, reference) or
// control (a chip) bound to it so far, as far as the row has room: texts give way instead, and a
// column whose texts are short leaves the room it does not need to those that would be cut. Controls
// replaced are deleted later, so an action may reload the list from inside its own button.
class GenericListLayoutView : public SurfaceCard {
    Q_OBJECT

public:
    // The source must live as long as the rows are shown; it is read again for each row bound.
    void setRows(const GenericListShape& shape, const GenericListRowSource* rows);
    // The number of records the layout shows.
    int rowCount() const;
    // The row widget (objectName "generic_list_row") showing record `index`, scrolled into view;
    // null while the layout is not on screen.
    QWidget* rowWidget(int index) const;
    // The row widgets made, on screen or waiting: about a screenful whatever the records.
    int rowWidgetCount() const;
    // The columns and actions drawn; none before the first records.
    const std::optional<GenericListShape>& shape() const { return m_shape; }

protected:
    GenericListLayoutView(const QString& key, int rowSpacing, bool bordered, QWidget* parent);

    virtual GenericListRowWidget* createRow(const GenericListShape& shape, QWidget* parent) = 0;
    // The heading or header strip of a new shape.
    virtual void shapeChanged(const GenericListShape& shape) = 0;
    // After a row is bound to a record.
    virtual void rowBound(GenericListRowWidget* row);
    // A new set of records is about to be bound.
    virtual void rowsReset();
    // The column titles above the rows, one per cell of a row; none for the cards, which have room
    // for their figures.
    virtual QList<ElidedLabel*> titleLabels() const { return {}; }
    // The width a row leaves its cells, once its margins, gaps, link and actions are counted.
    virtual int cellBudget() const { return width(); }
    // Narrows the gaps between cells to find up to `wanted` pixels more, and further for the `cut`
    // pixels texts lack even on two lines (0 and 0 restore them); the pixels found.
    virtual int narrowGaps(int /*wanted*/, int /*cut*/) { return 0; }
    // The row just bound takes the gaps the others have (it is not among those shown yet).
    virtual void matchGaps(GenericListRowWidget*) { }
    // Every column at least as wide as its title and its widest figure or control, as far as the
    // row's width allows; figures first, then titles.
    void applyFloors();
    void resizeEvent(QResizeEvent* event) override;
    QList<GenericListRowWidget*> shownRows() const;
    // The heading above the rows: its columns keep in line with the rows' while the scroll bar
    // takes part of the rows' width.
    void setStrip(QWidget* strip);
    // The width the rows' vertical scroll bar takes when it shows, in the style in use.
    int scrollBarRoom() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void alignStrip();
    void keepWhole(GenericListRowWidget* row);

    QVBoxLayout* m_frameLayout;
    RecycledRows* m_rows;
    QWidget* m_strip = nullptr;
    std::optional<GenericListShape> m_shape;
    const GenericListRowSource* m_source = nullptr;
    QList<int> m_whole; // per cell of a row, the widest figure or control seen
    QList<int> m_texts; // per cell of a row, the widest text that may be cut seen
    QList<int> m_wrapped; // the same on two lines, where a row's cells may take them
    QList<int> m_floors; // what the cells are given
    QList<int> m_stretches; // the cells' shares of the row's width
};

// The table of wide screens: a heading row, then one row per record with every column.
class GenericListTable final : public GenericListLayoutView {
    Q_OBJECT

public:
    explicit GenericListTable(QWidget* parent = nullptr);
    QWidget* heading() const { return m_heading; }

protected:
    GenericListRowWidget* createRow(const GenericListShape& shape, QWidget* parent) override;
    void shapeChanged(const GenericListShape& shape) override;
    void rowBound(GenericListRowWidget* row) override;
    void rowsReset() override;
    QList<ElidedLabel*> titleLabels() const override { return m_headingTitles; }
    int cellBudget() const override;
    int narrowGaps(int wanted, int cut) override;
    void matchGaps(GenericListRowWidget* row) override
    {
        if (m_gap > 0)
            row->setCellGap(m_gap);
    }

private:
    int gapCount() const;

    QWidget* m_heading = nullptr;
    QHBoxLayout* m_headingLine = nullptr;
    int m_gap = 0;
    int m_viewLinkWidth = 0;
    QList<ElidedLabel*> m_headingTitles;
    QWidget* m_headingActionsBlank = nullptr;
    int m_actionsWidth = 0; // the widest actions seen in this set of records
};

// The compact rows of medium screens under a header strip, with the visible columns only. The
// actions of a row keep their area (192 wide at least, up to half the list), so none is cut.
class GenericListMedium final : public GenericListLayoutView {
    Q_OBJECT

public:
    explicit GenericListMedium(QWidget* parent = nullptr);
    QWidget* header() const { return m_header; }

protected:
    GenericListRowWidget* createRow(const GenericListShape& shape, QWidget* parent) override;
    void shapeChanged(const GenericListShape& shape) override;
    void rowBound(GenericListRowWidget* row) override;
    void rowsReset() override;
    QList<ElidedLabel*> titleLabels() const override { return m_headerTitles; }
    int cellBudget() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The actions' area: wide enough for the widest row's actions, within half the list.
    int actionsWidthFor(int wanted) const;
    void applyActionsWidth();

    QWidget* m_header = nullptr;
    QList<ElidedLabel*> m_headerTitles;
    bool m_canView = false;
    QWidget* m_headerActionsBlank = nullptr;
    int m_widestActions = 0; // the widest actions seen in this set of records
};

// The cards of narrow screens: one title and value line per visible column.
class GenericListCards final : public GenericListLayoutView {
    Q_OBJECT

public:
    explicit GenericListCards(QWidget* parent = nullptr);

protected:
    GenericListRowWidget* createRow(const GenericListShape& shape, QWidget* parent) override;
    void shapeChanged(const GenericListShape& shape) override;
};

} // namespace zantiro

#pragma once

#include "common/widgets/generic_list/generic_list_types.h"
#include "common/widgets/generic_list/surface_card.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace zantiro {

// One record as the layouts draw it; the actions hold the record they act on.
struct GenericListRow {
    QList<GenericListCell> cells;
    // The caller's own actions of the row; when it gives nothing the edit and delete buttons show.
    std::function<QWidget*(QWidget* parent)> ownActions;
    std::function<void()> onEdit;
    std::function<void()> onDelete;
    std::function<void()> onView;
};

class GenericListRowSource {
public:
    virtual ~GenericListRowSource() = default;
    virtual int rowCount() const = 0;
    virtual GenericListRow row(int index) const = 0;
};

// What every row of one drawing shares.
struct GenericListShape {
    QStringList columns;
    QList<int> visibleColumns; // of the medium list and the cards; the table shows every column
    bool canView = false;
    bool hasActions = false; // a builder, edit or delete is given

    bool operator==(const GenericListShape&) const = default;
};

class GenericListRowWidget;

// The bordered card of one layout. Its row widgets are kept and refilled while the shape stays the
// same, so a page change builds only the caller's own controls; controls replaced are deleted
// later, so an action may reload the list from inside its own button.
class GenericListLayoutView : public SurfaceCard {
    Q_OBJECT

public:
    void setRows(const GenericListShape& shape, const GenericListRowSource& rows);
    // The row widgets shown (objectName "generic_list_row"), in order.
    QList<QWidget*> rowWidgets() const;
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    GenericListLayoutView(const QString& key, int rowSpacing, bool bordered, QWidget* parent);

    virtual GenericListRowWidget* createRow(const GenericListShape& shape, QWidget* parent) = 0;
    // The heading or header strip of a new shape.
    virtual void shapeChanged(const GenericListShape& shape) = 0;
    // After every fill, with the rows shown.
    virtual void rowsFilled(const QList<GenericListRowWidget*>& rows);
    QVBoxLayout* frameLayout() const { return m_frameLayout; }
    // The heading above the rows: its columns keep in line with the rows' while the scroll bar
    // takes part of the rows' width.
    void setStrip(QWidget* strip);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetContent();
    void alignStrip();

    QVBoxLayout* m_frameLayout;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    int m_rowSpacing;
    QWidget* m_strip = nullptr;
    std::optional<GenericListShape> m_shape;
    QList<GenericListRowWidget*> m_rows; // the first m_shown are shown, the others wait hidden
    int m_shown = 0;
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
    void rowsFilled(const QList<GenericListRowWidget*>& rows) override;

private:
    QWidget* m_heading = nullptr;
    QWidget* m_headingViewBlank = nullptr;
    QWidget* m_headingActionsBlank = nullptr;
};

// The compact rows of medium screens under a header strip, with the visible columns only.
class GenericListMedium final : public GenericListLayoutView {
    Q_OBJECT

public:
    explicit GenericListMedium(QWidget* parent = nullptr);
    QWidget* header() const { return m_header; }

protected:
    GenericListRowWidget* createRow(const GenericListShape& shape, QWidget* parent) override;
    void shapeChanged(const GenericListShape& shape) override;

private:
    QWidget* m_header = nullptr;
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

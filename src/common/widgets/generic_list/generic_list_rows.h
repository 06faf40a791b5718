#pragma once

#include "common/widgets/generic_list/generic_list_types.h"
#include "core/theme/app_icons.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QColor;

namespace zantiro {

class ElidedLabel;

// One record as the layouts draw it; the actions hold the record they act on.
struct GenericListRow {
    QList<GenericListCell> cells;
    // The caller's own actions of the row; when it gives nothing the edit and delete buttons show.
    std::function<QWidget*(QWidget* parent)> ownActions;
    std::function<void()> onEdit;
    std::function<void()> onDelete;
    std::function<void()> onView;
};

// What every row of one drawing shares.
struct GenericListShape {
    QStringList columns;
    QList<int> visibleColumns; // of the medium list and the cards; the table shows every column
    bool canView = false;
    bool hasActions = false; // a builder, edit or delete is given

    bool operator==(const GenericListShape&) const = default;
};

namespace listrows {
constexpr int kTableMargin = 16;
constexpr int kTableSpacing = 24;
constexpr int kMediumSpacing = 8;
constexpr int kMediumViewWidth = 36;
constexpr int kMediumActionsWidth = 192;
constexpr int kCardGap = 8;

// A column title of a heading, a header strip or a card line.
ElidedLabel* titleLabel(
    const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent);
// The chevron pointing forward in the reading direction of the widget (of the application for none).
AppIcon forwardChevron(const QWidget* widget);
// "Voir" and a small chevron; the row around it opens the record.
QWidget* viewLink(QWidget* parent);
} // namespace listrows

// A row or card, bound to one record after another; opens its record on a click outside its
// actions, and draws its divider or its border.
class GenericListRowWidget : public QWidget {
public:
    enum class Look { divider, card };

    // objectName "generic_list_row".
    GenericListRowWidget(Look look, QWidget* parent);

    virtual void bind(const GenericListRow& row) = 0;
    virtual int actionsWidth() const { return 0; }
    virtual void setActionsWidth(int) { }
    // Per cell of the row, in its order: the width a figure or a control (a status chip) needs to
    // show whole, 0 for a text that may be cut.
    virtual QList<int> wholeWidths() const { return {}; }
    // Per cell of the row, in its order: the width a text that may be cut needs to show whole, 0
    // for a figure or a control.
    virtual QList<int> textWidths() const { return {}; }
    // The same on the two lines a table's cell may take (the wider half of the best break).
    virtual QList<int> wrappedWidths() const { return textWidths(); }
    // The least width of each cell, so a column keeps its figures whole in every row, and each
    // cell's share of the width left.
    virtual void setCellFloors(const QList<int>&, const QList<int>&) { }
    // The gap between the table's cells, narrowed when its titles and figures need the room.
    virtual void setCellGap(int) { }

    static GenericListRowWidget* tableRow(const GenericListShape& shape, QWidget* parent);
    static GenericListRowWidget* mediumRow(const GenericListShape& shape, QWidget* parent);
    static GenericListRowWidget* card(const GenericListShape& shape, QWidget* parent);

protected:
    // Clicks inside `outside` (the actions) do not open the record.
    void setOpen(std::function<void()> open, QWidget* outside);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool inOutside(const QPoint& pos) const;

    Look m_look;
    std::function<void()> m_open;
    QPointer<QWidget> m_outside;
};

} // namespace zantiro

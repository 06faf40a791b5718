#pragma once

#include "common/widgets/generic_list/generic_list_types.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QToolButton;

namespace zantiro {

class ElidedLabel;
class PagedListState;

// The paging bar: the total and the page-size choice at the sides, the arrows around the page
// text; in the compact layout the arrows and the page text alone, centred. Its actions go to the
// state it shows.
class GenericListPagingBar : public QWidget {
    Q_OBJECT

public:
    GenericListPagingBar(PagedListState& state, QWidget* parent);

    void setMode(GenericListLayoutMode mode);
    void redraw();

private:
    PagedListState& m_state;
    QHBoxLayout* m_layout;
    ElidedLabel* m_total;
    QComboBox* m_sizeChoice;
    QToolButton* m_previous;
    ElidedLabel* m_pageText;
    QToolButton* m_next;
};

} // namespace zantiro

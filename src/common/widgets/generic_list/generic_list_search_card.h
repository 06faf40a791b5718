#pragma once

#include "common/widgets/generic_list/generic_list_types.h"
#include "common/widgets/generic_list/surface_card.h"

#include <QList>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace zantiro {

class FlowLayout;

// The search and filters card: the search field, then the caller's inline filters (expanded
// layout) or the "Filtres" button (the others; a page without a filter sheet shows its inline
// filters under the field instead), and the caller's chips under them.
class GenericListSearchCard : public SurfaceCard {
    Q_OBJECT

public:
    explicit GenericListSearchCard(QWidget* parent);

    QLineEdit* field() const { return m_search; }
    void setPlaceholder(const QString& text);
    // The card takes the new controls; those no longer given go.
    void replaceInlineFilters(QWidget* previous, QWidget* filters);
    void replaceChips(const QList<QWidget*>& previous, const QList<QWidget*>& chips);
    void setMode(GenericListLayoutMode mode, bool canOpenFilters);
    void setFiltersActive(bool active);

signals:
    void textChanged(const QString& text);
    void submitted(const QString& text);
    void filtersClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* m_row;
    QHBoxLayout* m_below;
    QLineEdit* m_search;
    QAction* m_clear;
    QScrollArea* m_inline;
    bool m_hasInline = false;
    QPushButton* m_filters;
    QWidget* m_filtersDot;
    QWidget* m_chips;
    FlowLayout* m_chipsFlow;
};

} // namespace zantiro

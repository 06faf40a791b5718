#pragma once

#include <QHash>
#include <QList>

namespace zantiro {

// The ticks of the label page, kept across pages, searches and modes. An id enters once and
// keeps its place; unticking only sets it to false.
class LabelSelection {
public:
    void set(qint64 id, bool ticked);
    bool isTicked(qint64 id) const { return m_ticked.value(id, false); }
    bool anyTicked() const;
    // The ticked ids in the order they first entered.
    QList<qint64> ticked() const;

private:
    QList<qint64> m_order;
    QHash<qint64, bool> m_ticked;
};

} // namespace zantiro

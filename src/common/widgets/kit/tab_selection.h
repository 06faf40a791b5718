#pragma once

#include <QObject>

namespace zantiro {

// Which tab of a record sheet is current, owned by the page when it moves the tabs itself (a
// section navigation, a link to another tab) and followed by the sheet's tab bar, both ways.
class TabSelection : public QObject {
    Q_OBJECT

public:
    explicit TabSelection(int count, QObject* parent = nullptr);

    int count() const { return m_count; }
    int index() const { return m_index; }
    // Clamped to the tabs; nothing is told when the index stays.
    void setIndex(int index);

signals:
    void indexChanged(int index);

private:
    int m_count;
    int m_index = 0;
};

} // namespace zantiro

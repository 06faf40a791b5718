#pragma once

#include <QLayout>
#include <QList>

namespace zantiro {

// Items in a row that wraps onto new lines when the width runs out; each line starts at the
// leading edge, or ends at the trailing one when aligned to the end.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 8);
    ~FlowLayout() override;

    void setAlignedToEnd(bool end);
    // The gap between lines; the spacing between items until set.
    void setLineSpacing(int gap);
    // The caller's controls: the layout's widget takes the new ones; those no longer given go.
    void replaceWidgets(const QList<QWidget*>& previous, const QList<QWidget*>& widgets);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
    int m_lineGap;
    bool m_alignedToEnd = false;
};

} // namespace zantiro

#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace zantiro {

// The cart's rows one under the other, as wide as the stack, each as high as it asks for that
// width. It places them itself rather than through a box layout: a line added to a long cart
// moves the rows under it and measures only the new one, where a layout would measure and
// resize every row again (and Qt lays a parent's layout out at once when a child is shown).
// A row that changes its size hint is placed again at the next turn of the event loop.
class CartRowStack final : public QWidget {
    Q_OBJECT

public:
    explicit CartRowStack(QWidget* parent = nullptr);

    // The rows top to bottom, each a child of the stack; rows left out are the caller's to hide.
    void setRows(const QList<QWidget*>& rows);
    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    int heightOf(QWidget* row, int width) const;

    QList<QPointer<QWidget>> m_rows;
    int m_spacing = 0;
    int m_height = 0; // of the rows placed, spacing included
};

} // namespace zantiro

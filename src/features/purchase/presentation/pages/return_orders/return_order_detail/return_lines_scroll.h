#pragma once

#include <QScrollArea>

namespace zantiro {

// The lines' table: as tall as its rows, scrolling sideways when the window leaves less than the
// narrowest row.
class ReturnLinesScroll final : public QScrollArea {
public:
    ReturnLinesScroll(QWidget* content, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace zantiro

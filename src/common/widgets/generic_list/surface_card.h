#pragma once

#include <QFrame>

namespace zantiro {

// A white card with a thin border and rounded corners, drawn here rather than by the style sheet
// so the list's cards line up with the page's own margins.
class SurfaceCard : public QFrame {
    Q_OBJECT

public:
    explicit SurfaceCard(QWidget* parent = nullptr);
    void setBordered(bool bordered);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bordered = true;
};

} // namespace zantiro

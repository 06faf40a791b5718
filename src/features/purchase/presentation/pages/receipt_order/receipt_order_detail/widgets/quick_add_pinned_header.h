#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QVariantAnimation;

namespace zantiro {

// Pins a view (the line entry, or its compact bar) at a fixed height above scrolling content, on
// the page's background: raised (a shadow along its bottom edge) while content has scrolled under
// it, flat otherwise, the change taking 200 ms.
class QuickAddPinnedHeader final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kShadowDepth = 4;

    QuickAddPinnedHeader(QWidget* child, int height, QWidget* parent = nullptr);

    // A new child takes the old one's place (the old one is deleted).
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    void setPinnedHeight(int height);
    int pinnedHeight() const { return height(); }

    // Raised while this area's content is scrolled down.
    void followScroll(QAbstractScrollArea* area);
    void setScrolledUnder(bool under);
    bool isRaised() const { return m_raised; }
    // 0 flat, 1 raised; in between while it changes.
    double elevation() const { return m_elevation; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showElevation(double elevation);

    QPointer<QWidget> m_child;
    QWidget* m_edge = nullptr;
    bool m_raised = false;
    double m_elevation = 0;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace zantiro

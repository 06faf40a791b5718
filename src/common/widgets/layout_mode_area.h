#pragma once

#include "core/layout/app_layout_mode.h"

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zantiro {

// Holds what a builder makes for the layout mode of the area's own width, built again when the
// mode changes or when asked.
class LayoutModeArea : public QWidget {
    Q_OBJECT

public:
    using Builder = std::function<QWidget*(AppLayoutMode mode)>;

    explicit LayoutModeArea(Builder builder, QWidget* parent = nullptr);

    AppLayoutMode mode() const { return m_mode; }
    QWidget* content() const { return m_content; }
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Builder m_builder;
    AppLayoutMode m_mode = AppLayoutMode::expanded;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

// A vertical list of cards that scrolls, 12 pixels from the sides and 8 between cards.
QWidget* scrollingCardList(const QList<QWidget*>& cards);

} // namespace zantiro

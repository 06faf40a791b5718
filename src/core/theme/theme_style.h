#pragma once

#include <QProxyStyle>

namespace zantiro {

// Fusion, plus what the style sheet cannot say: an icon of the theme on a filled button is drawn
// in the button's text colour when its own colour would not show on the fill (an icon made in the
// primary colour on a primary button), whatever page made the icon; a dialog window has an edge.
class ThemeStyle final : public QProxyStyle {
    Q_OBJECT

public:
    explicit ThemeStyle(QStyle* base);

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Contrast ratio of two colours (1 to 21), each laid over white when translucent.
    static double contrast(const QColor& a, const QColor& b);
};

} // namespace zantiro

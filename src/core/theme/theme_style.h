#pragma once

#include <QProxyStyle>

namespace zantiro {

// Fusion, plus what the style sheet cannot say: an icon of the theme on a filled button, or on the
// highlighted entry of a menu or a list, is drawn in the text colour when its own colour would not
// show on the fill (an icon made in the primary colour on a primary button), whatever page made
// the icon; a menu entry with a tone (setTone) is drawn in its colour; a dialog window has an edge;
// a push button with the keyboard shows a ring as plain as a field's focused edge, on its fill too;
// a dialog's buttons read "Annuler" then the action, from the end the direction starts at; in a
// right-to-left window a date, an amount or a reference drawn by a label, a button or a list keeps
// its reading order; the mouse wheel changes a drop-down only once the user went into it (a click
// or Tab), so scrolling a form over it leaves its value alone.
class ThemeStyle final : public QProxyStyle {
    Q_OBJECT

public:
    explicit ThemeStyle(QStyle* base);

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
        const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;

    // Contrast ratio of two colours (1 to 21), each laid over white when translucent.
    static double contrast(const QColor& a, const QColor& b);
};

} // namespace zantiro

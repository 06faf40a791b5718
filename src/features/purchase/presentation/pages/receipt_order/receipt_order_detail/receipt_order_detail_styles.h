#pragma once

#include <QMargins>

class QFrame;
class QWidget;

namespace zantiro {

// The purchase editors' window classes and card. The classes go by the logical width of the
// window holding the widget, not by the space the widget is given: mobile below 600, tablet from
// 600 to below 1024, desktop from 1024.
class ReceiptOrderDetailStyles {
public:
    static constexpr int kTabletFrom = 600;
    static constexpr int kDesktopFrom = 1024;
    static constexpr int kCardRadius = 12;
    static constexpr double kCardElevation = 1.2;
    static constexpr int kCardPadding = 10;

    static bool isMobile(const QWidget* context);
    static bool isTablet(const QWidget* context);
    static bool isDesktop(const QWidget* context);

    // A white card with rounded corners and a light shadow around `child`, which it takes,
    // surrounded by `padding`.
    static QFrame* card(
        QWidget* child, QMargins padding = QMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding));
};

} // namespace zantiro

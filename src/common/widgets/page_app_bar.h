#pragma once

#include "core/theme/app_icons.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace zantiro {

// The bar of a page: a way back when it was pushed above another, its title and its actions.
class PageAppBar : public QWidget {
    Q_OBJECT

public:
    // plain sits on the page; filled is the coloured bar of fixed height (document pages).
    enum class Look { plain, filled };
    static constexpr int kFilledHeight = 50;

    PageAppBar(const QString& title, QList<QWidget*> actions, bool canGoBack, QWidget* parent = nullptr,
        Look look = Look::plain);

    QString title() const;
    void setTitle(const QString& title);
    QToolButton* backButton() const { return m_back; }
    // A page of the shell itself has no way back; the navigator shows it on a page it pushed.
    void setCanGoBack(bool canGoBack);
    // An icon action after those already there, in the bar's own icon colour and size (on the
    // filled bar, the colour that reads on it, a little larger).
    QToolButton* addAction(AppIcon icon, const QString& toolTip, std::function<void()> onPressed);

private:
    Look m_look;
    QHBoxLayout* m_row;
    QLabel* m_title;
    QToolButton* m_back;
};

} // namespace zantiro

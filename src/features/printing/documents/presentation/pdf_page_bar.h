#pragma once

#include "core/theme/app_icons.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace zantiro {

// The app bar of the PDF pages: back (pops the page's navigator), the title, then icon actions.
class PdfPageBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 50;

    explicit PdfPageBar(const QString& title, QWidget* parent = nullptr);

    QToolButton* addAction(AppIcon icon, const QString& toolTip, std::function<void()> onPressed);
    QString title() const;
    // A page of the shell itself has no way back.
    void setCanGoBack(bool canGoBack);

private:
    QToolButton* m_back;
    QLabel* m_title;
    QHBoxLayout* m_row;
};

} // namespace zantiro

#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zantiro {

// The bar of a page pushed above another: "Retour", which pops it, and the page's title.
class PageBackBar : public QWidget {
    Q_OBJECT

public:
    explicit PageBackBar(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QPushButton* backButton() const { return m_back; }
    QLabel* titleLabel() const { return m_title; }

private:
    QPushButton* m_back;
    QLabel* m_title;
};

} // namespace zantiro

#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace zantiro {

// The bar of a page: a way back when it was pushed above another, its title and its actions.
class PageAppBar : public QWidget {
    Q_OBJECT

public:
    PageAppBar(const QString& title, QList<QWidget*> actions, bool canGoBack, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QToolButton* backButton() const { return m_back; }

private:
    QLabel* m_title;
    QToolButton* m_back;
};

} // namespace zantiro

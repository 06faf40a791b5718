#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QToolButton;

namespace zantiro {

// The bar under each tab of the client file: the total and its label from 600 pixels wide, the
// arrows (off when their action is not given) and "Page n / m".
class HistoryPaginationBar : public QFrame {
    Q_OBJECT

public:
    explicit HistoryPaginationBar(const QString& label, QWidget* parent = nullptr);

    // An empty action turns its arrow off; the page count shows as 1 at least.
    void setPaging(
        int page, qint64 total, int pageCount, std::function<void()> previous, std::function<void()> next);

    QLabel* totalText() const { return m_total; }
    QLabel* pageText() const { return m_page; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_label;
    QLabel* m_total;
    QLabel* m_page;
    QToolButton* m_previous;
    QToolButton* m_next;
    std::function<void()> m_onPrevious;
    std::function<void()> m_onNext;
};

} // namespace zantiro

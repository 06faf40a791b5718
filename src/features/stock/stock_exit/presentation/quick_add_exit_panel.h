#pragma once

#include "common/widgets/add_guard.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/async/widget_task.h"
#include "features/articles/public/article.h"
#include "features/stock/stock_exit/domain/stock_exit.h"

#include <QFrame>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace zantiro {

class ArticleController;
class Clock;
class Scheduler;

// The stock-exit editor's line entry: an article picked, scanned or typed, its quantity and unit
// costs (proposed from its default purchase price and taxes), handed to the editor by onAdd.
class QuickAddExitPanel final : public QFrame {
    Q_OBJECT

public:
    using OnAdd
        = std::function<void(const Article& article, double quantity, double unitCostHt, double unitCostTtc)>;
    static constexpr qint64 kAddThrottleMs = 200;

    QuickAddExitPanel(ArticleController& articles, const Clock& clock, Scheduler& scheduler, OnAdd onAdd,
        QWidget* parent = nullptr);

    void setReadonly(bool readonly);
    void primeFromScan(const QString& code);
    void prefillFromLine(const StockExitLine& line);
    void focusArticleField();

    SearchablePicker<Article>* articlePicker() const { return m_picker; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* costHtField() const { return m_costHt; }
    QLineEdit* costTtcField() const { return m_costTtc; }
    QLineEdit* totalHtField() const { return m_totalHt; }
    QLineEdit* totalTtcField() const { return m_totalTtc; }
    QPushButton* addButton() const { return m_add; }
    QString articleText() const { return m_articleText; }
    bool isBusy() const { return m_adds->isAdding(); }

    // "1,5" and "1.5" read 1.5; what does not read (empty, "1,5,2") is 0.
    static double readNumber(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void quickAdd();
    QCoro::Task<> quickAddNow();
    QCoro::Task<> applyArticle(Article article);
    QCoro::Task<> scanNow(QString code);
    void showArticleText(const QString& text);
    void setCosts(const QString& ht, const QString& ttc);
    void recalc();
    void focusQuantity();
    void resetAfterAdd();

    ArticleController& m_articles;
    OnAdd m_onAdd;
    AddGuard* m_adds = nullptr;
    SearchablePicker<Article>* m_picker = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_costHt = nullptr;
    QLineEdit* m_costTtc = nullptr;
    QLineEdit* m_totalHt = nullptr;
    QLineEdit* m_totalTtc = nullptr;
    QPushButton* m_add = nullptr;
    QString m_articleText;
    bool m_readonly = false;
    // A scan or a pick applied later than another one wins; the earlier answer is dropped.
    LatestAnswer m_lookup;
};

} // namespace zantiro

/*
 * Declares the draft of one invoice line and the card that edits it. The card owns the draft,
 * while the draft points back to the card's number fields, so amounts are read from the typed text
 * and no second copy has to be kept in step. An owner changes the draft through draft(), then
 * calls refresh() to have the card show it.
 */
#pragma once

#include "features/articles/public/article.h"
#include "features/purchase/domain/ocr/ocr_ingestion_result.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_review_rules.h"

#include <QColor>
#include <QFrame>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace zantiro {

// One editable line: the invoice's line, the article the user maps it to, the server's review.
struct OcrLineDraft {
    std::optional<QString> description;
    std::optional<Article> article;
    OcrLineReview review;
    // The card's fields.
    QLineEdit* quantity = nullptr;
    // Not owned by the draft: the widgets belong to the card's Qt tree, and these pointers are
    // null until the card's constructor sets them.
    QLineEdit* unitCost = nullptr;
    QLineEdit* vat = nullptr;
    QLineEdit* fodec = nullptr;
    QLineEdit* discount = nullptr;

    // An article that has no id yet does not count as mapped.
    bool mapped() const { return article && article->id; }
    // Blank or unreadable counts as 0.
    static double parse(const QLineEdit* field);
    double unitCostNet() const;
    double lineHt() const;
};

// The card of one line: its article row, its fields, its concerns; its frame tells its state.
class OcrLineCard : public QFrame {
    Q_OBJECT

public:
    OcrLineCard(std::unique_ptr<OcrLineDraft> draft, const OcrReviewRules::LineTexts& texts,
        std::function<void()> onPick, std::function<void()> onRemove, std::function<void()> onEdited,
        QWidget* parent = nullptr);
    ~OcrLineCard() override;

    OcrLineDraft& draft() { return *m_draft; }
    const OcrLineDraft& draft() const { return *m_draft; }
    QString articleText() const;
    QString totalText() const;
    bool discountShown() const;
    bool articleRequiredShown() const;
    QStringList concernTexts() const;
    QStringList hintTexts() const;
    QColor frameColor() const;
    QWidget* concernsBanner() const { return m_concerns; }
    QWidget* articleRow() const { return m_articleRow; }

    void setBusy(bool busy);
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildConcerns();

    std::unique_ptr<OcrLineDraft> m_draft;
    // Called at each text change in a number field, so it should stay cheap.
    std::function<void()> m_onEdited;
    QWidget* m_articleRow = nullptr;
    QLabel* m_articleIcon = nullptr;
    QLabel* m_article = nullptr;
    QLabel* m_required = nullptr;
    QWidget* m_hint = nullptr;
    QLabel* m_hintText = nullptr;
    QWidget* m_discountField = nullptr;
    QLabel* m_total = nullptr;
    // Null when the review raised no concern, so callers of concernsBanner() must test it.
    QWidget* m_concerns = nullptr;
    QWidget* m_remove = nullptr;
    // Starts as an invalid colour, which differs from any real one, so the first refresh() takes
    // up the frame's colour.
    QColor m_frame;
    bool m_busy = false;
    bool m_articleDrawn = false;
    std::optional<qint64> m_articleShown;
};

} // namespace zantiro

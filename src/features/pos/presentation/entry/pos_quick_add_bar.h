#pragma once

#include "core/state/provider_base.h"
#include "features/articles/public/article.h"
#include "features/pos/presentation/layout/pos_layout_spec.h"
#include "features/pos/state/pos_view.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

class PosStateNotifier;
class ProviderContainer;
class ScanBuffer;
class ScheduledCall;
class Scheduler;
struct PosState;

// The till's keyboard entry row: a code typed or scanned and Enter adds that article at the
// sector's default quantity; part of a reference or name opens the quick pick, whose article is
// added with the quantity typed after it; a cart line seeded by the till (F2, a cart row) gets its
// quantity retyped here. All cart changes go through the till state holder; while one the bar
// started runs, the bar starts no other.
class PosQuickAddBar : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPickDelay { 180 };
    static constexpr std::chrono::milliseconds kRefocusDelay { 150 };

    PosQuickAddBar(ProviderContainer& container, PosContext context, bool enabled, const PosLayoutSpec& spec,
        QWidget* parent = nullptr);
    ~PosQuickAddBar() override;

    // Given by the till: sector rules loaded and a cash session open.
    void setBarEnabled(bool enabled);
    bool isBarEnabled() const { return m_enabled; }

    // Puts the cursor into the article field of the bar on screen, if any.
    static void focusArticleField();
    // Escape at the till: the bar on screen drops what it holds (a seeded line, an article
    // picked) and its article field, empty, takes the keyboard for the next scan.
    static void dropEntry();

    QLineEdit* articleField() const { return m_article; }
    QLineEdit* quantityField() const { return m_quantity; }
    QToolButton* addButton() const { return m_add; }
    const std::optional<Article>& selectedArticle() const { return m_selected; }
    bool isPickOpen() const { return m_pickOpen; }
    // An operation the bar started is running.
    bool isWorking() const { return m_working; }

    // Reference, " · " and name when both are there, else the two run together.
    static QString labelFor(const Article& article);
    // A quantity as the cart writes it: the sector's decimals and a point ("1.000").
    QString quantityText(double quantity) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onArticleEdited(const QString& text);
    void onArticleEnter();
    void submit();
    void openQuickPick(const QString& text);
    void onPicked(const Article& article);
    void reset();
    void applySeed(const PosState& state);
    // Runs a till operation the bar started; then clears the seed and resets the bar.
    // `dropOnFailure`: a refused change of a seeded line leaves the bar empty for the next scan.
    void runOperation(QCoro::Task<> operation, bool dropOnFailure = false);
    void clearEntry();
    void cancelPickDelay();
    double defaultQuantity() const;
    PosStateNotifier& notifier() const;

    ProviderContainer& m_container;
    PosContext m_context;
    Scheduler& m_scheduler;
    bool m_enabled;
    QLineEdit* m_article;
    QLineEdit* m_quantity;
    QToolButton* m_add;
    std::optional<Article> m_selected;
    bool m_pickOpen = false;
    bool m_working = false;
    int m_appliedSeedVersion = 0;
    std::shared_ptr<ScheduledCall> m_pickDelay;
    std::shared_ptr<ScheduledCall> m_refocus;
    // What a scanner types into "Qté" (after F2): a code, not a quantity.
    std::unique_ptr<ScanBuffer> m_quantityScan;
    ProviderSubscription m_stateSubscription;
};

} // namespace zantiro

#pragma once

#include "core/state/provider_container.h"
#include "features/articles/public/article.h"
#include "features/articles/public/providers.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

// "Articles en stock négatif": every product below zero, read in pages of 100, with their number
// and the value of the shortfall at the default purchase price; a product's name can be copied.
// It ignores the analytics filter.
class NegativeStockPage : public QWidget {
    Q_OBJECT

public:
    enum class Shown { loading, error, empty, list };

    explicit NegativeStockPage(ProviderContainer& container, QWidget* parent = nullptr);

    Shown shown() const { return m_shown; }
    QToolButton* refreshButton() const { return m_refresh; }
    // The view of the state shown.
    QWidget* currentView() const;

    // The sum of quantity x default purchase price, an absent one counting 0.
    static double shortfallValue(const QList<Article>& articles);
    // The name, or the code of a product without one.
    static QString titleOf(const Article& article);

private:
    void render(const AsyncValue<NegativeStockList>& state);
    void reload();
    void show(Shown shown, QWidget* view);
    QWidget* failureView(const std::exception_ptr& error);
    QWidget* listView(const NegativeStockList& list);

    ProviderContainer& m_container;
    QToolButton* m_refresh;
    QStackedWidget* m_body;
    QWidget* m_loading;
    QWidget* m_view = nullptr;
    Shown m_shown = Shown::loading;
    QLabel* m_progress;
    ProviderSubscription m_subscription;
    ProviderSubscription m_progressSubscription;
};

} // namespace zantiro

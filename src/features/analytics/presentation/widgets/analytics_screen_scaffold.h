#pragma once

#include "core/state/provider_container.h"

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace zantiro {

class ExportMenuButton;
class FilterBar;

// The frame of an analytics tab: the title row (title, export, "Rafraîchir"), the filter bar, and
// the body by the state of the tab's figures. A refresh keeps the figures or the error shown until
// the new answer; a change of the filter shows the loading state.
class AnalyticsScreenScaffoldBase : public QWidget {
    Q_OBJECT

public:
    enum class Shown { loading, error, data };

    ~AnalyticsScreenScaffoldBase() override;

    Shown shown() const { return m_shown; }
    QToolButton* refreshButton() const { return m_refresh; }
    FilterBar* filterBar() const { return m_filterBar; }
    // The body built of the figures last shown; null when none is shown.
    QWidget* dataView() const;
    // Runs the tab's refresh (the button and "Réessayer" both come here).
    void refresh();
    // Makes this frame the whole of its tab's page.
    void fillPage(QWidget* page);

protected:
    AnalyticsScreenScaffoldBase(ProviderContainer& container, const QString& title, QString errorTitle,
        ExportMenuButton* exportButton, std::function<void()> onRefresh, QWidget* parent);

    // Whether a loading state should leave what is shown in place.
    bool keepsShown() const { return m_held && m_shown != Shown::loading; }
    void showLoading();
    void showError(const std::exception_ptr& error);
    // Where a body is built: one built elsewhere and moved in has every widget it holds styled
    // again (with the app's style sheet, a third of the first frame of a page of cards).
    QWidget* bodyParent() const;
    void showData(QWidget* body);
    virtual bool isLoadingNow() const = 0;

private:
    ProviderContainer& m_container;
    QString m_errorTitle;
    std::function<void()> m_onRefresh;
    QToolButton* m_refresh;
    FilterBar* m_filterBar;
    QStackedWidget* m_body;
    QWidget* m_errorPage = nullptr;
    QScrollArea* m_dataPage;
    Shown m_shown = Shown::loading;
    bool m_held = false;
    ProviderSubscription m_filterChanges;
};

template <class T> class AnalyticsScreenScaffold : public AnalyticsScreenScaffoldBase {
public:
    // Builds the body in the parent given.
    using Builder = std::function<QWidget*(const T&, QWidget* parent)>;
    using PlainBuilder = std::function<QWidget*(const T&)>;

    AnalyticsScreenScaffold(ProviderContainer& container, const FutureProvider<T>& provider,
        const QString& title, const QString& errorTitle, Builder builder,
        ExportMenuButton* exportButton = nullptr, QWidget* parent = nullptr)
        : AnalyticsScreenScaffoldBase(
            container, title, errorTitle, exportButton,
            [&container, &provider] { container.invalidate(provider); }, parent)
        , m_container(container)
        , m_provider(provider)
        , m_builder(std::move(builder))
    {
        m_subscription = container.listen(
            provider, [this](const AsyncValue<T>& state) { render(state); }, true);
    }
    AnalyticsScreenScaffold(ProviderContainer& container, const FutureProvider<T>& provider,
        const QString& title, const QString& errorTitle, PlainBuilder builder,
        ExportMenuButton* exportButton = nullptr, QWidget* parent = nullptr)
        : AnalyticsScreenScaffold(container, provider, title, errorTitle,
            Builder([plain = std::move(builder)](const T& value, QWidget*) { return plain(value); }),
            exportButton, parent)
    {
    }

private:
    bool isLoadingNow() const override { return m_container.read(m_provider).isLoading(); }

    void render(const AsyncValue<T>& state)
    {
        if (state.isLoading()) {
            if (!keepsShown())
                showLoading();
            return;
        }
        if (state.hasError())
            showError(state.error());
        else
            showData(m_builder(*state.value(), bodyParent()));
    }

    ProviderContainer& m_container;
    const FutureProvider<T>& m_provider;
    Builder m_builder;
    ProviderSubscription m_subscription;
};

} // namespace zantiro

#pragma once

#include <memory>

class QMainWindow;

namespace zantiro {

class FeatureContext;
class Navigator;
class ProviderContainer;
class ProviderSubscription;

// The root view: the window's title, the root navigator (set in the container's navigation) with the boot
// view as its home, and the UI language following localeProvider.
class MyApp {
public:
    MyApp(ProviderContainer& container, QMainWindow& window);
    ~MyApp();
    MyApp(const MyApp&) = delete;
    MyApp& operator=(const MyApp&) = delete;

    Navigator& navigator() const { return *m_navigator; }

private:
    ProviderContainer& m_container;
    Navigator* m_navigator;
    std::unique_ptr<FeatureContext> m_features;
    std::unique_ptr<ProviderSubscription> m_localeSubscription;
};

} // namespace zantiro

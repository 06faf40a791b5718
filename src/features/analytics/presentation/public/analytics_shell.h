#pragma once

#include <QList>
#include <QSet>
#include <QWidget>

class QStackedWidget;

namespace zantiro {

class AdaptiveSectionNavigation;
class ProviderContainer;

// The analytics section: a switcher over the eleven tabs and the chosen tab's page. A tab's page
// is built when first chosen and then kept, with its figures, while the section is shown.
class AnalyticsShell : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsShell(ProviderContainer& container, QWidget* parent = nullptr);
    ~AnalyticsShell() override;

    static QStringList tabLabels();

    int selectedIndex() const { return m_selected; }
    void select(int index);
    // The page of a tab, null while the tab was never chosen.
    QWidget* page(int index) const;
    AdaptiveSectionNavigation* navigation() const { return m_navigation; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildPage(int index);

    ProviderContainer& m_container;
    AdaptiveSectionNavigation* m_navigation;
    QStackedWidget* m_stack;
    QList<QWidget*> m_pages;
    int m_selected = 0;
};

} // namespace zantiro

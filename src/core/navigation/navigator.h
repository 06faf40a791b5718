#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStackedWidget>

class QAbstractButton;
#include <QString>

#include <functional>
#include <memory>

namespace zantiro {

// The root navigation stack: one page shown at a time, the newest on top. Pages belong to the
// navigator; a page leaving the stack is deleted later, so code running inside it may finish.
// The signals are the route observer: a page that wants to know when it is shown again listens to
// routePopped and compares `revealed` with itself.
//
// Every page above another can be left: its back buttons (BackButton, or a button of its own
// marked navigatesBack or with the tooltip "Retour") show, and one is added at its top when it has none;
// Escape that nothing inside the page took, Alt+Left and the Back key press that button, so the
// page's own way out (a save first, a question) runs.
class Navigator : public QStackedWidget {
    Q_OBJECT

public:
    // The back button the navigator adds to a page that brings none, and the bar holding it.
    static inline const QString kStandInBack = QStringLiteral("navigatorBack");
    static inline const QString kStandInBackBar = QStringLiteral("navigatorBackBar");

    explicit Navigator(QWidget* parent = nullptr);

    // The navigator holding this widget (its nearest one), or none.
    static Navigator* of(const QWidget* widget);

    void push(std::unique_ptr<QWidget> page, const QString& routeName = {});
    // Removes the top page; the first page stays. False when there was nothing to pop.
    bool pop();
    // Removes every page and shows this one alone.
    void replaceAll(std::unique_ptr<QWidget> page, const QString& routeName = {});
    // Puts this page in the top page's place: back from it lands where back from the old one
    // would have. Observers see a push; the page below is not revealed meanwhile.
    void replaceTop(std::unique_ptr<QWidget> page, const QString& routeName = {});

    // A page that may hold a back navigation: the guard answers true to let it go at once; false
    // keeps it (the page asks, then pops itself when the user agrees). Goes with the page.
    void setLeaveGuard(QWidget* page, std::function<bool()> guard);
    // A back navigation (a back button): pops unless the top page's LeaveHook (an edit still to be
    // saved) or its guard holds it.
    bool maybePop();
    // What Escape and Alt+Left do: presses the top page's back button, or pops as it would.
    // False when there is nothing to go back to.
    bool goBack();
    // The button that leaves the page: the first shown and enabled one; null when none.
    static QAbstractButton* backButtonOf(const QWidget* page);

    // A page the user can leave: each page of a navigator, and the page a shell shows in its area.
    static void markAsPage(QWidget* page);
    static bool isPage(const QWidget* widget);
    // The page holding the widget (a dialog counts as part of the page that opened it); null when
    // it is on none.
    static QWidget* pageOf(const QWidget* widget);

    bool canPop() const { return depth() > 1; }
    int depth() const { return count(); }
    QWidget* currentPage() const { return currentWidget(); }
    QString currentRouteName() const;
    QStringList routeNames() const;

Q_SIGNALS:
    void routePushed(QWidget* page, QWidget* previous);
    void routePopped(QWidget* page, QWidget* revealed);
    void stackReplaced(QWidget* page);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void removePage(QWidget* page);
    // A page now on top: its way back shown, and the keyboard inside it.
    void settle(QWidget* page);
    // Where the keyboard was on the page below when `page` was pushed over it.
    void keepOpener(QWidget* page, QWidget* below);
    // The keyboard back on what opened the page that went (the row, its "⋮", "+ Nouveau"), or,
    // when that is gone or hidden, on the first stop of what held it (the list's first row).
    void giveBackToOpener(const QList<QPointer<QWidget>>& places);

    QHash<QWidget*, std::function<bool()>> m_leaveGuards;
    // For each pushed page, the opener on the page below and its parents up to that page.
    QHash<QWidget*, QList<QPointer<QWidget>>> m_openers;
};

} // namespace zantiro

#pragma once

#include "../entry/till_entry_fixture.h"

#include "features/pos/presentation/entry/pos_quick_add_bar.h"
#include "features/pos/presentation/shell/pos_shell.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace zantiro::test {

// No family picture from outside the stand-in during a test: its host is looked up for seconds
// with no network, and the family tiles of the page would wait on it.
inline void keepPicturesOnTheStandin(TillEntryFixture& f) { f.catalogue().families[1].imageUrl.clear(); }

// The till page on the stand-in, filling a window of the width asked.
struct PosShellFixture : TillEntryFixture {
    PosShell* shell = nullptr;

    explicit PosShellFixture(
        bool openCash = true, int width = 1200, const QString& sector = QStringLiteral("RETAIL"))
        : TillEntryFixture(openCash, sector)
    {
        keepPicturesOnTheStandin(*this);
        preferences.setString(QStringLiteral("username"), QStringLiteral("  Amira  "));
        window.resize(width, 760);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        shell = new PosShell(*container, &window);
        layout->addWidget(shell);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    ~PosShellFixture()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != &window && widget->isVisible())
                widget->close();
    }

    // Start-up has ended and the page is drawn.
    bool ready() { return started() && !shell->isLoading() && shell->quickAddBar(); }
    QLineEdit* article() const { return shell->quickAddBar()->articleField(); }
    bool resizeTo(int width)
    {
        window.resize(width, 760);
        return QTest::qWaitFor([&] { return shell->width() == width; }, 2000);
    }
    // The dialog over the window holding a widget of this type, if one is shown.
    template <class W> static W* shownInDialog()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                if (W* found = top->findChild<W*>())
                    return found;
        return nullptr;
    }
    static QWidget* shownTopLevel(const QString& key)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == key)
                return top;
        return nullptr;
    }
    // Puts a line of the demo's "Coca Cola petit" in the cart through the article field.
    bool addCoca()
    {
        const qsizetype before = state().cart.size();
        article()->setFocus();
        QTest::keyClicks(article(), QStringLiteral("6191000197975"));
        QTest::keyClick(article(), Qt::Key_Return);
        return QTest::qWaitFor([&] { return state().cart.size() == before + 1; }, 10000);
    }
};

} // namespace zantiro::test

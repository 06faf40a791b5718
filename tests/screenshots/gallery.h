#pragma once

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/elided_label.h"
#include "support/test_output.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace zantiro::test {

// Whether a label, a list cell, a button or an item view under the widget shows the text.
inline bool showsText(const QWidget* root, const QString& text)
{
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(text))
            return true;
    }
    for (const ElidedLabel* label : root->findChildren<ElidedLabel*>()) {
        if (label->isVisible() && label->text().contains(text))
            return true;
    }
    for (const QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text().contains(text))
            return true;
    }
    for (const QLineEdit* field : root->findChildren<QLineEdit*>()) {
        if (field->isVisible() && field->text().contains(text))
            return true;
    }
    for (const QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (view->isVisible() && model && model->rowCount() > 0
            && !model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchContains | Qt::MatchWrap)
                    .isEmpty())
            return true;
    }
    return false;
}

// Something under the widget says it is still loading: a list under its veil, the scrim of a
// sliding menu, a progress ring turning, a bar that only says "loading".
inline bool showsLoading(const QWidget* root)
{
    for (const char* name : { "generic_list_veil", "shellScrim" }) {
        for (const QWidget* cover : root->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (cover->isVisible())
                return true;
        }
    }
    for (const CircularProgressIndicator* ring : root->findChildren<CircularProgressIndicator*>()) {
        if (ring->isVisible())
            return true;
    }
    for (const QProgressBar* bar : root->findChildren<QProgressBar*>()) {
        if (bar->isVisible() && bar->maximum() == 0)
            return true;
    }
    return false;
}

// Nothing veils the page and nothing is still loading: no list under its veil, no scrim of a
// sliding menu, no page fading in, no progress ring turning.
inline bool settled(const QWidget* root)
{
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->graphicsEffect())
            return false;
    }
    return !showsLoading(root);
}

// The window as the screen shows it: the window, then every window over it (dialogs, sheets,
// menus) where it stands.
inline QPixmap screenOf(QWidget& window)
{
    QCoreApplication::processEvents(); // the pending layout, as the event loop would run it
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    const QPoint origin = window.geometry().topLeft();
    QList<QWidget*> popups;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == &window || !top->isVisible() || top->windowType() == Qt::ToolTip)
            continue;
        if (qobject_cast<QMenu*>(top) || top->windowType() == Qt::Popup) {
            popups.append(top);
            continue;
        }
        painter.drawPixmap(top->geometry().topLeft() - origin, top->grab());
    }
    for (QWidget* popup : std::as_const(popups))
        painter.drawPixmap(popup->geometry().topLeft() - origin, popup->grab());
    return shot;
}

inline bool saveScreen(QWidget& window, const QString& name)
{
    return screenOf(window).save(testOutputDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The shown window of its own with this object name (a dialog, a sheet), if any.
inline QWidget* shownWindow(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == name)
            return top;
    }
    return nullptr;
}

// The shown dialog or sheet over the window, whatever its name.
inline QWidget* anyShownWindow(const QWidget& besides)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != &besides && top->isVisible() && top->isWindow() && top->windowType() != Qt::ToolTip
            && !qobject_cast<QMenu*>(top))
            return top;
    }
    return nullptr;
}

inline void typeInFocus(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
inline void pressInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace zantiro::test

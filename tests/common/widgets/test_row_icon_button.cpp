#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolButton>

using namespace zantiro;

namespace {

enum class State { rest, focused, pressed, checked, disabled };

// A window holding an ordinary icon button and a row's icon button, alike in all else.
struct Pair {
    QWidget window;
    QToolButton* plain = iconToolButton(
        AppIcons::icon(AppIcon::save), QStringLiteral("Enregistrer"), QStringLiteral("lineSave"), &window);
    QToolButton* row = rowIconButton(
        AppIcons::icon(AppIcon::save), QStringLiteral("Enregistrer"), QStringLiteral("lineSave"), &window);

    explicit Pair(Qt::LayoutDirection direction)
    {
        window.setLayoutDirection(direction);
        // The window takes the keyboard first, so that neither button shows the focus unasked.
        window.setFocusPolicy(Qt::StrongFocus);
        window.resize(160, 80);
        plain->move(20, 20);
        row->move(90, 20);
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        window.setFocus();
        return QTest::qWaitFor([this] { return window.hasFocus(); });
    }

    // The button as the window shows it, over the window's own background.
    QImage shot(QToolButton* button) { return window.grab(button->geometry()).toImage(); }

    // The button in the state, its shot, and the state left again.
    QImage shotIn(QToolButton* button, State state)
    {
        switch (state) {
        case State::rest:
            return shot(button);
        case State::focused: {
            button->setFocus(Qt::TabFocusReason);
            if (!QTest::qWaitFor([button] { return button->hasFocus(); }))
                return {};
            const QImage image = shot(button);
            window.setFocus();
            return image;
        }
        case State::pressed: {
            button->setDown(true);
            const QImage image = shot(button);
            button->setDown(false);
            return image;
        }
        case State::checked: {
            button->setCheckable(true);
            button->setChecked(true);
            const QImage image = shot(button);
            button->setChecked(false);
            return image;
        }
        case State::disabled: {
            button->setEnabled(false);
            const QImage image = shot(button);
            button->setEnabled(true);
            return image;
        }
        }
        return {};
    }
};

} // namespace

class TestRowIconButton : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsAsAnOrdinaryIconButton_data();
    void drawsAsAnOrdinaryIconButton();
};

void TestRowIconButton::initTestCase() { AppTheme::apply(*qApp); }

void TestRowIconButton::drawsAsAnOrdinaryIconButton_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("at rest") << State::rest << Qt::LeftToRight;
    QTest::newRow("at rest, right to left") << State::rest << Qt::RightToLeft;
    QTest::newRow("focused") << State::focused << Qt::LeftToRight;
    QTest::newRow("pressed") << State::pressed << Qt::LeftToRight;
    QTest::newRow("checked") << State::checked << Qt::RightToLeft;
    QTest::newRow("disabled: the disabled glyph") << State::disabled << Qt::LeftToRight;
}

// The icon where an ordinary icon button of the theme draws it, and the button's other states as
// the style draws them; each state then left for the rest again.
void TestRowIconButton::drawsAsAnOrdinaryIconButton()
{
    QFETCH(State, state);
    QFETCH(Qt::LayoutDirection, direction);
    Pair pair(direction);
    QVERIFY(pair.show());
    QCOMPARE(pair.row->size(), pair.plain->size());
    const QImage plain = pair.shotIn(pair.plain, state);
    const QImage row = pair.shotIn(pair.row, state);
    QVERIFY(!plain.isNull());
    QCOMPARE(row, plain);
    QCOMPARE(pair.shot(pair.row), pair.shot(pair.plain));
}

QTEST_MAIN(TestRowIconButton)
#include "test_row_icon_button.moc"

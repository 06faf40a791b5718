// The keyboard's walk through the kit's windows, with the app's theme: Enter on the focused button
// presses it (on a page, in a dialog whatever its default, not when the page takes the key
// itself); a page pushed from a row, by Escape, Alt+Left or its own pop, gives the keyboard back
// to what opened it, or to the first stop of what held it, never to the header before the pages.
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "support/ran_dry.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace zantiro;
using zantiro::test::runUntilDry;

namespace {

enum class Kind { push, tool, check };
enum class Place { page, dialog, pageTakingEnter };

// Takes Enter itself, as a page reading a scanner's codes typed on its buttons does.
class EnterTaker final : public QObject {
public:
    int taken = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ++taken;
            return true;
        }
        return false;
    }
};

// A window: a header toggle before the pages (the shell's «/»), then the navigator whose first page
// holds a field and a list of rows, each with its "⋮".
struct Shell {
    QWidget window;
    QToolButton* toggle;
    Navigator* navigator;
    QWidget* list;
    QList<QToolButton*> rows;

    Shell()
    {
        auto* column = new QVBoxLayout(&window);
        toggle = new QToolButton(&window);
        toggle->setObjectName(QStringLiteral("headerToggle"));
        toggle->setText(QStringLiteral("«"));
        toggle->setFocusPolicy(Qt::StrongFocus);
        column->addWidget(toggle);
        navigator = new Navigator(&window);
        column->addWidget(navigator, 1);
        auto page = std::make_unique<QWidget>();
        auto* fields = new QVBoxLayout(page.get());
        fields->addWidget(new QLineEdit(page.get()));
        list = new QWidget(page.get());
        list->setObjectName(QStringLiteral("list"));
        auto* lines = new QVBoxLayout(list);
        for (int i = 0; i < 3; ++i) {
            auto* more = new QToolButton(list);
            more->setObjectName(QStringLiteral("row%1").arg(i));
            more->setText(QStringLiteral("⋮"));
            more->setFocusPolicy(Qt::StrongFocus);
            lines->addWidget(more);
            rows.append(more);
        }
        fields->addWidget(list);
        navigator->push(std::move(page), QStringLiteral("list"));
        window.resize(600, 500);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // A page with a field, opened over the list from the keyboard on `opener`.
    QLineEdit* openFrom(QWidget* opener)
    {
        opener->setFocus(Qt::TabFocusReason);
        auto page = std::make_unique<QWidget>();
        auto* field = new QLineEdit(page.get());
        field->setObjectName(QStringLiteral("pushedField"));
        (new QVBoxLayout(page.get()))->addWidget(field);
        navigator->push(std::move(page), QStringLiteral("detail"));
        return field;
    }
};

} // namespace

class TestKeyboardWalk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void backFromAPushedPageToItsOpener_data();
    void backFromAPushedPageToItsOpener();
};

void TestKeyboardWalk::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("pressed"); // the focused button's presses
    QTest::addColumn<int>("defaults"); // the dialog's default button's presses
    QTest::newRow("push button on a page") << Kind::push << Place::page << 1 << 0;
    QTest::newRow("tool button on a page") << Kind::tool << Place::page << 1 << 0;
    QTest::newRow("push button, no automatic default, in a dialog") << Kind::push << Place::dialog << 1 << 0;
    QTest::newRow("tool button in a dialog") << Kind::tool << Place::dialog << 1 << 0;
    QTest::newRow("check box in a dialog: its default") << Kind::check << Place::dialog << 0 << 1;
    QTest::newRow("a page taking Enter itself") << Kind::push << Place::pageTakingEnter << 0 << 0;
}

void TestKeyboardWalk::enterPressesTheFocusedButton()
{
    QFETCH(Kind, kind);
    QFETCH(Place, place);
    QFETCH(int, pressed);
    QFETCH(int, defaults);
    std::unique_ptr<QWidget> top
        = place == Place::dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(top.get());
    column->addWidget(new QLineEdit(top.get()));
    QAbstractButton* button = nullptr;
    if (kind == Kind::push) {
        auto* push = new QPushButton(QStringLiteral("Valider"), top.get());
        push->setAutoDefault(false);
        button = push;
    } else if (kind == Kind::tool) {
        button = new QToolButton(top.get());
        button->setText(QStringLiteral("Valider"));
        button->setFocusPolicy(Qt::StrongFocus);
    } else {
        button = new QCheckBox(QStringLiteral("Brouillon"), top.get());
    }
    column->addWidget(button);
    int presses = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&presses] { ++presses; });
    int defaultPresses = 0;
    if (place == Place::dialog) {
        auto* fallback = new QPushButton(QStringLiteral("Fermer"), top.get());
        fallback->setDefault(true);
        column->addWidget(fallback);
        QObject::connect(fallback, &QPushButton::clicked, [&defaultPresses] { ++defaultPresses; });
    }
    EnterTaker taker;
    if (place == Place::pageTakingEnter)
        top->installEventFilter(&taker);
    top->show();
    QApplication::setActiveWindow(top.get());
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(runUntilDry());
    QCOMPARE(presses, 2 * pressed);
    QCOMPARE(defaultPresses, 2 * defaults);
    if (place == Place::pageTakingEnter)
        QCOMPARE(taker.taken, 2);
    // A held key presses once.
    if (pressed) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(button, &held);
        QCOMPARE(presses, 2 * pressed);
    }
}

void TestKeyboardWalk::backFromAPushedPageToItsOpener_data()
{
    QTest::addColumn<int>("way"); // 0: Escape, 1: Alt+Left, 2: the page's own pop (a save)
    QTest::addColumn<bool>("openerGone"); // the row went while the page was open
    QTest::addColumn<QString>("landing");
    for (const auto& [way, name] : { std::pair { 0, "Escape" }, { 1, "Alt+Left" }, { 2, "saved" } }) {
        QTest::addRow("%s, the row's ⋮", name) << way << false << "row1";
        QTest::addRow("%s, the row gone: the list's first", name) << way << true << "row0";
    }
}

void TestKeyboardWalk::backFromAPushedPageToItsOpener()
{
    QFETCH(int, way);
    QFETCH(bool, openerGone);
    QFETCH(QString, landing);
    Shell s;
    QLineEdit* field = s.openFrom(s.rows.at(1));
    QTRY_VERIFY(field->hasFocus());
    if (openerGone)
        delete s.rows.takeAt(1);
    if (way == 0)
        QTest::keyClick(field, Qt::Key_Escape);
    else if (way == 1)
        QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    else
        s.navigator->pop();
    QTRY_COMPARE(s.navigator->depth(), 1);
    QVERIFY(runUntilDry());
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), landing);
}

QTEST_MAIN(TestKeyboardWalk)
#include "test_keyboard_walk.moc"

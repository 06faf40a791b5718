// Every page pushed above another can be left by its back button, Escape and Alt+Left, whatever
// the page is made of and whatever has the keyboard, in both reading directions.
#include "common/paging/scripted_pages.h"

#include "common/widgets/generic_list/generic_list_page.h"
#include "common/widgets/page_app_bar.h"
#include "core/navigation/back_button.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace zantiro;
using zantiro::test::ScriptedPages;

namespace {

struct Row {
    int id = 0;
    QString name;
};

// bareLabel is the odd one out: makePage returns it before it looks at the focus kind, so the data
// rows pair it with Focus::none only.
enum class PageKind { bareColumn, bareLabel, appBarWithoutBack, listPage, ownBackButton };
enum class Leave { escape, altLeft, backButton };
// With none, the keyboard stays where the navigator put it; the other values name the single field
// makePage appends, which the test then finds again by its type.
enum class Focus { none, lineEdit, comboBox, table };

// A page of the kind asked, with one field of the focus kind; `ownBack` counts the presses of a
// back button the page makes itself.
std::unique_ptr<QWidget> makePage(PageKind kind, Focus focus, int* ownBack)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(QStringLiteral("pushedPage"));
    // A label is the whole page here, so it is returned before any layout or field is made, and
    // the widget built above goes away with its unique_ptr.
    if (kind == PageKind::bareLabel) {
        auto label = std::make_unique<QLabel>(QStringLiteral("Détail"));
        label->setObjectName(QStringLiteral("pushedPage"));
        return label;
    }
    // Widgets are added from top to bottom, so the focus field, appended last, lies beneath
    // whatever the kind brings.
    auto* column = new QVBoxLayout(page.get());
    if (kind == PageKind::appBarWithoutBack)
        column->addWidget(new PageAppBar(QStringLiteral("Détail"), {}, false, page.get()));
    if (kind == PageKind::ownBackButton) {
        auto* back = new QToolButton(page.get());
        back->setToolTip(QStringLiteral("Retour"));
        // The button is also the context of the connection, so the handler ends with it. ownBack
        // is kept as a bare pointer: the caller's counter must stay valid for as long as the
        // button can be pressed.
        QObject::connect(back, &QToolButton::clicked, back, [ownBack, back] {
            // Counted before the pop, because the pop takes away the page this button sits on.
            ++*ownBack;
            Navigator::of(back)->pop();
        });
        column->addWidget(back);
    }
    if (kind == PageKind::listPage) {
        // This source has no parent and the list's callbacks hold it by bare pointer, so its
        // lifetime is tied to the list by the destroyed handler further down.
        auto* pages = new ScriptedPages<Row>;
        pages->answerAtOnce = [](int, int, const QString&) {
            return PaginatedResponse<Row> { { Row { 1, QStringLiteral("Un") } }, 1, 1, 0 };
        };
        GenericListPage<Row>::Params p;
        p.title = QStringLiteral("Ordres de fabrication");
        p.columns = { QStringLiteral("Nom") };
        p.rowCells = [](const Row& r) { return QList<GenericListCell> { r.name }; };
        p.fetchPage = [pages](int page, int size) { return pages->load(page, size); };
        auto* list = new GenericListPage<Row>(std::move(p), page.get());
        // QObject emits destroyed from its own destructor, when the derived parts of the list are
        // already gone, so the source is deleted after the page that called it and not before.
        QObject::connect(list, &QObject::destroyed, [pages] { delete pages; });
        column->addWidget(list);
    }
    switch (focus) {
    case Focus::none:
        break;
    case Focus::lineEdit:
        column->addWidget(new QLineEdit(page.get()));
        break;
    case Focus::comboBox: {
        auto* combo = new QComboBox(page.get());
        combo->addItems({ QStringLiteral("Mensuel"), QStringLiteral("Trimestriel") });
        column->addWidget(combo);
        break;
    }
    case Focus::table: {
        auto* table = new QTableWidget(3, 2, page.get());
        column->addWidget(table);
        break;
    }
    }
    return page;
}

// Dark pixels of the arrow in the left and the right half of the button's icon.
std::pair<int, int> inkByHalf(const QAbstractButton* button)
{
    // On a dense screen the image can have more pixels than the 48 asked for, so the loops and the
    // middle line go by the image's own size.
    const QImage image = button->icon().pixmap(QSize(48, 48)).toImage();
    int left = 0;
    int right = 0;
    // An arrow's head has more ink than its shaft, so the fuller half is the side it points to.
    // Only alpha is read, which keeps the count independent of the icon's colour. In an image 48
    // wide, x from 0 to 23 counts as left and 24 to 47 as right.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 128)
                (x < image.width() / 2 ? left : right) += 1;
    return { left, right };
}

// The page's stops in Tab's order, from its start.
QList<QWidget*> tabStopsOf(const QWidget* page)
{
    QList<QWidget*> stops;
    // The focus chain is a ring that runs through the whole window, so the walk ends on coming
    // back to the page, and widgets outside the page are passed over rather than ending it. A stop
    // must also be shown within the page and accept Tab, which leaves out labels.
    for (QWidget* next = page->nextInFocusChain(); next && next != page; next = next->nextInFocusChain())
        if (page->isAncestorOf(next) && next->isVisibleTo(page) && (next->focusPolicy() & Qt::TabFocus))
            stops.append(next);
    return stops;
}

// The key goes to whatever has the keyboard at the moment of the call, so some widget must hold
// the focus, and after a page change it lands where the navigator moved it. Any value but escape
// sends Alt+Left; the back button is not pressed here.
void pressInFocus(Leave leave)
{
    if (leave == Leave::escape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
}

} // namespace

// These let the enums travel through addColumn and QFETCH as meta types. The macro has to stand at
// global scope, hence after the unnamed namespace has closed.
Q_DECLARE_METATYPE(PageKind)
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(Focus)

class TestPageLeaving : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the widgets of all of them are made under the
    // application's theme.
    void initTestCase() { AppTheme::apply(*qApp); }
    // Runs after every data row, passed or failed. A failing check returns from the test early,
    // and a right-to-left direction, being global to the application, would otherwise carry over
    // into the next row.
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void aPushedPageLeaves_data();
    void aPushedPageLeaves();
    void escapeTakenInsideThePageStaysThere();
    void aPageComingBackHoldsTheKeyboard_data();
    void aPageComingBackHoldsTheKeyboard();
    void theFirstPageStays();
    void aLeaveGuardHoldsEscape();
    void aBarBuiltOnceLoadedTakesBackTheStandIn();
    void aPageWithAHeaderTakesTheBackInIt_data();
    void aPageWithAHeaderTakesTheBackInIt();
    void aHeaderMadeAgainTakesTheBackAgain();
    void theKeyboardStartsOnThePageNotOnTheBack();
};

void TestPageLeaving::aPushedPageLeaves_data()
{
    QTest::addColumn<PageKind>("kind");
    QTest::addColumn<Focus>("focus");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    const struct {
        const char* name;
        PageKind kind;
    } kinds[] = {
        { "column without back", PageKind::bareColumn },
        { "label without layout", PageKind::bareLabel },
        { "app bar told no back", PageKind::appBarWithoutBack },
        { "list page", PageKind::listPage },
        { "own back button", PageKind::ownBackButton },
    };
    const struct {
        const char* name;
        Leave leave;
    } leaves[] = { { "Escape", Leave::escape }, { "Alt+Left", Leave::altLeft },
        { "back button", Leave::backButton } };
    // Five kinds, three ways out and two directions give 30 rows; the loop after this one adds
    // nine, three focused fields for each way out, so 39 in all.
    for (const auto& k : kinds)
        for (const auto& l : leaves)
            for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft })
                QTest::addRow("%s, %s, %s", k.name, l.name, direction == Qt::LeftToRight ? "ltr" : "rtl")
                    << k.kind << Focus::none << l.leave << direction;
    // Whatever holds the keyboard, as long as it does not use the key itself.
    for (const auto& l : leaves) {
        // Each focused field sits on a different kind of page, and the table rows run right to
        // left, which mixes the cases without multiplying out every combination.
        QTest::addRow("field focused, %s", l.name)
            << PageKind::bareColumn << Focus::lineEdit << l.leave << Qt::LeftToRight;
        QTest::addRow("drop-down focused, %s", l.name)
            << PageKind::appBarWithoutBack << Focus::comboBox << l.leave << Qt::LeftToRight;
        QTest::addRow("table focused, %s", l.name)
            << PageKind::listPage << Focus::table << l.leave << Qt::RightToLeft;
    }
}

void TestPageLeaving::aPushedPageLeaves()
{
    QFETCH(PageKind, kind);
    QFETCH(Focus, focus);
    QFETCH(Leave, leave);
    QFETCH(Qt::LayoutDirection, direction);
    // Set before any widget exists, so the navigator, the page and its back button are all built
    // in the direction under test.
    QGuiApplication::setLayoutDirection(direction);

    Navigator navigator;
    navigator.resize(900, 600);
    // A page has to lie underneath: pushed alone, the page under test would be the bottom one,
    // which gets no back button and cannot be left.
    navigator.push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    navigator.show();
    QApplication::setActiveWindow(&navigator);
    // Focus can only be observed in an active window, so this wait comes before anything that
    // reads or sets it.
    QVERIFY(QTest::qWaitForWindowActive(&navigator));

    int ownBack = 0;
    navigator.push(makePage(kind, focus, &ownBack), QStringLiteral("detail"));
    // A QPointer turns null when the page is destroyed, which is what the last check waits for.
    const QPointer<QWidget> page = navigator.currentPage();

    // A visible back button of a normal size, its arrow pointing where reading starts.
    QAbstractButton* back = Navigator::backButtonOf(page);
    // The same lookup serves the kinds where the navigator has to add a button and the one that
    // makes its own; the ownBack count at the end tells which button acted.
    QVERIFY(back);
    QVERIFY(back->isVisible());
    QVERIFY2(back->width() >= 32 && back->height() >= 32,
        qPrintable(QStringLiteral("%1x%2").arg(back->width()).arg(back->height())));
    // makePage gives its own button a tooltip but no icon, so there is no arrow to measure for
    // that kind.
    if (kind != PageKind::ownBackButton) {
        const auto [left, right] = inkByHalf(back);
        if (direction == Qt::LeftToRight)
            QVERIFY2(left > right, "the arrow points left");
        else
            QVERIFY2(right > left, "the arrow points right");
    }

    QWidget* keyboard = page;
    if (focus != Focus::none) {
        // The line edit is looked up first as the default, and the two lookups after it replace
        // the result for a drop-down or a table. A field that is not found fails at the check
        // instead of crashing in setFocus.
        keyboard = page->findChild<QLineEdit*>();
        if (focus == Focus::comboBox)
            keyboard = page->findChild<QComboBox*>();
        if (focus == Focus::table)
            keyboard = page->findChild<QTableWidget*>();
        QVERIFY(keyboard);
        keyboard->setFocus();
        QTRY_VERIFY(keyboard->hasFocus());
    } else {
        // With no field asked for, the push alone must have brought the keyboard to the page or to
        // something inside it. The key is then sent to the widget found there, as a user's key
        // press would be.
        QTRY_VERIFY(QApplication::focusWidget() == page || page->isAncestorOf(QApplication::focusWidget()));
        keyboard = QApplication::focusWidget();
    }

    switch (leave) {
    case Leave::escape:
        QTest::keyClick(keyboard, Qt::Key_Escape);
        break;
    case Leave::altLeft:
        QTest::keyClick(keyboard, Qt::Key_Left, Qt::AltModifier);
        break;
    case Leave::backButton:
        QTest::mouseClick(back, Qt::LeftButton);
        break;
    }
    // The stack must already be shorter when the key or the click returns, so this compares at
    // once: two pages before, one after.
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.currentRouteName(), QStringLiteral("home"));
    if (kind == PageKind::ownBackButton)
        QCOMPARE(ownBack, 1); // its own way out ran, not a pop beside it
    // The page must be destroyed, not just taken off the stack. Waiting runs the event loop, which
    // gives a deferred deletion the chance to happen.
    QTRY_VERIFY(!page);
}

void TestPageLeaving::aPageComingBackHoldsTheKeyboard_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<Leave>("leave");
    // Three fates of the opener and two keys make six rows. The test body matches these words:
    // hidden and deleted change the button, while kept leaves it alone and adds the check that the
    // focus returns to that very button.
    for (const char* opener : { "kept", "hidden", "deleted" }) {
        QTest::addRow("opener %s, Escape", opener) << QString::fromLatin1(opener) << Leave::escape;
        QTest::addRow("opener %s, Alt+Left", opener) << QString::fromLatin1(opener) << Leave::altLeft;
    }
}

// Back from a record, the list page holds the keyboard again, on a widget the user sees, whatever
// became of the row that opened the record (the list read again): Escape and Alt+Left leave it at
// once, no Tab needed first.
void TestPageLeaving::aPageComingBackHoldsTheKeyboard()
{
    QFETCH(QString, opener);
    QFETCH(Leave, leave);
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    // A field outside the navigator that can take the keyboard. Should the focus slip out of the
    // stack on the way back, it may land here, and the object name then shows up in the failure
    // message.
    auto* sidebar = new QLineEdit(&window);
    sidebar->setObjectName(QStringLiteral("sidebarSearch"));
    auto* navigator = new Navigator(&window);
    row->addWidget(sidebar);
    row->addWidget(navigator, 1);
    window.resize(900, 600);
    navigator->push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto list = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(list.get());
    column->addWidget(new QLineEdit(list.get()));
    // A QPointer, because the deleted case destroys the button while the test still holds it.
    QPointer<QPushButton> open = new QPushButton(QStringLiteral("Voir"), list.get());
    column->addWidget(open);
    navigator->push(std::move(list), QStringLiteral("list"));
    const QPointer<QWidget> listPage = navigator->currentPage();
    // The opener needs the focus before the record is pushed, since this is the widget expected to
    // get it back in the kept case.
    open->setFocus();
    QTRY_VERIFY(open->hasFocus());

    int ownBack = 0;
    navigator->push(makePage(PageKind::bareColumn, Focus::lineEdit, &ownBack), QStringLiteral("record"));
    // Moves the keyboard off the list page for certain, so the later check cannot pass merely
    // because the focus never left the opener.
    navigator->currentPage()->findChild<QLineEdit*>()->setFocus();
    if (opener == QLatin1String("hidden"))
        open->hide();
    else if (opener == QLatin1String("deleted"))
        delete open;
    // Home, list and record make a depth of 3. This key takes the record off and leaves 2; the one
    // at the end takes the list off and leaves 1.
    pressInFocus(leave);
    QCOMPARE(navigator->depth(), 2);

    // Read straight after the pop, with no waiting, because the second key press relies on the
    // focus being there already.
    QWidget* keyboard = QApplication::focusWidget();
    QVERIFY2(keyboard && (keyboard == listPage || listPage->isAncestorOf(keyboard)) && keyboard->isVisible(),
        qPrintable(keyboard
                ? keyboard->metaObject()->className() + QStringLiteral(" ") + keyboard->objectName()
                : QStringLiteral("nothing")));
    if (opener == QLatin1String("kept"))
        QCOMPARE(keyboard, open.data());
    pressInFocus(leave);
    QCOMPARE(navigator->depth(), 1);
}

// Escape that closes something inside the page (an open drop-down) does only that.
void TestPageLeaving::escapeTakenInsideThePageStaysThere()
{
    Navigator navigator;
    navigator.resize(900, 600);
    navigator.push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    navigator.show();
    QApplication::setActiveWindow(&navigator);
    QVERIFY(QTest::qWaitForWindowActive(&navigator));
    int ownBack = 0;
    navigator.push(makePage(PageKind::bareColumn, Focus::comboBox, &ownBack), QStringLiteral("detail"));
    auto* combo = navigator.currentPage()->findChild<QComboBox*>();
    combo->setFocus();
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    // Sent to the popup's list and not to the combo box, as that is where a key lands while the
    // drop-down is open.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!combo->view()->isVisible());
    // Compared once the popup has closed: had the same Escape also reached the stack, detail would
    // be gone and the depth would be 1.
    QCOMPARE(navigator.depth(), 2);
}

// The page at the bottom of the stack has nowhere to go: no button, and the keys pass on.
void TestPageLeaving::theFirstPageStays()
{
    Navigator navigator;
    int ownBack = 0;
    navigator.push(makePage(PageKind::appBarWithoutBack, Focus::lineEdit, &ownBack), QStringLiteral("home"));
    navigator.show();
    QApplication::setActiveWindow(&navigator);
    QVERIFY(QTest::qWaitForWindowActive(&navigator));
    QVERIFY(!Navigator::backButtonOf(navigator.currentPage()));
    auto* field = navigator.currentPage()->findChild<QLineEdit*>();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(navigator.depth(), 1);
    // The result of goBack says whether a page was left: false here, true in the tests that go
    // back from a pushed page.
    QVERIFY(!navigator.goBack());

    // A page holding pages of its own (the supplier portal) has the key for its own way back; once
    // a page is pushed above it, the stack takes it again.
    int inside = 0;
    // The shortcut fires while the focus is on this page or a child of it, so the key sent to the
    // field reaches it. If a second active shortcut matched the same key, Qt would report the
    // press as ambiguous instead of emitting activated, and the count would stay at 0.
    auto* own = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), navigator.currentPage());
    own->setContext(Qt::WidgetWithChildrenShortcut);
    connect(own, &QShortcut::activated, [&inside] { ++inside; });
    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(inside, 1);
    navigator.push(makePage(PageKind::bareColumn, Focus::lineEdit, &ownBack), QStringLiteral("detail"));
    QTest::keyClick(navigator.currentPage()->findChild<QLineEdit*>(), Qt::Key_Left, Qt::AltModifier);
    // The push made it two pages and the key brings it back to one. The count staying at 1 shows
    // that the covered page's shortcut did not fire as well.
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(inside, 1);
}

// A page that must ask before it goes (a save pending) is asked on Escape too.
void TestPageLeaving::aLeaveGuardHoldsEscape()
{
    Navigator navigator;
    navigator.push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    navigator.show();
    QApplication::setActiveWindow(&navigator);
    QVERIFY(QTest::qWaitForWindowActive(&navigator));
    int ownBack = 0;
    navigator.push(
        makePage(PageKind::appBarWithoutBack, Focus::lineEdit, &ownBack), QStringLiteral("editor"));
    int asked = 0;
    // Set after the push, because the guard belongs to one page and currentPage returns that page
    // only then. Returning false refuses to let the page go.
    navigator.setLeaveGuard(navigator.currentPage(), [&asked] {
        ++asked;
        return false;
    });
    auto* field = navigator.currentPage()->findChild<QLineEdit*>();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    // One key press must ask exactly once, and the refusal must leave both pages on the stack.
    QCOMPARE(asked, 1);
    QCOMPARE(navigator.depth(), 2);
}

// An editor shows a spinner while it loads, then its form with a bar of its own: one way back at
// a time, and the editor's own is the one Escape presses.
void TestPageLeaving::aBarBuiltOnceLoadedTakesBackTheStandIn()
{
    Navigator navigator;
    navigator.resize(900, 600);
    navigator.push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    navigator.show();
    auto page = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(page.get());
    auto* loading = new QLabel(QStringLiteral("Chargement…"), page.get());
    column->addWidget(loading);
    // The unique_ptr is moved into the navigator on the next line; this bare pointer remains
    // usable as long as the page is on the stack.
    QWidget* editor = page.get();
    navigator.push(std::move(page), QStringLiteral("editor"));
    // So far the page holds nothing but a label, so the navigator supplies the button itself,
    // recognised by its object name.
    QAbstractButton* standIn = Navigator::backButtonOf(editor);
    QVERIFY(standIn);
    QCOMPARE(standIn->objectName(), Navigator::kStandInBack);

    int closed = 0;
    loading->hide();
    // The third argument is true, unlike in makePage, and the bar then has a back button of its
    // own to hand out.
    auto* bar = new PageAppBar(QStringLiteral("Modifier l'article"), {}, true, editor);
    auto* own = qobject_cast<BackButton*>(bar->backButton());
    QVERIFY(own);
    // The callback has to pop by itself. Counting first makes it possible to tell a leave through
    // this button from a bare pop, which would reach the same depth with closed still at 0.
    own->setLeaving([&closed, &navigator] {
        ++closed;
        navigator.pop();
    });
    column->addWidget(bar);
    bar->show();
    QTRY_VERIFY(own->isVisible());
    QVERIFY(!standIn->isVisible());
    QCOMPARE(Navigator::backButtonOf(editor), own);
    QVERIFY(navigator.goBack());
    QCOMPARE(closed, 1);
    QCOMPARE(navigator.depth(), 1);
}

void TestPageLeaving::aPageWithAHeaderTakesTheBackInIt_data()
{
    QTest::addColumn<bool>("header");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("header row") << true << Qt::LeftToRight;
    QTest::newRow("header row, right to left") << true << Qt::RightToLeft;
    QTest::newRow("no header: a strip") << false << Qt::LeftToRight;
}

// A page that opens with a header row of its own (a title, its actions) but no back gets the back
// at the start of that row, not in a strip above it; a page without one gets the strip.
void TestPageLeaving::aPageWithAHeaderTakesTheBackInIt()
{
    QFETCH(bool, header);
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    Navigator navigator;
    navigator.resize(900, 600);
    navigator.push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    navigator.show();
    auto page = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(page.get());
    // Both stay null when there is no header; the checks that use them are under the same
    // condition.
    QLabel* title = nullptr;
    QWidget* bar = nullptr;
    if (header) {
        bar = new QWidget(page.get());
        auto* row = new QHBoxLayout(bar);
        title = new QLabel(QStringLiteral("Nouveau contrat de vente"), bar);
        row->addWidget(title);
        row->addStretch(1);
        row->addWidget(new QPushButton(QStringLiteral("Valider le contrat"), bar));
        column->addWidget(bar);
    }
    auto* field = new QLineEdit(page.get());
    column->addWidget(field);
    QWidget* shown = page.get();
    navigator.push(std::move(page), QStringLiteral("contract"));
    QAbstractButton* back = Navigator::backButtonOf(shown);
    QVERIFY(back);
    QTRY_VERIFY(back->isVisible());
    // Made after the page's own stops, it still reads first on Tab.
    const QList<QWidget*> stops = tabStopsOf(shown);
    QVERIFY(!stops.isEmpty());
    QCOMPARE(stops.first(), back);
    // With a header the expected order is back, the action button, field; without one it is back,
    // field. The title is a label and takes no Tab.
    QCOMPARE(stops.last(), field);
    QWidget* strip = shown->findChild<QWidget*>(Navigator::kStandInBackBar);
    // No strip and a hidden strip count the same: with a header the left side must be false,
    // without one it must be true.
    QCOMPARE(bool(strip && strip->isVisible()), !header);
    if (header) {
        // Sharing the parent with the title also means that the positions compared below are in
        // the same coordinates.
        QCOMPARE(back->parentWidget(), bar);
        // Positions mean nothing until the layout has run; a title with a width is the sign that
        // it has.
        QTRY_VERIFY(title->width() > 0);
        // On the title's line, where reading starts.
        QVERIFY(back->geometry().intersects(QRect(0, title->y(), bar->width(), title->height())));
        // A horizontal layout is mirrored from right to left: reading then starts at the right
        // edge, so the back must have the larger x.
        if (direction == Qt::LeftToRight)
            QVERIFY(back->x() < title->x());
        else
            QVERIFY(back->x() > title->x());
    }
    QVERIFY(navigator.goBack());
    QTRY_COMPARE(navigator.depth(), 1);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// A page pushed while the keyboard is outside the stack (the sidebar's search) takes it on its own
// first stop, not on the back added before it.
void TestPageLeaving::theKeyboardStartsOnThePageNotOnTheBack()
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* sidebar = new QLineEdit(&window);
    auto* navigator = new Navigator(&window);
    row->addWidget(sidebar);
    row->addWidget(navigator, 1);
    window.resize(900, 600);
    navigator->push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    sidebar->setFocus();
    QTRY_VERIFY(sidebar->hasFocus());

    auto page = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(page.get());
    auto* field = new QLineEdit(page.get());
    column->addWidget(field);
    navigator->push(std::move(page), QStringLiteral("record"));
    // Makes sure there is a back to be skipped; without one, finding the focus on the field would
    // prove nothing.
    QCOMPARE(Navigator::backButtonOf(navigator->currentPage())->objectName(), Navigator::kStandInBack);
    QTRY_COMPARE(QApplication::focusWidget(), field);
}

// A wizard makes its header again at each step: the back goes into the new one.
void TestPageLeaving::aHeaderMadeAgainTakesTheBackAgain()
{
    Navigator navigator;
    navigator.resize(900, 600);
    navigator.push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    navigator.show();
    auto page = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(page.get());
    // An inner layout above the field keeps the header's place, so a header made later still lands
    // at the top and not beneath the field.
    auto* slot = new QVBoxLayout;
    column->addLayout(slot);
    auto* field = new QLineEdit(page.get());
    column->addWidget(field);
    const auto header = [&slot](QWidget* parent, const QString& title) {
        auto* bar = new QWidget(parent);
        auto* row = new QHBoxLayout(bar);
        row->addWidget(new QLabel(title, bar));
        slot->addWidget(bar);
        return bar;
    };
    QWidget* shown = page.get();
    QWidget* first = header(shown, QStringLiteral("Nouveau projet, étape 1"));
    navigator.push(std::move(page), QStringLiteral("wizard"));
    // The lookup is tested for null before its parent is read, since it can come back empty while
    // the back is not in place yet.
    QTRY_VERIFY(Navigator::backButtonOf(shown) && Navigator::backButtonOf(shown)->parentWidget() == first);

    first->hide();
    // Deletion waits for the event loop, so both headers exist for a while. A back that is still a
    // child of the old header when it goes is destroyed along with it, which is why each check
    // asks for the button anew and keeps no pointer.
    first->deleteLater();
    QWidget* second = header(shown, QStringLiteral("Nouveau projet, étape 2"));
    second->show();
    QTRY_VERIFY(Navigator::backButtonOf(shown) && Navigator::backButtonOf(shown)->parentWidget() == second);
    QVERIFY(Navigator::backButtonOf(shown)->isVisible());
    // findChild also finds hidden widgets, so this requires that no strip exists at all, not just
    // that none shows.
    QVERIFY(!shown->findChild<QWidget*>(Navigator::kStandInBackBar));
    // Exactly two stops, which also rules out a second back left over from the first header.
    QCOMPARE(tabStopsOf(shown), QList<QWidget*>({ Navigator::backButtonOf(shown), field }));
    QVERIFY(navigator.goBack());
    QTRY_COMPARE(navigator.depth(), 1);
}

QTEST_MAIN(TestPageLeaving)
#include "test_page_leaving.moc"

/*
 * Checks the frames that the till's views sit in: the layout mode chosen for a width, the shell
 * that rebuilds its view on a new mode, the keypad, the dialog surface and the focus of the
 * article field. The thresholds of 600 and 1100 run through most of it, so the rows sit right at
 * those edges. DialogOver records each call of its body builder, which lets a test tell a rebuild
 * from a mere resize. Geometry settles through the event loop, so the tests wait for exposure or
 * retry before they measure.
 */
#include "core/theme/app_theme.h"
#include "features/pos/presentation/layout/article_focus.h"
#include "features/pos/presentation/layout/pos_layout_spec.h"
#include "features/pos/presentation/layout/pos_responsive_shell.h"
#include "features/pos/presentation/widgets/pos_numpad.h"
#include "features/pos/presentation/widgets/pos_responsive_dialog_surface.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace zantiro;

Q_DECLARE_METATYPE(PosLayoutMode)

namespace {

// A dialog over a window of that width, with a text field in its body and the actions given.
struct DialogOver {
    // Parent of the dialog, which it deletes; `dialog` and `field` are plain pointers into that
    // tree and own nothing.
    QWidget window;
    PosResponsiveDialogSurface* dialog = nullptr;
    QLineEdit* field = nullptr;
    int bodyBuilds = 0;
    // The mode passed at each build, in order, so the last entry is the layout now on view.
    QList<PosLayoutMode> builtFor;

    // The height is always 800, and the height checks below count from it. The default maxWidth of
    // 468 is the dialog width expected in the 1400 row.
    DialogOver(int width,
        const QStringList& actionLabels = { QStringLiteral("Annuler"), QStringLiteral("Ouvrir") },
        double maxWidth = 468)
    {
        window.resize(width, 800);
        window.show();
        QList<QAbstractButton*> actions;
        for (const QString& label : actionLabels)
            actions.append(new QPushButton(label));
        // The body builder captures `this` and runs again at later mode changes, so the fixture
        // must stay in place as long as the dialog lives.
        dialog = new PosResponsiveDialogSurface(
            PosResponsiveDialogSurface::Options {
                .title = QStringLiteral("Ouverture de caisse"),
                .boldTitle = true,
                .bodyBuilder = [this](QWidget* parent, const PosLayoutSpec& spec) -> QWidget* {
                    ++bodyBuilds;
                    builtFor.append(spec.mode);
                    // Made once and handed back at later builds; a new field each time would lose
                    // the text typed before a threshold was crossed.
                    if (!field)
                        field = new QLineEdit(parent);
                    return field;
                },
                .actions = actions,
                .expandedMaxWidth = maxWidth,
                .frameKey = QStringLiteral("pos-cash-open-dialog"),
            },
            &window);
        dialog->show();
    }
    // Works out the mode from the one panel that exists, by name; an empty string means that no
    // panel was found.
    QString modeKey() const
    {
        const QWidget* panel = dialog->findChild<QWidget*>(QStringLiteral("pos-responsive-dialog-compact"));
        if (panel)
            return panel->objectName();
        panel = dialog->findChild<QWidget*>(QStringLiteral("pos-responsive-dialog-medium"));
        if (panel)
            return panel->objectName();
        panel = dialog->findChild<QWidget*>(QStringLiteral("pos-responsive-dialog-expanded"));
        return panel ? panel->objectName() : QString();
    }
};

} // namespace

class TestPosFrames : public QObject {
    Q_OBJECT

private slots:
    // The look is the app's: the theme's roles draw the till's views.
    void initTestCase() { AppTheme::apply(*qApp); }
    void modeByWidth_data();
    void modeByWidth();
    void shellRebuildsOnANewMode();
    void numpadKeysAndHeights_data();
    void numpadKeysAndHeights();
    void numpadCallsOncePerPress();
    void numpadKeepsItsOrderRightToLeft();
    void dialogFollowsTheRoomOffered_data();
    void dialogFollowsTheRoomOffered();
    void dialogRebuildsItsBodyAcrossAThresholdKeepingTheText();
    void longActionsWrapToTheEnd();
    void dialogStandsAboveTheKeyboard_data();
    void dialogStandsAboveTheKeyboard();
    void articleFocusGoesToTheLastBar();
};

// Each threshold belongs to the wider mode: 599.9 is compact and 600 is already medium.
void TestPosFrames::modeByWidth_data()
{
    QTest::addColumn<double>("width"); // infinity: unbounded
    QTest::addColumn<PosLayoutMode>("mode");
    QTest::newRow("599.9") << 599.9 << PosLayoutMode::compact;
    QTest::newRow("600") << 600.0 << PosLayoutMode::medium;
    QTest::newRow("1099.9") << 1099.9 << PosLayoutMode::medium;
    QTest::newRow("1100") << 1100.0 << PosLayoutMode::expanded;
    QTest::newRow("unbounded") << std::numeric_limits<double>::infinity() << PosLayoutMode::expanded;
}

void TestPosFrames::modeByWidth()
{
    QFETCH(double, width);
    // The column holds plain doubles, so infinity marks the unbounded case and becomes the nullopt
    // that forWidth takes.
    const std::optional<double> offered = std::isinf(width) ? std::nullopt : std::optional(width);
    QTEST(PosLayoutSpec::forWidth(offered).mode, "mode");
}

void TestPosFrames::shellRebuildsOnANewMode()
{
    QList<PosLayoutMode> built;
    PosResponsiveShell shell([&built](QWidget* parent, const PosLayoutSpec& spec) -> QWidget* {
        built.append(spec.mode);
        return new QLabel(posLayoutModeName(spec.mode), parent);
    });
    shell.resize(1200, 700);
    shell.show();
    QTRY_COMPARE(shell.spec().mode, PosLayoutMode::expanded);
    // Counted from here, so the check does not depend on how many builds the first showing took.
    const qsizetype builds = built.size();
    shell.resize(1150, 700); // same mode: the view stays
    QTRY_COMPARE(shell.width(), 1150);
    QCOMPARE(built.size(), builds);
    shell.resize(900, 700);
    QTRY_COMPARE(shell.spec().mode, PosLayoutMode::medium);
    QCOMPARE(built.last(), PosLayoutMode::medium);
    QCOMPARE(qobject_cast<QLabel*>(shell.view())->text(), QStringLiteral("medium"));
    // Read without retrying: the old label must have left the shell by the time the new mode is
    // reported.
    QCOMPARE(shell.findChildren<QLabel*>().size(), 1); // the old view went
}

// In compact and medium the key height is fixed whatever the width, 56 at both 300 and 700; in
// expanded it follows the width of the key.
void TestPosFrames::numpadKeysAndHeights_data()
{
    QTest::addColumn<PosLayoutMode>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("keyHeight"); // 0: width / 1.2 of a cell
    QTest::newRow("compact") << PosLayoutMode::compact << 320 << 52;
    QTest::newRow("medium narrow") << PosLayoutMode::medium << 300 << 56;
    QTest::newRow("medium wide") << PosLayoutMode::medium << 700 << 56;
    QTest::newRow("expanded narrow") << PosLayoutMode::expanded << 320 << 0;
    QTest::newRow("expanded wide") << PosLayoutMode::expanded << 640 << 0;
}

void TestPosFrames::numpadKeysAndHeights()
{
    QFETCH(PosLayoutMode, mode);
    QFETCH(int, width);
    QFETCH(int, keyHeight);
    PosNumpad pad({ .onKey = {},
        .background = Qt::black,
        .keyColor = Qt::darkGray,
        .textColor = Qt::white,
        .spec = PosLayoutSpec { mode } });
    // The height depends on the width, so both must come from the same figure or the keys would be
    // measured in a pad of the wrong shape.
    pad.resize(width, pad.heightForWidth(width));
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    QVERIFY(pad.findChild<QWidget*>(QStringLiteral("pos-payment-numpad")));

    QStringList keys;
    // The children come in the order they were added, so this list also checks the order of the
    // keys.
    const QList<QPushButton*> buttons = pad.findChildren<QPushButton*>();
    for (const QPushButton* b : buttons)
        keys << b->objectName();
    QCOMPARE(keys,
        QStringList({ "pos-numpad-key-7", "pos-numpad-key-8", "pos-numpad-key-9", "pos-numpad-key-4",
            "pos-numpad-key-5", "pos-numpad-key-6", "pos-numpad-key-1", "pos-numpad-key-2",
            "pos-numpad-key-3", "pos-numpad-key-0", "pos-numpad-key-,", "pos-numpad-key-C" }));
    QPushButton* seven = pad.key(QStringLiteral("7"));
    // The keys have no size until the layout has run, and the ratio below divides by the height.
    QTRY_VERIFY(seven->width() > 0);
    if (keyHeight) {
        QCOMPARE(seven->height(), keyHeight);
    } else {
        // The margin of 0.05 takes in rounding to whole pixels: a key 100 wide would be 83 high,
        // which gives 1.205.
        const double ratio = double(seven->width()) / seven->height();
        QVERIFY2(std::abs(ratio - 1.2) < 0.05, qPrintable(QString::number(ratio)));
    }
    // "C" stands out in red, the theme's danger colour; every other key has the key colour.
    QVERIFY(pad.key(QStringLiteral("C"))
                ->styleSheet()
                .contains(AppTheme::toneColor(Tone::danger).name(QColor::HexArgb)));
    // The colour is looked up as #AARRGGBB text, so the style sheet must write it with its alpha
    // for this to match.
    QVERIFY(seven->styleSheet().contains(QColor(Qt::darkGray).name(QColor::HexArgb)));
}

void TestPosFrames::numpadCallsOncePerPress()
{
    QStringList pressed;
    PosNumpad pad({ .onKey = [&pressed](const QString& key) { pressed << key; },
        .background = Qt::black,
        .keyColor = Qt::darkGray,
        .textColor = Qt::white,
        .spec = PosLayoutSpec::medium });
    pad.show();
    // The comma is pressed twice in a row and must be reported twice: the pad passes keys on and
    // leaves it to the receiver to judge them.
    for (const QString& key :
        { QStringLiteral("1"), QStringLiteral(","), QStringLiteral(","), QStringLiteral("C") })
        QTest::mouseClick(pad.key(key), Qt::LeftButton);
    QCOMPARE(pressed, QStringList({ "1", ",", ",", "C" }));
}

// A keypad reads as a calculator's in every language: 7 8 9 from the left, "C" at the bottom right.
void TestPosFrames::numpadKeepsItsOrderRightToLeft()
{
    QWidget window;
    // Set on the parent before the pad is made, so a pad that followed its parent's direction
    // would come out mirrored.
    window.setLayoutDirection(Qt::RightToLeft);
    auto* pad = new PosNumpad({ .onKey = {},
                                  .background = Qt::black,
                                  .keyColor = Qt::darkGray,
                                  .textColor = Qt::white,
                                  .spec = PosLayoutSpec::medium },
        &window);
    window.resize(320, pad->heightForWidth(320));
    // The window has no layout, so the pad has to be given its size by hand.
    pad->resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(pad->key(QStringLiteral("9"))->width() > 0);
    const auto x = [&](const char* key) { return pad->key(QString::fromLatin1(key))->x(); };
    QVERIFY(x("7") < x("8"));
    QVERIFY(x("8") < x("9"));
    QVERIFY(x("0") < x(","));
    QVERIFY(x(",") < x("C"));
}

// Compact fills the window, with square corners. The wider modes leave a margin on both sides,
// hence 2 * margin, until the maximum width of 468 takes over at 1400. The actions are 48 high, or
// 40 in expanded.
void TestPosFrames::dialogFollowsTheRoomOffered_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<int>("dialogWidth");
    QTest::addColumn<int>("actionHeight");
    const int margin = PosResponsiveDialogSurface::kMargin;
    QTest::newRow("599: compact, the whole window")
        << 599 << "pos-responsive-dialog-compact" << false << 599 << 48;
    QTest::newRow("600: medium, with a margin")
        << 600 << "pos-responsive-dialog-medium" << true << 600 - 2 * margin << 48;
    QTest::newRow("1099: medium") << 1099 << "pos-responsive-dialog-medium" << true << 1099 - 2 * margin
                                  << 48;
    QTest::newRow("1400: expanded, no wider than its maximum")
        << 1400 << "pos-responsive-dialog-expanded" << true << 468 << 40;
}

void TestPosFrames::dialogFollowsTheRoomOffered()
{
    QFETCH(int, width);
    QFETCH(int, dialogWidth);
    DialogOver d(width);
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog));
    QCOMPARE(d.dialog->objectName(), QStringLiteral("pos-cash-open-dialog"));
    QTEST(d.modeKey(), "key");
    QTEST(d.dialog->roundedCorners(), "rounded");
    QCOMPARE(d.dialog->width(), dialogWidth);
    // Rounded corners and the margin go together, so the one, checked just above, tells which
    // height to expect.
    const int margin = d.dialog->roundedCorners() ? PosResponsiveDialogSurface::kMargin : 0;
    QCOMPARE(d.dialog->height(), 800 - 2 * margin); // the body fills what the title and actions leave
    // The body holds a line edit and no buttons of its own, so the push buttons found here are the
    // actions.
    for (QPushButton* action : d.dialog->findChildren<QPushButton*>())
        QTEST(action->minimumHeight(), "actionHeight");
    const QLabel* title = d.dialog->findChild<QLabel*>(QStringLiteral("pos-dialog-title"));
    QVERIFY(title->font().bold());
    QVERIFY(title->alignment() & Qt::AlignLeft);
}

void TestPosFrames::dialogRebuildsItsBodyAcrossAThresholdKeepingTheText()
{
    DialogOver d(1200);
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog));
    // Opening builds the body exactly once, with the final mode; a first build for some other size
    // would show as an extra entry.
    QCOMPARE(d.builtFor, QList<PosLayoutMode>({ PosLayoutMode::expanded }));
    QTest::keyClicks(d.field, QStringLiteral("120,5"));

    // 900 lies between the two thresholds and 500 below the first, so each resize crosses one of
    // them.
    d.window.resize(900, 800);
    QTRY_COMPARE(d.modeKey(), QStringLiteral("pos-responsive-dialog-medium"));
    QCOMPARE(d.builtFor.last(), PosLayoutMode::medium);
    QCOMPARE(d.field->text(), QStringLiteral("120,5"));
    d.window.resize(500, 800);
    QTRY_COMPARE(d.modeKey(), QStringLiteral("pos-responsive-dialog-compact"));
    QCOMPARE(d.dialog->width(), 500);
    QCOMPARE(d.field->text(), QStringLiteral("120,5"));
}

// At 360 the three labels can't share one line, so at least the last must drop below the first.
void TestPosFrames::longActionsWrapToTheEnd()
{
    DialogOver d(360,
        { QStringLiteral("Annuler cette opération"), QStringLiteral("Imprimer le ticket de clôture"),
            QStringLiteral("Valider la clôture maintenant") });
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog));
    const QList<QPushButton*> actions = d.dialog->findChildren<QPushButton*>();
    QCOMPARE(actions.size(), 3);
    QTRY_VERIFY(actions.last()->y() > actions.first()->y()); // a second line
    const QWidget* row = actions.last()->parentWidget();
    // What is left to the right of the last button; one pixel is allowed for rounding.
    QVERIFY(row->width() - (actions.last()->x() + actions.last()->width()) <= 1); // aligned to the end
}

void TestPosFrames::dialogStandsAboveTheKeyboard_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    QTest::newRow("compact, the whole room above it") << 599 << 0;
    QTest::newRow("expanded, with its margin") << 1400 << int(PosResponsiveDialogSurface::kMargin);
}

// The on-screen keyboard takes the bottom of the window: the dialog keeps its top and width, and
// its bottom edge stays above the keyboard; it comes back down once the keyboard goes.
void TestPosFrames::dialogStandsAboveTheKeyboard()
{
    QFETCH(int, width);
    QFETCH(int, margin);
    DialogOver d(width);
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog));
    QCOMPARE(d.dialog->bottomInset(), 0); // a desktop has no such keyboard
    // Kept to compare with twice: top and width while the dialog is lifted, then the whole
    // rectangle once it is back.
    const QRect before = d.dialog->geometry();
    QTest::keyClicks(d.field, QStringLiteral("42"));

    // Gives the inset by hand, as no on-screen keyboard opens here.
    d.dialog->setBottomInset(300);
    QTRY_COMPARE(d.dialog->lift(), 300);
    const QRect lifted = d.dialog->geometry();
    QCOMPARE(lifted.top(), before.top());
    QCOMPARE(lifted.width(), before.width());
    // At 599 there is no margin, so 800 - 300 leaves 500; at 1400 the margin comes off at both top
    // and bottom.
    QCOMPARE(d.dialog->height(), 800 - 300 - 2 * margin);
    // QRect::bottom is the last row inside the rectangle, so 1 is added to get the edge. The
    // dialog's geometry is in screen coordinates, so the window's own position is taken off.
    const int bottomInWindow = lifted.bottom() + 1 - d.window.mapToGlobal(QPoint(0, 0)).y();
    QCOMPARE(bottomInWindow, 800 - 300 - margin);
    QCOMPARE(d.field->text(), QStringLiteral("42"));

    // A negative inset counts as none; taken as it is, it would push the dialog's edge below where
    // it stood.
    d.dialog->setBottomInset(-20); // no keyboard, whatever the platform says
    QTRY_COMPARE(d.dialog->lift(), 0);
    QCOMPARE(d.dialog->geometry(), before);
}

void TestPosFrames::articleFocusGoesToTheLastBar()
{
    ArticleFocus::focusArticleField(); // no bar yet: nothing, no failure
    QCOMPARE(ArticleFocus::field(), nullptr);

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    column->addWidget(first);
    column->addWidget(other);
    window.show();
    // A widget has the focus only while its window is active, so the checks below would fail
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ArticleFocus::attach(first);
    {
        // On the stack inside this block so that it is destroyed at the closing brace, while the
        // window and the other fields live on.
        QLineEdit second(&window);
        column->addWidget(&second);
        second.show();
        ArticleFocus::attach(&second); // a second bar shares the node
        // Moves the focus elsewhere first, so that finding it in `second` shows that the call put
        // it there.
        other->setFocus();
        ArticleFocus::focusArticleField();
        QTRY_VERIFY(second.hasFocus());
    }
    // `first` was attached too and still exists, but the focus does not fall back to it.
    QCOMPARE(ArticleFocus::field(), nullptr); // the bar went: nothing left to focus
    other->setFocus();
    ArticleFocus::focusArticleField();
    QVERIFY(other->hasFocus());
}

QTEST_MAIN(TestPosFrames)
#include "test_pos_frames.moc"

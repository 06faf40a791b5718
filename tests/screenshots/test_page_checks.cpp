// The gallery's checks find what they look for on planted pages, and nothing on sound ones: a
// check that stops finding lets every page pass.
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/section_card.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/ui/app_behaviour.h"
#include "core/ui/focus_ring.h"
#include "figure_forms.h"
#include "focus_marks.h"
#include "page_checks.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// A page of 400 x 300 with one label of the given width.
std::unique_ptr<QWidget> pageWithLabel(const QString& text, int width)
{
    // The label belongs to the page, and the caller must hold the returned pointer while it
    // checks. No layout is used, so the label keeps the given width even where its text needs
    // more, which is how a cut figure is planted.
    auto page = std::make_unique<QWidget>();
    page->resize(400, 300);
    auto* label = new QLabel(text, page.get());
    label->setGeometry(10, 10, width, 30);
    page->show();
    return page;
}

// Scaling x by -1 flips the picture left to right and leaves its height alone. The result is a
// fixed 24 x 24 pixmap.
QIcon mirrored(const QIcon& icon)
{
    return QIcon(icon.pixmap(24, 24).transformed(QTransform::fromScale(-1, 1)));
}

// A tile that paints its figure itself, as the charts and key-figure tiles do.
class PaintedFigure : public QWidget {
public:
    // The text stays in a private member with no property or getter, so a check can learn of it
    // only from what is painted.
    PaintedFigure(const QString& text, QWidget* parent)
        : QWidget(parent)
        , m_text(text)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// A control that takes Tab and paints the same with or without the keyboard: no mark at all.
class Unmarked : public QWidget {
public:
    explicit Unmarked(QWidget* parent)
        : QWidget(parent)
    {
        // StrongFocus accepts both Tab and a click; a plain QWidget accepts neither.
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(120, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // hasFocus is never asked here, so this paint code gives the same face in both states.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Sans marque"));
    }
};

// A control whose only sign of the keyboard is a darker tint, as a painted chip's was.
class Tinted : public Unmarked {
public:
    using Unmarked::Unmarked;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor fill = AppTheme::colors().primary;
        // 51 of 255 is 20 % opacity and 26 about 10 %, so gaining the keyboard only doubles a
        // faint tint.
        fill.setAlpha(hasFocus() ? 51 : 26);
        // White goes down first because the tint is translucent; the two states then differ by the
        // tint alone, not by what lay beneath.
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(rect(), fill);
    }
};

// A page of one stop of the kind named, on the app's theme and behaviour.
QWidget* stopOfKind(const QString& kind, QWidget* page)
{
    // The kinds are the strings of focusMark_data. The returned widget is a child of the page,
    // which deletes it, and the caller still has to place it in a layout.
    if (kind == QLatin1String("field"))
        return new QLineEdit(page);
    if (kind == QLatin1String("button"))
        return new QPushButton(QStringLiteral("Enregistrer"), page);
    if (kind == QLatin1String("tool button")) {
        auto* button = new QToolButton(page);
        button->setIcon(AppIcons::icon(AppIcon::close));
        button->setToolTip(QStringLiteral("Fermer"));
        return button;
    }
    if (kind == QLatin1String("row menu"))
        return rowMenuButton(QStringLiteral("Actions"), QStringLiteral("rowMenu"), page);
    if (kind == QLatin1String("check box"))
        return new QCheckBox(QStringLiteral("Actif"), page);
    if (kind == QLatin1String("chip")) {
        auto* chip = new QPushButton(QStringLiteral("Article vendable"), page);
        setRole(chip, Role::chip);
        setTone(chip, Tone::success);
        return chip;
    }
    if (kind == QLatin1String("tile")) {
        auto* tile = new QFrame(page);
        setRole(tile, Role::panel);
        // A QFrame takes no focus by itself, so without this the tile would be no Tab stop and its
        // row would test nothing.
        tile->setFocusPolicy(Qt::StrongFocus);
        tile->setFixedSize(200, 80);
        return tile;
    }
    if (kind == QLatin1String("list")) {
        // Needs no focus policy of its own: Qt's scroll areas accept Tab by default.
        auto* list = new QScrollArea(page);
        list->setFixedSize(200, 120);
        return list;
    }
    if (kind == QLatin1String("painted"))
        return new Unmarked(page);
    // Whatever name matched nothing above ends here, so a mistyped kind in a data row would
    // silently test the tinted control.
    return new Tinted(page);
}

} // namespace

// Lets a list of forms travel through a test data column and come back out of QFETCH. The macro
// has to stand outside the namespaces, hence the full name.
Q_DECLARE_METATYPE(QList<zantiro::test::FigureForm>)

class TestPageChecks : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and their data functions, so the icons made in
    // arrowDirection_data and the colours read by Tinted already come from the applied theme.
    void initTestCase() { AppTheme::apply(*qApp); }

    // Each row plants one label on a 400 pixel page. The date fits its 300 pixels, yet counts as
    // cut because the ellipsis is already in its text. The word at 20 pixels is cut as well, but
    // holds no digit and must not be reported.
    void figureCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        QTest::newRow("money whole") << "255 000,000 TND" << 300 << false;
        QTest::newRow("money cut") << "255 000,000 TND" << 40 << true;
        QTest::newRow("date cut by the page") << "2026-04-…" << 300 << true;
        QTest::newRow("a word without figure") << "Encaissements" << 20 << false;
    }
    void figureCut()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, cut);
        const std::unique_ptr<QWidget> page = pageWithLabel(text, width);
        // Only whether something was found is compared, not the wording of the findings.
        QCOMPARE(!cutFigures(page.get()).isEmpty(), cut);
    }

    void figureForm_data()
    {
        using enum FigureForm;
        // An empty list means the text is in the app's own form. That form groups thousands with
        // the narrow no-break space U+202F, writes a decimal comma with three decimals, and puts
        // the no-break space U+00A0 before the currency.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<FigureForm>>("forms");
        QTest::newRow("the app's money")
            << QStringLiteral(u"1\u202F234,500\u00A0TND") << QList<FigureForm> {};
        QTest::newRow("the app's money, no currency")
            << QStringLiteral(u"25\u202F000,000") << QList<FigureForm> {};
        QTest::newRow("the app's date and time")
            << QStringLiteral("19/12/2026 15:00") << QList<FigureForm> {};
        // The point in 19.0 is accepted in front of a percent sign, while 0.903 further down is
        // reported for its point.
        QTest::newRow("a rate with a point") << QStringLiteral("TVA (19.0%)") << QList<FigureForm> {};
        // A bare whole number may stay ungrouped: 1250 passes here, but 25000 in front of TND is
        // reported as ungrouped.
        QTest::newRow("a whole count") << QStringLiteral("1250 articles") << QList<FigureForm> {};
        QTest::newRow("a point") << QStringLiteral("Disponible: 1000.000")
                                 << QList<FigureForm> { decimalPoint };
        QTest::newRow("a point, small") << QStringLiteral("0.903") << QList<FigureForm> { decimalPoint };
        QTest::newRow("not grouped") << QStringLiteral("Acompte 25000,000")
                                     << QList<FigureForm> { ungrouped };
        QTest::newRow("not grouped before the currency")
            << QStringLiteral(u"25000\u00A0TND") << QList<FigureForm> { ungrouped };
        QTest::newRow("two decimals")
            << QStringLiteral(u"15,00\u00A0TND") << QList<FigureForm> { twoDecimals };
        QTest::newRow("two decimals, grouped")
            << QStringLiteral(u"1\u202F234,50 TND") << QList<FigureForm> { twoDecimals };
        QTest::newRow("two decimals in dinars")
            << QStringLiteral("12,50 DT") << QList<FigureForm> { twoDecimals };
        // The .000 that ends the time belongs to the date and time: this row expects
        // serverDateTime alone, with no decimalPoint beside it.
        QTest::newRow("the server's date and time")
            << QStringLiteral("INITIAL • 2026-12-19 15:00:00.000") << QList<FigureForm> { serverDateTime };
        // Two forms in one text give two entries, and their order matters because the lists are
        // compared element by element: serverDateTime first, then decimalPoint for 1000.000.
        QTest::newRow("the server's date and time beside an amount") << QStringLiteral(
            "2026-12-19 15:00:00.000 • 1000.000") << QList<FigureForm> { serverDateTime, decimalPoint };
        QTest::newRow("the server's ISO date and time")
            << QStringLiteral("2026-04-15T09:20:00") << QList<FigureForm> { serverDateTime };
    }
    void figureForm()
    {
        QFETCH(QString, text);
        QFETCH(QList<FigureForm>, forms);
        // The whole list must match, so an extra, a missing or a repeated form fails the row.
        QCOMPARE(foreignFigureForms(text), forms);
    }

    // Whatever draws the figure, a label or a painted tile; a field the user types in writes it as
    // it reads it back.
    void figureFormDrawn_data()
    {
        // The names in the first column choose the widget in figureFormDrawn. Only the editable
        // field is expected to give no finding.
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<bool>("found");
        QTest::newRow("label") << QStringLiteral("label") << true;
        QTest::newRow("painted") << QStringLiteral("painted") << true;
        QTest::newRow("read-only field") << QStringLiteral("read-only field") << true;
        QTest::newRow("field") << QStringLiteral("field") << false;
    }
    void figureFormDrawn()
    {
        QFETCH(QString, drawn);
        QFETCH(bool, found);
        // One text for all the rows, a form that figureForm_data already expects to be foreign, so
        // the rows differ only in what draws it.
        const QString figure = QStringLiteral("1000.000");
        QWidget page;
        page.resize(400, 300);
        QWidget* shown = nullptr;
        if (drawn == QLatin1String("label")) {
            shown = new QLabel(figure, &page);
        } else if (drawn == QLatin1String("painted")) {
            shown = new PaintedFigure(figure, &page);
        } else {
            auto* field = new QLineEdit(figure, &page);
            // Both field rows come through here and differ in this flag alone, which shows that
            // being editable, not being a QLineEdit, is what exempts a field.
            field->setReadOnly(drawn == QLatin1String("read-only field"));
            shown = field;
        }
        shown->setGeometry(10, 10, 200, 30);
        page.show();
        const QStringList findings = foreignFigures(&page, QStringLiteral("a page"));
        // Exactly one finding is wanted: a figure reported twice, once as text and once as
        // painted, would fail here.
        QCOMPARE(findings.size(), found ? 1 : 0);
        if (found)
            QVERIFY2(findings.first().contains(figure), qPrintable(findings.first()));
        // A page that writes the point form on purpose.
        QVERIFY(foreignFigures(&page, QStringLiteral("sale_open")).isEmpty());
    }

    void tooWide_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("found");
        // The page is 400 wide. 10 + 380 ends at 390 and fits; 100 + 380 ends at 480; -40 starts
        // outside; 420 lies wholly beyond the edge.
        QTest::newRow("inside") << 10 << 380 << false;
        QTest::newRow("past the right edge") << 100 << 380 << true;
        QTest::newRow("before the left edge") << -40 << 100 << true;
        QTest::newRow("off to the right") << 420 << 30 << true;
    }
    void tooWide()
    {
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(bool, found);
        QWidget page;
        page.resize(400, 300);
        // The card fills the page exactly and is no finding itself. The label sits one level
        // deeper, so the check has to look below the page's direct children and measure against
        // the page.
        auto* card = new QWidget(&page);
        card->setGeometry(0, 0, 400, 300);
        (new QLabel(QStringLiteral("Budget"), card))->setGeometry(left, 10, width, 30);
        page.show();
        QCOMPARE(!widgetsTooWide(&page).isEmpty(), found);
    }

    // Content wider than a viewport shows as a scroll bar, or as a fault when the bar is off.
    void scrollArea_data()
    {
        QTest::addColumn<int>("contentWidth");
        QTest::addColumn<bool>("barAllowed");
        QTest::addColumn<bool>("scrollBar");
        QTest::addColumn<bool>("tooWide");
        // The page is 400 wide, so a content of 200 fits and one of 900 does not. The last two
        // columns are never both true: the same 900 is a scroll bar when one is allowed and a
        // widget too wide when not.
        QTest::newRow("fits") << 200 << true << false << false;
        QTest::newRow("scrolls sideways") << 900 << true << true << false;
        QTest::newRow("clipped, its bar off") << 900 << false << false << true;
    }
    void scrollArea()
    {
        QFETCH(int, contentWidth);
        QFETCH(bool, barAllowed);
        QFETCH(bool, scrollBar);
        QFETCH(bool, tooWide);
        QWidget page;
        page.resize(400, 300);
        auto* area = new QScrollArea(&page);
        area->setGeometry(0, 0, 400, 300);
        // A resizable area stretches its content to the viewport but not below the content's
        // minimum width, so 900 stays 900 and overflows.
        area->setWidgetResizable(true);
        if (!barAllowed)
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        content->setMinimumWidth(contentWidth);
        // The area takes ownership of the content, which was made without a parent.
        area->setWidget(content);
        page.show();
        // The bars depend on the laid out sizes, so the checks wait until the window is really
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(!horizontalScrollBars(&page).isEmpty(), scrollBar);
        QCOMPARE(!widgetsTooWide(&page).isEmpty(), tooWide);
    }

    void statusColumn_data()
    {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("found");
        // The view has three columns, the last one titled Statut. At 600 pixels it is in sight; at
        // 250 the columns run past the right edge, which relies on the header's default widths, as
        // no width is set here.
        QTest::newRow("shown") << 600 << false << false;
        QTest::newRow("hidden") << 600 << true << true;
        QTest::newRow("past the view") << 250 << false << true;
    }
    void statusColumn()
    {
        QFETCH(int, viewWidth);
        QFETCH(bool, hidden);
        QFETCH(bool, found);
        QWidget page;
        page.resize(700, 300);
        QStandardItemModel model(2, 3);
        model.setHorizontalHeaderLabels(
            { QStringLiteral("N°"), QStringLiteral("Client"), QStringLiteral("Statut") });
        auto* view = new QTableView(&page);
        view->setModel(&model);
        view->setGeometry(0, 0, viewWidth, 300);
        // With the bar off the view offers no sideways scroll bar, so a column beyond its edge
        // stays out of sight.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Columns count from 0, so 2 is Statut.
        view->setColumnHidden(2, hidden);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(!hiddenStatusColumns(&page).isEmpty(), found);
    }

    void backButton_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("found");
        // The size is used for both width and height: 36 pixels passes, 12 is reported.
        QTest::newRow("normal") << 36 << false;
        QTest::newRow("a dot") << 12 << true;
    }
    void backButton()
    {
        QFETCH(int, size);
        QFETCH(bool, found);
        QWidget page;
        page.resize(400, 300);
        auto* back = new QToolButton(&page);
        back->setObjectName(QStringLiteral("pageBack"));
        back->setIcon(AppIcons::icon(AppIcon::back));
        back->setGeometry(0, 0, size, size);
        page.show();
        QCOMPARE(!backButtonProblems(&page).isEmpty(), found);
        // Runs for both sizes: once hidden, the button must give this one message, and the 12
        // pixel one no complaint about its size beside it.
        back->hide();
        QCOMPARE(backButtonProblems(&page), QStringList { QStringLiteral("no visible back button") });
    }

    // A window with the page and a field beside it; the keyboard is given to one, or the window
    // is left inactive as a closed dialog leaves it on the offscreen platform.
    void keyboard_data()
    {
        // holder is the object name of the widget to receive the keyboard, and empty for none.
        // found is the exact message expected, where an empty string stands for no problem.
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("found");
        QTest::newRow("a field of the page") << "inside" << true << "";
        QTest::newRow("the page itself") << "page" << true << "";
        QTest::newRow("a field beside the page")
            << "beside" << true << "the keyboard is on QLineEdit \"beside\", outside the page";
        QTest::newRow("nothing") << "" << true << "nothing holds the keyboard";
        // The field inside the page is chosen first, so the missing active window is the only
        // thing wrong, and the message must name that rather than the keyboard.
        QTest::newRow("no active window") << "inside" << false << "no window is active";
    }
    void keyboard()
    {
        QFETCH(QString, holder);
        QFETCH(bool, active);
        QFETCH(QString, found);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* page = new QWidget(&window);
        page->setObjectName(QStringLiteral("page"));
        // A plain widget refuses the keyboard by default; the row that gives it to the page itself
        // needs this.
        page->setFocusPolicy(Qt::StrongFocus);
        auto* inside = new QLineEdit(page);
        inside->setObjectName(QStringLiteral("inside"));
        auto* beside = new QLineEdit(&window);
        beside->setObjectName(QStringLiteral("beside"));
        column->addWidget(page);
        column->addWidget(beside);
        window.show();
        window.activateWindow();
        // Focus reaches a widget only in an active window, so nothing is set before the window has
        // become active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The search covers the window's descendants, so it finds the page as well as the two
        // fields. An empty holder gives null, and then whichever widget took the keyboard on
        // activation has to let go of it.
        QWidget* target = holder.isEmpty() ? nullptr : window.findChild<QWidget*>(holder);
        if (target)
            target->setFocus(Qt::OtherFocusReason);
        else if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        // Compares the actual holder with the target, null included, and retries for a while, so
        // that the check below does not run on a focus change still under way.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        // The second window takes the activation and is then hidden. This comes after the focus
        // has settled, because activating another window moves the keyboard.
        if (!active) {
            QWidget dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            dialog.hide();
            QTRY_VERIFY(!QApplication::activeWindow());
        }
        QCOMPARE(keyboardProblems(page), found.isEmpty() ? QStringList() : QStringList { found });
    }

    // Each kind of stop the kit marks shows it plainly; one painting no mark, or only a tint, is
    // found and named.
    void focusMark_data()
    {
        // The kinds are those stopOfKind knows; tinted is the name that falls through to its last
        // line. It is also the one row that expects a finding.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("found");
        QTest::newRow("a field") << "field" << false;
        QTest::newRow("a push button") << "button" << false;
        QTest::newRow("a tool button") << "tool button" << false;
        QTest::newRow("a row's menu button") << "row menu" << false;
        QTest::newRow("a check box") << "check box" << false;
        QTest::newRow("a chip") << "chip" << false;
        QTest::newRow("a tile") << "tile" << false;
        QTest::newRow("a scroll area") << "list" << false;
        QTest::newRow("a control painting its own face") << "painted" << false;
        QTest::newRow("a control marking itself by a tint") << "tinted" << true;
    }
    void focusMark()
    {
        QFETCH(QString, kind);
        QFETCH(bool, found);
        // Called for each row, and again in noMarkByClick, on the same application object, so it
        // has to bear being installed repeatedly.
        installAppBehaviour(*qApp);
        QWidget page;
        page.resize(400, 300);
        auto* row = new QHBoxLayout(&page);
        QWidget* stop = stopOfKind(kind, &page);
        if (kind == QLatin1String("tinted"))
            markOwnFocus(stop); // it says it marks itself, and does so too faintly
        row->addWidget(stop);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QStringList problems = unmarkedStops(&page);
        if (found) {
            // One finding, and it must begin with the description of the planted stop, so a
            // complaint about another widget does not count as success.
            QCOMPARE(problems.size(), 1);
            QVERIFY2(problems.first().startsWith(describe(stop)), qPrintable(problems.first()));
        } else {
            QCOMPARE(problems, QStringList());
        }
    }

    // A click gives the keyboard without the ring: what the mouse user sees stays as it was.
    void noMarkByClick()
    {
        installAppBehaviour(*qApp);
        QWidget page;
        auto* row = new QHBoxLayout(&page);
        auto* button = new QToolButton(&page);
        button->setText(QStringLiteral("Ouvrir"));
        button->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(button);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // Activating the window may have given the button the keyboard already; the picture at
        // rest must be taken without it.
        button->clearFocus();
        const QImage rest = page.grab().toImage();
        button->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(button->hasFocus());
        // Pixel for pixel the same, although the button now has the keyboard.
        QCOMPARE(page.grab().toImage(), rest);
        // Setting focus on a widget that already has it does nothing, and the new reason would not
        // arrive. Clearing it first makes the Tab reason count.
        button->clearFocus();
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        // The counterpart that gives the test its worth: without it, a ring that is never drawn
        // would pass the comparison above.
        QVERIFY(page.grab().toImage() != rest);
    }

    // A two-column form (Bloc | Étage, Surface | Pièces), a list in a scroll area below it, its
    // choices and its buttons; Tab as made, or with a fault planted.
    void tabOrder_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("found");
        // With the first two fields swapped, Tab runs etage, bloc, surface. Only the step from
        // etage back to bloc goes against reading order, so one message is expected.
        const QString pair = QStringLiteral(
            "Tab goes from QLineEdit \"etage\" to QLineEdit \"bloc\", which reads before it");
        // With etage and pieces swapped, Tab runs bloc, pieces, surface, etage, then the scroll
        // area. Pieces to surface and surface to etage go back, hence two messages; the jump
        // forward from bloc to pieces is not reported.
        const QStringList rows { QStringLiteral("Tab goes from QLineEdit \"pieces\" to QLineEdit "
                                                "\"surface\", which reads before it"),
            QStringLiteral(
                "Tab goes from QLineEdit \"surface\" to QLineEdit \"etage\", which reads before it") };
        const QString choices = QStringLiteral("the choices QRadioButton \"admin\" «Administrateur» and "
                                               "QRadioButton \"cashier\" «Caissier» of one group are two "
                                               "Tab stops");
        const QString unchecked = QStringLiteral("Tab stops at the choice QRadioButton \"admin\" "
                                                 "«Administrateur», not at the checked QRadioButton "
                                                 "\"cashier\" «Caissier»");
        // Six cases in each of two directions give 12 rows. The expected messages are the same for
        // both, since in a mirrored page bloc stands on the right and is still read first.
        for (const bool rtl : { false, true }) {
            const QByteArray in = rtl ? " in Arabic" : " in French";
            QTest::newRow(QByteArray("reading order" + in).constData()) << rtl << QString() << QStringList();
            QTest::newRow(QByteArray("the second of a pair first" + in).constData())
                << rtl << "pair" << QStringList { pair };
            QTest::newRow(QByteArray("a row left for the next" + in).constData()) << rtl << "rows" << rows;
            QTest::newRow(QByteArray("a list's rows read in their own place" + in).constData())
                << rtl << "list" << QStringList();
            QTest::newRow(QByteArray("every choice a stop" + in).constData())
                << rtl << "choices" << QStringList { choices };
            QTest::newRow(QByteArray("the stop off the checked choice" + in).constData())
                << rtl << "unchecked" << QStringList { unchecked };
        }
    }
    void tabOrder()
    {
        QFETCH(bool, rtl);
        QFETCH(QString, fault);
        QFETCH(QStringList, found);
        QWidget page;
        // Set on the page, the direction is inherited by its children and mirrors the grid: column
        // 0 is then the right one.
        page.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        page.resize(600, 500);
        auto* column = new QVBoxLayout(&page);
        auto* grid = new QGridLayout;
        column->addLayout(grid);
        // Makes a named field and puts it in the grid. The name matters, as the expected messages
        // quote it.
        const auto field = [&](const char* name, int row, int col) {
            auto* edit = new QLineEdit(&page);
            edit->setObjectName(QLatin1String(name));
            grid->addWidget(edit, row, col);
            return edit;
        };
        QLineEdit* bloc = field("bloc", 0, 0);
        QLineEdit* etage = field("etage", 0, 1);
        QLineEdit* surface = field("surface", 1, 0);
        QLineEdit* pieces = field("pieces", 1, 1);
        auto* scroll = new QScrollArea(&page);
        scroll->setWidgetResizable(true);
        auto* rows = new QWidget;
        auto* inRows = new QVBoxLayout(rows);
        QList<QToolButton*> rowButtons;
        // Three buttons of at least 150 pixels need 450 or more, which the area cannot show in a
        // page of 500 that also holds the form, the choices and the button.
        for (int i = 0; i < 3; ++i) {
            auto* button = new QToolButton(rows);
            button->setObjectName(QStringLiteral("row%1").arg(i));
            button->setFocusPolicy(Qt::StrongFocus);
            button->setMinimumHeight(150); // more rows than the area shows
            inRows->addWidget(button);
            rowButtons << button;
        }
        scroll->setWidget(rows);
        column->addWidget(scroll);
        auto* admin = new QRadioButton(QStringLiteral("Administrateur"), &page);
        admin->setObjectName(QStringLiteral("admin"));
        auto* cashier = new QRadioButton(QStringLiteral("Caissier"), &page);
        cashier->setObjectName(QStringLiteral("cashier"));
        column->addWidget(admin);
        column->addWidget(cashier);
        auto* save = new QPushButton(QStringLiteral("Enregistrer"), &page);
        column->addWidget(save);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The two choices share a parent, so Qt treats them as one exclusive group and checking
        // one leaves the other unchecked.
        cashier->setChecked(true);
        admin->setFocusPolicy(Qt::ClickFocus); // one stop, at the checked choice, as the kit sets it
        // The order without a fault, as the page reads. The scroll area is a stop of its own,
        // ahead of the buttons within it.
        QList<QWidget*> order { bloc, etage, surface, pieces, scroll, rowButtons[0], rowButtons[1],
            rowButtons[2], admin, cashier, save };
        // Pair and rows change the list before it is applied; the other faults leave it alone and
        // change the scroll position or which choice accepts Tab.
        if (fault == QLatin1String("pair"))
            order.swapItemsAt(0, 1);
        else if (fault == QLatin1String("rows"))
            order.swapItemsAt(1, 3);
        else if (fault == QLatin1String("list")) // scrolled: the rows' places move, their order stays
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        else if (fault == QLatin1String("choices"))
            admin->setFocusPolicy(Qt::StrongFocus);
        else if (fault == QLatin1String("unchecked")) {
            // The policies trade places: Tab now stops at admin although cashier is checked. There
            // is still one stop in the group, so the message about two stops must not appear.
            admin->setFocusPolicy(Qt::StrongFocus);
            cashier->setFocusPolicy(Qt::ClickFocus);
        }
        // Each call puts the second widget right after the first, so the chain has to be built
        // from front to back. It needs all widgets in one window, which holds for the row buttons
        // once their container is in the scroll area.
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
        // Texts and their order must both match, so a finding beyond the planted fault fails the
        // row too.
        QCOMPARE(tabOrderProblems(&page), found);
    }

    // Two titled cards side by side, the first a row longer: each reads by its rows, the first card
    // before the second; Tab row by row across both goes back and forth between them.
    void cardsSideBySide_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<bool>("acrossCards");
        QTest::addColumn<QStringList>("found");
        // Across the cards Tab runs manager, owner, email, representative, director. Owner to
        // email and representative to director return to the first card and are reported; the two
        // steps into the second card go forward and are not.
        const QStringList back { QStringLiteral("Tab goes from QLineEdit \"owner\" in section_card to "
                                                "QLineEdit \"email\" in section_card, which reads before it"),
            QStringLiteral("Tab goes from QLineEdit \"representative\" in section_card to QLineEdit "
                           "\"director\" in section_card, which reads before it") };
        for (const bool rtl : { false, true }) {
            const QByteArray in = rtl ? " in Arabic" : " in French";
            QTest::newRow(QByteArray("card after card" + in).constData()) << rtl << false << QStringList();
            QTest::newRow(QByteArray("rows across the cards" + in).constData()) << rtl << true << back;
        }
    }
    void cardsSideBySide()
    {
        QFETCH(bool, rtl);
        QFETCH(bool, acrossCards);
        QFETCH(QStringList, found);
        QWidget page;
        page.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        page.resize(800, 400);
        auto* row = new QHBoxLayout(&page);
        // Keeps the fields by name, so that the Tab order further down can be written as a list of
        // names.
        QHash<QString, QLineEdit*> fields;
        // Builds one card from the names of its fields, one below the other, and adds it to the
        // row; the order of the calls is therefore the reading order of the cards.
        const auto card = [&](const QStringList& names) {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            for (const QString& name : names) {
                auto* edit = new QLineEdit(content);
                edit->setObjectName(name);
                column->addWidget(edit);
                fields.insert(name, edit);
            }
            auto* frame = new SectionCard(
                QStringLiteral("info"), Qt::blue, QStringLiteral("Carte"), QString(), content, &page);
            // Equal stretch gives both cards the same share of the width. Aligned to the top, each
            // keeps its own height, so the card of three fields stays taller than that of two.
            row->addWidget(frame, 1, Qt::AlignTop);
        };
        card({ QStringLiteral("manager"), QStringLiteral("email"), QStringLiteral("director") });
        card({ QStringLiteral("owner"), QStringLiteral("representative") });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QStringList order = acrossCards
            ? QStringList { QStringLiteral("manager"), QStringLiteral("owner"), QStringLiteral("email"),
                  QStringLiteral("representative"), QStringLiteral("director") }
            : QStringList { QStringLiteral("manager"), QStringLiteral("email"), QStringLiteral("director"),
                  QStringLiteral("owner"), QStringLiteral("representative") };
        // Links the neighbours of the list from first to last, each field being placed directly
        // after the one before it.
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(fields.value(order[i - 1]), fields.value(order[i]));
        QCOMPARE(tabOrderProblems(&page), found);
    }

    // The arrow is read as drawn on the screen, whichever direction the check first ran in.
    void arrowFollowsReading()
    {
        // One button and one icon serve both directions, so an answer remembered from the first
        // reading would show up as a wrong second one.
        QToolButton button;
        button.setIcon(AppIcons::icon(AppIcon::back));
        button.resize(36, 36);
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        // The full name is needed: this class has a slot called arrowDirection, which would hide
        // the free function.
        const int inArabic = zantiro::test::arrowDirection(&button);
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once
        // and the tests after it would run from right to left.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(inArabic, 1);
        QCOMPARE(zantiro::test::arrowDirection(&button), -1);
    }

    // Whatever its colour, the kit's arrow back points left and its mirror right.
    void arrowDirection_data()
    {
        QTest::addColumn<QIcon>("icon");
        QTest::addColumn<int>("direction");
        // -1 is left, 1 is right and 0 is no arrow. The white icons must give the same answer as
        // the default one, so the direction has to come from the shape and not from a dark colour.
        QTest::newRow("back") << AppIcons::icon(AppIcon::back) << -1;
        QTest::newRow("back, white") << AppIcons::icon(AppIcon::back, Qt::white) << -1;
        // Flipping the white arrow back turns the expected -1 into 1, which shows that the picture
        // itself is read and not which icon was asked for.
        QTest::newRow("back, mirrored") << mirrored(AppIcons::icon(AppIcon::back, Qt::white)) << 1;
        QTest::newRow("chevron left") << AppIcons::icon(AppIcon::chevronLeft) << -1;
        QTest::newRow("chevron right") << AppIcons::icon(AppIcon::chevronRight) << 1;
        QTest::newRow("not an arrow") << AppIcons::icon(AppIcon::print) << 0;
    }
    void arrowDirection()
    {
        QFETCH(QIcon, icon);
        QFETCH(int, direction);
        // The button is never shown, so the function has to work on one that is not on the screen;
        // the size is set by hand because no layout does it.
        QToolButton button;
        button.setIcon(icon);
        button.resize(36, 36);
        QCOMPARE(zantiro::test::arrowDirection(&button), direction);
    }
};

// Creates the application object that initTestCase relies on and runs the private slots. The moc
// file is included because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestPageChecks)
#include "test_page_checks.moc"

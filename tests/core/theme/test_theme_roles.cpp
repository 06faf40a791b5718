/*
 * Checks that the roles, tones and row states set on widgets give them the theme's look under the
 * application's real style sheet. The theme is applied once, before any test, and expected colours
 * and sizes are mainly read back from AppTheme, so a change of palette needs no change here. A
 * typical test builds a small window, sets the role, shows it, waits until it is exposed, then
 * reads the palette, the font or a grabbed picture. Translucent fills are grabbed through the
 * window, so that what lies under them is blended in as on the screen.
 */
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace zantiro;

// Both enums are columns of test data, which are stored by meta type.
Q_DECLARE_METATYPE(Role)
Q_DECLARE_METATYPE(Tone)

namespace {

// As the style sheet writes it: an alpha of 0 to 255.
QColor tinted(const QColor& color, double alpha)
{
    QColor out = color;
    // The alpha is rounded to a whole step so that it can be compared exactly with the palette's:
    // 0.12 gives 30.6, so 31, and 0.08 gives 20.4, so 20.
    out.setAlpha(qRound(alpha * 255));
    return out;
}

// Pixels of the image close to that colour (antialiased edges aside).
int pixelsNear(const QImage& image, const QColor& wanted, const QRect& within = {})
{
    // A null rectangle means the whole image. Any other is clipped to the image, so no pixel
    // outside is asked for; one lying wholly outside leaves an empty area and a count of 0. Only
    // red, green and blue are compared, not alpha.
    const QRect area = within.isNull() ? image.rect() : within & image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - wanted.red()) < 12 && qAbs(c.green() - wanted.green()) < 12
                && qAbs(c.blue() - wanted.blue()) < 12)
                ++count;
        }
    }
    return count;
}

// A label in a shown window of that direction, polished by the application's style sheet.
struct Shown {
    // Held by value and the parent of both widgets below, which it deletes with itself: the two
    // pointers are good for as long as this object lives.
    QWidget window;
    QLabel* label = nullptr;
    QFrame* frame = nullptr;

    // Builds the window without showing it, so that a test can set roles and tones first and have
    // them in place when the widgets are first polished.
    explicit Shown(Qt::LayoutDirection direction)
    {
        window.setLayoutDirection(direction);
        auto* column = new QVBoxLayout(&window);
        label = new QLabel(QStringLiteral("12 500,000 TND"), &window);
        frame = new QFrame(&window);
        frame->setMinimumSize(120, 40);
        column->addWidget(label);
        column->addWidget(frame);
        window.resize(300, 200);
    }
    // Gives the outcome back instead of verifying it here: a failed QVERIFY leaves its function
    // with a bare return, which only a void function allows. The calling test wraps this in its
    // own QVERIFY and stops there.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

// Each test builds its own widgets on the stack and leaves none behind. What they share is the
// applied theme, which none of them changes, so they can run singly or in any order.
class TestThemeRoles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyRuleNamesARoleOfTheType();
    void textRoleGivesTheThemesInkAndFont_data();
    void textRoleGivesTheThemesInkAndFont();
    void textLookHoldsUnderTheStyleSheet_data();
    void textLookHoldsUnderTheStyleSheet();
    void pillTakesItsTonesInkOnItsTint_data();
    void pillTakesItsTonesInkOnItsTint();
    void areaIsDrawnWithTheThemesFillAndEdge_data();
    void areaIsDrawnWithTheThemesFillAndEdge();
    void roleChangedOnAShownWidgetIsDrawnAgain();
    void listRowShowsItsState();
    void buttonTakesItsTone();
    void chipButtonKeepsItsToneOnItsTint_data();
    void chipButtonKeepsItsToneOnItsTint();
    void avatarIsARoundTileOfTheThemesSide();
    void denseButtonIsLowerThanTheThemesButton();
    void recentRowIsTintedInTheSuccessColour();
    void checkedTabIsUnderlined();
    void figureIsNeverNarrowerThanItsText();
    void menuEntryWithADangerToneIsRed();
    void highlightedEntryDrawsItsIconInTheHighlightedTextColour();
    void selectedListItemDrawsItsIconInTheHighlightedTextColour();
    void dialogButtonsReadCancelThenAction_data();
    void dialogButtonsReadCancelThenAction();
    void filterChipIsFilledInItsToneOnceSet_data();
    void filterChipIsFilledInItsToneOnceSet();
    void tableHeaderSectionsLieOnTheLightestSlate();
    void plainChoicesOpenUnderTheBox_data();
    void plainChoicesOpenUnderTheBox();
    void pageNumberIsFilledForThePageShownOnly();
    void fabToolButtonIsRoundOnThePrimaryColour();
    void optionButtonStartsItsWordsAtItsStart_data();
    void optionButtonStartsItsWordsAtItsStart();
};

// Qt Test runs this before the data functions as well as the tests, so the rows that read
// AppTheme's colours and sizes are built after the theme is applied.
void TestThemeRoles::initTestCase() { AppTheme::apply(*qApp); }

// The sheet names roles only through the type: a rule whose role the type lacks would style nothing.
void TestThemeRoles::everyRuleNamesARoleOfTheType()
{
    QSet<QString> names;
    QWidget widget;
    // Walks the enum by number, so caption must stay its first role with a look, bare its last,
    // and the values between them must have no gap. Each role is also written to a widget and read
    // back, which proves that setRole and roleOf agree.
    for (int i = int(Role::caption); i <= int(Role::bare); ++i) {
        const Role role = Role(i);
        QVERIFY2(!roleName(role).isEmpty(), qPrintable(QString::number(i)));
        names.insert(roleName(role));
        setRole(&widget, role);
        QCOMPARE(roleOf(&widget), role);
    }
    // The set drops duplicates, so two roles sharing a name would make it too small. The equality
    // also pins caption to the value 1: from 1 to bare there are exactly bare roles.
    QCOMPARE(names.size(), int(Role::bare));

    const QString sheet = qApp->styleSheet(); // the whole sheet, applied by initTestCase
    // No "[@" may be left in the sheet as applied; a failure prints the 60 characters from that
    // place on.
    const qsizetype unnamed = sheet.indexOf(QLatin1String("[@"));
    QVERIFY2(unnamed < 0, qPrintable(sheet.mid(unnamed, 60)));
    // The capture may be empty, so a selector written with an empty role name is matched as well,
    // and then fails the lookup, since every name in the set was found to be non-empty.
    static const QRegularExpression selector(QStringLiteral("themeRole=\"(\\w*)\""));
    int selectors = 0;
    for (QRegularExpressionMatchIterator it = selector.globalMatch(sheet); it.hasNext(); ++selectors) {
        const QString name = it.next().captured(1);
        QVERIFY2(names.contains(name), qPrintable(name));
    }
    // Without a single match the loop above would pass having checked nothing, for instance if the
    // sheet came to write its selectors in another form.
    QVERIFY(selectors > 0);
}

// Crosses each look with enabled and disabled and with both directions: 15 looks give 60 rows. The
// row's name carries all three parts, so a failure tells which combination broke.
void TestThemeRoles::textRoleGivesTheThemesInkAndFont_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<Tone>("tone");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    const AppColors& c = AppTheme::colors();
    const AppSizes& s = AppTheme::sizes();
    const int body = s.bodyFontPx;
    struct Row {
        const char* name;
        Role role;
        Tone tone;
        QColor ink;
        int pixelSize;
        int weight;
    };
    // The first eleven rows give each role its own ink with a neutral tone. The last four set a
    // tone, which must replace the ink while size and weight stay those of the role, or of a plain
    // label for Role::none.
    const Row rows[] = {
        { "caption", Role::caption, Tone::neutral, c.slate, s.captionPx, QFont::Normal },
        { "muted", Role::muted, Tone::neutral, c.slate, body, QFont::Normal },
        { "strong", Role::strong, Tone::neutral, c.textPrimary, body, QFont::Bold },
        { "column title", Role::columnTitle, Tone::neutral, c.textPrimary, s.captionPx, QFont::Bold },
        { "emphasis", Role::emphasis, Tone::neutral, c.textPrimary, body, QFont::DemiBold },
        { "section title", Role::sectionTitle, Tone::neutral, c.textPrimary, s.sectionTitlePx, QFont::Bold },
        { "dialog title", Role::dialogTitle, Tone::neutral, c.textPrimary, s.dialogTitlePx, QFont::Bold },
        { "page title", Role::pageTitle, Tone::neutral, c.ink, s.pageTitlePx, QFont::Bold },
        { "figure", Role::figure, Tone::neutral, c.ink, body, QFont::Bold },
        { "key figure", Role::keyFigure, Tone::neutral, c.ink, s.keyFigurePx, QFont::ExtraBold },
        { "error line", Role::errorLine, Tone::neutral, c.error, s.captionPx, QFont::Normal },
        // A tone colours a text of any role, and a plain label.
        { "figure owed", Role::figure, Tone::danger, c.toneDanger, body, QFont::Bold },
        { "caption paid", Role::caption, Tone::success, c.toneSuccess, s.captionPx, QFont::Normal },
        { "plain late", Role::none, Tone::warning, c.toneWarning, body, QFont::Normal },
        { "plain info", Role::none, Tone::info, c.info, body, QFont::Normal },
    };
    for (const Row& row : rows) {
        for (const bool enabled : { true, false }) {
            for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
                // Being disabled wins over both role and tone: a figure owed is expected in the
                // disabled colour, not in red, once its label is disabled.
                const QColor ink = enabled ? row.ink : c.disabled;
                QTest::addRow("%s %s %s", row.name, enabled ? "enabled" : "disabled",
                    direction == Qt::LeftToRight ? "ltr" : "rtl")
                    << row.role << row.tone << ink << row.pixelSize << row.weight << enabled << direction;
            }
        }
    }
}

void TestThemeRoles::textRoleGivesTheThemesInkAndFont()
{
    QFETCH(Role, role);
    QFETCH(Tone, tone);
    QFETCH(QColor, ink);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(bool, enabled);
    QFETCH(Qt::LayoutDirection, direction);
    Shown shown(direction);
    setRole(shown.label, role);
    setTone(shown.label, tone);
    shown.label->setEnabled(enabled);
    QVERIFY(shown.show());
    // A disabled label draws from the Disabled group of its palette. Reading the Active group
    // there would compare a colour that is not the one on the screen.
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    QCOMPARE(shown.label->palette().color(group, QPalette::WindowText), ink);
    QCOMPARE(shown.label->font().pixelSize(), pixelSize);
    QCOMPARE(shown.label->font().weight(), QFont::Weight(weight));
    // What is drawn is that ink: the label's darkest pixels are its colour over the window.
    if (enabled && ink.alpha() == 255)
        QVERIFY(pixelsNear(shown.label->grab().toImage(), ink) > 0);
}

// These sizes and weights are not taken from the theme: setTextLook is given them directly, so
// they show that a label keeps values the sheet knows nothing of.
void TestThemeRoles::textLookHoldsUnderTheStyleSheet_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        const char* side = direction == Qt::LeftToRight ? "ltr" : "rtl";
        QTest::addRow("figure bold %s", side) << 18 << int(QFont::Bold) << true << direction;
        QTest::addRow("note normal %s", side) << 11 << int(QFont::Normal) << true << direction;
        QTest::addRow("figure disabled %s", side) << 18 << int(QFont::Bold) << false << direction;
    }
}

void TestThemeRoles::textLookHoldsUnderTheStyleSheet()
{
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(bool, enabled);
    QFETCH(Qt::LayoutDirection, direction);
    Shown shown(direction);
    // A label without any look of its own, in the same window and the same enabled state: it
    // supplies the ink that the styled label must fall back to when disabled.
    auto* plain = new QLabel(QStringLiteral("Texte"), &shown.window);
    shown.window.layout()->addWidget(plain);
    const QColor ink = AppTheme::colors().figureRed;
    setTextLook(shown.label, pixelSize, QFont::Weight(weight), ink);
    shown.label->setEnabled(enabled);
    plain->setEnabled(enabled);
    QVERIFY(shown.show());
    // The application's style sheet, polished after, keeps the label's own font and ink.
    QCOMPARE(shown.label->font().pixelSize(), pixelSize);
    // The look was set before the window was shown, so these checks come after the sheet has
    // polished the label, the moment at which its general rules could have replaced the label's
    // own font.
    QCOMPARE(shown.label->font().weight(), QFont::Weight(weight));
    QCOMPARE(shown.label->palette().color(QPalette::Active, QPalette::WindowText), ink);
    if (enabled) {
        QVERIFY(pixelsNear(shown.label->grab().toImage(), ink) > 0);
    } else {
        // Disabled, it reads as every disabled text, not in its own colour.
        QCOMPARE(shown.label->palette().color(QPalette::Disabled, QPalette::WindowText),
            plain->palette().color(QPalette::Disabled, QPalette::WindowText));
        // The palette alone would not prove what is painted, so the picture is searched too: not
        // one pixel may be near the red that the label was given.
        QCOMPARE(pixelsNear(shown.label->grab().toImage(), ink), 0);
    }
}

// Four roles in five tones and two directions make 40 rows. A fill is expected as the tone's
// colour with an alpha, not blended with the window, because the test compares it with the
// palette's entry.
void TestThemeRoles::pillTakesItsTonesInkOnItsTint_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<Tone>("tone");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    const AppColors& c = AppTheme::colors();
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        const char* side = direction == Qt::LeftToRight ? "ltr" : "rtl";
        for (const Tone tone : { Tone::neutral, Tone::info, Tone::success, Tone::warning, Tone::danger }) {
            const QColor ink = AppTheme::toneColor(tone);
            const QByteArray name = toneName(tone).toLatin1();
            QTest::addRow("badge %s %s", name.constData(), side)
                << Role::badge << tone << ink << tinted(ink, 0.12) << direction;
            // The neutral icon tile differs from the neutral badge in its ink only: it is written
            // in the primary text colour, while its tint still comes from the neutral tone's
            // colour.
            QTest::addRow("icon tile %s %s", name.constData(), side)
                << Role::iconTile << tone << (tone == Tone::neutral ? c.textPrimary : ink)
                << tinted(ink, 0.12) << direction;
            // A neutral chip and a neutral notice have fills of the theme's own, not a tint of a
            // tone. In the other tones a chip takes the tone for both ink and tint, while a notice
            // keeps the primary text colour and a lighter tint, 0.08 in place of 0.12.
            if (tone == Tone::neutral) {
                QTest::addRow("chip neutral %s", side)
                    << Role::chip << tone << c.onChip << c.chip << direction;
                QTest::addRow("notice neutral %s", side)
                    << Role::notice << tone << c.textPrimary << c.shellBackground << direction;
            } else {
                QTest::addRow("chip %s %s", name.constData(), side)
                    << Role::chip << tone << ink << tinted(ink, 0.12) << direction;
                QTest::addRow("notice %s %s", name.constData(), side)
                    << Role::notice << tone << c.textPrimary << tinted(ink, 0.08) << direction;
            }
        }
    }
}

void TestThemeRoles::pillTakesItsTonesInkOnItsTint()
{
    QFETCH(Role, role);
    QFETCH(Tone, tone);
    QFETCH(QColor, ink);
    QFETCH(QColor, fill);
    QFETCH(Qt::LayoutDirection, direction);
    Shown shown(direction);
    setRole(shown.label, role);
    setTone(shown.label, tone);
    QVERIFY(shown.show());
    // The sheet's text and background colours are read back from the shown label's palette. Exact
    // equality includes the alpha, so a tint of the right colour but the wrong strength fails.
    const QPalette palette = shown.label->palette();
    QCOMPARE(palette.color(QPalette::WindowText), ink);
    QCOMPARE(palette.color(QPalette::Window), fill);
    // The tint is painted: the middle of the pill, left of its text, is the fill over the window.
    const QImage image = shown.label->grab().toImage();
    QVERIFY(pixelsNear(image, image.pixelColor(image.width() - 3, image.height() / 2)) > 0);
    QVERIFY(image.pixelColor(image.width() - 3, image.height() / 2) != AppTheme::colors().background);
}

void TestThemeRoles::areaIsDrawnWithTheThemesFillAndEdge_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<Tone>("tone");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("edge"); // the top edge, or the fill when it has none
    QTest::addColumn<QColor>("bottomEdge");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    const AppColors& c = AppTheme::colors();
    // 8 % of the primary colour over white, opaque.
    const auto over = [](int ink) { return qRound(255 + (ink - 255) * 0.08); };
    // Worked out channel by channel with the rounding above: a primary channel of 0 gives 255 -
    // 20.4 = 234.6, so 235, and one of 255 stays 255. The result is opaque, so it can be compared
    // with the screen as it is.
    const QColor selected(over(c.primary.red()), over(c.primary.green()), over(c.primary.blue()));
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        const char* side = direction == Qt::LeftToRight ? "ltr" : "rtl";
        QTest::addRow("panel %s", side)
            << Role::panel << Tone::neutral << c.surface << c.rule << c.rule << direction;
        QTest::addRow("panel warning %s", side)
            << Role::panel << Tone::warning << c.surface << c.toneWarning << c.toneWarning << direction;
        QTest::addRow("selected tile %s", side)
            << Role::selectedTile << Tone::neutral << selected << c.primary << c.primary << direction;
        QTest::addRow("surface %s", side)
            << Role::surface << Tone::neutral << c.surface << c.surface << c.surface << direction;
        // A header bar and a band are ruled along their bottom only, so the pixel at their top is
        // expected to be the fill. A surface has no edge at all, and a divider is the rule's
        // colour throughout.
        QTest::addRow("header bar %s", side)
            << Role::headerBar << Tone::neutral << c.surface << c.surface << c.rule << direction;
        QTest::addRow("band %s", side)
            << Role::band << Tone::neutral << c.shellBackground << c.shellBackground << c.rule << direction;
        QTest::addRow("well %s", side)
            << Role::well << Tone::neutral << c.shellBackground << c.rule << c.rule << direction;
        QTest::addRow("divider %s", side)
            << Role::divider << Tone::neutral << c.rule << c.rule << c.rule << direction;
    }
}

void TestThemeRoles::areaIsDrawnWithTheThemesFillAndEdge()
{
    QFETCH(Role, role);
    QFETCH(Tone, tone);
    QFETCH(QColor, fill);
    QFETCH(QColor, edge);
    QFETCH(QColor, bottomEdge);
    QFETCH(Qt::LayoutDirection, direction);
    Shown shown(direction);
    // A plain widget as well as a frame: the role gives it the background its style asks for.
    auto* area = new QWidget(&shown.window);
    area->setMinimumSize(120, 40);
    shown.window.layout()->addWidget(area);
    setRole(area, role);
    setTone(area, tone);
    // Over the window's own background, so that a missing fill shows.
    QVERIFY(shown.show());
    // Grabbed from the window at the area's place, so that a role which paints nothing shows the
    // window's background and fails. The three samples lie on the middle column, away from any
    // rounded corner: centre, top row and bottom row.
    const QImage image = shown.window.grab(area->geometry()).toImage();
    const int middle = image.width() / 2;
    QCOMPARE(image.pixelColor(middle, image.height() / 2).rgb(), fill.rgb());
    QCOMPARE(image.pixelColor(middle, 0).rgb(), edge.rgb());
    QCOMPARE(image.pixelColor(middle, image.height() - 1).rgb(), bottomEdge.rgb());
}

// Nearly everything here is checked straight after the setter, with no wait for events: setRole
// and setTone must have the widget polished again before they return. A setter that only stored
// the value would leave the old font and colours in place.
void TestThemeRoles::roleChangedOnAShownWidgetIsDrawnAgain()
{
    Shown shown(Qt::LeftToRight);
    setRole(shown.label, Role::caption);
    setRole(shown.frame, Role::panel);
    QVERIFY(shown.show());
    QCOMPARE(shown.label->font().pixelSize(), AppTheme::sizes().captionPx);
    // Kept to compare with the hint after the change. The text stays the same, so a wider hint can
    // only come from the larger or bolder font.
    const QSize captionHint = shown.label->sizeHint();

    // A caption becomes a figure: the new font, the new ink, a wider hint for the layout.
    setRole(shown.label, Role::figure);
    QCOMPARE(shown.label->font().pixelSize(), AppTheme::sizes().bodyFontPx);
    QVERIFY(shown.label->font().bold());
    QCOMPARE(shown.label->palette().color(QPalette::WindowText), AppTheme::colors().ink);
    QVERIFY(shown.label->sizeHint().width() > captionHint.width());

    // A figure that falls due turns red, then back.
    setTone(shown.label, Tone::danger);
    QCOMPARE(shown.label->palette().color(QPalette::WindowText), AppTheme::colors().toneDanger);
    setTone(shown.label, Tone::neutral);
    QCOMPARE(shown.label->palette().color(QPalette::WindowText), AppTheme::colors().ink);

    // A badge whose status changed.
    setRole(shown.label, Role::badge);
    // Going from one tone to another while the role stays is the case of a status that changes:
    // the tint must be replaced, not laid over the one before.
    setTone(shown.label, Tone::success);
    QCOMPARE(shown.label->palette().color(QPalette::Window), tinted(AppTheme::colors().toneSuccess, 0.12));
    setTone(shown.label, Tone::danger);
    QCOMPARE(shown.label->palette().color(QPalette::Window), tinted(AppTheme::colors().toneDanger, 0.12));

    // A tile picked, then left: its edge follows.
    const int middle = shown.frame->width() / 2;
    // The top pixel at mid-width is the tile's edge. It is read for the picked state and again
    // after the return to a panel, so an edge left over from the first would be seen.
    setRole(shown.frame, Role::selectedTile);
    QCOMPARE(shown.frame->grab().toImage().pixelColor(middle, 0).rgb(), AppTheme::colors().primary.rgb());
    setRole(shown.frame, Role::panel);
    QCOMPARE(shown.frame->grab().toImage().pixelColor(middle, 0).rgb(), AppTheme::colors().rule.rgb());
    QCOMPARE(roleOf(shown.frame), Role::panel);

    // No role: the label is plain again.
    setRole(shown.label, Role::none);
    // Both have to be cleared: a tone colours a plain label too, so taking the role away would not
    // by itself bring the ordinary ink back.
    setTone(shown.label, Tone::neutral);
    QCOMPARE(shown.label->palette().color(QPalette::WindowText), AppTheme::colors().textPrimary);
    QVERIFY(!shown.label->font().bold());
}

// Takes one row through rest, selected, current and rest again, then gives it the focus. Each
// state is judged against the picture of an earlier one, so the order of the steps matters.
void TestThemeRoles::listRowShowsItsState()
{
    Shown shown(Qt::LeftToRight);
    setRole(shown.frame, Role::listRow);
    QVERIFY(shown.show());
    const QPoint middle(shown.frame->width() / 2, shown.frame->height() / 2);
    // Through the window: a row's tint is drawn over the list under it.
    const auto row = [&] { return shown.window.grab(shown.frame->geometry()).toImage(); };
    // Taken before any state is set: the later tints are compared with this colour, and the return
    // to normal must give it back exactly.
    const QColor rest = row().pixelColor(middle);
    QCOMPARE(rest.rgb(), AppTheme::colors().background.rgb()); // the list's own background

    setRowState(shown.frame, RowState::selected);
    const QImage selected = row();
    QVERIFY(selected.pixelColor(middle) != rest);

    setRowState(shown.frame, RowState::current);
    const QImage current = row();
    // The row the keyboard is on: a stronger tint than a picked row, and an edge in the primary colour.
    QVERIFY(current.pixelColor(middle).lightness() < selected.pixelColor(middle).lightness());
    QCOMPARE(current.pixelColor(middle.x(), 0).rgb(), AppTheme::colors().primary.rgb());

    setRowState(shown.frame, RowState::normal);
    QCOMPARE(row().pixelColor(middle).rgb(), rest.rgb());

    // A row the keyboard reaches by Tab shows the focus by its edge.
    shown.frame->setFocusPolicy(Qt::StrongFocus);
    shown.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    // The row is back in its normal state by now, so a primary edge can come from the focus alone
    // and not from the current state, which draws the same edge. The window had to be made active
    // first, as a widget in an inactive window does not hold the keyboard focus.
    shown.frame->setFocus();
    QTRY_VERIFY(shown.frame->hasFocus());
    QCOMPARE(row().pixelColor(middle.x(), 0).rgb(), AppTheme::colors().primary.rgb());
}

void TestThemeRoles::checkedTabIsUnderlined()
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* list = new QPushButton(QStringLiteral("Liste"), &window);
    auto* board = new QPushButton(QStringLiteral("Kanban"), &window);
    for (QPushButton* tab : { list, board }) {
        tab->setProperty("variant", QStringLiteral("tab"));
        tab->setCheckable(true);
        // Keeps the focus, which a window hands to a widget when it becomes active, from adding a
        // look of its own to one of the two tabs and upsetting the comparison.
        tab->setFocusPolicy(Qt::NoFocus);
        row->addWidget(tab);
    }
    list->setChecked(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QColor primary = AppTheme::colors().primary;
    // Grabs the tab anew at each call and reads the pixel at mid-width on its bottom row, so the
    // same lambda serves before and after the checked tab changes.
    const auto underline = [&](QPushButton* tab) {
        const QImage image = tab->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() - 1).rgb();
    };
    QCOMPARE(underline(list), primary.rgb());
    QVERIFY(underline(board) != primary.rgb());
    // Only its edge: the current tab is not filled like a checked button.
    const auto inside
        = [&](QPushButton* tab) { return tab->grab().toImage().pixelColor(2, tab->height() / 2).rgb(); };
    // Sampled two pixels in from the left at mid-height, beside the words: equal colours there
    // mean that being checked changes the underline and not the fill.
    QCOMPARE(inside(list), inside(board));
    // Both as tall: the current one's edge moves nothing.
    QCOMPARE(list->sizeHint().height(), board->sizeHint().height());

    // The buttons are not in an exclusive group, so checking one does not release the other: both
    // are set by hand, and the underline must move with them.
    board->setChecked(true);
    list->setChecked(false);
    QTRY_COMPARE(underline(board), primary.rgb());
    QVERIFY(underline(list) != primary.rgb());
}

// The same red must land in a different place for each variant: the fill of a plain button, the
// words of a text one, the edge of an outlined one, and nowhere on a disabled one.
void TestThemeRoles::buttonTakesItsTone()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* filled = new QPushButton(QStringLiteral("Supprimer"), &window);
    auto* text = new QPushButton(QStringLiteral("Supprimer"), &window);
    text->setProperty("variant", QStringLiteral("text"));
    auto* outlined = new QPushButton(QStringLiteral("Supprimer"), &window);
    outlined->setProperty("variant", QStringLiteral("outlined"));
    auto* disabled = new QPushButton(QStringLiteral("Supprimer"), &window);
    disabled->setEnabled(false);
    for (QPushButton* button : { filled, text, outlined, disabled }) {
        setTone(button, Tone::danger);
        button->setFocusPolicy(Qt::NoFocus); // a focused text button is tinted
        column->addWidget(button);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QColor red = AppTheme::colors().toneDanger;
    // Three rows below the top is past the edge and above the words, so it shows the fill. The
    // same spot on the text button must have an alpha of 0, that is, no fill, while the outlined
    // button is read on row 0, its edge.
    QCOMPARE(filled->grab().toImage().pixelColor(filled->width() / 2, 3).rgb(), red.rgb());
    QCOMPARE(text->palette().color(QPalette::ButtonText), red);
    QCOMPARE(text->grab().toImage().pixelColor(text->width() / 2, 3).alpha(), 0);
    QCOMPARE(outlined->grab().toImage().pixelColor(outlined->width() / 2, 0).rgb(), red.rgb());
    QCOMPARE(pixelsNear(disabled->grab().toImage(), red), 0);
}

namespace {

// `ink` at `alpha` over `base`, as the screen shows it.
QColor over(const QColor& base, const QColor& ink, double alpha)
{
    // Goes the share alpha of the way from the base to the ink: from 255 towards 0 at 0.25 it
    // gives 191.25, rounded to 191. An alpha of 0 returns the base and 1 returns the ink.
    const auto mix = [alpha](int from, int to) { return qRound(from + (to - from) * alpha); };
    return { mix(base.red(), ink.red()), mix(base.green(), ink.green()), mix(base.blue(), ink.blue()) };
}

// Allows up to 5 of difference in each channel, enough for rounding when a tint is blended, and
// much stricter than the count of pixels above, which allows 11. Alpha is not compared.
bool near(const QColor& seen, const QColor& wanted)
{
    return qAbs(seen.red() - wanted.red()) < 6 && qAbs(seen.green() - wanted.green()) < 6
        && qAbs(seen.blue() - wanted.blue()) < 6;
}

} // namespace

// Two tones, two kinds of button, enabled and disabled: eight rows that all expect the same look,
// which is why no expected colour is among the columns.
void TestThemeRoles::chipButtonKeepsItsToneOnItsTint_data()
{
    QTest::addColumn<QString>("kind"); // push, flat
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Tone>("tone");
    for (const Tone tone : { Tone::success, Tone::danger }) {
        const QByteArray name = toneName(tone).toLatin1();
        for (const char* kind : { "push", "flat" }) {
            QTest::addRow("%s %s", kind, name.constData()) << QString::fromLatin1(kind) << true << tone;
            // A step already taken or a state shown: still in its tone, not greyed like a refused action.
            QTest::addRow("%s %s disabled", kind, name.constData())
                << QString::fromLatin1(kind) << false << tone;
        }
    }
}

void TestThemeRoles::chipButtonKeepsItsToneOnItsTint()
{
    QFETCH(QString, kind);
    QFETCH(bool, enabled);
    QFETCH(Tone, tone);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* chip = new QPushButton(&window);
    chip->setFlat(kind == QLatin1String("flat"));
    chip->setText(QStringLiteral("Fabrication préparée"));
    chip->setFocusPolicy(Qt::NoFocus);
    chip->setEnabled(enabled);
    setRole(chip, Role::chip);
    setTone(chip, tone);
    column->addWidget(chip, 0, Qt::AlignLeft);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QColor ink = AppTheme::toneColor(tone);
    // Through the window: the tint is laid over what is under the chip.
    const QImage image = window.grab(chip->geometry()).toImage();
    // The colour the tint is laid on. Together with the ink it lets the test work back from the
    // drawn fill to the strength of the tint, instead of fixing that strength here.
    const QColor under = window.palette().color(QPalette::Window);
    const QColor fill = image.pixelColor(image.width() / 2, 3);
    // A light tint of its tone over what is under it: neither the tone filled (a button's tone)
    // nor another colour (the primary of buttons, the grey of a disabled one).
    const double share = double(under.green() - fill.green()) / (under.green() - ink.green());
    // The share is how far green has moved from the window's colour to the ink. With 240 under, an
    // ink of 40 and a fill of 216, it is 24 / 200 = 0.12. Below 0.05 the chip would look unfilled,
    // and from 0.35 on like a filled button.
    QVERIFY2(share > 0.05 && share < 0.35, qPrintable(fill.name()));
    // Green alone could fit by chance, so the same share is applied to all three channels: a grey
    // or a blue with the right green then misses in red or blue.
    QVERIFY2(near(fill, over(under, ink, share)), qPrintable(fill.name()));
    // Edged and written in its tone.
    QVERIFY(near(image.pixelColor(image.width() / 2, 0), ink));
    QVERIFY(pixelsNear(image, ink, image.rect().adjusted(0, 2, 0, -2)) > 0);
}

void TestThemeRoles::avatarIsARoundTileOfTheThemesSide()
{
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        Shown shown(direction);
        setRole(shown.label, Role::avatar);
        shown.label->setText(QStringLiteral("K"));
        QVERIFY(shown.show());
        const int side = AppTheme::sizes().avatarSide;
        // The label sits in a layout 300 px wide and would otherwise be stretched over it, so the
        // exact square shows that the role fixes both its width and its height.
        QCOMPARE(shown.label->size(), QSize(side, side));
        QCOMPARE(shown.label->alignment(), Qt::AlignCenter);
        const QImage image = shown.window.grab(shown.label->geometry()).toImage();
        const QColor primary = AppTheme::colors().primary;
        // Its side's middle is the primary colour, its corner the window under it: round.
        QVERIFY(near(image.pixelColor(2, side / 2), primary));
        // A square tile would be primary here as well. Grabbing through the window makes this
        // corner the window's colour when the tile is round.
        QVERIFY(!near(image.pixelColor(1, 1), primary));
        // Its initial in white.
        QVERIFY(pixelsNear(image, AppTheme::colors().onPrimary, QRect(side / 4, side / 4, side / 2, side / 2))
            > 0);
    }
}

// The two buttons have the same words and the same variant; the role, set on one of them only, is
// the one thing that can make their heights differ.
void TestThemeRoles::denseButtonIsLowerThanTheThemesButton()
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* plain = new QPushButton(QStringLiteral("Voir"), &window);
    auto* inRow = new QPushButton(QStringLiteral("Voir"), &window);
    for (QPushButton* button : { plain, inRow }) {
        // The look of a row's button is the outlined one.
        button->setProperty("variant", QStringLiteral("outlined"));
        row->addWidget(button);
    }
    setRole(inRow, Role::denseButton);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The hints are compared rather than the heights, as a hint is what the style asks for each
    // button, apart from how the row shares out its space.
    QVERIFY2(inRow->sizeHint().height() < plain->sizeHint().height(),
        qPrintable(
            QStringLiteral("%1 / %2").arg(inRow->sizeHint().height()).arg(plain->sizeHint().height())));
    // Still outlined: the edge in the primary colour.
    const QImage image = inRow->grab().toImage();
    QVERIFY(near(image.pixelColor(image.width() / 2, 0), AppTheme::colors().primary));
}

// The recent state must work on a row of any kind, so it is tried on a frame without a role and on
// one with the list row's role, each before, during and after the state.
void TestThemeRoles::recentRowIsTintedInTheSuccessColour()
{
    Shown shown(Qt::LeftToRight);
    // A row of widgets of a page's own, and a list row.
    auto* listRow = new QFrame(&shown.window);
    listRow->setMinimumSize(120, 40);
    shown.window.layout()->addWidget(listRow);
    setRole(listRow, Role::listRow);
    // Asks Qt to paint the style sheet's background on this frame, which has no role that could
    // see to it.
    shown.frame->setAttribute(Qt::WA_StyledBackground);
    QVERIFY(shown.show());
    const QColor under = shown.window.palette().color(QPalette::Window);
    // The expected flash is the success colour at an alpha of 20 out of 255, about 0.08, worked
    // out over the window's colour because the picture below is blended the same way.
    const QColor flash = over(under, AppTheme::colors().success, 20 / 255.0);
    for (QFrame* row : { shown.frame, listRow }) {
        // Grabs again at every call, so the three checks on a row see its present state and not
        // one stored picture.
        const auto middle = [&] {
            const QImage image = shown.window.grab(row->geometry()).toImage();
            return image.pixelColor(image.width() / 2, image.height() / 2);
        };
        QVERIFY(near(middle(), under));
        setRowState(row, RowState::recent);
        QVERIFY2(near(middle(), flash), qPrintable(middle().name()));
        setRowState(row, RowState::normal);
        QVERIFY(near(middle(), under));
    }
}

void TestThemeRoles::figureIsNeverNarrowerThanItsText()
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* name = new QLabel(QStringLiteral("Encaissements"), &window);
    // An ignored width makes the name ask for no room at all, so it gives way first when the
    // window is too small, and the figure is left to hold its own width.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* amount = new QLabel(QStringLiteral("255 000,000 TND"), &window);
    setRole(amount, Role::figure);
    row->addWidget(name, 1);
    row->addWidget(amount);
    // Far narrower than the amount's text, to put the row under pressure. The check waits for the
    // layout to settle and then measures the text in the label's own font.
    window.resize(40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(amount->width() >= amount->fontMetrics().horizontalAdvance(amount->text()));
}

void TestThemeRoles::menuEntryWithADangerToneIsRed()
{
    QMenu menu;
    QAction* send = menu.addAction(AppIcons::icon(AppIcon::send), QStringLiteral("Envoyer"));
    QAction* remove = menu.addAction(AppIcons::icon(AppIcon::remove), QStringLiteral("Supprimer"));
    setTone(remove, Tone::danger);
    QCOMPARE(toneOf(remove), Tone::danger);
    // Popup returns at once, where exec would run its own event loop and keep the test from
    // looking at the open menu.
    menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QImage image = menu.grab().toImage();
    const QColor red = AppTheme::colors().toneDanger;
    QVERIFY(pixelsNear(image, red, menu.actionGeometry(remove)) > 20); // its icon and its text
    // The entry without a tone is the control: with no red pixel there, the red found in the other
    // entry comes from its tone and not from the menu's general look.
    QCOMPARE(pixelsNear(image, red, menu.actionGeometry(send)), 0);

    // Under the pointer it stays red: a red bar, its text white.
    menu.setActiveAction(remove);
    const QImage active = menu.grab().toImage();
    const QRect entry = menu.actionGeometry(remove);
    // More than half of the entry's area has to be red, which the words and the icon cannot reach
    // alone: in an entry of 200 by 30 that is over 3000 pixels. It is the bar that is filled. The
    // next check rules out the ordinary highlight in the primary colour.
    QVERIFY(pixelsNear(active, red, entry) > entry.width() * entry.height() / 2);
    QCOMPARE(pixelsNear(active, AppTheme::colors().primary, entry), 0);
}

void TestThemeRoles::highlightedEntryDrawsItsIconInTheHighlightedTextColour()
{
    QMenu menu;
    menu.addAction(AppIcons::icon(AppIcon::factory), QStringLiteral("Préparer fabrication"));
    QAction* entry = menu.addAction(AppIcons::icon(AppIcon::delivery), QStringLiteral("Créer BL"));
    menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Highlights the entry without moving a pointer, so the result does not depend on where the
    // mouse is on the machine running the test.
    menu.setActiveAction(entry);
    const QImage image = menu.grab().toImage();
    const QRect rect = menu.actionGeometry(entry);
    // The icon's side of the entry: on the highlight, white, not blue on blue.
    const QRect iconSide(rect.left(), rect.top(), rect.height() + 8, rect.height());
    // Only the start of the entry is searched, a strip as wide as the entry is high plus 8 px, so
    // that the white letters further along do not stand in for the icon.
    const int white = pixelsNear(image, AppTheme::colors().onPrimary, iconSide);
    QVERIFY2(white > 20, qPrintable(QString::number(white)));
}

void TestThemeRoles::selectedListItemDrawsItsIconInTheHighlightedTextColour()
{
    QListWidget list;
    list.setIconSize(QSize(20, 20));
    list.addItem(new QListWidgetItem(AppIcons::icon(AppIcon::list), QStringLiteral("Ventes")));
    list.addItem(new QListWidgetItem(AppIcons::icon(AppIcon::inventory), QStringLiteral("Stock")));
    list.resize(240, 120);
    list.show();
    // Waits for the window to be active and not just exposed, as a selection may be drawn in other
    // colours in an inactive window.
    QVERIFY(QTest::qWaitForWindowActive(&list));
    list.setCurrentRow(1);
    const QRect rect = list.visualItemRect(list.item(1));
    // The viewport is grabbed, not the list, because visualItemRect gives its rectangle in the
    // viewport's coordinates; a frame around the list would shift them.
    const QImage image = list.viewport()->grab().toImage();
    // The 20 px icon and 8 px around it, which keeps the search near the icon rather than the
    // item's words.
    const QRect iconSide(rect.left(), rect.top(), 28, rect.height());
    QVERIFY(pixelsNear(image, AppTheme::colors().onPrimary, iconSide) > 20);
}

void TestThemeRoles::dialogButtonsReadCancelThenAction_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("standardButtons");
    QTest::newRow("ltr, own labels") << Qt::LeftToRight << false;
    QTest::newRow("rtl, own labels") << Qt::RightToLeft << false;
    QTest::newRow("ltr, standard buttons") << Qt::LeftToRight << true;
    QTest::newRow("rtl, standard buttons") << Qt::RightToLeft << true;
}

// A button box orders its buttons by their roles and the style's layout, not by the order of the
// calls. The action is added before the cancel button here, so the expected reading order cannot
// come from the order in which they were made.
void TestThemeRoles::dialogButtonsReadCancelThenAction()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, standardButtons);
    QWidget window;
    window.setLayoutDirection(direction);
    auto* column = new QVBoxLayout(&window);
    auto* buttons = new QDialogButtonBox(&window);
    QPushButton* action = nullptr;
    QPushButton* cancel = nullptr;
    if (standardButtons) {
        buttons->setStandardButtons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        action = buttons->button(QDialogButtonBox::Save);
        cancel = buttons->button(QDialogButtonBox::Cancel);
    } else {
        action = buttons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole);
        cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    }
    column->addWidget(buttons);
    window.resize(400, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // "Annuler" first in reading order, the action last, at the end the text runs to.
    if (direction == Qt::LeftToRight) {
        QVERIFY(cancel->x() < action->x());
        // Being after the other button is not enough, the action has to lie against the end:
        // within 20 px of the right edge here, and within 20 px of the left one when the layout is
        // mirrored.
        QVERIFY(action->geometry().right() > buttons->width() - 20);
    } else {
        QVERIFY(cancel->x() > action->x());
        QVERIFY(action->x() < 20);
    }
}

void TestThemeRoles::filterChipIsFilledInItsToneOnceSet_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("ltr") << Qt::LeftToRight;
    QTest::newRow("rtl") << Qt::RightToLeft;
}

// A pill whose buttons lie on it: grey with slate words at rest, filled once a value is set, with
// its words in white, and grey again once cleared, its buttons read again each time.
void TestThemeRoles::filterChipIsFilledInItsToneOnceSet()
{
    QFETCH(Qt::LayoutDirection, direction);
    QWidget window;
    window.setLayoutDirection(direction);
    auto* column = new QVBoxLayout(&window);
    auto* chip = new QFrame(&window);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(4, 0, 4, 0);
    auto* button = new QPushButton(QStringLiteral("Dépôt"), chip);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    auto* clear = new QToolButton(chip);
    clear->setAutoRaise(true);
    row->addWidget(button);
    row->addWidget(clear);
    column->addWidget(chip);
    // Set on the pill alone, after its buttons are in it: their look has to follow from their
    // parent's role, as neither of them is given a role or a tone.
    setRole(chip, Role::filterChip);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const AppColors& c = AppTheme::colors();
    // Under the button, beside its words: it draws no fill of its own on the pill.
    const auto fill = [&] {
        const QRect under = button->geometry();
        return window.grab(chip->geometry()).toImage().pixelColor(under.left() + 2, under.center().y()).rgb();
    };
    QCOMPARE(fill(), c.slateWash.rgb());
    QCOMPARE(button->palette().color(QPalette::ButtonText), c.menuText);

    setTone(chip, Tone::info);
    // The fill is waited for. The words are checked right after it: they belong to the button and
    // not to the chip whose tone was set, so they change only if the children are polished again
    // too.
    QTRY_COMPARE(fill(), c.info.rgb());
    QCOMPARE(button->palette().color(QPalette::ButtonText), c.onPrimary);
    QCOMPARE(button->font().weight(), QFont::DemiBold);

    // Clearing must undo both the fill and the words; a button not polished again would keep white
    // words on the pale pill.
    setTone(chip, Tone::neutral);
    QTRY_COMPARE(fill(), c.slateWash.rgb());
    QCOMPARE(button->palette().color(QPalette::ButtonText), c.menuText);
}

void TestThemeRoles::tableHeaderSectionsLieOnTheLightestSlate()
{
    QTableWidget table(2, 2);
    table.setHorizontalHeaderLabels({ QStringLiteral("Projet"), QStringLiteral("Montant") });
    // The role goes on the header view, not on the table: it is the header whose sections are
    // drawn with it.
    setRole(table.horizontalHeader(), Role::tableHeader);
    table.resize(320, 160);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QHeaderView* header = table.horizontalHeader();
    const QImage image = header->grab().toImage();
    // Near a section's end, clear of its title.
    QCOMPARE(image.pixelColor(header->sectionSize(0) - 3, image.height() / 2).rgb(),
        AppTheme::colors().slateWash.rgb());
}

void TestThemeRoles::plainChoicesOpenUnderTheBox_data()
{
    QTest::addColumn<bool>("plain");
    QTest::newRow("plain choices") << true;
    QTest::newRow("a drop-down of its own") << false;
}

// A box with no choice made yet opens its list under it, every choice in view; a box without the
// role lays its menu over itself, as the style draws it.
void TestThemeRoles::plainChoicesOpenUnderTheBox()
{
    // Opens the same box with and without the role. The second case is the control, which shows
    // that the list's place under the box is due to the role and not to the style's ordinary
    // behaviour.
    QFETCH(bool, plain);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* box = new QComboBox(&window);
    if (plain)
        setRole(box, Role::plainChoices);
    for (const char* name : { "Les Jasmins", "Les Oliviers", "Résidence du Lac", "Les Palmiers" })
        box->addItem(QString::fromUtf8(name));
    box->setCurrentIndex(-1);
    column->addWidget(box);
    // Takes up the spare height, so the box stays at the top of a 400 px window and has room under
    // it for its list.
    column->addStretch(1);
    window.resize(320, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->showPopup();
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    // Both heights are in screen coordinates: the list has a window of its own, whose geometry is
    // given so, and the bottom of the box is mapped to match.
    const int listTop = view->window()->geometry().top();
    const int boxBottom = box->mapToGlobal(QPoint(0, box->height())).y();
    // Stays true only if the rectangle of each row lies inside the list's viewport, that is, if no
    // choice has to be scrolled to.
    bool whole = true;
    for (int i = 0; i < box->count(); ++i)
        whole = whole && view->viewport()->rect().contains(view->visualRect(box->model()->index(i, 0)));
    // Closed before the verdicts, because a failed check returns at once and would leave the list
    // open. The values needed were all taken above.
    box->hidePopup();
    if (plain) {
        // One pixel of overlap is allowed, for borders that meet: with the bottom of the box at
        // 140, a list starting at 139 passes as under it, and the case without the role must start
        // above 139.
        QVERIFY2(listTop >= boxBottom - 1, "the list is laid over the box");
        QVERIFY(whole);
    } else {
        QVERIFY(listTop < boxBottom - 1);
    }
}

void TestThemeRoles::pageNumberIsFilledForThePageShownOnly()
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    QList<QPushButton*> pages;
    for (int page = 1; page <= 3; ++page) {
        auto* button = new QPushButton(QString::number(page), &window);
        button->setProperty("variant", QStringLiteral("pageNumber"));
        // Only the second of three pages is current, so there is an ordinary button on either side
        // of it to compare with.
        button->setProperty("current", page == 2);
        // The fixed size makes the sample points below certain: (4, 14) is at mid-height left of
        // the figure, and the rectangle of 12 by 16 from (8, 6) lies around the figure.
        button->setFixedSize(28, 28);
        button->setFocusPolicy(Qt::NoFocus); // the keyboard's ring is in the primary colour too
        row->addWidget(button);
        pages.append(button);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const AppColors& c = AppTheme::colors();
    // Beside its figure, inside the rounded corners.
    const auto fill = [](QPushButton* button) { return button->grab().toImage().pixelColor(4, 14); };
    QCOMPARE(fill(pages.at(1)).rgb(), c.primary.rgb());
    QCOMPARE(fill(pages.at(0)).rgb(), c.chip.rgb());
    QCOMPARE(fill(pages.at(2)).rgb(), c.chip.rgb());
    // The figure of the page shown in white, the others' in slate.
    QVERIFY(pixelsNear(pages.at(1)->grab().toImage(), c.onPrimary, QRect(8, 6, 12, 16)) > 0);
    QVERIFY(pixelsNear(pages.at(0)->grab().toImage(), c.slate, QRect(8, 6, 12, 16)) > 0);
    // The number of another page must show no trace of the primary colour, neither as a fill nor
    // as an edge.
    QCOMPARE(pixelsNear(pages.at(0)->grab().toImage(), c.primary), 0);
}

void TestThemeRoles::fabToolButtonIsRoundOnThePrimaryColour()
{
    QWidget window;
    // The window has no layout and is larger than the button, which is placed by hand with space
    // around it, so the grabbed corners show the window's colour.
    window.resize(120, 120);
    auto* fab = new QToolButton(&window);
    fab->setProperty("variant", QStringLiteral("fab"));
    const int side = AppTheme::sizes().fabSide;
    fab->setFixedSize(side, side);
    fab->move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab(fab->geometry()).toImage();
    const QColor primary = AppTheme::colors().primary;
    // The middle of each side is the primary colour, the corners the window under it: a disc.
    QVERIFY(near(image.pixelColor(2, side / 2), primary));
    // The points near the middle of the sides must be filled and those near the corners must not
    // be. With a side of 56, for example, (4, 4) lies about 34 px from the centre, beyond the
    // radius of 28.
    QVERIFY(near(image.pixelColor(side / 2, side - 3), primary));
    QVERIFY(!near(image.pixelColor(4, 4), primary));
    QVERIFY(!near(image.pixelColor(side - 5, side - 5), primary));
}

void TestThemeRoles::optionButtonStartsItsWordsAtItsStart_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right: on the left") << Qt::LeftToRight;
    // Words that read right to left there (a mark first, as a page writes them), after the icon.
    QTest::newRow("right to left: on the right") << Qt::RightToLeft;
}

void TestThemeRoles::optionButtonStartsItsWordsAtItsStart()
{
    QFETCH(Qt::LayoutDirection, direction);
    QWidget window;
    window.setLayoutDirection(direction);
    auto* column = new QVBoxLayout(&window);
    // U+200F is the right-to-left mark. It draws nothing, but as the first strong character it
    // gives French words a right-to-left base direction, which is how they reach the button in a
    // mirrored page.
    const QString mark = direction == Qt::RightToLeft ? QString(QChar(0x200F)) : QString();
    const QIcon icon = AppIcons::icon(AppIcon::info);
    auto* option = new QPushButton(icon, mark + QStringLiteral("Je ne sais pas encore"), &window);
    option->setProperty("variant", QStringLiteral("option"));
    auto* plain = new QPushButton(icon, QStringLiteral("Je ne sais pas encore"), &window);
    for (QPushButton* button : { option, plain })
        button->setFocusPolicy(Qt::NoFocus); // a focused button's ring is white too
    column->addWidget(option);
    column->addWidget(plain);
    window.resize(600, 160);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Where its icon and words, in white, begin and end across the button.
    const auto words = [](QPushButton* button) {
        const QImage image = button->grab().toImage();
        // Starting beyond the last column and at -1 makes an empty result plain: if nothing light
        // is found, first stays greater than last, and the check after the call fails.
        int first = image.width();
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y).lightness() > 200) {
                    first = std::min(first, x);
                    last = x;
                    // One light pixel settles a column, so the rest of its height need not be
                    // read.
                    break;
                }
            }
        }
        return std::pair { first, last };
    };
    const auto [first, last] = words(option);
    QVERIFY(last > first);
    // The theme's padding of an option from the start edge; a plain button centres its words.
    const int fromStart = direction == Qt::LeftToRight ? first : option->width() - 1 - last;
    // Measured from the side where reading begins. In the mirrored case, with a button 576 px wide
    // whose last light column is 561, it is 576 - 1 - 561 = 14. One pixel either way is allowed
    // for the shape of the first letter or icon.
    QVERIFY2(qAbs(fromStart - 14) <= 1, qPrintable(QString::number(fromStart)));
    const auto [plainFirst, plainLast] = words(plain);
    const int plainFromStart = direction == Qt::LeftToRight ? plainFirst : plain->width() - 1 - plainLast;
    // The plain button is the control: its words begin beyond a quarter of its width, so the
    // option's place at the edge is due to its variant and not to words that fill the button.
    QVERIFY2(plainFromStart > plain->width() / 4, qPrintable(QString::number(plainFromStart)));
    // As roomy as a card: 14 px over and under its line, where a page's button has the theme's own.
    const int line = std::max(option->fontMetrics().height(), option->iconSize().height());
    // The line is the taller of the text and the icon: with a 20 px icon beside 17 px text, the
    // expected height is 20 + 28 = 48, give or take one pixel for rounding.
    QVERIFY(qAbs(option->sizeHint().height() - (line + 2 * 14)) <= 1);
}

QTEST_MAIN(TestThemeRoles)
#include "test_theme_roles.moc"

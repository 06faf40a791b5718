/*
 * Checks that choosing a language changes what the interface shows, and that a test-phase banner
 * and a loading view lay out with the expected words, sizes and colours. The language tests
 * trigger entries of the selector's menu and watch its localeSelected signal; where a window must
 * change too, the locale goes on to applyUiLocale, which reaches the widgets registered through
 * bindTranslations. The default locale and the application's layout direction are shared by the
 * whole process, so they are saved once at the start and put back after each test. The banner
 * tests compare its text label with a plain QLabel set up the same way, or read the pixels of a
 * grab.
 */
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/language_selector.h"
#include "common/widgets/loading_animation.h"
#include "common/widgets/phase_test_banner.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "gen_l10n/app_localizations.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using zantiro::AppLocalizations;
using zantiro::CustomTextField;
using zantiro::LanguageSelector;

class TestLanguageAndBanners : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void selectorStartsInFrench();
    void choosing_data();
    void choosing();
    void dismissingChangesNothing();
    void currentLocaleIsShownWithoutSignal();

    void choiceRetranslatesTheWindow_data();
    void choiceRetranslatesTheWindow();
    void widgetAddedLaterTakesTheWindowLanguage();
    void qtTextsFollowTheChoice_data();
    void qtTextsFollowTheChoice();

    void phaseTestBanner();
    void phaseTestBannerSignBeforeItsWords_data();
    void phaseTestBannerSignBeforeItsWords();
    void phaseTestBannerKeepsItsTextWhole();
    void phaseTestBannerMeasuresAsALabel_data();
    void phaseTestBannerMeasuresAsALabel();
    void loadingAnimation();

private:
    // The default locale as it stood before the first test, taken once by initTestCase. It must be
    // read before a test changes the default, or cleanup would put back the wrong one.
    QLocale m_startLocale;
};

namespace {

// Entries are found by position: 0 French, 1 English, 2 Arabic, 3 Tunisian, the order
// selectorStartsInFrench checks. The data tables use the same numbers, so a new or moved entry
// changes them all. The index must be in range, as at() does not accept another.
QAction* entryAction(const LanguageSelector& selector, int index)
{
    return selector.menu()->actions().at(index);
}

} // namespace

void TestLanguageAndBanners::initTestCase() { m_startLocale = QLocale(); }

// Qt Test calls this after each test function and after each data row, also when a check failed
// and the function returned early. A right-to-left row therefore cannot turn the layout of the
// test that follows it.
void TestLanguageAndBanners::cleanup()
{
    QLocale::setDefault(m_startLocale);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestLanguageAndBanners::selectorStartsInFrench()
{
    LanguageSelector selector;
    QCOMPARE(selector.text(), QStringLiteral("Français"));
    // Only the language is compared, so the territory the locale carries does not matter here.
    QCOMPARE(selector.currentLocale().language(), QLocale::French);
    QVERIFY(entryAction(selector, 0)->isChecked());
    QVERIFY(!selector.icon().isNull());
    QStringList labels;
    for (const QAction* action : selector.menu()->actions())
        labels << action->text();
    QCOMPARE(labels,
        (QStringList { QStringLiteral("Français"), QStringLiteral("English"), QStringLiteral("العربية"),
            QStringLiteral("تونسي") }));
}

void TestLanguageAndBanners::choosing_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English") << 1 << QStringLiteral("en") << QStringLiteral("English");
    QTest::newRow("Arabic") << 2 << QStringLiteral("ar") << QStringLiteral("العربية");
    QTest::newRow("Tunisian") << 3 << QStringLiteral("ar_TN") << QStringLiteral("تونسي");
    // Entry 0 is already the checked one in a new selector, so this row asks that choosing the
    // current language again still sends the signal once.
    QTest::newRow("French again") << 0 << QStringLiteral("fr") << QStringLiteral("Français");
}

void TestLanguageAndBanners::choosing()
{
    QFETCH(int, entry);
    QFETCH(QString, localeName);
    QFETCH(QString, shown);

    LanguageSelector selector;
    QSignalSpy chosen(&selector, &LanguageSelector::localeSelected);
    entryAction(selector, entry)->trigger();

    QCOMPARE(chosen.size(), 1);
    // The first list is the first emission and its first item the signal's only argument. The size
    // check above has to come before it: it leaves the test when nothing was sent, and first() may
    // not be called on an empty list.
    const auto locale = chosen.first().first().value<QLocale>();
    // The catalogue the chosen locale leads to, which is what the interface will show.
    QCOMPARE(zantiro::appLocalizationsFor(locale).localeName(), localeName);
    QCOMPARE(selector.text(), shown);
    QVERIFY(entryAction(selector, entry)->isChecked());
}

void TestLanguageAndBanners::dismissingChangesNothing()
{
    // Opening the menu and closing it without a choice must leave both the signal count and the
    // shown name as they were.
    LanguageSelector selector;
    selector.show();
    QSignalSpy chosen(&selector, &LanguageSelector::localeSelected);
    // The menu runs its own loop while open; close it from inside that loop.
    connect(selector.menu(), &QMenu::aboutToShow, this,
        [&selector] { QTimer::singleShot(0, selector.menu(), &QMenu::hide); });
    QTest::mouseClick(&selector, Qt::LeftButton);
    // Hiding goes through a queued timer, so this waits for the menu to close rather than reading
    // its state at once.
    QTRY_VERIFY(!selector.menu()->isVisible());
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(selector.text(), QStringLiteral("Français"));
}

void TestLanguageAndBanners::currentLocaleIsShownWithoutSignal()
{
    LanguageSelector selector;
    QSignalSpy chosen(&selector, &LanguageSelector::localeSelected);
    // The entry is found by language and territory where one fits exactly, and by language
    // otherwise. Tunisia has its own entry; Morocco has none and falls to the general Arabic one,
    // as the United Kingdom falls to English. Starting with Tunisia also shows that the narrower
    // entry is left again when the territory changes.
    selector.setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Tunisia));
    QCOMPARE(selector.text(), QStringLiteral("تونسي"));
    selector.setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Morocco));
    QCOMPARE(selector.text(), QStringLiteral("العربية"));
    selector.setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCOMPARE(selector.text(), QStringLiteral("English"));
    QCOMPARE(chosen.size(), 0);
}

void TestLanguageAndBanners::choiceRetranslatesTheWindow_data()
{
    // The two Arabic rows share a direction but not a word for the password, so a window that took
    // the general catalogue for Tunisian would fail on the label alone.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("passwordLabel");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("Tunisian") << 3 << QStringLiteral("كلمة السر") << Qt::RightToLeft;
    QTest::newRow("Arabic") << 2 << QStringLiteral("كلمة المرور") << Qt::RightToLeft;
    QTest::newRow("English") << 1 << QStringLiteral("Password") << Qt::LeftToRight;
    QTest::newRow("French") << 0 << QStringLiteral("Mot de passe") << Qt::LeftToRight;
}

// The sign-in form's way of doing it: its fields re-read their labels on each locale change.
void TestLanguageAndBanners::choiceRetranslatesTheWindow()
{
    QFETCH(int, entry);
    QFETCH(QString, passwordLabel);
    QFETCH(Qt::LayoutDirection, direction);

    // Sets a known language before the widgets exist, so the first label check does not depend on
    // the machine's locale.
    zantiro::applyUiLocale(QLocale(QLocale::French));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* selector = new LanguageSelector(&window);
    auto* password = new CustomTextField({ .obscureText = true }, &window);
    column->addWidget(selector);
    column->addWidget(password);
    zantiro::bindTranslations(
        password, [password](const AppLocalizations& l) { password->setLabel(l.password()); });
    // The selector only announces a choice. This connection is what turns it into a new language
    // for the interface, and without it the label would stay French.
    connect(selector, &LanguageSelector::localeSelected, &window, &zantiro::applyUiLocale);
    window.show();
    QCOMPARE(password->label(), QStringLiteral("Mot de passe"));

    // The mirrored entry is never the row's own: 3 goes through 0, 2 through 1, 1 through 2 and 0
    // through 3. Each pair also has one left-to-right and one right-to-left language, so the last
    // choice has to change both the words and the direction, even for French, where the window
    // began.
    entryAction(*selector, 3 - entry)->trigger(); // from another language first
    entryAction(*selector, entry)->trigger();
    QCOMPARE(password->label(), passwordLabel);
    QCOMPARE(password->layoutDirection(), direction);
    // The catalogue found from the widget and the one found from the default locale must agree, so
    // code that has no widget at hand gets the same language.
    QCOMPARE(zantiro::loc(password).localeName(), zantiro::appLocalizationsFor(QLocale()).localeName());
}

void TestLanguageAndBanners::widgetAddedLaterTakesTheWindowLanguage()
{
    zantiro::applyUiLocale(QLocale(QLocale::French));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    window.show();
    // A page built before the switch and put into the window after it.
    auto page = std::make_unique<QLabel>();
    // The callback keeps the raw pointer, since the unique_ptr is emptied when the page is handed
    // to the layout while the label itself lives on.
    zantiro::bindTranslations(
        page.get(), [label = page.get()](const AppLocalizations& l) { label->setText(l.search()); });
    zantiro::applyUiLocale(QLocale(QLocale::Arabic, QLocale::Tunisia));
    // The layout gives the label the window as its parent, so the window deletes it from here on
    // and release() avoids a second deletion. That parent is also what lets findChild reach it
    // below.
    column->addWidget(page.release());
    const auto* label = window.findChild<QLabel*>();
    QCOMPARE(label->text(), QStringLiteral("تفتيش"));
}

void TestLanguageAndBanners::qtTextsFollowTheChoice_data()
{
    // The ampersand marks the letter used as keyboard mnemonic and is part of the text Qt returns.
    // General and Tunisian Arabic expect the same words here, although the app's own catalogue
    // tells them apart.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("copy");
    QTest::newRow("French") << QLocale(QLocale::French) << QStringLiteral("Cop&ier");
    QTest::newRow("Arabic") << QLocale(QLocale::Arabic) << QStringLiteral("ا&نسخ");
    QTest::newRow("Tunisian") << QLocale(QLocale::Arabic, QLocale::Tunisia) << QStringLiteral("ا&نسخ");
    QTest::newRow("English") << QLocale(QLocale::English) << QStringLiteral("&Copy");
}

namespace {

// The "Copy" entry of a field's own menu (a text of Qt's, not of the app's), without its shortcut.
QString copyEntryOfAField()
{
    QLineEdit field;
    // The caller owns a standard context menu, hence the unique_ptr. Declared after the field, it
    // is destroyed before it.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    // The entry is recognised by its shortcut because its words change with the language. With
    // Ctrl+C as the shortcut, the French text is "Cop&ier", a tab and "Ctrl+C"; chopping 6 + 1
    // characters leaves "Cop&ier". Native text is needed, as that is the form the menu shows.
    const QString shortcut = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    for (const QAction* action : menu->actions()) {
        if (action->text().endsWith(u'\t' + shortcut))
            return action->text().chopped(shortcut.size() + 1);
    }
    // An empty text equals none of the expected ones, so a menu without the entry fails the
    // comparison in the caller.
    return {};
}

} // namespace

// Qt's own texts in the language chosen, and no longer in the one chosen before.
void TestLanguageAndBanners::qtTextsFollowTheChoice()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, copy);

    // Begins in French so that there is an earlier language to leave. Qt's source texts are
    // English, so the English row gets "&Copy" only if the French translation no longer applies.
    zantiro::applyUiLocale(QLocale(QLocale::French));
    QCOMPARE(copyEntryOfAField(), QStringLiteral("Cop&ier"));
    zantiro::applyUiLocale(locale);
    QCOMPARE(copyEntryOfAField(), copy);
    // cleanup puts back only the default locale and the direction, so the test itself returns to
    // French for those that follow.
    zantiro::applyUiLocale(QLocale(QLocale::French));
}

void TestLanguageAndBanners::phaseTestBanner()
{
    QWidget page;
    page.resize(700, 200);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the free height and pushes the banner to the bottom edge. A QRect's bottom
    // is inclusive, so in a page 200 high it has to be 199.
    column->addStretch(1);
    auto* banner = new zantiro::PhaseTestBanner(&page);
    column->addWidget(banner);
    page.show();

    const auto* text = banner->findChild<QLabel*>(QStringLiteral("phaseTestText"));
    QCOMPARE(text->text(), QStringLiteral("Version en phase de test – Merci pour vos retours."));
    QVERIFY(text->font().bold());
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(banner->width(), 700);
    QCOMPARE(banner->geometry().bottom(), page.height() - 1);
    QCOMPARE(text->geometry().top(), 8);
    // Point (2, 2) lies in the 8 points of padding above the words, so it shows the background and
    // no part of a letter.
    QCOMPARE(banner->grab().toImage().pixelColor(2, 2), QColor(0xF5, 0x7C, 0x00));
}

// The road-works sign stands before the French words, a space apart, at the left of their first
// line whatever the page's direction, centred with them on one line.
void TestLanguageAndBanners::phaseTestBannerSignBeforeItsWords_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("width");
    // 700 holds the words on one line and 240 does not. The test takes 400 as the border between
    // the two cases, so a new width must stay clearly on one side of it.
    QTest::newRow("left to right") << Qt::LeftToRight << 700;
    QTest::newRow("right to left") << Qt::RightToLeft << 700;
    QTest::newRow("left to right, words on two lines") << Qt::LeftToRight << 240;
    QTest::newRow("right to left, words on two lines") << Qt::RightToLeft << 240;
}

void TestLanguageAndBanners::phaseTestBannerSignBeforeItsWords()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, width);
    QWidget page;
    page.setLayoutDirection(direction);
    page.resize(width, 200);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto* banner = new zantiro::PhaseTestBanner(&page);
    column->addWidget(banner);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const auto* sign = banner->findChild<QLabel*>(QStringLiteral("phaseTestSign"));
    const auto* text = banner->findChild<QLabel*>(QStringLiteral("phaseTestText"));
    QVERIFY(sign);
    QVERIFY(sign->isVisible());
    QCOMPARE(sign->size(), QSize(15, 17));
    QCOMPARE(sign->pixmap().deviceIndependentSize().toSize(), QSize(15, 17));
    // Its pixels are the screen's: two a point on a screen of two.
    QCOMPARE(sign->pixmap().devicePixelRatio(), banner->devicePixelRatioF() > 1.0 ? 2.0 : 1.0);
    QCOMPARE(sign->y(), 8);
    QCOMPARE(text->y(), 8);
    // With the largest width a widget can have, the words cannot wrap, so that height is the
    // height of one line. A label of the same height now has one line.
    const bool oneLine = text->height() == text->heightForWidth(QWIDGETSIZE_MAX);
    QCOMPARE(oneLine, width > 400);

    // The words' white pixels on the sign's rows, beside the sign, in the banner's points.
    const QImage shown = banner->grab().toImage();
    const int scale = qRound(shown.devicePixelRatio());
    // One point covers scale × scale pixels of the grab: at scale 2, point (10, 9) reads columns
    // 20 and 21 of rows 18 and 19. One nearly white pixel is enough. The orange background never
    // counts, since its green is 0x7C, or 124, and its blue is 0, both under 200.
    const auto whiteAt = [&](int x, int y) {
        for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
                const QColor c = shown.pixelColor(x * scale + dx, y * scale + dy);
                if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                    return true;
            }
        }
        return false;
    };
    // Both start outside the banner, so the first white point sets them both, and a lastInk still
    // at -1 means that no words were found.
    int firstInk = banner->width();
    int lastInk = -1;
    for (int y = sign->geometry().top(); y <= sign->geometry().bottom(); ++y) {
        for (int x = 0; x < banner->width(); ++x) {
            if (!sign->geometry().contains(x, y) && whiteAt(x, y)) {
                firstInk = qMin(firstInk, x);
                lastInk = qMax(lastInk, x);
            }
        }
    }
    QVERIFY(lastInk >= 0);
    const int space = qRound(QFontMetricsF(text->font()).horizontalAdvance(u' '));
    // right() is the sign's last column, so the gap counts the columns strictly between: a sign
    // ending at 114 and ink starting at 119 leave 119 - 114 - 1 = 4. The bounds below allow for
    // rounding and for the blank edge a letter carries.
    const int gap = firstInk - sign->geometry().right() - 1;
    QVERIFY2(gap >= space - 1 && gap <= space + 2, qPrintable(QStringLiteral("gap %1").arg(gap)));
    if (oneLine) {
        // Sign and words are centred as one block, so the free columns on both sides must match
        // within 2. In a width of 700, a block from 150 to 549 leaves 150 on the left and 700 - 1
        // - 549 = 150 on the right. On two lines the sign follows the first line only, and this
        // does not apply.
        const int left = qMin(sign->geometry().left(), firstInk);
        const int right = qMax(sign->geometry().right(), lastInk);
        QVERIFY2(qAbs(left - (banner->width() - 1 - right)) <= 2,
            qPrintable(
                QStringLiteral("%1 and %2 from the edges").arg(left).arg(banner->width() - 1 - right)));
    }
}

// The banner's text measures its words once shaped: each height it answers is what its words take
// at that width now, asked again, after its font grew and after a new text.
void TestLanguageAndBanners::phaseTestBannerKeepsItsTextWhole()
{
    zantiro::PhaseTestBanner banner;
    banner.resize(700, 40);
    banner.show();
    auto* text = banner.findChild<QLabel*>(QStringLiteral("phaseTestText"));
    // A new label is made for each question, so its answer cannot come from an earlier width, font
    // or text.
    const auto freshHeight = [text](int width) {
        QLabel fresh(text->text());
        fresh.setWordWrap(true);
        fresh.setFont(text->font());
        return fresh.heightForWidth(width);
    };
    const auto answersAsFresh = [&](const char* when) {
        // 684 and 164 come back after other widths, so an answer kept for one width and given for
        // another would show up.
        for (const int width : { 684, 164, 684, 300, 90, 164 }) {
            if (text->heightForWidth(width) != freshHeight(width)) {
                qWarning("%s, width %d: %d instead of %d", when, width, text->heightForWidth(width),
                    freshHeight(width));
                return false;
            }
        }
        return true;
    };
    QVERIFY(answersAsFresh("at first"));
    QVERIFY(text->heightForWidth(164) > text->heightForWidth(684));
    const int oneLine = text->heightForWidth(684);

    QFont larger = text->font();
    // QFontInfo gives the real pixel size even when the font was set in points, where
    // QFont::pixelSize() would be -1 and the product useless.
    larger.setPixelSize(3 * QFontInfo(larger).pixelSize());
    text->setFont(larger);
    QVERIFY(text->heightForWidth(684) > oneLine);
    QVERIFY(answersAsFresh("with a larger font"));

    // The larger font stays in place, so this step checks a new text on top of the earlier change.
    text->setText(text->text() + QStringLiteral(" Merci encore pour vos retours, nombreux et précieux."));
    QVERIFY(answersAsFresh("with a longer text"));
}

// The banner's text takes the sizes a label of the same words and set-up takes: its hints and its
// height at each width, with the set-ups it measures itself and those it leaves to the label.
void TestLanguageAndBanners::phaseTestBannerMeasuresAsALabel_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("indent");
    QTest::addColumn<QMargins>("contentsMargins");
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    const QString words = QStringLiteral("🚧 Version en phase de test – Merci pour vos retours.");
    // Each value streamed into a row must have exactly its column's type. Naming the type here
    // turns the bare enum value into the Qt::Alignment flags the column holds; the justified row
    // converts its own for the same reason.
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::LayoutDirection ltr = Qt::LeftToRight;
    // An indent of -1 is QLabel's default and leaves the indent to the label. The other rows start
    // from this one and change the words or some of the set-up.
    QTest::newRow("as built") << words << 14 << 0 << -1 << QMargins() << centre << ltr;
    QTest::newRow("large font") << words << 41 << 0 << -1 << QMargins() << centre << ltr;
    QTest::newRow("long text") << words
            + QStringLiteral(" Merci encore pour vos retours, nombreux et précieux.")
                               << 14 << 0 << -1 << QMargins() << centre << ltr;
    QTest::newRow("one long word") << QStringLiteral("🚧 Anticonstitutionnellement-interminablement") << 14
                                   << 0 << -1 << QMargins() << centre << ltr;
    QTest::newRow("margin") << words << 14 << 6 << -1 << QMargins() << centre << ltr;
    QTest::newRow("indent, left and top")
        << words << 14 << 2 << 12 << QMargins() << (Qt::AlignLeft | Qt::AlignTop) << ltr;
    QTest::newRow("contents margins") << words << 14 << 0 << -1 << QMargins(3, 5, 7, 2) << centre << ltr;
    QTest::newRow("right-to-left page") << words << 14 << 0 << -1 << QMargins() << centre << Qt::RightToLeft;
    QTest::newRow("line break") << QStringLiteral("🚧 Version en phase de test\nMerci pour vos retours.") << 14
                                << 0 << -1 << QMargins() << centre << ltr;
    QTest::newRow("tab") << QStringLiteral("🚧 Version\ten phase de test") << 14 << 0 << -1 << QMargins()
                         << centre << ltr;
    QTest::newRow("Arabic words") << QStringLiteral("🚧 نسخة في مرحلة الاختبار – شكرا على ملاحظاتكم.") << 14
                                  << 0 << -1 << QMargins() << centre << Qt::RightToLeft;
    QTest::newRow("justified") << words << 14 << 0 << -1 << QMargins() << Qt::Alignment(Qt::AlignJustify)
                               << ltr;
    // The tags make QLabel's automatic format detection treat these words as rich text, which is
    // measured in another way than plain text.
    QTest::newRow("rich text") << QStringLiteral("🚧 <b>Version</b> en phase de test") << 14 << 0 << -1
                               << QMargins() << centre << ltr;
}

void TestLanguageAndBanners::phaseTestBannerMeasuresAsALabel()
{
    QFETCH(QString, words);
    QFETCH(int, pixelSize);
    QFETCH(int, margin);
    QFETCH(int, indent);
    QFETCH(QMargins, contentsMargins);
    QFETCH(Qt::Alignment, alignment);
    QFETCH(Qt::LayoutDirection, direction);
    zantiro::PhaseTestBanner banner;
    banner.setLayoutDirection(direction);
    auto* text = banner.findChild<QLabel*>(QStringLiteral("phaseTestText"));
    QFont font = text->font();
    font.setPixelSize(pixelSize);
    QLabel fresh;
    // Both labels get the same calls in the same order, so a difference in size can only come from
    // how they measure. The font is taken from the banner's label to keep its bold weight.
    for (QLabel* label : { text, &fresh }) {
        label->setWordWrap(true);
        label->setFont(font);
        label->setText(words);
        label->setMargin(margin);
        label->setIndent(indent);
        label->setContentsMargins(contentsMargins);
        label->setAlignment(alignment);
    }
    // The plain label has no parent to inherit from, so it is given the direction directly, while
    // the banner's label gets it from the banner.
    fresh.setLayoutDirection(direction);
    banner.resize(700, 40);
    banner.show();

    QCOMPARE(text->sizeHint(), fresh.sizeHint());
    QCOMPARE(text->minimumSizeHint(), fresh.minimumSizeHint());
    // The widths go down to 0, where no word fits, so the heights must also agree when wrapping
    // can no longer help.
    for (const int width : { 684, 300, 164, 90, 40, 0 }) {
        QVERIFY2(text->heightForWidth(width) == fresh.heightForWidth(width),
            qPrintable(QStringLiteral("width %1: %2 instead of %3")
                           .arg(width)
                           .arg(text->heightForWidth(width))
                           .arg(fresh.heightForWidth(width))));
    }
}

void TestLanguageAndBanners::loadingAnimation()
{
    zantiro::LoadingAnimation view;
    view.resize(800, 600);
    view.show();
    const auto* progress = view.findChild<zantiro::CircularProgressIndicator*>();
    const auto* text = view.findChild<QLabel*>(QStringLiteral("loadingText"));
    QCOMPARE(text->text(), QStringLiteral("Chargement en cours..."));
    QCOMPARE(text->font().pixelSize(), 16);
    QVERIFY(progress->isSpinning());
    // bottom() is the last row of the spinner, so taking off 1 more counts the empty rows between
    // it and the text. The centre checks below allow 1 for the rounding of whole coordinates.
    QCOMPARE(text->geometry().top() - progress->geometry().bottom() - 1, 16);
    QVERIFY(qAbs(progress->geometry().center().x() - 400) <= 1);
    QVERIFY(qAbs(text->geometry().center().x() - 400) <= 1);
}

// Creates the application object before the tests run. The moc include under it is needed because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestLanguageAndBanners)
#include "test_language_and_banners.moc"

/*
 * Runs the application's root view in a real window and checks its sign-in page: start language,
 * layout, live language switching, text measures and the picture beside the form. Each test builds
 * its own fixture and running app, then polls until the router has brought the page, since
 * authPage() is null before that. Languages are picked through the page's own menu, which also
 * changes the application-wide layout direction. That direction outlives a single test's app, so
 * tests that switch language choose French again at the end.
 */
#include "running_app.h"

#include "app/my_app.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/language_selector.h"
#include "core/app/locale_provider.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/splash_router.h"
#include "gen_l10n/app_localizations.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row; initTestCase() runs once,
// before them all.
class TestAuthPage : public QObject {
    Q_OBJECT

private slots:
    // The theme goes on the application object, so it is in place before any window is built and
    // stays for all the tests.
    void initTestCase() { AppTheme::apply(*qApp); }
    void startsInFrenchWithTheWindowTitle();
    void choosesTheLayoutFromTheShorterSide_data();
    void choosesTheLayoutFromTheShorterSide();
    void aLocaleSwitchRetranslatesAndSetsTheDirection_data();
    void aLocaleSwitchRetranslatesAndSetsTheDirection();
    void welcomeFollowsTheDirection();
    void theWrappedTextsMeasureAsLabels_data();
    void theWrappedTextsMeasureAsLabels();
    void thePictureCoversTheVisualSide();
    void thePictureIsDrawnAsAWhole_data();
    void thePictureIsDrawnAsAWhole();
    void savesScreenshotsInFrenchAndArabic();
};

void TestAuthPage::startsInFrenchWithTheWindowTitle()
{
    // German as the process default shows that the French below comes from the app and not from
    // the machine: QLocale() has to have changed by the time it is compared.
    QLocale::setDefault(QLocale(QLocale::German));
    // The fixture comes first and so is destroyed last: the running app uses its container and
    // navigation for as long as it lives.
    AuthFixture f;
    RunningApp running(f);
    QTRY_VERIFY(running.authPage());
    QCOMPARE(running.window.windowTitle(), QStringLiteral("Zantiro"));
    QCOMPARE(f.container->read(localeProvider), QLocale(QLocale::French));
    QCOMPARE(QLocale().language(), QLocale::French);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(running.authPage()->findChild<CustomTextField*>("usernameField")->label(),
        QStringLiteral("Identifiant"));
}

void TestAuthPage::choosesTheLayoutFromTheShorterSide_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("twoPane");
    // Only the shorter side decides: 800 and 600 give two panes, 560 and 520 give one. The 1400 x
    // 560 row would fail if the width alone were looked at.
    QTest::newRow("1280 x 800") << QSize(1280, 800) << true;
    QTest::newRow("600 x 600") << QSize(600, 600) << true;
    QTest::newRow("wide but low") << QSize(1400, 560) << false;
    QTest::newRow("narrow") << QSize(520, 900) << false;
}

void TestAuthPage::choosesTheLayoutFromTheShorterSide()
{
    QFETCH(QSize, size);
    QFETCH(bool, twoPane);
    AuthFixture f;
    RunningApp running(f, size);
    QTRY_VERIFY(running.authPage());
    // resize() keeps a window within its minimum size, so the minimum is cleared and the size
    // asked for again; otherwise a small row could be tested at a larger size than it names.
    running.window.setMinimumSize(0, 0);
    running.window.resize(size);
    QTRY_COMPARE(running.authPage()->isTwoPane(), twoPane);
    QVERIFY(running.authPage()->findChild<QWidget*>("authCard")->isVisible());
}

void TestAuthPage::aLocaleSwitchRetranslatesAndSetsTheDirection_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    // The entry is the position in the language menu; 0, French, is where each row starts and
    // returns. The two Arabic rows differ in territory, so the locale comparison tells them apart.
    QTest::newRow("English") << 1 << QLocale(QLocale::English) << Qt::LeftToRight;
    QTest::newRow("Arabic") << 2 << QLocale(QLocale::Arabic) << Qt::RightToLeft;
    QTest::newRow("Tunisian") << 3 << QLocale(QLocale::Arabic, QLocale::Tunisia) << Qt::RightToLeft;
}

void TestAuthPage::aLocaleSwitchRetranslatesAndSetsTheDirection()
{
    QFETCH(int, entry);
    QFETCH(QLocale, locale);
    QFETCH(Qt::LayoutDirection, direction);
    AuthFixture f;
    RunningApp running(f);
    QTRY_VERIFY(running.authPage());
    // These pointers are kept across the switch: the test relies on the page relabelling its
    // widgets in place. A page rebuilt for the new language would leave them dangling.
    AuthPage* page = running.authPage();
    auto* selector = page->findChild<LanguageSelector*>();
    auto* username = page->findChild<CustomTextField*>("usernameField");
    auto* button = page->findChild<QPushButton*>("signInButton");

    choose(selector, entry);
    const AppLocalizations& texts = appLocalizationsFor(locale);
    // Read without waiting, so the provider must hold the new locale as soon as the menu action
    // returns. The first label is polled; the texts after it are expected to have changed by then.
    QCOMPARE(f.container->read(localeProvider), locale);
    QTRY_COMPARE(username->label(), texts.identifier());
    QCOMPARE(page->findChild<CustomTextField*>("passwordField")->label(), texts.password());
    QCOMPARE(page->findChild<QCheckBox*>("staySignedInBox")->text(), texts.keepMeSignedIn());
    QCOMPARE(button->text(), texts.signIn());
    QCOMPARE(QGuiApplication::layoutDirection(), direction);
    QCOMPARE(page->layoutDirection(), direction);
    QCOMPARE(selector->currentLocale(), locale);
    // Fixed French, whatever the language.
    QCOMPARE(
        page->findChild<CustomTextField*>("companyCodeField")->label(), QStringLiteral("Nom de société"));

    choose(selector, 0);
    QTRY_COMPARE(username->label(), QStringLiteral("Identifiant"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

void TestAuthPage::welcomeFollowsTheDirection()
{
    AuthFixture f;
    RunningApp running(f);
    QTRY_VERIFY(running.authPage());
    auto* heading = running.authPage()->findChild<QLabel*>("welcomeHeading");
    auto* line = running.authPage()->findChild<QLabel*>("welcomeLine");
    // With AlignAbsolute, Qt doesn't mirror left and right in a right-to-left layout, so the side
    // seen here is the one the page set itself. The mask drops the vertical flags from the
    // comparison.
    QCOMPARE(heading->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
    choose(running.authPage()->findChild<LanguageSelector*>(), 2);
    QTRY_COMPARE(heading->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    QCOMPARE(line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    choose(running.authPage()->findChild<LanguageSelector*>(), 0);
    QTRY_COMPARE(heading->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
}

// The page's texts that wrap measure their words once shaped: they take the sizes a label of the
// same words, font and set-up takes, in the theme, in French and in Arabic (which the label lays out).
void TestAuthPage::theWrappedTextsMeasureAsLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("language");
    // Four names in two languages make eight rows; the number is the menu entry, 0 for French and
    // 2 for Arabic.
    for (const char* name : { "visualTitle", "visualLine", "brandTitle", "welcomeLine" }) {
        QTest::addRow("%s, French", name) << QString::fromLatin1(name) << 0;
        QTest::addRow("%s, Arabic", name) << QString::fromLatin1(name) << 2;
    }
}

void TestAuthPage::theWrappedTextsMeasureAsLabels()
{
    QFETCH(QString, name);
    QFETCH(int, language);
    AuthFixture f;
    RunningApp running(f);
    QTRY_VERIFY(running.authPage());
    choose(running.languageSelector(), language);
    auto* text = running.authPage()->findChild<QLabel*>(name);
    QVERIFY(text);
    QTRY_VERIFY(text->isVisible());
    // A plain label under the same parent, so that it inherits the same surroundings; it is never
    // shown. Declared after the running app, it is destroyed first and leaves its parent before
    // that parent deletes its children.
    QLabel fresh(text->parentWidget());
    fresh.setWordWrap(true);
    // What a label's size depends on is copied over from here: a property added to the page's
    // texts that affects their size has to be copied too, or the two will measure differently.
    fresh.setFont(text->font());
    fresh.setText(text->text());
    fresh.setMargin(text->margin());
    fresh.setIndent(text->indent());
    fresh.setContentsMargins(text->contentsMargins());
    fresh.setAlignment(text->alignment());
    fresh.setMinimumSize(text->minimumSize());
    fresh.setMaximumSize(text->maximumSize());

    QCOMPARE(text->sizeHint(), fresh.sizeHint());
    QCOMPARE(text->minimumSizeHint(), fresh.minimumSizeHint());
    // From roomy to 0, where no word fits, so that wrapping into ever more lines is covered. The
    // message names the width that failed.
    for (const int width : { 600, 420, 300, 164, 90, 40, 0 }) {
        QVERIFY2(text->heightForWidth(width) == fresh.heightForWidth(width),
            qPrintable(QStringLiteral("width %1: %2 instead of %3")
                           .arg(width)
                           .arg(text->heightForWidth(width))
                           .arg(fresh.heightForWidth(width))));
    }
}

void TestAuthPage::thePictureCoversTheVisualSide()
{
    AuthFixture f;
    RunningApp running(f);
    QTRY_VERIFY(running.authPage());
    auto* pane = running.authPage()->findChild<QWidget*>("authVisualPane");
    QTRY_VERIFY(pane->isVisible() && pane->width() > 500);
    const QImage shown = pane->grab().toImage();
    // The picture stands at the right: a box of the top shelf in warm brown, the sky above it blue.
    const QColor box = shown.pixelColor(int(pane->width() * 0.94), int(pane->height() * 0.37));
    // Points are fractions of the pane, so they follow its size: at 640 x 800 the box is read at
    // (601, 296) and the sky at (601, 96). Channels are compared with a margin because the shade
    // tints the picture.
    const QColor sky = shown.pixelColor(int(pane->width() * 0.94), int(pane->height() * 0.12));
    QVERIFY2(box.red() > box.blue() + 40, qPrintable(box.name()));
    QVERIFY2(sky.blue() > sky.red() + 20, qPrintable(sky.name()));
}

void TestAuthPage::thePictureIsDrawnAsAWhole_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1366 x 768") << QSize(1366, 768);
    QTest::newRow("600 x 600, the picture shrunk") << QSize(600, 600);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024);
    QTest::newRow("2560 x 1440") << QSize(2560, 1440);
}

// The pane draws its picture a few rows at a time; what it shows is the whole picture covering it,
// scaled at once, under its shade, to the pixel.
void TestAuthPage::thePictureIsDrawnAsAWhole()
{
    QFETCH(QSize, window);
    AuthFixture f;
    RunningApp running(f);
    QTRY_VERIFY(running.authPage());
    running.window.resize(window);
    auto* pane = running.authPage()->findChild<QWidget*>("authVisualPane");
    // The buffers below take the pane's size, so the resize must have settled first: a 1366 wide
    // window gives a pane of 683.
    QTRY_VERIFY(pane->isVisible() && pane->width() == window.width() / 2);

    // Twice: the pane lets its picture go once painted, and reads it again for the next paint.
    QImage shown(pane->size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    // Without the DrawChildren flag, child widgets stay out and only the pane's own painting is
    // captured. Any pixel it left unpainted would stay transparent and fail the comparison.
    pane->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QImage shownAgain(pane->size(), QImage::Format_ARGB32_Premultiplied);
    shownAgain.fill(Qt::transparent);
    pane->render(&shownAgain, QPoint(), QRegion(), QWidget::DrawWindowBackground);

    QImageReader reader(QStringLiteral(":/assets/stock_bg.bmp"), "bmp");
    const QImage picture = reader.read();
    QVERIFY(!picture.isNull());
    QImage whole(pane->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        const QColor backdrop = AppTheme::colors().imageBackdrop;
        // Scaled until both sides are covered, the excess hanging over. A 1600 x 900 picture in a
        // 683 x 768 pane would become 1365 x 768.
        const QSize covered = picture.size().scaled(pane->size(), Qt::KeepAspectRatioByExpanding);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(whole.rect(), backdrop);
        // Right edges aligned and centred vertically, so the excess width is cut at the left: in
        // that example the picture starts at x = -682, y = 0.
        painter.drawImage(
            QRect(QPoint(pane->width() - covered.width(), (pane->height() - covered.height()) / 2), covered),
            picture);
        // The shade goes over the picture, in the backdrop's colour, fading from left to right:
        // the opacities become alpha 199, 115 and 51.
        QLinearGradient shade(0, 0, pane->width(), 0);
        for (const auto& [at, opacity] :
            { std::pair(0.0, 0.78), std::pair(0.5, 0.45), std::pair(1.0, 0.20) }) {
            QColor tint = backdrop;
            tint.setAlpha(qRound(255 * opacity));
            shade.setColorAt(at, tint);
        }
        painter.fillRect(whole.rect(), shade);
    }
    // QImage equality also takes in size and format, which is why all three images are made alike.
    QCOMPARE(shown, whole);
    QCOMPARE(shownAgain, whole);
}

void TestAuthPage::savesScreenshotsInFrenchAndArabic()
{
    AuthFixture f;
    RunningApp running(f);
    QTRY_VERIFY(running.authPage());
    QTRY_VERIFY(running.authPage()->isTwoPane());
    QCoreApplication::processEvents(); // the pending layout, as the event loop would run it
    // save() returns false when the file can't be written, so an unusable output folder fails the
    // test.
    QVERIFY(running.window.grab().save(testOutputDir() + QStringLiteral("/sign_in_fr.png")));
    choose(running.authPage()->findChild<LanguageSelector*>(), 2);
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCoreApplication::processEvents();
    QVERIFY(running.window.grab().save(testOutputDir() + QStringLiteral("/sign_in_ar.png")));
    // A shorter side of 520 brings the single-pane layout, still in Arabic.
    running.window.resize(520, 860);
    QTRY_VERIFY(!running.authPage()->isTwoPane());
    QCoreApplication::processEvents();
    // Narrow, the card still fits whole: nothing cut at either edge, no scrolling sideways.
    const auto* card = running.authPage()->findChild<QWidget*>(QStringLiteral("authCard"));
    const auto* scroll = running.authPage()->findChild<QScrollArea*>(QStringLiteral("authCardScroll"));
    QVERIFY(card && scroll);
    QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
    // The card's corner is mapped into the window's coordinates, so that both rectangles are
    // measured from the same origin.
    QTRY_VERIFY(running.window.rect().contains(QRect(card->mapTo(&running.window, QPoint()), card->size())));
    QVERIFY(running.window.grab().save(testOutputDir() + QStringLiteral("/sign_in_ar_narrow.png")));
    choose(running.authPage()->findChild<LanguageSelector*>(), 0);
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestAuthPage)
#include "test_auth_page.moc"

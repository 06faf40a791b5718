#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/util/reading_order.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "core/theme/material_icons.h"

#include <memory>

using zantiro::AppIcon;
using zantiro::AppIcons;
using zantiro::AppTheme;
using zantiro::MaterialIcons;

Q_DECLARE_METATYPE(AppIcon)

namespace {

// Pixels whose colour is close to the wanted one; antialiased edges are not counted.
int pixelsOf(const QImage& image, const QColor& wanted)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && qAbs(c.red() - wanted.red()) < 8 && qAbs(c.green() - wanted.green()) < 8
                && qAbs(c.blue() - wanted.blue()) < 8)
                ++count;
        }
    }
    return count;
}

// The smallest rectangle holding the pixels of that colour.
QRect boundsOf(const QImage& image, const QColor& wanted)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - wanted.red()) < 8 && qAbs(c.green() - wanted.green()) < 8
                && qAbs(c.blue() - wanted.blue()) < 8)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The text's pixels, dark on the light background.
QRect textBounds(const QImage& image, int fromX)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = fromX; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() < 110)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

class TestAppTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void styleSheetParsesAndStylesButtons();
    void inputsFollowFocus();
    void checkBoxKeepsItsSizeWhenTicked();
    void scrollBarHandleIsDarkerThanItsTrackWithoutArrows();
    void icons_data();
    void icons();
    void disabledFieldsAreFilledGrey();
    void aReadOnlyNoteReadsAsDisabled_data();
    void aReadOnlyNoteReadsAsDisabled();
    void checkedButtonDiffersFromUnchecked();
    void aFocusedButtonShowsItsFocus_data();
    void aFocusedButtonShowsItsFocus();
    void iconOnAFilledButtonShowsOnItsFill_data();
    void iconOnAFilledButtonShowsOnItsFill();
    void iconOfAToolButtonOnABarKeepsItsColour();
    void comboPopupShowsEveryEntry();
    void dialogHasAnEdgeAndAWhiteBackground();
    void destructiveButtonDiffersFromTextButton();
    void sectionTitleReadsOnAWhiteCard();
    void refusalOfAQuestionIsATextButton();
    void keepReadingOrder_data();
    void keepReadingOrder();
    void digitRunsReadInOrderRightToLeft_data();
    void digitRunsReadInOrderRightToLeft();
    void backArrowsPointWhereReadingStarts_data();
    void aMenuArrowLeavesTheLabelWhole_data();
    void aTextStandsWhereItsPageReadsFrom_data();
    void aDropDownTextStartsWhereItsPageReads_data();
    void aDropDownTextStartsWhereItsPageReads();
    void aTextStandsWhereItsPageReadsFrom();
    void aMenuArrowLeavesTheLabelWhole();
    void backArrowsPointWhereReadingStarts();
    void applyingTheThemeInstallsNoBehaviour();
};

void TestAppTheme::initTestCase() { AppTheme::apply(*qApp); }

void TestAppTheme::styleSheetParsesAndStylesButtons()
{
    // Qt reports a style sheet it cannot parse as a warning when it first polishes a widget.
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("stylesheet"), QRegularExpression::CaseInsensitiveOption));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* raised = new QPushButton(QStringLiteral("Valider"), &window);
    auto* flat = new QPushButton(QStringLiteral("Annuler"), &window);
    flat->setFlat(true);
    column->addWidget(raised);
    column->addWidget(flat);
    column->addWidget(new QLineEdit(&window));
    column->addWidget(new QComboBox(&window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.palette().color(QPalette::Window), AppTheme::colors().background);
    const QImage raisedImage = raised->grab().toImage();
    QCOMPARE(raisedImage.pixelColor(raisedImage.width() / 2, 3), AppTheme::colors().primary);
    // A flat button is a text button: no fill, its label in the primary colour.
    const QImage flatImage = flat->grab().toImage();
    QVERIFY(flatImage.pixelColor(flatImage.width() / 2, 3) != AppTheme::colors().primary);
    QVERIFY(pixelsOf(flatImage, AppTheme::colors().primary) > 0);
}

void TestAppTheme::inputsFollowFocus()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    column->addWidget(edit);
    column->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const int restBorder = pixelsOf(edit->grab().toImage(), AppTheme::colors().primaryDark);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    const int focusedBorder = pixelsOf(edit->grab().toImage(), AppTheme::colors().primaryDark);
    QCOMPARE(restBorder, 0);
    QVERIFY2(focusedBorder > 100, qPrintable(QString::number(focusedBorder)));
    // The wider focused border does not change the field's size.
    QCOMPARE(edit->sizeHint(), other->sizeHint());
}

void TestAppTheme::checkBoxKeepsItsSizeWhenTicked()
{
    QCheckBox box(QStringLiteral("Rester connecté"));
    box.setFocusPolicy(Qt::NoFocus); // a focused box has a darker border
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage unticked = box.grab().toImage();
    box.setChecked(true);
    const QImage ticked = box.grab().toImage();

    // The indicator's side, not the label's antialiased grey.
    const QRect side(0, 0, AppTheme::sizes().checkIndicator + 4, box.height());
    const QRect untickedBox = boundsOf(unticked.copy(side), AppTheme::colors().checkBorder);
    const QRect tickedBox = boundsOf(ticked.copy(side), AppTheme::colors().primary);
    QVERIFY(!untickedBox.isEmpty());
    QCOMPARE(untickedBox, tickedBox);
    QCOMPARE(untickedBox.width(), AppTheme::sizes().checkIndicator);
    // The label does not move.
    const int labelFrom = untickedBox.right() + 2;
    QCOMPARE(textBounds(ticked, labelFrom), textBounds(unticked, labelFrom));
}

void TestAppTheme::scrollBarHandleIsDarkerThanItsTrackWithoutArrows()
{
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.setPageStep(25);
    bar.resize(bar.sizeHint().width(), 300);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCOMPARE(bar.width(), AppTheme::sizes().scrollBarThickness);
    const QImage image = bar.grab().toImage();
    const int middle = image.width() / 2;
    // The handle starts at the very top, with no arrow above it, and the track reaches the bottom.
    // (The handle is at rest or under the pointer, which the test does not place.)
    const QColor handle = image.pixelColor(middle, 8);
    const QColor track = image.pixelColor(middle, image.height() - 2);
    QVERIFY(handle == AppTheme::colors().scrollHandle || handle == AppTheme::colors().scrollHandleActive);
    QCOMPARE(track, AppTheme::colors().scrollTrack);
    QVERIFY(handle.lightness() < track.lightness());
}

void TestAppTheme::icons_data()
{
    QTest::addColumn<AppIcon>("glyph");
    for (int i = 0; i <= static_cast<int>(AppIcon::chevronDown); ++i)
        QTest::addRow("glyph %d", i) << static_cast<AppIcon>(i);
}

void TestAppTheme::icons()
{
    QFETCH(AppIcon, glyph);
    const QColor red(0xFF, 0x00, 0x00);
    QVERIFY(QSvgRenderer(AppIcons::svg(glyph, red)).isValid());

    const QIcon icon = AppIcons::icon(glyph, red);
    const QImage normal = icon.pixmap(QSize(48, 48)).toImage();
    const QImage disabled = icon.pixmap(QSize(48, 48), QIcon::Disabled).toImage();
    QCOMPARE(normal.size(), QSize(48, 48));
    QVERIFY(pixelsOf(normal, red) > 40);
    QCOMPARE(pixelsOf(disabled, red), 0);
    QCOMPARE(normal.pixelColor(0, 0).alpha(), 0); // transparent around the drawing
    // Sharp on high-density screens: drawn at the device size, not scaled up.
    const QPixmap dense = icon.pixmap(QSize(24, 24), 2.0);
    QCOMPARE(dense.size(), QSize(48, 48));
}

// A field that cannot be changed says so by its fill (a validated document is read-only).
void TestAppTheme::disabledFieldsAreFilledGrey()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* enabled = new QLineEdit(QStringLiteral("FAC-0001"), &window);
    auto* disabled = new QLineEdit(QStringLiteral("FAC-0001"), &window);
    disabled->setEnabled(false);
    column->addWidget(enabled);
    column->addWidget(disabled);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Inside the border, left of the text.
    const QImage on = enabled->grab().toImage();
    const QImage off = disabled->grab().toImage();
    const QPoint inside(6, on.height() / 2);
    QCOMPARE(on.pixelColor(inside), AppTheme::colors().surface);
    const QColor grey = AppTheme::light().palette.color(QPalette::Disabled, QPalette::Base);
    QCOMPARE(off.pixelColor(inside), grey);
    QVERIFY(grey != AppTheme::colors().surface && grey.lightness() < AppTheme::colors().surface.lightness());
    // Its value stays readable.
    QVERIFY(textBounds(off, 12).width() > 20);
}

void TestAppTheme::aReadOnlyNoteReadsAsDisabled_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("afterShown");
    QTest::newRow("plain text, read-only from the start") << true << false;
    QTest::newRow("plain text, made read-only once shown") << true << true;
    QTest::newRow("rich text, made read-only once shown") << false << true;
}

// A closed document's note stays enabled, to be scrolled and copied, but was drawn white and
// edged as the field to type in.
void TestAppTheme::aReadOnlyNoteReadsAsDisabled()
{
    QFETCH(bool, plain);
    QFETCH(bool, afterShown);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QAbstractScrollArea* note
        = plain ? static_cast<QAbstractScrollArea*>(new QPlainTextEdit(&window)) : new QTextEdit(&window);
    const auto setReadOnly = [note, plain](bool readOnly) {
        if (plain)
            static_cast<QPlainTextEdit*>(note)->setReadOnly(readOnly);
        else
            static_cast<QTextEdit*>(note)->setReadOnly(readOnly);
    };
    note->setFixedSize(200, 60);
    column->addWidget(note);
    if (!afterShown)
        setReadOnly(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint inside(100, 30);
    const QColor grey = AppTheme::light().palette.color(QPalette::Disabled, QPalette::Base);
    if (afterShown) {
        QCOMPARE(note->grab().toImage().pixelColor(inside), AppTheme::colors().surface);
        setReadOnly(true);
    }
    QTRY_COMPARE(note->grab().toImage().pixelColor(inside), grey);
    QVERIFY(note->isEnabled());
    setReadOnly(false);
    QTRY_COMPARE(note->grab().toImage().pixelColor(inside), AppTheme::colors().surface);
}

void TestAppTheme::checkedButtonDiffersFromUnchecked()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* off = new QPushButton(QStringLiteral("Payés"), &window);
    auto* on = new QPushButton(QStringLiteral("Payés"), &window);
    for (QPushButton* button : { off, on })
        button->setCheckable(true);
    on->setChecked(true);
    column->addWidget(off);
    column->addWidget(on);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto fill = [](QPushButton* button) {
        const QImage image = button->grab().toImage();
        return image.pixelColor(image.width() / 2, 4);
    };
    QCOMPARE(fill(on), AppTheme::colors().primary);
    QCOMPARE(fill(off), AppTheme::colors().surface);
    // And it follows the state.
    on->setChecked(false);
    QCOMPARE(fill(on), AppTheme::colors().surface);
}

void TestAppTheme::aFocusedButtonShowsItsFocus_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("state");
    for (const char* variant : { "", "destructive", "outlined", "text" }) {
        for (const char* state : { "rest", "hovered", "pressed", "default" }) {
            QTest::addRow("%s %s", *variant ? variant : "filled", state)
                << QString::fromLatin1(variant) << QString::fromLatin1(state);
        }
    }
}

// The keyboard on "Enregistrer" reads as plainly as on a field: a ring of pixels around the label
// that the same button without the focus does not have, whatever state the button is in.
void TestAppTheme::aFocusedButtonShowsItsFocus()
{
    QFETCH(QString, variant);
    QFETCH(QString, state);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Enregistrer"), &window);
    auto* other = new QLineEdit(&window);
    if (!variant.isEmpty())
        button->setProperty("variant", variant);
    column->addWidget(button);
    column->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (state == QLatin1String("hovered"))
        button->setAttribute(Qt::WA_UnderMouse);
    else if (state == QLatin1String("pressed"))
        button->setDown(true);
    else if (state == QLatin1String("default"))
        button->setDefault(true);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    const QImage rest = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());
    const QImage focused = button->grab().toImage();
    QCOMPARE(focused.size(), rest.size());
    int changed = 0;
    for (int y = 0; y < rest.height(); ++y) {
        for (int x = 0; x < rest.width(); ++x) {
            const QColor a = rest.pixelColor(x, y);
            const QColor b = focused.pixelColor(x, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 150)
                ++changed;
        }
    }
    // At least a line of a pixel all along the edge (an outlined button's edge grows by one).
    const int ring = 3 * (rest.width() + rest.height()) / 2;
    QVERIFY2(changed >= ring,
        qPrintable(QStringLiteral("%1 pixels show the focus, a ring takes %2").arg(changed).arg(ring)));
}

void TestAppTheme::iconOnAFilledButtonShowsOnItsFill_data()
{
    QTest::addColumn<QColor>("iconColor");
    QTest::addColumn<QColor>("shownIn");
    // An icon made in the fill's own colour takes the label's; a dark one on the fill stays.
    QTest::newRow("primary on primary") << AppTheme::colors().primary << AppTheme::colors().onPrimary;
    QTest::newRow("dark on primary") << QColor(Qt::black) << QColor(Qt::black);
}

void TestAppTheme::iconOnAFilledButtonShowsOnItsFill()
{
    QFETCH(QColor, iconColor);
    QFETCH(QColor, shownIn);
    QPushButton button(MaterialIcons::icon(QStringLiteral("add"), iconColor), QStringLiteral("Ajouter"));
    button.setIconSize(QSize(24, 24));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    const QImage image = button.grab().toImage();
    // The glyph is left of the label: its pixels, in the colour it is shown in, stand on the fill.
    const QImage glyph = image.copy(0, 0, AppTheme::sizes().buttonPaddingH + 24, image.height());
    QCOMPARE(glyph.pixelColor(2, 2), AppTheme::colors().primary);
    QVERIFY2(pixelsOf(glyph, shownIn) > 20, qPrintable(QString::number(pixelsOf(glyph, shownIn))));
}

// A tool button draws no fill of its palette's: a white arrow on the blue page bar stays white.
void TestAppTheme::iconOfAToolButtonOnABarKeepsItsColour()
{
    QWidget bar;
    bar.setProperty("themeRole", QStringLiteral("appBar"));
    bar.setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(&bar);
    auto* back = new QToolButton(&bar);
    back->setAutoRaise(true);
    back->setIcon(AppIcons::icon(AppIcon::back, AppTheme::colors().onPrimary));
    back->setIconSize(QSize(22, 22));
    row->addWidget(back);
    bar.show();
    QVERIFY(QTest::qWaitForWindowActive(&bar));
    back->setFocus();
    const QImage image = bar.grab().toImage();
    int light = 0; // the arrow's pixels, white or nearly, over the blue
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            light += image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    QVERIFY2(light > 20, qPrintable(QString::number(light)));
}

void TestAppTheme::comboPopupShowsEveryEntry()
{
    QComboBox box;
    box.addItems(
        { QStringLiteral("19 %"), QStringLiteral("13 %"), QStringLiteral("7 %"), QStringLiteral("0 %") });
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    QAbstractItemView* view = box.view();
    QTRY_VERIFY(view->isVisible());
    const QRect shown = view->viewport()->rect();
    for (int row = 0; row < box.count(); ++row) {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QVERIFY2(cell.top() >= shown.top() && cell.bottom() <= shown.bottom(), qPrintable(box.itemText(row)));
    }
    box.hidePopup();
}

void TestAppTheme::dialogHasAnEdgeAndAWhiteBackground()
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    QDialog dialog(&window);
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(new QLabel(QStringLiteral("Annuler la vente ?"), &dialog));
    dialog.resize(300, 120);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 10), AppTheme::colors().surface);
    for (const QPoint edge : { QPoint(0, image.height() / 2), QPoint(image.width() - 1, image.height() / 2),
             QPoint(image.width() / 2, 0), QPoint(image.width() / 2, image.height() - 1) })
        QCOMPARE(image.pixelColor(edge), AppTheme::colors().overlayPanelEdge);
}

void TestAppTheme::destructiveButtonDiffersFromTextButton()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), &window);
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* remove = new QPushButton(QStringLiteral("Supprimer"), &window);
    remove->setProperty("variant", QStringLiteral("destructive"));
    column->addWidget(cancel);
    column->addWidget(remove);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    remove->setFocus(); // a focused text button is tinted
    const QImage no = cancel->grab().toImage();
    const QImage yes = remove->grab().toImage();
    QCOMPARE(yes.pixelColor(yes.width() / 2, 3), AppTheme::colors().error);
    QCOMPARE(no.pixelColor(no.width() / 2, 3).alpha(), 0); // no fill of its own
    QVERIFY(pixelsOf(no, AppTheme::colors().primary) > 0); // its label
}

// Card and banner titles are dark: the white of a label on a filled button does not show there.
void TestAppTheme::sectionTitleReadsOnAWhiteCard()
{
    QWidget card;
    card.setStyleSheet(QStringLiteral("background: white;"));
    auto* column = new QVBoxLayout(&card);
    auto* title = new QLabel(QStringLiteral("Informations de base"), &card);
    title->setProperty("themeRole", QStringLiteral("sectionTitle"));
    column->addWidget(title);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QVERIFY(textBounds(title->grab().toImage(), 0).width() > 50);
    QCOMPARE(title->font().pixelSize(), 16);
    QVERIFY(title->font().bold());
}

// In any question, "Annuler" is a text button and the answer that goes on is filled.
void TestAppTheme::refusalOfAQuestionIsATextButton()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* buttons = new QDialogButtonBox(&window);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QPushButton* create = buttons->addButton(QStringLiteral("Créer"), QDialogButtonBox::AcceptRole);
    column->addWidget(buttons);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    create->setFocus();
    QCOMPARE(cancel->property("variant").toString(), QStringLiteral("text"));
    const QImage no = cancel->grab().toImage();
    const QImage yes = create->grab().toImage();
    QCOMPARE(no.pixelColor(no.width() / 2, 3).alpha(), 0);
    QCOMPARE(yes.pixelColor(yes.width() / 2, 3), AppTheme::colors().primary);
}

void TestAppTheme::keepReadingOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("expected");
    const QString lri(QChar(0x2066));
    const QString pdi(QChar(0x2069));
    QTest::newRow("date-time") << "2026-12-16 12:30" << true << lri + "2026-12-16 12:30" + pdi;
    QTest::newRow("amount") << "1 735 000,000 TND" << true << lri + "1 735 000,000 TND" + pdi;
    QTest::newRow("reference") << "CV-2025-003" << true << lri + "CV-2025-003" + pdi;
    QTest::newRow("each line") << QString::fromUtf8("12:30\nالمجموع") << true
                               << lri + "12:30" + pdi + QString::fromUtf8("\nالمجموع");
    QTest::newRow("left to right") << "2026-12-16 12:30" << false << "2026-12-16 12:30";
    QTest::newRow("arabic words") << QString::fromUtf8("المجموع 12,500") << true
                                  << QString::fromUtf8("المجموع 12,500");
    QTest::newRow("cut name") << QString::fromUtf8("Ines Chaab…") << true
                              << lri + QString::fromUtf8("Ines Chaab…") + pdi;
    QTest::newRow("no letter, no digit") << "-" << true << "-";
    QTest::newRow("already set off") << lri + "12:30 2026" + pdi << true << lri + "12:30 2026" + pdi;
    QTest::newRow("empty") << "" << true << "";
}

void TestAppTheme::keepReadingOrder()
{
    QFETCH(QString, text);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, expected);
    QCOMPARE(zantiro::keepReadingOrder(text, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight), expected);
}

void TestAppTheme::digitRunsReadInOrderRightToLeft_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    for (const char* kind : { "painter", "label", "button", "table" }) {
        QTest::addRow("%s date-time", kind) << kind << "2026-12-16 12:30";
        QTest::addRow("%s amount", kind) << kind << "1 735 000,000 TND";
    }
}

// The text's pixels in a right-to-left widget are those of the same widget left to right: its
// parts keep their order. A plain painter is the fault itself, shown by the font the test draws in.
void TestAppTheme::digitRunsReadInOrderRightToLeft()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    const auto draw = [&](Qt::LayoutDirection direction) {
        std::unique_ptr<QWidget> widget;
        if (kind == u"label") {
            widget = std::make_unique<QLabel>(text);
        } else if (kind == u"button") {
            widget = std::make_unique<QPushButton>(text);
        } else if (kind == u"table") {
            auto table = std::make_unique<QTableWidget>(1, 1);
            table->horizontalHeader()->hide();
            table->verticalHeader()->hide();
            table->setShowGrid(false);
            table->setFrameShape(QFrame::NoFrame);
            table->setFocusPolicy(Qt::NoFocus);
            table->horizontalHeader()->setStretchLastSection(true);
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(0, 0, item);
            widget = std::move(table);
        } else {
            widget = std::make_unique<QWidget>();
        }
        // As the language sets it: painters start in the application's direction.
        QGuiApplication::setLayoutDirection(direction);
        // Whole-pixel advances: wherever the text is aligned it starts on a whole pixel.
        QFont font = widget->font();
        font.setHintingPreference(QFont::PreferFullHinting);
        widget->setFont(font);
        widget->setLayoutDirection(direction);
        widget->resize(320, 40);
        widget->show();
        QImage image;
        if (kind == u"painter") {
            image = QImage(320, 40, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setLayoutDirection(direction);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignCenter, text);
        } else {
            image = widget->grab().toImage();
        }
        return image.copy(textBounds(image, 0));
    };
    const QImage rightToLeft = draw(Qt::RightToLeft);
    const QImage leftToRight = draw(Qt::LeftToRight);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(!leftToRight.isNull());
    if (kind == u"painter")
        QVERIFY(rightToLeft != leftToRight);
    else
        QCOMPARE(rightToLeft, leftToRight);
}

void TestAppTheme::backArrowsPointWhereReadingStarts_data()
{
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<bool>("followsReading");
    QTest::newRow("kit back") << AppIcons::icon(AppIcon::back) << true;
    QTest::newRow("material back") << MaterialIcons::icon(QStringLiteral("arrow_back"), Qt::black) << true;
    // Pages pick their chevron by the direction: drawn as named.
    QTest::newRow("chevron") << MaterialIcons::icon(QStringLiteral("chevron_left"), Qt::black) << false;
    QTest::newRow("kit chevron") << AppIcons::icon(AppIcon::chevronLeft) << false;
}

// In Arabic a back arrow is the left-to-right one mirrored; other glyphs are drawn the same.
void TestAppTheme::backArrowsPointWhereReadingStarts()
{
    QFETCH(QIcon, icon);
    QFETCH(bool, followsReading);
    const QImage leftToRight = icon.pixmap(24, 24).toImage();
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage rightToLeft = icon.pixmap(24, 24).toImage();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(leftToRight != leftToRight.mirrored(true, false));
    QCOMPARE(rightToLeft, followsReading ? leftToRight.mirrored(true, false) : leftToRight);
}

void TestAppTheme::aMenuArrowLeavesTheLabelWhole_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("ownStyle");
    QTest::newRow("theme") << Qt::LeftToRight << false;
    QTest::newRow("theme, right to left") << Qt::RightToLeft << false;
    // A page's own padding and border on top of the theme's.
    QTest::newRow("page style") << Qt::LeftToRight << true;
    QTest::newRow("page style, right to left") << Qt::RightToLeft << true;
}

// A button with a menu ("Exporter", its icon before it) shows its label whole, as wide as the same
// button without a menu does, and its drop-down arrow beside the label, not over it: the last
// letter was cut.
void TestAppTheme::aMenuArrowLeavesTheLabelWhole()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, ownStyle);
    const auto draw = [&](const QString& text, const QIcon& icon, QSize size, bool withMenu) {
        QPushButton button(icon, text);
        button.setLayoutDirection(direction);
        if (ownStyle)
            button.setStyleSheet(QStringLiteral("QPushButton { border: 1px solid gray; border-radius: 10px;"
                                                " padding: 6px 10px; }"));
        QMenu menu;
        if (withMenu)
            button.setMenu(&menu);
        button.resize(size.isValid() ? size : button.sizeHint());
        return button.grab().toImage();
    };
    // Where two drawings of one size differ.
    const auto difference = [](const QImage& a, const QImage& b) {
        QRect where;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    where |= QRect(x, y, 1, 1);
        return where;
    };
    const QIcon icon = AppIcons::icon(AppIcon::download);
    const QString text = QStringLiteral("Exporter");
    const QImage plain = draw(text, icon, QSize(), false);
    const QRect plainLabel = difference(plain, draw(QString(), QIcon(), plain.size(), false));
    const QImage labelled = draw(text, icon, QSize(), true);
    const QImage arrowOnly = draw(QString(), QIcon(), labelled.size(), true);
    const QRect arrow = difference(arrowOnly, draw(QString(), QIcon(), labelled.size(), false));
    const QRect label = difference(labelled, arrowOnly);
    QVERIFY2(arrow.isValid() && plainLabel.isValid(), "the arrow or the label is not drawn");
    QVERIFY2(label.width() >= plainLabel.width(),
        qPrintable(QStringLiteral("the label %1 px wide, %2 without a menu")
                       .arg(label.width())
                       .arg(plainLabel.width())));
    QVERIFY2(!label.intersects(arrow), "the label runs under the arrow");
}

enum class Side { left, right, centre };
Q_DECLARE_METATYPE(Side)

void TestAppTheme::aTextStandsWhereItsPageReadsFrom_data()
{
    QTest::addColumn<bool>("field");
    QTest::addColumn<Qt::Alignment>("asked");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<Side>("side");
    const Qt::LayoutDirection ltr = Qt::LeftToRight;
    const Qt::LayoutDirection rtl = Qt::RightToLeft;
    QTest::newRow("label") << false << Qt::Alignment(Qt::AlignLeft) << ltr << Side::left;
    QTest::newRow("label, right to left") << false << Qt::Alignment(Qt::AlignLeft) << rtl << Side::right;
    QTest::newRow("field") << true << Qt::Alignment(Qt::AlignLeft) << ltr << Side::left;
    QTest::newRow("field, right to left") << true << Qt::Alignment(Qt::AlignLeft) << rtl << Side::right;
    // What a page placed itself stays where it put it.
    QTest::newRow("placed right") << false << Qt::Alignment(Qt::AlignRight) << ltr << Side::right;
    QTest::newRow("placed right, right to left")
        << false << Qt::Alignment(Qt::AlignRight) << rtl << Side::right;
    QTest::newRow("placed left, right to left")
        << false << (Qt::AlignLeft | Qt::AlignAbsolute) << rtl << Side::left;
    QTest::newRow("centred, right to left") << true << Qt::Alignment(Qt::AlignHCenter) << rtl << Side::centre;
}

// A French caption or a number in an Arabic page starts where the page reads from, the right: Qt
// placed it by its own letters, at the left.
void TestAppTheme::aTextStandsWhereItsPageReadsFrom()
{
    QFETCH(bool, field);
    QFETCH(Qt::Alignment, asked);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(Side, side);
    QWidget window;
    window.setLayoutDirection(direction);
    auto* column = new QVBoxLayout(&window);
    QWidget* text = nullptr;
    if (field) {
        auto* line = new QLineEdit(QStringLiteral("2026-04-15"), &window);
        line->setAlignment(asked | Qt::AlignVCenter);
        text = line;
    } else {
        auto* label = new QLabel(QStringLiteral("N° Bon de sortie"), &window);
        label->setAlignment(asked | Qt::AlignVCenter);
        text = label;
    }
    column->addWidget(text);
    window.resize(400, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto inkOf = [text] {
        const QImage image = text->grab().toImage();
        const QColor ground = image.pixelColor(image.width() / 2, 3);
        QRect ink;
        for (int y = 6; y < image.height() - 6; ++y)
            for (int x = 8; x < image.width() - 8; ++x)
                if (image.pixelColor(x, y) != ground)
                    ink |= QRect(x, y, 1, 1);
        return std::pair(ink, image.width());
    };
    const auto check = [&](Side expected) {
        const auto [ink, width] = inkOf();
        const QString where
            = QStringLiteral("text at %1..%2 of %3").arg(ink.left()).arg(ink.right()).arg(width);
        QVERIFY2(ink.isValid(), "nothing drawn");
        switch (expected) {
        case Side::left:
            QVERIFY2(ink.right() < width / 2, qPrintable(where));
            break;
        case Side::right:
            QVERIFY2(ink.left() > width / 2, qPrintable(where));
            break;
        case Side::centre:
            QVERIFY2(ink.left() < width / 2 && ink.right() > width / 2, qPrintable(where));
            break;
        }
    };
    check(side);
    // Back to left to right, the text goes back where it was asked.
    if (direction == Qt::RightToLeft && side == Side::right && asked == Qt::AlignLeft) {
        window.setLayoutDirection(Qt::LeftToRight);
        QTRY_VERIFY(inkOf().first.right() < inkOf().second / 2);
    }
}

void TestAppTheme::aDropDownTextStartsWhereItsPageReads_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("turned");
    QTest::newRow("left to right") << Qt::LeftToRight << false;
    QTest::newRow("right to left") << Qt::RightToLeft << false;
    QTest::newRow("turned right to left once shown") << Qt::RightToLeft << true;
}

// A drop-down's text keeps the same room from the edge it starts at in both directions: right to
// left it stood far from the right edge, the arrow's room kept there while the arrow went left.
void TestAppTheme::aDropDownTextStartsWhereItsPageReads()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, turned);
    // The app's direction, as the language sets it.
    QGuiApplication::setLayoutDirection(turned ? Qt::LeftToRight : direction);
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* combo = new QComboBox(&window);
    combo->addItems({ QStringLiteral("Tous les projets"), QStringLiteral("Résidence") });
    combo->setFixedWidth(260);
    column->addWidget(combo);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (turned)
        QGuiApplication::setLayoutDirection(direction);
    // From the edge the text starts at to its first ink, in the middle rows, past the border.
    const auto roomBeforeText = [combo, direction] {
        const QImage image = combo->grab().toImage();
        const QColor ground = image.pixelColor(image.width() / 2, 4);
        int from = image.width();
        int to = -1;
        for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                if (image.pixelColor(x, y).lightness() < ground.lightness() - 80) {
                    from = std::min(from, x);
                    to = std::max(to, x);
                }
        return direction == Qt::LeftToRight ? from : image.width() - 1 - to;
    };
    // The text's room is the field's inner padding, whatever the direction: the arrow's room is
    // on the other side.
    QTRY_VERIFY2(roomBeforeText() < 24, qPrintable(QString::number(roomBeforeText())));
}

// The app's behaviour (plain texts, the keyboard given back) is installed at its start; a theme
// applied, and applied again, adds nothing to the application but its style.
void TestAppTheme::applyingTheThemeInstallsNoBehaviour()
{
    const auto behaviour = [] {
        QStringList kinds;
        for (QObject* child : qApp->children())
            if (!qobject_cast<QStyle*>(child))
                kinds << QString::fromLatin1(child->metaObject()->className());
        kinds.sort();
        return kinds;
    };
    const QStringList before = behaviour();
    AppTheme::apply(*qApp);
    AppTheme::applyForSignIn(*qApp);
    AppTheme::apply(*qApp);
    QCOMPARE(behaviour(), before);
}

QTEST_MAIN(TestAppTheme)
#include "test_app_theme.moc"

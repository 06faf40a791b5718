// The payment sheet on the screens tills have: every method's name and amount, the quick amounts,
// the numpad and its keys inside what the cashier sees, at the widths of each layout.
#include "core/theme/app_theme.h"
#include "core/ui/bounded_text.h"
#include "features/pos/presentation/payment/payment_sheet.h"
#include "features/pos/presentation/payment/pos_payment_dialog_surface.h"
#include "features/pos/presentation/widgets/pos_numpad.h"
#include "support/app_fixture.h"
#include "support/offscreen_screens.h"
#include "support/test_output.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

struct Sheet : AppFixture {
    explicit Sheet(QSize size)
    {
        storeDemoAdminToken();
        window.resize(size);
        window.show();
        dialog = new PosPaymentDialogSurface(*container, 63.25, std::nullopt, &window);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        dialog->sheet()->focusAmount();
    }
    ~Sheet() { delete dialog.data(); }

    PaymentSheet* sheet() const { return dialog->sheet(); }
    QLineEdit* field() const { return sheet()->findChild<QLineEdit*>(QStringLiteral("pos-payment-amount")); }
    QList<QPushButton*> channels() const
    {
        QList<QPushButton*> found;
        for (QPushButton* button : sheet()->findChildren<QPushButton*>())
            if (button->property("channel").isValid() && button->isVisibleTo(sheet()))
                found.append(button);
        return found;
    }
    bool save(const QString& name) const
    {
        return dialog->grab().save(testOutputDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QWidget window;
    QPointer<PosPaymentDialogSurface> dialog;
};

// The part of `widget` the cashier sees: inside the scroll area's viewport above it, if any, and
// inside the dialog's card.
QRect visiblePart(const QWidget* widget, const QWidget* top)
{
    QRect shown(widget->mapTo(top, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent && parent != top;
         parent = parent->parentWidget()) {
        const QRect parentRect(parent->mapTo(top, QPoint(0, 0)), parent->size());
        shown &= parentRect;
    }
    return shown;
}

bool wholeOnScreen(const QWidget* widget, const QWidget* top)
{
    return widget->isVisibleTo(top) && visiblePart(widget, top).size() == widget->size();
}

// Scrolls the nearest scroll area above the widget until the widget shows, as a cashier would.
void scrollTo(QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
            scroll->ensureWidgetVisible(widget, 0, 0);
            return;
        }
    }
}

// A push button draws its label clipped, without an ellipsis: its hint is what the label needs.
bool labelFits(const QPushButton* button) { return button->sizeHint().width() <= button->width(); }

} // namespace

class TestPaymentSheetLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void everyPartShows_data();
    void everyPartShows();
    void numpadTypesIntoTheAmount_data();
    void numpadTypesIntoTheAmount();
    void activeMethodStaysInView_data();
    void activeMethodStaysInView();
    void cardCornersFollowTheWidth();
};

void TestPaymentSheetLayout::everyPartShows_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("mode");
    QTest::newRow("599 compact") << QSize(599, 768) << int(PosLayoutMode::compact);
    QTest::newRow("1000 medium") << QSize(1000, 768) << int(PosLayoutMode::medium);
    QTest::newRow("1280 expanded") << QSize(1280, 768) << int(PosLayoutMode::expanded);
    QTest::newRow("1366x768 expanded") << QSize(1366, 768) << int(PosLayoutMode::expanded);
    QTest::newRow("1024x600 medium") << QSize(1024, 600) << int(PosLayoutMode::medium);
}

void TestPaymentSheetLayout::everyPartShows()
{
    QFETCH(QSize, window);
    QFETCH(int, mode);
    Sheet f(window);
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog));
    QCOMPARE(int(f.sheet()->mode()), mode);
    QApplication::processEvents();
    QVERIFY(f.save(QStringLiteral("payment_sheet_%1x%2").arg(window.width()).arg(window.height())));

    // Each method: its name and amount, whole, once scrolled to.
    const QList<QPushButton*> channels = f.channels();
    QCOMPARE(channels.size(), 6);
    for (QPushButton* channel : channels) {
        scrollTo(channel);
        auto* name = channel->findChild<ElidedTextLabel*>(QStringLiteral("pos-payment-method-name"));
        auto* amount = channel->findChild<QLabel*>(QStringLiteral("pos-payment-method-amount"));
        QVERIFY(name && amount);
        QVERIFY2(wholeOnScreen(channel, f.dialog), qPrintable(name->fullText()));
        QCOMPARE(name->text(), name->fullText()); // not shortened
        QVERIFY2(wholeOnScreen(amount, f.dialog), qPrintable(name->fullText()));
        QVERIFY(amount->text() == QStringLiteral("—") || amount->text().contains(QLatin1Char(',')));
        QVERIFY(amount->fontMetrics().horizontalAdvance(amount->text()) <= amount->width());
    }
    // The quick amounts and the validate buttons, with their labels.
    for (const char* name : { "pos-payment-quick-exact", "pos-payment-quick-10", "pos-payment-quick-20",
             "pos-payment-validate", "pos-payment-cancel", "pos-payment-clear" }) {
        auto* button = f.sheet()->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        scrollTo(button);
        QVERIFY2(wholeOnScreen(button, f.dialog), name);
        QVERIFY2(labelFits(button), name);
        // Its label is drawn in a colour that shows on its fill.
        const QImage image = button->grab().toImage();
        const QColor fill = image.pixelColor(image.width() / 2, 3);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qAbs(image.pixelColor(x, y).lightness() - fill.lightness()) > 80 ? 1 : 0;
        QVERIFY2(ink > 30, name);
    }
}

void TestPaymentSheetLayout::numpadTypesIntoTheAmount_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("599") << QSize(599, 768);
    QTest::newRow("1000") << QSize(1000, 768);
    QTest::newRow("1280") << QSize(1280, 768);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

void TestPaymentSheetLayout::numpadTypesIntoTheAmount()
{
    QFETCH(QSize, window);
    Sheet f(window);
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog));
    QApplication::processEvents();
    auto* numpad = f.sheet()->findChild<PosNumpad*>();
    QVERIFY(numpad);
    // Seen at once, without scrolling: a touch-only cashier starts typing there.
    for (const QString& text : PosNumpad::kKeys) {
        QPushButton* key = numpad->key(text);
        QVERIFY2(key->height() >= 40, qPrintable(text));
        QVERIFY2(wholeOnScreen(key, f.dialog), qPrintable(text));
    }
    // "C", then each digit and the comma: the field holds what was pressed.
    QTest::mouseClick(numpad->key(QStringLiteral("C")), Qt::LeftButton);
    QCOMPARE(f.field()->text(), QString());
    QString typed;
    for (const QString& text : { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
             QStringLiteral("4"), QStringLiteral(","), QStringLiteral("5") }) {
        QTest::mouseClick(numpad->key(text), Qt::LeftButton);
        typed += text;
    }
    QCOMPARE(f.field()->text(), typed);
    for (const QString& text : { QStringLiteral("C"), QStringLiteral("6"), QStringLiteral("7"),
             QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("0") })
        QTest::mouseClick(numpad->key(text), Qt::LeftButton);
    QCOMPARE(f.field()->text(), QStringLiteral("67890"));
}

void TestPaymentSheetLayout::activeMethodStaysInView_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("599") << QSize(599, 600);
    QTest::newRow("1000") << QSize(1000, 600);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

// F6 (on account) and back to F1: the method chosen by key is the one in view.
void TestPaymentSheetLayout::activeMethodStaysInView()
{
    QFETCH(QSize, window);
    Sheet f(window);
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog));
    for (const Qt::Key key : { Qt::Key_F6, Qt::Key_F1, Qt::Key_F5 }) {
        QTest::keyClick(QApplication::focusWidget(), key);
        const int channel = key - Qt::Key_F1;
        QPushButton* active = nullptr;
        for (QPushButton* button : f.channels())
            if (button->property("channel").toInt() == channel)
                active = button;
        QVERIFY(active);
        QTRY_VERIFY2(wholeOnScreen(active, f.dialog), qPrintable(active->text()));
        QTRY_VERIFY(f.field()->hasFocus());
    }
}

// The card fills a narrow window to its corners and is rounded with a margin around it; a window
// narrowed to the compact layout squares it.
void TestPaymentSheetLayout::cardCornersFollowTheWidth()
{
    Sheet f(QSize(1366, 768));
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog));
    const QColor surface = AppTheme::colors().surface;
    // Read over the dim the dialog lays on the window, which shows beside a rounded corner.
    const auto pixel = [&f](int x, int y) {
        const QPoint at = f.dialog->card()->geometry().topLeft() + QPoint(x, y);
        return f.dialog->grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
    };
    const auto corner = [&pixel] { return pixel(0, 0); };
    QCOMPARE(pixel(f.dialog->card()->width() / 2, 1), surface);
    QVERIFY2(corner() != surface, qPrintable(corner().name()));
    f.window.resize(599, 768);
    QTRY_COMPARE(int(f.sheet()->mode()), int(PosLayoutMode::compact));
    QTRY_COMPARE(corner(), surface);
    f.window.resize(1366, 768);
    QTRY_COMPARE(int(f.sheet()->mode()), int(PosLayoutMode::expanded));
    QTRY_VERIFY2(corner() != surface, qPrintable(corner().name()));
}

int main(int argc, char** argv)
{
    zantiro::test::useOffscreenScreens({ QRect(0, 0, 1366, 768) });
    QApplication app(argc, argv);
    TestPaymentSheetLayout test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_payment_sheet_layout.moc"

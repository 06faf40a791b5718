#include "common/widgets/kit/soft_shadow.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QVBoxLayout>

using zantiro::SoftShadow;

namespace {

// A white rounded box, as a card paints itself.
class Box final : public QWidget {
public:
    explicit Box(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        p.fillPath(path, Qt::white);
    }
};

constexpr int kCorner = 16;
constexpr int kBlur = 8;

// How much darker than the page a pixel is (0 when it is the page's own).
int shade(const QImage& shot, QPoint at, QColor page)
{
    return page.lightness() - QColor(shot.pixel(at)).lightness();
}

} // namespace

class TestSoftShadow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { zantiro::AppTheme::apply(*qApp); }
    void theShadowFollowsTheBox_data();
    void theShadowFollowsTheBox();
};

void TestSoftShadow::theShadowFollowsTheBox_data()
{
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("then");
    QTest::newRow("a wide card") << QSize(300, 120) << QSize(300, 120);
    QTest::newRow("smaller than its corners") << QSize(30, 20) << QSize(30, 20);
    QTest::newRow("grown after its first paint") << QSize(120, 60) << QSize(260, 140);
    QTest::newRow("shrunk after its first paint") << QSize(260, 140) << QSize(90, 50);
}

// The shadow lies under the box's sides, fades out within the blur, and the box and what it
// holds are painted over it whole, at the box's size at the time of the paint.
void TestSoftShadow::theShadowFollowsTheBox()
{
    QFETCH(QSize, first);
    QFETCH(QSize, then);
    const QColor page(240, 240, 240);
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, page);
    window.setPalette(palette);
    window.resize(400, 260);
    auto* box = new Box(&window);
    box->move(40, 40);
    box->resize(first);
    auto* text = new QLabel(QStringLiteral("12 480,500"), box);
    text->move(4, 2);
    QColor ink(Qt::black);
    ink.setAlpha(128);
    box->setGraphicsEffect(new SoftShadow(kCorner, kBlur, QPointF(0, 2), ink, box));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    (void)window.grab(); // the first paint, at the first size
    box->resize(then);
    const QImage shot = window.grab().toImage();
    const QRect r = box->geometry();
    const int midX = r.center().x();
    const int midY = r.center().y();

    // Under each side, just outside it: darker than the page; below most (it falls 2 down).
    const int below = shade(shot, QPoint(midX, r.bottom() + 3), page);
    QVERIFY2(below > 8, qPrintable(QString::number(below)));
    QVERIFY(shade(shot, QPoint(r.left() - 2, midY), page) > 0);
    QVERIFY(shade(shot, QPoint(r.right() + 2, midY), page) > 0);
    QVERIFY(shade(shot, QPoint(midX, r.top() - 1), page) < below);
    // Past the blur: the page as it is.
    QCOMPARE(shade(shot, QPoint(midX, r.bottom() + 2 + kBlur + 3), page), 0);
    QCOMPARE(shade(shot, QPoint(r.right() + kBlur + 3, midY), page), 0);
    QCOMPARE(shade(shot, QPoint(r.left() - kBlur - 3, midY), page), 0);
    // The box over its shadow: white inside, its text drawn.
    QCOMPARE(QColor(shot.pixel(QPoint(midX, r.bottom() - 1))), QColor(Qt::white));
    const QRect inked = text->geometry().translated(r.topLeft()) & r;
    bool drawn = false;
    for (int y = inked.top(); y <= inked.bottom() && !drawn; ++y)
        for (int x = inked.left(); x <= inked.right() && !drawn; ++x)
            drawn = QColor(shot.pixel(x, y)).lightness() < 128;
    QVERIFY(drawn);
}

QTEST_MAIN(TestSoftShadow)
#include "test_soft_shadow.moc"

// A drop-down's list shows every entry whole, however narrow the field: it opens wider, from the
// field's reading-start edge. Its current entry, the one Enter takes, stands out plainly.
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <algorithm>
#include <cmath>

using zantiro::AppTheme;

class TestDropDownPopup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }
    void theListShowsEveryEntryWhole_data();
    void theListShowsEveryEntryWhole();
    void theCurrentEntryStandsOut_data();
    void theCurrentEntryStandsOut();
};

namespace {

double luminance(QColor color)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void TestDropDownPopup::theListShowsEveryEntryWhole_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QStringList>("entries");
    const QStringList modes { QStringLiteral("MOCK (test)"), QStringLiteral("Linux — CUPS (lp)"),
        QStringLiteral("WiFi / LAN — TCP (IP:9100)") };
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many.append(QStringLiteral("Dépôt %1 — Zone industrielle de Sidi Rezig").arg(i + 1));
    QTest::newRow("left to right") << Qt::LeftToRight << modes;
    QTest::newRow("right to left") << Qt::RightToLeft << modes;
    QTest::newRow("a list that scrolls") << Qt::LeftToRight << many;
    QTest::newRow("a list that scrolls, right to left") << Qt::RightToLeft << many;
}

void TestDropDownPopup::theListShowsEveryEntryWhole()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QStringList, entries);
    QWidget window;
    window.setLayoutDirection(direction);
    window.setGeometry(150, 100, 500, 300);
    auto* combo = new QComboBox(&window);
    combo->addItems(entries);
    combo->setGeometry(180, 20, 140, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    combo->showPopup();
    QWidget* popup = combo->view()->window();
    QTRY_VERIFY(popup->isVisible());
    QAbstractItemView* view = combo->view();
    const int widest = view->sizeHintForColumn(0);
    QVERIFY2(view->viewport()->width() >= widest,
        qPrintable(
            QStringLiteral("entries %1 px wide in a list of %2").arg(widest).arg(view->viewport()->width())));
    // Never narrower than the field, and hung from the edge a reader starts from.
    QVERIFY(popup->width() >= combo->width());
    const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    if (direction == Qt::LeftToRight)
        QCOMPARE(popup->geometry().left(), field.left());
    else
        QCOMPARE(popup->geometry().right(), field.right());
    combo->hidePopup();
}

void TestDropDownPopup::theCurrentEntryStandsOut_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("plain"); // its choices in a plain list, not a menu
    QTest::newRow("a menu of choices") << Qt::LeftToRight << false;
    QTest::newRow("a menu of choices, right to left") << Qt::RightToLeft << false;
    QTest::newRow("a plain list of choices") << Qt::LeftToRight << true;
    QTest::newRow("a plain list of choices, right to left") << Qt::RightToLeft << true;
}

// As a contrast a user sees at a glance (three to one, the least for a control's parts), between the
// current entry's ground and the others', as drawn.
void TestDropDownPopup::theCurrentEntryStandsOut()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, plain);
    QWidget window;
    window.setLayoutDirection(direction);
    window.setGeometry(150, 100, 500, 300);
    auto* combo = new QComboBox(&window);
    combo->addItems({ QStringLiteral("Les Jardins"), QStringLiteral("Résidence"), QStringLiteral("Lac") });
    combo->setPlaceholderText(QStringLiteral("Projet"));
    combo->setCurrentIndex(-1);
    if (plain)
        zantiro::setRole(combo, zantiro::Role::plainChoices);
    combo->setGeometry(180, 20, 240, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QTRY_VERIFY(view->window()->isVisible());
    QWidget* popup = view->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // Laid out: its last row within it.
    QTRY_VERIFY(popup->rect().contains(
        view->viewport()->mapTo(popup, view->visualRect(view->model()->index(2, 0)).center())));
    // The current row's ground against every other row's, as drawn.
    const auto standsOut = [&](int current) -> QString {
        const QImage drawn = popup->grab().toImage();
        const auto ground = [&](int row) {
            const QRect box
                = view->visualRect(view->model()->index(row, 0)).intersected(view->viewport()->rect());
            // The trailing end of the entry, clear of its text.
            const QPoint at = view->viewport()->mapTo(popup,
                QPoint(direction == Qt::LeftToRight ? box.right() - 4 : box.left() + 4, box.center().y()));
            const qreal ratio = drawn.devicePixelRatio();
            return drawn.pixelColor(int(at.x() * ratio), int(at.y() * ratio));
        };
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (row != current && contrast(ground(current), ground(row)) < 3.0)
                return QStringLiteral("the current row %1 on %2, row %3 on %4: %5 to 1")
                    .arg(current)
                    .arg(ground(current).name())
                    .arg(row)
                    .arg(ground(row).name())
                    .arg(contrast(ground(current), ground(row)), 0, 'f', 2);
        }
        return {};
    };
    // From a drop-down with no choice yet, the list opens on its first row, then the keyboard goes
    // down it.
    QTRY_COMPARE(view->currentIndex().row(), 0);
    // Drawn once it has painted.
    QTRY_VERIFY2(standsOut(0).isEmpty(), qPrintable(standsOut(0)));
    QTest::keyClick(view, Qt::Key_Down);
    QTRY_COMPARE(view->currentIndex().row(), 1);
    QTRY_VERIFY2(standsOut(1).isEmpty(), qPrintable(standsOut(1)));
    combo->hidePopup();
}

QTEST_MAIN(TestDropDownPopup)
#include "test_drop_down_popup.moc"

#include "common/widgets/page_app_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace zantiro;

namespace {

// The stops Tab goes through from the window's start, as it would walk them.
QStringList tabStopsOf(QWidget* window)
{
    QStringList stops;
    for (QWidget* next = window->nextInFocusChain(); next && next != window;
         next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && !next->objectName().isEmpty())
            stops << next->objectName();
    }
    return stops;
}

} // namespace

// A page's bar gets its actions made before it: Tab still goes from its way back through them as
// they stand, whether the page makes something after the bar or not.
class TestPageBarTab : public QObject {
    Q_OBJECT

private slots:
    void tabGoesFromTheWayBackThroughTheActions_data();
    void tabGoesFromTheWayBackThroughTheActions();
};

void TestPageBarTab::tabGoesFromTheWayBackThroughTheActions_data()
{
    QTest::addColumn<bool>("fieldAfter");
    QTest::addColumn<bool>("addedAction");
    QTest::addColumn<QStringList>("stops");

    QTest::newRow("the bar made last") << false << false << QStringList { "pageBack", "validate", "cancel" };
    QTest::newRow("a field made after the bar")
        << true << false << QStringList { "pageBack", "validate", "cancel", "field" };
    QTest::newRow("an action added to the bar after the field")
        << true << true << QStringList { "pageBack", "validate", "cancel", "refresh", "field" };
}

void TestPageBarTab::tabGoesFromTheWayBackThroughTheActions()
{
    QFETCH(bool, fieldAfter);
    QFETCH(bool, addedAction);
    QFETCH(QStringList, stops);

    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* validate = new QPushButton(QStringLiteral("Valider"), &page);
    validate->setObjectName(QStringLiteral("validate"));
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), &page);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* bar = new PageAppBar(QStringLiteral("Inventaire"), { validate, cancel }, true, &page);
    column->addWidget(bar);
    if (fieldAfter) {
        auto* field = new QLineEdit(&page);
        field->setObjectName(QStringLiteral("field"));
        column->addWidget(field);
    }
    if (addedAction)
        bar->addAction(AppIcon::refresh, QStringLiteral("Rafraîchir"), [] {})
            ->setObjectName(QStringLiteral("refresh"));

    QCOMPARE(tabStopsOf(&page), stops);
}

QTEST_MAIN(TestPageBarTab)
#include "test_page_bar_tab.moc"

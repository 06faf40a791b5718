#include "common/widgets/kit/reading_tab_order.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

using namespace zantiro;

namespace {

QPushButton* button(const QString& name, QWidget* parent)
{
    auto* made = new QPushButton(name, parent);
    made->setObjectName(name);
    return made;
}

// The names of what Tab meets from the page on, once round.
QStringList tabWalk(QWidget* page)
{
    QStringList names;
    for (QWidget* next = page->nextInFocusChain(); next != page; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && !next->focusProxy())
            names << next->objectName();
    }
    return names;
}

// A bar whose action was made before it and its way back, as a page passes its actions to its bar;
// the page is still its own window, as while it is being made.
void barMadeAfterItsAction(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    QPushButton* action = button(QStringLiteral("refresh"), page);
    auto* bar = new QWidget(page);
    auto* row = new QHBoxLayout(bar);
    row->addWidget(button(QStringLiteral("back"), bar));
    row->addWidget(action);
    column->addWidget(bar);
    tabInReadingOrder(bar);
}

// A section made after what stands below it, put in reading order, then making a button again as
// its answer comes: the button goes where the section stands.
void sectionMadeAgain(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->addWidget(button(QStringLiteral("above"), page));
    column->addWidget(button(QStringLiteral("below"), page));
    auto* section = new QWidget(page);
    auto* inside = new QVBoxLayout(section);
    column->insertWidget(1, section);
    tabInReadingOrder(page);
    inside->addWidget(button(QStringLiteral("answer"), section));
    tabInReadingOrder(section);
}

// A tile that opens is a stop itself, before the button it holds.
void tileThatOpens(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    auto* tile = new QFrame(page);
    tile->setObjectName(QStringLiteral("tile"));
    tile->setFocusPolicy(Qt::StrongFocus);
    auto* inside = new QHBoxLayout(tile);
    QPushButton* first = button(QStringLiteral("first"), page);
    inside->addWidget(button(QStringLiteral("more"), tile));
    column->addWidget(first);
    column->insertWidget(0, tile);
    tabInReadingOrder(page);
}

} // namespace

// Tab through a page follows where its stops stand, whatever the order they were made in.
class TestReadingTabOrder : public QObject {
    Q_OBJECT

private slots:
    void tabFollowsThePage_data();
    void tabFollowsThePage();
};

void TestReadingTabOrder::tabFollowsThePage_data()
{
    QTest::addColumn<std::function<void(QWidget*)>>("make");
    QTest::addColumn<QStringList>("walk");

    QTest::newRow("a bar's way back before its action") << std::function<void(QWidget*)>(
        barMadeAfterItsAction) << QStringList { QStringLiteral("back"), QStringLiteral("refresh") };
    QTest::newRow("a section made again keeps its place")
        << std::function<void(QWidget*)>(sectionMadeAgain)
        << QStringList { QStringLiteral("above"), QStringLiteral("answer"), QStringLiteral("below") };
    QTest::newRow("a tile that opens before what it holds")
        << std::function<void(QWidget*)>(tileThatOpens)
        << QStringList { QStringLiteral("tile"), QStringLiteral("more"), QStringLiteral("first") };
}

void TestReadingTabOrder::tabFollowsThePage()
{
    QFETCH(std::function<void(QWidget*)>, make);
    QFETCH(QStringList, walk);
    auto page = std::make_unique<QWidget>();
    make(page.get());
    QCOMPARE(tabWalk(page.get()), walk);
    // Once the page stands in a window, as the navigator shows it.
    QWidget window;
    auto* holder = new QVBoxLayout(&window);
    holder->addWidget(button(QStringLiteral("before"), &window));
    holder->addWidget(page.release());
    QCOMPARE(tabWalk(&window), QStringList { QStringLiteral("before") } + walk);
}

QTEST_MAIN(TestReadingTabOrder)
#include "test_reading_tab_order.moc"

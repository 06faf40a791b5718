// Tab by the places the layouts give, whatever the order the widgets were made in: a pair made
// second first, a part that takes Tab itself, a scroll area whose content is made again once
// loaded.
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/kit/tap_area.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace zantiro;

namespace {

// The form's stops in Tab's order, by name.
QStringList tabNames(const QWidget* form)
{
    QStringList names;
    for (QWidget* next = form->nextInFocusChain(); next && next != form; next = next->nextInFocusChain())
        if (form->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus))
            names.append(next->objectName());
    return names;
}

template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

class TestReadingTabOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsThePlaces_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("a pair made second first") << "pair" << QStringList { "bloc", "etage", "surface" };
        QTest::newRow("a card pressed by Enter, made last")
            << "card" << QStringList { "bloc", "card", "open", "surface" };
        QTest::newRow("a scroll area's content made again")
            << "scroll" << QStringList { "bloc", "row", "surface" };
    }
    void followsThePlaces()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, order);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* grid = new QGridLayout;
        column->addLayout(grid);
        if (form == u"pair") {
            grid->addWidget(named(new QLineEdit(&page), "etage"), 0, 1);
            grid->addWidget(named(new QLineEdit(&page), "bloc"), 0, 0);
            column->addWidget(named(new QLineEdit(&page), "surface"));
            tabInReadingOrder(&page);
        } else if (form == u"card") {
            grid->addWidget(named(new QLineEdit(&page), "bloc"), 0, 0);
            auto* surface = named(new QLineEdit(&page), "surface");
            auto* card = named(new TapArea([] {}, &page), "card");
            card->setFocusPolicy(Qt::StrongFocus);
            auto* inCard = new QVBoxLayout(card);
            inCard->addWidget(named(new QPushButton(QStringLiteral("Ouvrir"), card), "open"));
            column->addWidget(card);
            column->addWidget(surface);
            tabInReadingOrder(&page);
        } else {
            grid->addWidget(named(new QLineEdit(&page), "bloc"), 0, 0);
            auto* scroll = new QScrollArea(&page);
            scroll->setFocusPolicy(Qt::NoFocus);
            column->addWidget(scroll);
            column->addWidget(named(new QLineEdit(&page), "surface"));
            tabInReadingOrder(&page);
            // Loaded: the rows come after everything the page made.
            auto* content = new QWidget;
            auto* rows = new QVBoxLayout(content);
            rows->addWidget(named(new QPushButton(QStringLiteral("Voir"), content), "row"));
            scroll->setWidget(content);
            tabInReadingOrder(scroll);
        }
        QCOMPARE(tabNames(&page), order);
    }
};

QTEST_MAIN(TestReadingTabOrder)
#include "test_reading_tab_order.moc"

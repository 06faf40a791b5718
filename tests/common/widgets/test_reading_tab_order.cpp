#include "common/widgets/kit/reading_tab_order.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace zantiro;

namespace {

// Lays its parts into `form`, each made before the place it is given.
using Build = void (*)(QWidget* form);

// A part that takes Tab itself and paints its own field, as a date field does.
QFrame* tabbedFrame(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFocusPolicy(Qt::StrongFocus);
    frame->setFixedSize(60, 30);
    return frame;
}

QLineEdit* field(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

void twoFieldsMadeBackwards(QWidget* form)
{
    QLineEdit* second = field(QStringLiteral("Nom"), form);
    QLineEdit* first = field(QStringLiteral("Prénom"), form);
    auto* row = new QHBoxLayout(form);
    row->addWidget(first);
    row->addWidget(second);
}

void paintedFieldMadeFirst(QWidget* form)
{
    QFrame* day = tabbedFrame(QStringLiteral("Du"), form);
    QLineEdit* status = field(QStringLiteral("Statut"), form);
    auto* hide = new QPushButton(QStringLiteral("Masquer annulés"), form);
    hide->setObjectName(QStringLiteral("Masquer annulés"));
    auto* row = new QHBoxLayout(form);
    row->addWidget(status);
    row->addWidget(day);
    row->addWidget(hide);
}

void rowThatOpensWithItsButton(QWidget* form)
{
    QFrame* line = tabbedFrame(QStringLiteral("Ligne"), form);
    line->setMinimumSize(0, 0);
    line->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* inLine = new QHBoxLayout(line);
    auto* view = new QPushButton(QStringLiteral("Voir"), line);
    view->setObjectName(QStringLiteral("Voir"));
    inLine->addWidget(view);
    QLineEdit* search = field(QStringLiteral("Recherche"), form);
    auto* column = new QVBoxLayout(form);
    column->addWidget(search);
    column->addWidget(line);
}

// The named stops of `form` in the order Tab meets them.
QStringList tabChain(QWidget* form)
{
    QStringList names;
    for (QWidget* next = form->nextInFocusChain(); next && next != form; next = next->nextInFocusChain()) {
        if (form->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && !next->objectName().isEmpty())
            names << next->objectName();
    }
    return names;
}

} // namespace

Q_DECLARE_METATYPE(Build)

// Tab goes through a form as its layouts place the stops, whatever order they were made in.
class TestReadingTabOrder : public QObject {
    Q_OBJECT

private slots:
    void tabFollowsThePlaces_data();
    void tabFollowsThePlaces();
};

void TestReadingTabOrder::tabFollowsThePlaces_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QStringList>("chain");

    const QStringList pair { QStringLiteral("Prénom"), QStringLiteral("Nom") };
    QTest::newRow("a pair of fields made backwards") << Build(&twoFieldsMadeBackwards) << false << pair;
    QTest::newRow("a pair of fields made backwards, mirrored")
        << Build(&twoFieldsMadeBackwards) << true << pair;
    const QStringList painted { QStringLiteral("Statut"), QStringLiteral("Du"),
        QStringLiteral("Masquer annulés") };
    QTest::newRow("a painted field made before its row") << Build(&paintedFieldMadeFirst) << false << painted;
    QTest::newRow("a painted field made before its row, mirrored")
        << Build(&paintedFieldMadeFirst) << true << painted;
    QTest::newRow("a row that opens, then its button")
        << Build(&rowThatOpensWithItsButton) << false
        << QStringList { QStringLiteral("Recherche"), QStringLiteral("Ligne"), QStringLiteral("Voir") };
}

void TestReadingTabOrder::tabFollowsThePlaces()
{
    QFETCH(Build, build);
    QFETCH(bool, rightToLeft);
    QFETCH(QStringList, chain);

    auto window = std::make_unique<QWidget>();
    window->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto* form = new QWidget(window.get());
    build(form);
    new QVBoxLayout(window.get());
    window->layout()->addWidget(form);

    tabInReadingOrder(form);

    QCOMPARE(tabChain(form), chain);
}

QTEST_MAIN(TestReadingTabOrder)
#include "test_reading_tab_order.moc"

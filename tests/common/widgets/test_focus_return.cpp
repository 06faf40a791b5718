// Where the keyboard goes when a dialog or a sheet of the kit closes over a page: back to the
// widget that opened it, even when it was disabled a moment meanwhile; that one hidden, to the field after
// it; deleted, to the page's first field; never to nothing or to the first widget of the window (the
// sidebar).
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/bottom_sheet.h"
#include "core/async/fire_and_forget.h"
#include "core/theme/app_theme.h"
#include "support/ran_dry.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zantiro;

namespace {

enum class Opened { confirmation, sheet, dialog };
enum class Fate { stays, disabledAMoment, hidden, deleted };

// A window with a field of its own before the page (as the shell's sidebar), then the page: its
// first field, a row holding the button that opens, and a last field.
struct Window {
    QWidget top;
    QLineEdit* sidebar;
    QWidget* page;
    QLineEdit* first;
    QWidget* row;
    QPushButton* opener;
    QLineEdit* last;

    explicit Window(Qt::LayoutDirection direction)
    {
        top.setLayoutDirection(direction);
        auto* column = new QHBoxLayout(&top);
        sidebar = new QLineEdit(&top);
        sidebar->setObjectName(QStringLiteral("sidebar"));
        column->addWidget(sidebar);
        page = new QWidget(&top);
        column->addWidget(page);
        auto* fields = new QVBoxLayout(page);
        first = new QLineEdit(page);
        first->setObjectName(QStringLiteral("first"));
        fields->addWidget(first);
        row = new QWidget(page);
        auto* inRow = new QHBoxLayout(row);
        opener = new QPushButton(QStringLiteral("Supprimer"), row);
        opener->setObjectName(QStringLiteral("opener"));
        inRow->addWidget(opener);
        fields->addWidget(row);
        last = new QLineEdit(page);
        last->setObjectName(QStringLiteral("last"));
        fields->addWidget(last);
        top.resize(800, 500);
    }
};

QDialog* shownDialog()
{
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()); modal && modal->isVisible())
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

QString nameOf(const QWidget* widget) { return widget ? widget->objectName() : QStringLiteral("<nothing>"); }

} // namespace

Q_DECLARE_METATYPE(Opened)
Q_DECLARE_METATYPE(Fate)

class TestFocusReturn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }

    void theKeyboardComesBackToThePage_data();
    void theKeyboardComesBackToThePage();
};

void TestFocusReturn::theKeyboardComesBackToThePage_data()
{
    QTest::addColumn<Opened>("opened");
    QTest::addColumn<Fate>("fate");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QString>("expected");
    const QList<std::pair<Opened, const char*>> ways { { Opened::confirmation, "confirmation" },
        { Opened::sheet, "sheet" }, { Opened::dialog, "dialog" } };
    for (const auto& [way, name] : ways)
        for (const bool rtl : { false, true }) {
            const QByteArray tag = QByteArray(name) + (rtl ? " ar" : " fr");
            QTest::newRow(QByteArray(tag + " opener stays").constData())
                << way << Fate::stays << rtl << QStringLiteral("opener");
            // Qt hands the keyboard of a disabled widget on along the chain, even in a window
            // that is not active: the page did not choose that field.
            QTest::newRow(QByteArray(tag + " opener disabled a moment").constData())
                << way << Fate::disabledAMoment << rtl << QStringLiteral("opener");
            QTest::newRow(QByteArray(tag + " opener hidden").constData())
                << way << Fate::hidden << rtl << QStringLiteral("last");
            QTest::newRow(QByteArray(tag + " opener deleted").constData())
                << way << Fate::deleted << rtl << QStringLiteral("first");
        }
}

void TestFocusReturn::theKeyboardComesBackToThePage()
{
    QFETCH(Opened, opened);
    QFETCH(Fate, fate);
    QFETCH(bool, rtl);
    QFETCH(QString, expected);
    Window window(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    window.top.show();
    window.top.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.top));
    window.opener->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), window.opener);

    QPointer<QWidget> row = window.row;
    switch (opened) {
    case Opened::confirmation:
        askConfirmationAnswer(window.opener,
            { .title = QStringLiteral("Supprimer la ligne ?"), .confirmLabel = QStringLiteral("Supprimer") },
            [](bool) {});
        break;
    case Opened::sheet:
        fireAndForget(BottomSheet::openUntilClosed(new BottomSheet(window.opener, 0.5)));
        break;
    case Opened::dialog: {
        auto* dialog = new QDialog(window.page);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->resize(300, 200);
        fireAndForget([](QDialog* shown) -> QCoro::Task<> { co_await awaitDialog(shown); }(dialog));
        break;
    }
    }
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialog()));
    QTRY_VERIFY(dialog->isVisible());
    // What the page does while the dialog is up or as it answers.
    switch (fate) {
    case Fate::stays:
        break;
    case Fate::disabledAMoment: // as a card read again while the dialog is up
        window.opener->setEnabled(false);
        window.opener->setEnabled(true);
        break;
    case Fate::hidden:
        window.opener->hide();
        break;
    case Fate::deleted:
        delete window.row;
        break;
    }
    const QPointer<QDialog> shown = dialog; // a sheet deletes itself once closed
    dialog->reject();
    QTRY_VERIFY(!shown || !shown->isVisible());
    // The window manager hands the keyboard back to the window (the offscreen platform does not).
    window.top.activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == &window.top);
    QTRY_COMPARE(nameOf(QApplication::focusWidget()), expected);
    // And it stays there once what the closing and the activation set going has run: a return
    // that came late, or went to the page's first field, would move it on.
    QVERIFY(test::runUntilDry());
    QCOMPARE(nameOf(QApplication::focusWidget()), expected);
    QCOMPARE(row.isNull(), fate == Fate::deleted);
}

QTEST_MAIN(TestFocusReturn)
#include "test_focus_return.moc"

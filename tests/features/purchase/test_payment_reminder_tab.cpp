// The suppliers' schedule as a user sees it, against the stand-in: its forms by width, its texts
// and figures, the pager, the actions with their picker, reason dialog and confirmation, refused
// and failed requests, the pushed page the reminders button opens; and its screenshots.
#include "core/theme/theme_roles.h"
#include "payment_reminder_fixture.h"

#include "app/feature_list.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/theme/app_theme.h"
#include "features/analytics/presentation/public/kpi_card.h"
#include "features/app_context/public/providers.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"
#include "features/purchase/purchase_payment_reminder/presentation/public/purchase_payment_reminder_tab.h"
#include "features/purchase/purchase_payment_reminder/presentation/reminder_format.h"
#include "features/purchase/purchase_payment_reminder/presentation/reminder_reject_dialog.h"
#include "support/await_task.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

using State = PurchasePaymentReminderState;

// Inline JSON is compared as a QJsonObject, so key order and white space in the literals do not
// matter, but a missing or extra key does.
QJsonObject parsed(const QByteArray& json) { return parsedObject(json); }

// One tab in its own window, over a fixture that must outlive it. Two of these on one fixture, one
// after the other, show what the holder keeps once its view is gone.
struct OpenTab {
    ReminderFixture& f;
    // Owned by the window, to which the constructor hands it. Declared before the window because
    // members are initialised in declaration order and the window's initialiser reads this
    // pointer.
    PurchasePaymentReminderTab* tab;
    NavigatorWindow window;

    // The width decides the form the tab takes: under 700 cards, from 700 a table. The height
    // stays at 768 unless a test asks for another.
    OpenTab(ReminderFixture& fixture, int width, int height = 768)
        : f(fixture)
        , tab(new PurchasePaymentReminderTab(*fixture.container))
        , window(std::unique_ptr<QWidget>(tab), width)
    {
        // The window was given a width alone; this sets the height too, on which the page's scroll
        // bar depends.
        window.navigator.resize(width, height);
    }
    // The holder settled, and the tab showing it (once the user's rights are known).
    bool settled() const
    {
        // A pointer turned into a bool: the content widget must exist as well as the holder being
        // at rest. After a click, pair this with a check of the new state, since it can still be
        // true from the load before.
        return f.settled() && tab->findChild<QWidget*>(QStringLiteral("reminder_content"));
    }
    QList<KpiCard*> cards() const { return tab->findChildren<KpiCard*>(); }
    // Null when the line is not on the page shown. Table rows and cards give their button the same
    // name, so this serves both forms.
    QAbstractButton* actions(qint64 id) const
    {
        return tab->findChild<QAbstractButton*>(QStringLiteral("reminder_actions_%1").arg(id));
    }
    QString text(const char* name) const
    {
        // A missing label and a hidden one both give an empty text, so a test for emptiness means
        // "the user sees no such text". isVisibleTo asks about the tab alone, whether or not its
        // window is on screen.
        const auto* label = tab->findChild<QLabel*>(QLatin1String(name));
        return label && label->isVisibleTo(tab) ? label->text() : QString();
    }
    // Searches the whole window, not just the tab, since dialogs may hang elsewhere in it. Hidden
    // widgets of that name are passed over, so a null answer also tells that a dialog has closed.
    template <class T = QWidget> T* named(const QString& name) const
    {
        for (T* w : window.navigator.window()->findChildren<T*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // Presses the line's actions button and picks the menu entry.
    void choose(qint64 id, const char* entry) const
    {
        // The line must be on the page shown and its button enabled, or no menu opens.
        QAbstractButton* button = actions(id);
        QTest::mouseClick(button, Qt::LeftButton);
        // Looked up straight after the click with no waiting: the menu has to exist by the time
        // the click has been handled.
        QMenu* menu = tab->findChild<QMenu*>(QStringLiteral("reminder_actions_menu"));
        QAction* item = menu ? menu->findChild<QAction*>(QLatin1String(entry)) : nullptr;
        // A missing entry ends the whole run with its name, rather than going on with a null
        // action.
        if (!item)
            qFatal("no menu entry %s", entry);
        // Triggering an action from code leaves its menu open, so the menu is closed by hand
        // afterwards; otherwise the popup would stay over the dialog the entry brings up.
        item->trigger();
        menu->close();
    }
    // Null while no picker is visible, so the same call waits for its opening and for its closing.
    QDialog* picker() const { return named<QDialog>(QStringLiteral("date_pick_dialog")); }
    // A picker must be visible when this is called. The day is set on the calendar directly and
    // then confirmed by a real click on the button.
    void pick(QDate day) const
    {
        picker()->findChild<QCalendarWidget*>()->setSelectedDate(day);
        QTest::mouseClick(picker()->findChild<QPushButton*>(QStringLiteral("date_pick_ok")), Qt::LeftButton);
    }
    QList<qint64> shownIds() const { return f.shownIds(); }
};

// How an action's answer is lost.
enum class ReminderLoss {
    answerReadBack, // the answer lost, the line read back in its new state
    readBackUnread, // the answer lost and the read-back failing: the user asks again
    refusedFirst, // a 5xx before the action: the user asks again
    finalisedMeanwhile, // a 5xx, then the line finalised elsewhere: the retry is refused
};

// The stand-in's line as it holds it now.
QJsonObject storedLine(ReminderFixture& f, qint64 id)
{
    for (const QJsonObject& line : f.reminders().lines(f.tenant(), QDate::currentDate()))
        if (line.value(QStringLiteral("id")).toInteger() == id)
            return line;
    // An unknown id gives an empty object, whose "status" reads as an empty text and so fails the
    // comparisons made on it.
    return {};
}

// Brings the layouts to rest before sizes are measured or pictures taken. Handling one layout
// request can post another for a parent or child, hence several passes; the fixed number keeps it
// from looping and it does not wait for anything timed.
void settle()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

} // namespace

// Lets the enum travel through the columns of a data table. It has to stand at global scope,
// outside the unnamed namespace, and ahead of the functions that use it as a column.
Q_DECLARE_METATYPE(ReminderLoss)

class TestPaymentReminderTab : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. The expected texts below are French, with French grouping
    // and decimal comma, so the language is fixed here whatever the machine's own is.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }

    // Qt Test runs these slots in the order declared and calls the one ending in _data first, for
    // the rows of its namesake.
    void texts_data();
    void texts();
    void theFormFollowsTheWidth_data();
    void theFormFollowsTheWidth();
    void finalisedLinesOfferNoAction_data();
    void finalisedLinesOfferNoAction();
    void theCardsAndTableShowTheLinesTexts();
    void thePagerFollowsThePage();
    void anEmptyLaterPageShowsOnlyItsMessage();
    void theFiltersCallTheHolderAndShowItsState();
    void markingClearedAsksTheDayThenTheCardsFollow();
    void reschedulingOpensOnTheDueDateOrTheNearestBound();
    void rejectingWithBlanksSendsNoReason();
    void cancellingAsksFirst();
    void aRefusedActionShowsItsMessageAndKeepsTheList();
    void aLostAnswerIsSettledOnce_data();
    void aLostAnswerIsSettledOnce();
    void anotherActionAfterALostAnswerSettlesTheFirst_data();
    void anotherActionAfterALostAnswerSettlesTheFirst();
    void aLineClearedElsewhereIsNotTakenForThisClearing();
    void aReadBackOverLyingPagesGivesUpInWords_data();
    void aReadBackOverLyingPagesGivesUpInWords();
    void loadFailuresShowInsideAndRefreshRetries();
    void showingAgainAsksNothing();
    void theRemindersButtonOpensTheSchedulePage();
    void savesScreenshots();
};

// The texts are made here, while the rows are built, so the test itself has nothing to do but
// compare two strings.
void TestPaymentReminderTab::texts_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    // Taken from the locale rather than typed in, because French groups digits with a special
    // space that looks like an ordinary one in the source.
    const QString g = QLocale(QLocale::French, QLocale::France).groupSeparator();
    using namespace reminder;
    // Amounts have three decimals: 1234.5 is filled up to 234,500 after the group separator.
    QTest::newRow("grouped, decimal comma") << amountText(1234.5) << "1" + g + "234,500";
    QTest::newRow("millions") << amountText(1234567.891) << "1" + g + "234" + g + "567,891";
    QTest::newRow("zero") << amountText(0) << "0,000";
    QTest::newRow("negative") << amountText(-5.5) << "-5,500";
    // 0.0625 is 1/16 and so exact in binary, which makes it a true tie at the third decimal.
    // Rounding to the even digit would give 0,062; the text must be 0,063.
    QTest::newRow("a tie rounds away from zero") << amountText(0.0625) << "0,063";
    QTest::newRow("no date") << dateText(std::nullopt) << "-";
    QTest::newRow("a date") << dateText(QDateTime(QDate(2025, 3, 4), QTime(10, 30))) << "04/03/2025";
    // The type is set and the number left empty, the case where the texts keep the blank that
    // would have stood before the number.
    PurchasePaymentReminderLine bill { .paymentType = QStringLiteral("TRAITE") };
    QTest::newRow("a bill without number") << instrumentTitle(bill) << "Traite ";
    // The empty number leaves its own blank next to the one before the question mark, so "traite
    // ?" has two. The texts are compared to the letter, blanks included.
    QTest::newRow("its cancel text, two blanks")
        << cancelText(bill) << "Voulez-vous vraiment annuler ce traite  ? Plus aucun rappel ne sera généré.";
    PurchasePaymentReminderLine cheque { .paymentType = QStringLiteral("CHECK"),
        .numberInstrument = QStringLiteral("CHQ-12") };
    QTest::newRow("the reject message keeps the number as it is")
        << rejectMessage(cheque) << "Ce chèque CHQ-12 sera marqué comme rejeté par la banque.";
    // A type the label does not know falls to the bill's name instead of showing the raw code.
    QTest::newRow("any other type is a bill") << paymentTypeLabel(QStringLiteral("VIREMENT")) << "Traite";
    QTest::newRow("due today") << dueStatusLabel(QStringLiteral("DUE_TODAY")) << "Échéance aujourd’hui";
    QTest::newRow("another due status") << dueStatusLabel(QStringLiteral("UPCOMING")) << "À venir";
    // A line's own status put where a due status is expected is not recognised, and takes the same
    // fallback as UPCOMING.
    QTest::newRow("cancelled with one L is still to come")
        << dueStatusLabel(QStringLiteral("CANCELED")) << "À venir";
}

void TestPaymentReminderTab::texts()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

// The widths sit in pairs on both sides of the two limits: 699 and 700 for cards or table, 1099
// and 1100 for three or five figures in a row.
void TestPaymentReminderTab::theFormFollowsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("perRow");
    QTest::newRow("699") << 699 << false << 1;
    QTest::newRow("700") << 700 << true << 3;
    QTest::newRow("1099") << 1099 << true << 3;
    QTest::newRow("1100") << 1100 << true << 5;
}

void TestPaymentReminderTab::theFormFollowsTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, table);
    QFETCH(int, perRow);
    ReminderFixture f;
    OpenTab open(f, width);
    QTRY_VERIFY(open.settled());
    settle();
    // Checked first, because the figures below are worked out from the width asked for and would
    // mean little if the window had given the tab another.
    QCOMPARE(open.tab->width(), width);
    QCOMPARE(open.tab->showsTable(), table);
    // findChild finds hidden widgets too, so these two lines require that the other form does not
    // exist at all, not merely that it is out of sight.
    QCOMPARE(bool(open.tab->findChild<QWidget*>(QStringLiteral("reminder_table"))), table);
    QCOMPARE(bool(open.tab->findChild<QWidget*>(QStringLiteral("reminder_cards"))), !table);
    const QList<KpiCard*> cards = open.cards();
    QCOMPARE(cards.size(), 5);
    // A card is in the first row when its top is level with the first card's. With five cards and
    // three to a row this counts three, the other two having wrapped.
    int inFirstRow = 0;
    for (const KpiCard* card : cards) {
        inFirstRow += card->y() == cards.first()->y() ? 1 : 0;
        // One pixel of difference is allowed, since a width that does not divide evenly has to be
        // shared out in whole pixels.
        QVERIFY(std::abs(card->width() - cards.first()->width()) <= 1);
    }
    QCOMPARE(inFirstRow, perRow);
    // Each card (w − gaps) / n wide, w the width inside the margins.
    const int w = cards.first()->parentWidget()->width();
    // The gap is 12 and there is one less than there are cards in a row. At 1100 w is 1068, so
    // (1068 - 48) / 5 gives 204; with one card in a row there is no gap and it takes the whole of
    // w.
    QVERIFY(std::abs(cards.first()->width() - (w - 12 * (perRow - 1)) / perRow) <= 1);
    // w is the width less the margins, and less the page's scroll bar when it has one.
    auto* scroll = open.tab->findChild<QScrollArea*>(QStringLiteral("reminder_scroll"));
    // 32 is the left and right margins together. Measured from the viewport, the rule holds with
    // or without a scroll bar.
    QCOMPARE(w, scroll->viewport()->width() - 32);
    // In the five-card form the page needs no vertical scroll bar at this height, so the full
    // width less the margins is left: 1100 gives 1068.
    if (width >= 1100)
        QCOMPARE(w, width - 32);
    // The table's body keeps at least 1000 however narrow the tab is, so at 700 it is wider than
    // the space it has instead of squeezing its columns.
    if (table) {
        auto* body = open.tab->findChild<QWidget*>(QStringLiteral("reminder_table_body"));
        QVERIFY(body->width() >= 1000);
    }
}

// 1366 gives the table and 600 the cards, so the rule on the buttons is checked in both forms.
void TestPaymentReminderTab::finalisedLinesOfferNoAction_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("table") << 1366;
    QTest::newRow("cards") << 600;
}

void TestPaymentReminderTab::finalisedLinesOfferNoAction()
{
    QFETCH(int, width);
    ReminderFixture f;
    OpenTab open(f, width);
    QTRY_VERIFY(open.settled());
    auto* finalized = open.tab->findChild<QPushButton*>(QStringLiteral("reminder_filter_finalized"));
    QTest::mouseClick(finalized, Qt::LeftButton);
    // The flag is awaited together with settled(), which is still true from the first load just
    // after the click and could let the test go on with the old lines.
    QTRY_VERIFY(f.controller()->state().finalized && open.settled());
    int seen = 0;
    int disabled = 0;
    for (const PurchasePaymentReminderLine& line : f.controller()->state().page.value()->content) {
        QAbstractButton* button = open.actions(line.id);
        // The button has to be there for a finalised line too: it is disabled, not left out. A
        // failure prints the id of the line.
        QVERIFY2(button, qPrintable(QString::number(line.id)));
        QCOMPARE(button->isEnabled(), !line.isFinalized());
        ++seen;
        disabled += line.isFinalized() ? 1 : 0;
    }
    // A full page of 20, so the loop has really gone over the lines.
    QCOMPARE(seen, 20);
    // Without a finalised line on the page the comparison above would pass without proving
    // anything about disabled buttons.
    QVERIFY(disabled > 0);
}

void TestPaymentReminderTab::theCardsAndTableShowTheLinesTexts()
{
    ReminderFixture f;
    OpenTab open(f, 600);
    // The line has no instrument number, for the title that ends in a blank, and fell due 40 days
    // ago, which makes it overdue and puts it ahead of the others.
    f.reminders().add(f.tenant(),
        QJsonObject { { "paymentType", "CHECK" }, { "amount", 1234.5 },
            { "supplierName", "Fournisseur Test" },
            { "dueDate", QDate::currentDate().addDays(-40).toString(Qt::ISODate) } },
        QDate::currentDate());
    QTRY_VERIFY(open.settled());
    const QString g = QLocale(QLocale::French, QLocale::France).groupSeparator();
    auto* card = open.tab->findChild<QWidget*>(QStringLiteral("reminder_card_37"));
    QVERIFY(card); // the earliest due date comes first
    QCOMPARE(card->findChild<QLabel*>(QStringLiteral("reminder_card_amount"))->text(),
        "Montant : 1" + g + "234,500");
    // The type, then a blank, then nothing, as the number is empty.
    QCOMPARE(
        card->findChild<QLabel*>(QStringLiteral("reminder_card_title"))->text(), QStringLiteral("Chèque "));
    QCOMPARE(
        card->findChild<QLabel*>(QStringLiteral("reminder_due_status"))->text(), QStringLiteral("En retard"));

    // A bill without number: "Traite " as its title.
    auto* bill = open.tab->findChild<QWidget*>(QStringLiteral("reminder_card_%1").arg(kBillWithoutNumber));
    QVERIFY(bill);
    QCOMPARE(
        bill->findChild<QLabel*>(QStringLiteral("reminder_card_title"))->text(), QStringLiteral("Traite "));
}

void TestPaymentReminderTab::thePagerFollowsThePage()
{
    ReminderFixture f;
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    auto* previous = open.tab->findChild<QToolButton*>(QStringLiteral("reminder_previous_page"));
    auto* next = open.tab->findChild<QToolButton*>(QStringLiteral("reminder_next_page"));
    // The view follows the holder's state once it has drawn it.
    QTRY_COMPARE(open.text("reminder_page_text"), QStringLiteral("Page 1 / 2"));
    // On the first of two pages there is nowhere to go back to; on the second, below, the two
    // buttons have changed places.
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    // pageIndex counts from 0 while the text counts from 1: index 1 is shown as "Page 2 / 2".
    QTRY_VERIFY(open.settled() && f.controller()->state().pageIndex == 1);
    QTRY_COMPARE(open.text("reminder_page_text"), QStringLiteral("Page 2 / 2"));
    QVERIFY(previous->isEnabled());
    QVERIFY(!next->isEnabled());
    // The query carries the index counted from 0, not the number shown.
    QCOMPARE(f.server.requestsTo(kReminderSearch, "POST").last().queryValue("page"), QStringLiteral("1"));

    // A server that counts no page while sending lines: page 1 of 1.
    f.server.answerWith("POST", kReminderSearch,
        standin::Answer::json(
            200, parsed(R"({"content":[{"id":5,"paymentType":"CHECK","amount":10,"dueStatus":"UPCOMING"}],
                "totalPages":0,"totalElements":1,"number":0})")));
    QTest::mouseClick(open.tab->findChild<QToolButton*>(QStringLiteral("reminder_refresh")), Qt::LeftButton);
    // A total of zero pages can come from nothing but the prepared answer, so this wait proves
    // that it has been taken in before the text is read.
    QTRY_VERIFY(open.settled() && f.controller()->state().page.value()->totalPages == 0);
    // Neither "1 / 0" nor "2 / 0": the total shown does not go below one, although the tab was on
    // the second page before the refresh.
    QTRY_COMPARE(open.text("reminder_page_text"), QStringLiteral("Page 1 / 1"));
    QVERIFY(!next->isEnabled());
    QVERIFY(!previous->isEnabled());
}

void TestPaymentReminderTab::anEmptyLaterPageShowsOnlyItsMessage()
{
    ReminderFixture f;
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    // Goes to the second page through the holder directly, the pager having its own test, and
    // waits for that load to finish.
    awaitTask(f.controller()->load(1));
    QTRY_VERIFY(open.settled());
    // Every line of the second page settled elsewhere: it comes back empty.
    for (qint64 id : open.shownIds())
        f.reminders().act(f.tenant(), id, QStringLiteral("cancel"), {}, QDate::currentDate());
    // Refresh asks again for the page being shown, the second, which no longer has a line on it.
    QTest::mouseClick(open.tab->findChild<QToolButton*>(QStringLiteral("reminder_refresh")), Qt::LeftButton);
    QTRY_VERIFY(open.settled() && open.shownIds().isEmpty());
    QCOMPARE(open.text("reminder_message"), QStringLiteral("Aucun règlement chèque/traite à afficher."));
    // The pager is kept and hidden, whereas the table is gone altogether; hence a test of
    // visibility here and of existence on the next line.
    QVERIFY(!open.tab->findChild<QWidget*>(QStringLiteral("reminder_pager"))->isVisibleTo(open.tab));
    QVERIFY(!open.tab->findChild<QWidget*>(QStringLiteral("reminder_table")));
    // "Réinitialiser" brings the first page back.
    QTest::mouseClick(
        open.tab->findChild<QPushButton*>(QStringLiteral("reminder_filter_reset")), Qt::LeftButton);
    // Three things are awaited: the load over, the index back at 0, and lines on the page. The
    // index alone could change before the lines arrive.
    QTRY_VERIFY(open.settled() && f.controller()->state().pageIndex == 0 && !open.shownIds().isEmpty());
    QVERIFY(open.tab->findChild<QWidget*>(QStringLiteral("reminder_pager"))->isVisibleTo(open.tab));
}

void TestPaymentReminderTab::theFiltersCallTheHolderAndShowItsState()
{
    ReminderFixture f;
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    auto* type = open.tab->findChild<QComboBox*>(QStringLiteral("reminder_filter_type"));
    auto* status = open.tab->findChild<QComboBox*>(QStringLiteral("reminder_filter_status"));
    auto* today = open.tab->findChild<QPushButton*>(QStringLiteral("reminder_filter_due_today"));
    auto* overdue = open.tab->findChild<QPushButton*>(QStringLiteral("reminder_filter_overdue"));
    // The drop-downs have a fixed width, whatever the length of the entry chosen.
    QCOMPARE(type->width(), 180);
    QCOMPARE(status->width(), 180);
    QCOMPARE(type->currentText(), QStringLiteral("Tous"));
    // The key is meant for the drop-down while it is closed, where Down moves to the next entry as
    // a user's own choice would.
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down); // "Chèque"
    QTRY_VERIFY(open.settled() && f.controller()->state().paymentType == QStringLiteral("CHECK"));
    QCOMPARE(type->currentText(), QStringLiteral("Chèque"));
    status->setCurrentIndex(status->findText(QStringLiteral("En attente")));
    // setCurrentIndex changes the entry but does not emit activated, which Qt keeps for a choice
    // made by the user, so the signal is sent by hand to stand for that choice.
    emit status->activated(status->currentIndex());
    QTRY_VERIFY(open.settled() && f.controller()->state().status == QStringLiteral("PENDING"));

    QTest::mouseClick(today, Qt::LeftButton);
    // The chip adds to the type and status already chosen; the body checked further down holds
    // them still.
    QTRY_VERIFY(open.settled() && f.controller()->state().dueToday);
    QVERIFY(today->isChecked());
    QTest::mouseClick(overdue, Qt::LeftButton);
    QTRY_VERIFY(open.settled() && f.controller()->state().overdueOnly);
    QVERIFY(!today->isChecked()); // one excludes the other
    // The last search carries the two drop-downs and the overdue chip. There is no dueToday key: a
    // filter that is off is left out, except finalized, which is sent as false.
    QCOMPARE(f.server.requestsTo(kReminderSearch, "POST").last().jsonObject(),
        parsed(R"({"paymentType":"CHECK","status":"PENDING","overdueOnly":true,"finalized":false})"));

    QTest::mouseClick(
        open.tab->findChild<QPushButton*>(QStringLiteral("reminder_filter_reset")), Qt::LeftButton);
    // Reset clears the drop-downs and the chips together, and the body that follows is back to
    // finalized alone.
    QTRY_VERIFY(open.settled() && !f.controller()->state().overdueOnly);
    QCOMPARE(type->currentText(), QStringLiteral("Tous"));
    QCOMPARE(status->currentText(), QStringLiteral("Tous"));
    QVERIFY(!overdue->isChecked());
    QCOMPARE(
        f.server.requestsTo(kReminderSearch, "POST").last().jsonObject(), parsed(R"({"finalized":false})"));

    // The keyboard goes from the drop-downs through the chips to the lines' actions, once the
    // lines of the reset filters are shown.
    QTRY_VERIFY(!f.shownIds().isEmpty() && open.actions(f.shownIds().first())
        && open.actions(f.shownIds().first())->isVisibleTo(open.tab));
    // The first 12 stops of the Tab key, starting with the type drop-down at index 0. They have to
    // reach past the chips as far as the first line's actions.
    QList<QWidget*> order;
    QWidget* at = type;
    for (int i = 0; i < 12; ++i) {
        order << at;
        at = at->nextInFocusChain();
        // The focus chain is a ring of widgets including those Tab does not stop at, so the ones
        // that refuse Tab, are hidden or are disabled are stepped over.
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(open.tab) || !at->isEnabled())
            at = at->nextInFocusChain();
    }
    // indexOf gives -1 for a widget not met. As type is at 0, a status missing from the walk fails
    // here rather than passing unnoticed, and so on down the chain.
    QVERIFY(order.indexOf(status) > order.indexOf(type));
    QVERIFY(order.indexOf(today) > order.indexOf(status));
    QVERIFY(order.indexOf(overdue) > order.indexOf(today));
    QVERIFY(std::any_of(order.begin(), order.end(),
        [](QWidget* w) { return w->objectName().startsWith(QStringLiteral("reminder_actions_")); }));
}

// The first round dismisses the picker and expects silence, the second goes through; both use the
// same line, so the first must leave it untouched.
void TestPaymentReminderTab::markingClearedAsksTheDayThenTheCardsFollow()
{
    ReminderFixture f;
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    // Read before anything is done, from the summary held; the fifth card shows the same figure.
    // After the clearing it has to be one less.
    const qint64 overdue = f.controller()->state().summary.value()->overdueCount;
    const QString overdueShown = open.cards().at(4)->valueLabel()->text();
    QCOMPARE(overdueShown, QString::number(overdue));

    // Dismissed: nothing is sent.
    open.choose(kOverdueCheque, "reminder_mark_cleared");
    QTRY_VERIFY(open.picker());
    QCOMPARE(open.picker()->findChild<QLabel*>(QStringLiteral("date_pick_help"))->text(),
        QStringLiteral("Date réelle de règlement"));
    // It opens on today, with bounds wide enough for old and far-off payments. The bounds are also
    // what the rescheduling test relies on for its nearest day.
    QCOMPARE(open.picker()->findChild<QCalendarWidget*>()->selectedDate(), QDate::currentDate());
    QCOMPARE(open.picker()->findChild<QCalendarWidget*>()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(open.picker()->findChild<QCalendarWidget*>()->maximumDate(), QDate(2100, 1, 1));
    QTest::mouseClick(
        open.picker()->findChild<QPushButton*>(QStringLiteral("date_pick_cancel")), Qt::LeftButton);
    QTRY_VERIFY(!open.picker());
    // Gives a request started by mistake the chance to leave before the list of requests is found
    // empty.
    QCoreApplication::processEvents();
    QVERIFY(f.actions(kOverdueCheque, "mark-cleared").isEmpty());

    open.choose(kOverdueCheque, "reminder_mark_cleared");
    QTRY_VERIFY(open.picker());
    open.pick(QDate(2025, 3, 14));
    QTRY_COMPARE(shownSnackbar(open.tab), QStringLiteral("Règlement marqué comme payé."));
    // The day goes out as midnight with milliseconds and no time zone, so 14 March 2025 cannot
    // slip to the day before or after on the way.
    QCOMPARE(f.actions(kOverdueCheque, "mark-cleared").last().jsonObject(),
        parsed(R"({"actualPaymentDate":"2025-03-14T00:00:00.000"})"));
    QTRY_VERIFY(open.settled());
    // A cleared line is finalised, and the default filter hides finalised lines, so it must leave
    // the page after the reload.
    QVERIFY(!open.shownIds().contains(kOverdueCheque));
    // The summary has been read again along with the page: the line was overdue and counts no
    // more.
    QCOMPARE(open.cards().at(4)->valueLabel()->text(), QString::number(overdue - 1));
}

// The calendar needs a starting day within its own bounds. A due date inside them is used as it
// is; one outside is replaced by the bound nearest to it.
void TestPaymentReminderTab::reschedulingOpensOnTheDueDateOrTheNearestBound()
{
    ReminderFixture f;
    const QDate today = QDate::currentDate();
    // Due in 1990, before the picker's first day of 1 January 2000. It is added before the tab
    // opens, and as the earliest due date it lands on the first page, where its button can be
    // pressed.
    const qint64 ancient = f.reminders()
                               .add(f.tenant(),
                                   QJsonObject { { "paymentType", "TRAITE" }, { "amount", 50 },
                                       { "numberInstrument", "LC-1" }, { "dueDate", "1990-05-02" } },
                                   today)
                               .value("id")
                               .toInteger();
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    open.choose(ancient, "reminder_reschedule");
    QTRY_VERIFY(open.picker());
    QCOMPARE(open.picker()->findChild<QLabel*>(QStringLiteral("date_pick_help"))->text(),
        QStringLiteral("Nouvelle date d’échéance"));
    // 2 May 1990 is earlier than the lower bound, so the bound itself is selected.
    QCOMPARE(open.picker()->findChild<QCalendarWidget*>()->selectedDate(), QDate(2000, 1, 1));
    open.pick(QDate(2030, 6, 1));
    QTRY_COMPARE(shownSnackbar(open.tab), QStringLiteral("Échéance reprogrammée."));
    QCOMPARE(f.actions(ancient, "reschedule").last().jsonObject(),
        parsed(R"({"newDueDate":"2030-06-01T00:00:00.000"})"));
    QTRY_VERIFY(open.settled());

    // A line with its due date opens on it.
    const PurchasePaymentReminderLine first = f.controller()->state().page.value()->content.first();
    open.choose(first.id, "reminder_reschedule");
    QTRY_VERIFY(open.picker());
    // Needs a line that has a due date, as the field is optional and is read here without a check.
    QCOMPARE(open.picker()->findChild<QCalendarWidget*>()->selectedDate(), first.dueDate->date());
    // Escape is the other way to dismiss the picker, besides its cancel button.
    QTest::keyClick(open.picker(), Qt::Key_Escape);
    QTRY_VERIFY(!open.picker());
}

void TestPaymentReminderTab::rejectingWithBlanksSendsNoReason()
{
    ReminderFixture f;
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    open.choose(kOverdueCheque, "reminder_mark_rejected");
    auto* dialog = open.named<ReminderRejectDialog>(QStringLiteral("reminder_reject_dialog"));
    // The lookup is repeated inside the wait until the dialog is visible, and the pointer is
    // assigned there; the inner brackets tell the macro and the compiler that an assignment is
    // meant.
    QTRY_VERIFY((dialog = open.named<ReminderRejectDialog>(QStringLiteral("reminder_reject_dialog"))));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("reminder_reject_message"))->text(),
        QStringLiteral("Ce chèque 4100200 sera marqué comme rejeté par la banque."));
    // The dialog opens ready for typing, so the reason can be entered without a click.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->reasonField());
    // Three blanks count as no reason: the body checked below is an empty object, without a reason
    // key holding blanks or an empty text.
    QTest::keyClicks(dialog->reasonField(), QStringLiteral("   "));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(open.tab), QStringLiteral("Règlement marqué comme rejeté."));
    QCOMPARE(f.actions(kOverdueCheque, "mark-rejected").last().jsonObject(), QJsonObject {});

    // Closed with "Annuler": nothing.
    QTRY_VERIFY(open.settled());
    // Taken after the reload, as the first line rejected has left the page and its buttons with
    // it.
    const qint64 next = open.shownIds().first();
    open.choose(next, "reminder_mark_rejected");
    QTRY_VERIFY((dialog = open.named<ReminderRejectDialog>(QStringLiteral("reminder_reject_dialog"))));
    // A real reason this time, so that what is dropped by the cancel button is something that
    // would have been sent.
    QTest::keyClicks(dialog->reasonField(), QStringLiteral("Provision insuffisante"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!open.named<ReminderRejectDialog>(QStringLiteral("reminder_reject_dialog")));
    QCoreApplication::processEvents();
    QVERIFY(f.actions(next, "mark-rejected").isEmpty());
}

void TestPaymentReminderTab::cancellingAsksFirst()
{
    ReminderFixture f;
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    // The entry that ends the payment reads in red, as every destructive entry of a menu.
    QTest::mouseClick(open.actions(kBillWithoutNumber), Qt::LeftButton);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = open.tab->findChild<QMenu*>(QStringLiteral("reminder_actions_menu"))));
    // Read through the tone set on the action, not its colour, so the test holds for either theme.
    // Rescheduling, checked next, is there as the ordinary entry to compare with.
    QCOMPARE(toneOf(menu->findChild<QAction*>(QStringLiteral("reminder_cancel"))), Tone::danger);
    QCOMPARE(toneOf(menu->findChild<QAction*>(QStringLiteral("reminder_reschedule"))), Tone::neutral);
    // Closed first, as choose() presses the button and opens the menu itself.
    menu->close();
    open.choose(kBillWithoutNumber, "reminder_cancel");
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = open.named<QDialog>(QStringLiteral("reminder_cancel_dialog"))));
    // The bill has no number, so the sentence shows the two blanks before the question mark that
    // the text table expects.
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("reminder_cancel_dialog_text"))->text(),
        QStringLiteral("Voulez-vous vraiment annuler ce traite  ? Plus aucun rappel ne sera généré."));
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QStringLiteral("reminder_cancel_dialog_cancel")), Qt::LeftButton);
    // Waited for before the dialog is opened a second time, so the later lookup cannot pick up
    // this one.
    QTRY_VERIFY(!open.named<QDialog>(QStringLiteral("reminder_cancel_dialog")));
    QCoreApplication::processEvents();
    QVERIFY(f.actions(kBillWithoutNumber, "cancel").isEmpty());

    open.choose(kBillWithoutNumber, "reminder_cancel");
    QTRY_VERIFY((dialog = open.named<QDialog>(QStringLiteral("reminder_cancel_dialog"))));
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QStringLiteral("reminder_cancel_dialog_confirm")), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(open.tab), QStringLiteral("Règlement annulé."));
    // A cancellation says everything in its path: the body is an empty object.
    QCOMPARE(f.actions(kBillWithoutNumber, "cancel").last().jsonObject(), QJsonObject {});
    QTRY_VERIFY(open.settled() && !open.shownIds().contains(kBillWithoutNumber));
}

void TestPaymentReminderTab::aRefusedActionShowsItsMessageAndKeepsTheList()
{
    ReminderFixture f;
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    // Cleared at the bank meanwhile: the server refuses the cancellation.
    f.reminders().act(f.tenant(), kOverdueCheque, QStringLiteral("mark-cleared"),
        QJsonObject { { "actualPaymentDate", QDate::currentDate().toString(Qt::ISODate) } },
        QDate::currentDate());
    // Counted after the first load and before the action, so a difference at the end would be a
    // reload caused by the refusal.
    const qsizetype searches = f.server.requestsTo(kReminderSearch, "POST").size();
    open.choose(kOverdueCheque, "reminder_cancel");
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = open.named<QDialog>(QStringLiteral("reminder_cancel_dialog"))));
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QStringLiteral("reminder_cancel_dialog_confirm")), Qt::LeftButton);
    // The server's own sentence is shown as it is, with no prefix such as the one used for failed
    // loads.
    QTRY_COMPARE(shownSnackbar(open.tab),
        QStringLiteral("Ce règlement est déjà finalisé : aucune action n'est plus possible."));
    QCoreApplication::processEvents();
    QCOMPARE(f.server.requestsTo(kReminderSearch, "POST").size(), searches);
    QVERIFY(open.shownIds().contains(kOverdueCheque));
    QVERIFY(open.actions(kOverdueCheque)->isEnabled());
}

void TestPaymentReminderTab::loadFailuresShowInsideAndRefreshRetries()
{
    ReminderFixture f;
    // Set before the tab is built, because opening it starts the first load. The fault is used up
    // by that load, so the refresh further down gets a normal answer.
    f.server.faults().add(standin::Fault {
        .method = "POST", .path = kReminderSearch, .kind = standin::FaultKind::status, .status = 500 });
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    QVERIFY(open.text("reminder_message").startsWith(QStringLiteral("Erreur chargement : ")));
    // One failed search is enough for the list and the summary to report an error, each in its own
    // label and with its own wording.
    QVERIFY(open.text("reminder_summary_error").startsWith(QStringLiteral("Erreur résumé : ")));
    // The user must read a sentence and not the name of an internal error type.
    QVERIFY(!open.text("reminder_message").contains(QStringLiteral("ApiError")));
    QVERIFY(open.cards().isEmpty());
    // The filters stay usable after a failure, as another choice is also a way to ask again.
    QVERIFY(open.tab->findChild<QComboBox*>(QStringLiteral("reminder_filter_type"))->isEnabled());
    QTest::mouseClick(open.tab->findChild<QToolButton*>(QStringLiteral("reminder_refresh")), Qt::LeftButton);
    QTRY_VERIFY(open.settled() && !open.shownIds().isEmpty());
    QVERIFY(open.text("reminder_message").isEmpty());
    QVERIFY(open.text("reminder_summary_error").isEmpty());
    QCOMPARE(open.cards().size(), 5);
}

// The first tab lives in an inner block and is destroyed at its end, while the fixture keeps the
// holder. The second must be drawn from what the holder kept, filter included, without a request.
void TestPaymentReminderTab::showingAgainAsksNothing()
{
    ReminderFixture f;
    {
        OpenTab open(f, 1366);
        QTRY_VERIFY(open.settled());
        QTest::mouseClick(
            open.tab->findChild<QPushButton*>(QStringLiteral("reminder_filter_overdue")), Qt::LeftButton);
        QTRY_VERIFY(open.settled() && f.controller()->state().overdueOnly);
    }
    const qsizetype asked = f.server.requests().size();
    OpenTab again(f, 1366);
    settle();
    // All requests are counted here, not just searches, so reading the summary or the rights again
    // would show as well.
    QCOMPARE(f.server.requests().size(), asked);
    // A new button in a new tab: it can be checked only because the view takes its state from the
    // holder.
    QVERIFY(again.tab->findChild<QPushButton*>(QStringLiteral("reminder_filter_overdue"))->isChecked());
    QVERIFY(again.tab->findChild<QWidget*>(QStringLiteral("reminder_table")));
}

void TestPaymentReminderTab::theRemindersButtonOpensTheSchedulePage()
{
    ReminderFixture f;
    Navigator navigator;
    navigator.resize(1366, 768);
    // From here on the fixture's routes open in this local navigator; the link is cut again at the
    // end of the test.
    f.navigation.setNavigator(&navigator);
    FeatureContext context(*f.container, f.navigation);
    registerFeatures(context);
    // The gate of the routes reads the user's menu and rights: loaded, as the shell has them.
    const ProviderSubscription menu
        = f.container->listen(appContextProvider, [](const AsyncValue<AppContext>&) {});
    QTRY_VERIFY(f.container->read(appContextProvider).hasValue());
    // A page underneath, for the route name checked after the bell and so that the finance page
    // has something to go back to.
    navigator.push(std::make_unique<QWidget>(), QStringLiteral("home"));
    navigator.show();
    // The top bar's bell opens its own list, above the page; the finance page's seventh tab is
    // where its supplier-payment reminders lead.
    NotificationBellButton bell(*f.container, [] {});
    QTest::mouseClick(&bell, Qt::LeftButton);
    QVERIFY(bell.dropdown());
    // The bell's list is a drop-down and not a route, so the current page has not changed.
    QCOMPARE(navigator.currentRouteName(), QStringLiteral("home"));
    // Tabs count from 0, so index 6 is the seventh. The route is pushed at once, which is why the
    // checks that follow do not wait.
    f.navigation.pushRoute(QStringLiteral("finance"), { { QStringLiteral("tabIndex"), 6 } });
    QCOMPARE(navigator.currentRouteName(), QStringLiteral("finance"));
    QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("finance_page"));
    QVERIFY(navigator.currentPage()->findChild<PurchasePaymentReminderTab*>());
    QCOMPARE(navigator.currentPage()->findChild<PageAppBar*>()->title(), QStringLiteral("Finance"));
    QVERIFY(navigator.currentPage()->findChild<PageAppBar*>()->backButton()->isVisibleTo(
        navigator.currentPage()));
    // The tab started its load on being built. It is left to finish, with nothing in flight,
    // before the objects it uses are taken down.
    QTRY_VERIFY(!f.controller()->state().page.isLoading() && f.inFlight->count == 0);
    // The navigator was declared after the fixture and so is destroyed before it; without this
    // line the fixture would be left pointing at it.
    f.navigation.setNavigator(nullptr);
}

// One fixture serves both languages and all the widths, so nothing in here may change the lines:
// each dialog is opened, saved and then dismissed.
void TestPaymentReminderTab::savesScreenshots()
{
    ReminderFixture f;
    // Gives false when the file cannot be written, which the callers turn into a failure. Settling
    // first keeps half-finished layouts out of the picture.
    const auto save = [](QWidget* widget, const QString& name) {
        settle();
        return widget->grab().save(QDir(testOutputDir()).filePath(name));
    };
    for (const bool arabic : { false, true }) {
        // Applied before the tabs of this round are built, so that their texts and direction come
        // out in the language from the start.
        applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        // One width for each arrangement: five figures in a row over the table, three over the
        // table, and cards.
        for (const int width : { 1366, 1024, 600 }) {
            OpenTab open(f, width);
            // The window has to be on screen before it is grabbed, so that it has been laid out
            // and painted at its real size.
            QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
            QTRY_VERIFY(open.settled());
            QVERIFY(save(
                &open.window.navigator, QStringLiteral("payment_reminders_%1_%2.png").arg(lang).arg(width)));
        }
        OpenTab open(f, 1366);
        QTRY_VERIFY(open.settled());
        open.choose(kOverdueCheque, "reminder_mark_rejected");
        ReminderRejectDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = open.named<ReminderRejectDialog>(QStringLiteral("reminder_reject_dialog"))));
        QVERIFY(save(dialog, QStringLiteral("payment_reminders_reject_%1.png").arg(lang)));
        // Dismissed and not confirmed: the same line is used for the next two dialogs and again in
        // the other language.
        dialog->reject();
        open.choose(kOverdueCheque, "reminder_cancel");
        QDialog* confirm = nullptr;
        QTRY_VERIFY((confirm = open.named<QDialog>(QStringLiteral("reminder_cancel_dialog"))));
        QVERIFY(save(confirm, QStringLiteral("payment_reminders_cancel_%1.png").arg(lang)));
        confirm->reject();
        open.choose(kOverdueCheque, "reminder_reschedule");
        QTRY_VERIFY(open.picker());
        QVERIFY(save(open.picker(), QStringLiteral("payment_reminders_picker_%1.png").arg(lang)));
        open.picker()->reject();
    }
    // Back to the French that initTestCase set and that the other texts expect.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

namespace {

// Far enough ahead to send a rescheduled line to the last page, and within the picker's bounds. It
// also serves as a clearing day that differs from today.
const QDate kChosenDay(2030, 6, 1);

// Takes the action on the line through its menu and what it asks.
void takeAction(const OpenTab& open, qint64 id, const QString& action, QDate day = kChosenDay)
{
    // The names are those of the server's paths, so a test can use one string for the request it
    // expects and for the menu entry to pick. The day matters to the two actions that open the
    // picker and is ignored by the others.
    if (action == u"cancel") {
        open.choose(id, "reminder_cancel");
        QDialog* dialog = nullptr;
        // The waiting macros return from the function they stand in, so this helper must return
        // void, and a failed wait leaves the helper and not the test that called it.
        QTRY_VERIFY((dialog = open.named<QDialog>(QStringLiteral("reminder_cancel_dialog"))));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("reminder_cancel_dialog_confirm")),
            Qt::LeftButton);
    } else if (action == u"mark-rejected") {
        open.choose(id, "reminder_mark_rejected");
        ReminderRejectDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = open.named<ReminderRejectDialog>(QStringLiteral("reminder_reject_dialog"))));
        QTest::keyClicks(dialog->reasonField(), QStringLiteral("Provision insuffisante"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    } else {
        // Whatever is neither a cancellation, a rejection nor a rescheduling is taken as a
        // clearing, so a misspelt action would end up here.
        open.choose(id, action == u"reschedule" ? "reminder_reschedule" : "reminder_mark_cleared");
        QTRY_VERIFY(open.picker());
        open.pick(day);
    }
}

} // namespace

// A row names the action, how its answer is lost, and what must be true at the end. A lost answer
// and a 503 differ on the server, where the action has been done in the first case and not in the
// second, yet must end alike for the user.
void TestPaymentReminderTab::aLostAnswerIsSettledOnce_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<ReminderLoss>("loss");
    QTest::addColumn<QString>("status"); // the line's own status on the server at the end
    QTest::addColumn<QString>("success");
    QTest::addColumn<bool>("leave"); // the tab left and opened again before the second ask

    const QString cleared = QStringLiteral("Règlement marqué comme payé.");
    const QString rejected = QStringLiteral("Règlement marqué comme rejeté.");
    const QString moved = QStringLiteral("Échéance reprogrammée.");
    const QString cancelled = QStringLiteral("Règlement annulé.");
    QTest::newRow("cancel: answer lost, read back")
        << "cancel" << ReminderLoss::answerReadBack << "CANCELED" << cancelled << false;
    QTest::newRow("cleared: answer lost, read back")
        << "mark-cleared" << ReminderLoss::answerReadBack << "CLEARED" << cleared << false;
    QTest::newRow("rejected: answer lost, read back")
        << "mark-rejected" << ReminderLoss::answerReadBack << "REJECTED" << rejected << false;
    // Moving a line does not finalise it: the status stays PENDING and the proof lies in the
    // stored due date, checked apart.
    QTest::newRow("moved: answer lost, read back")
        << "reschedule" << ReminderLoss::answerReadBack << "PENDING" << moved << false;
    QTest::newRow("cancel: read-back unread, asked again")
        << "cancel" << ReminderLoss::readBackUnread << "CANCELED" << cancelled << false;
    QTest::newRow("moved: read-back unread, asked again")
        << "reschedule" << ReminderLoss::readBackUnread << "PENDING" << moved << false;
    QTest::newRow("cleared: refused with 503, asked again")
        << "mark-cleared" << ReminderLoss::refusedFirst << "CLEARED" << cleared << false;
    // Someone else's clearing wins, so the stored status is CLEARED. The success text of this row
    // is not looked at, since the test expects the refusal's sentence instead.
    QTest::newRow("rejected: cleared meanwhile, the retry re-reads")
        << "mark-rejected" << ReminderLoss::finalisedMeanwhile << "CLEARED" << rejected << false;
    QTest::newRow("cleared: refused with 503, the tab left, asked again")
        << "mark-cleared" << ReminderLoss::refusedFirst << "CLEARED" << cleared << true;
    QTest::newRow("moved: read-back unread, the tab left, asked again")
        << "reschedule" << ReminderLoss::readBackUnread << "PENDING" << moved << true;
}

void TestPaymentReminderTab::aLostAnswerIsSettledOnce()
{
    QFETCH(QString, action);
    QFETCH(ReminderLoss, loss);
    QFETCH(QString, status);
    QFETCH(QString, success);
    QFETCH(bool, leave);
    ReminderFixture f;
    // Optional so that the tab can be destroyed and built again within one test, while the fixture
    // and its holder live on.
    std::optional<OpenTab> opened;
    opened.emplace(f, 1366);
    OpenTab* open = &*opened;
    QTRY_VERIFY(open->settled());
    // The exact path of one action on one line, so the fault spares requests for other lines and
    // actions.
    const QString path = kRemindersPath + QStringLiteral("/%1/").arg(kOverdueCheque) + action;
    // With a reset the action is carried out and its answer lost; with a 503 it is turned away
    // before being done. The status stored at the end depends on that difference.
    f.server.faults().add(loss == ReminderLoss::answerReadBack || loss == ReminderLoss::readBackUnread
            ? standin::Fault { .method = "POST", .path = path, .kind = standin::FaultKind::reset }
            : standin::Fault {
                .method = "POST", .path = path, .kind = standin::FaultKind::status, .status = 503 });
    // The holder looks for the outcome by searching, so failing the next search leaves it not
    // knowing. It is added after the first load, which would otherwise have used it up.
    if (loss == ReminderLoss::readBackUnread)
        f.server.faults().add(standin::Fault {
            .method = "POST", .path = kReminderSearch, .kind = standin::FaultKind::status, .status = 503 });

    takeAction(*open, kOverdueCheque, action);
    // When the read-back succeeds the holder settles the action alone, and a second ask would be
    // one too many. In the other cases the user is told that the change is unconfirmed and asks
    // again.
    if (loss != ReminderLoss::answerReadBack) {
        QTRY_VERIFY(shownSnackbar(open->tab).contains(QStringLiteral("Le changement n'est pas confirmé")));
        QVERIFY(shownSnackbar(open->tab).contains(QStringLiteral("ce ne sera pas fait deux fois")));
        QTRY_VERIFY(open->settled());
        // The button must come back to life, since asking again through it is the way out the
        // message offers.
        QVERIFY(open->actions(kOverdueCheque)->isEnabled());
        if (loss == ReminderLoss::finalisedMeanwhile)
            f.reminders().act(f.tenant(), kOverdueCheque, QStringLiteral("mark-cleared"),
                QJsonObject { { "actualPaymentDate", QDate::currentDate().toString(Qt::ISODate) } },
                QDate::currentDate());
        // The key of the unconfirmed action has to outlive the tab: after leaving and returning,
        // the same request must go out under the same key.
        if (leave) {
            // The old tab is destroyed before the new one is built, and the pointer is then taken
            // afresh from the optional.
            opened.reset();
            opened.emplace(f, 1366);
            open = &*opened;
            QTRY_VERIFY(open->settled());
        }
        // Same line, same action, same day: the request is identical to the first, which is what
        // allows it to go under the first key.
        takeAction(*open, kOverdueCheque, action);
    }
    if (loss == ReminderLoss::finalisedMeanwhile)
        QTRY_COMPARE(shownSnackbar(open->tab),
            QStringLiteral("Ce règlement est déjà finalisé : aucune action n'est plus possible."));
    else
        QTRY_COMPARE(shownSnackbar(open->tab), success);
    QTRY_VERIFY(open->settled());

    // Once on the server, every attempt under the first key; the page shows the line as held.
    const QList<standin::HttpRequest> sent = f.actions(kOverdueCheque, action.toLatin1().constData());
    // The lost answer that was read back took one request, the other cases two: the first attempt
    // and the one asked for again.
    QCOMPARE(sent.size(), loss == ReminderLoss::answerReadBack ? 1 : 2);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // With a single request this compares it with itself; with two it shows that the retry was not
    // given a key of its own.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
    const QJsonObject stored = storedLine(f, kOverdueCheque);
    QCOMPARE(stored.value("status").toString(), status);
    // The status does not change when a line is moved, so for this action the stored day is what
    // shows that the move took place, once or replayed.
    if (action == u"reschedule")
        QCOMPARE(QDateTime::fromString(stored.value("dueDate").toString(), Qt::ISODate).date(), kChosenDay);
    // Reloaded: finalised, the line is hidden; moved to 2030, it went from the first page to the last.
    QVERIFY(!open->shownIds().contains(kOverdueCheque));
}
// Two ways of lying: a total so large that reading would not end, and a page that comes round
// again. The first stops after 50 reads, the second as soon as a page repeats, which is on the
// second read.
void TestPaymentReminderTab::aReadBackOverLyingPagesGivesUpInWords_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("reads"); // the read-back's searches
    QTest::addColumn<QString>("words");
    const QString endless = QStringLiteral("Le serveur annonce plus de 50 pages");
    const QString repeated = QStringLiteral("Le serveur a renvoyé une page déjà lue");
    QTest::newRow("cleared, a million pages announced") << "mark-cleared"
                                                        << "pages=endless" << 50 << endless;
    QTest::newRow("cleared, the first page again") << "mark-cleared"
                                                   << "pages=repeat" << 2 << repeated;
}

// An action whose answer is lost is looked for in the lines of its status; a server lying about its
// pages ends that search after a bounded number of reads, in words, and the tab stays usable.
void TestPaymentReminderTab::aReadBackOverLyingPagesGivesUpInWords()
{
    QFETCH(QString, action);
    QFETCH(QString, pages);
    QFETCH(int, reads);
    QFETCH(QString, words);
    ReminderFixture f;
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    const QString path = kRemindersPath + QStringLiteral("/%1/").arg(kOverdueCheque) + action;
    // With a drop the action does not reach the lines, so the search has nothing to find and would
    // go on for as long as the server announces pages.
    f.server.faults().add(
        standin::Fault { .method = "POST", .path = path, .kind = standin::FaultKind::drop });
    // The fault is written as text: method, path, kind and a number of times. For the first row it
    // ends in "pages=endless 50", just enough to cover the reads expected.
    f.server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST %1 %2 %3").arg(kReminderSearch, pages).arg(reads)));
    // Counted once the first load is over, so the difference at the end is made of the read-back's
    // searches alone.
    const qsizetype before = f.server.requestsTo(kReminderSearch, "POST").size();
    takeAction(open, kOverdueCheque, action);
    QTRY_VERIFY(shownSnackbar(open.tab).contains(words));
    QVERIFY(shownSnackbar(open.tab).contains(QStringLiteral("Le changement n'est pas confirmé")));
    QTRY_VERIFY(open.settled());
    // Waits for what is still on its way, so that a search too many would be in the count and not
    // arrive after it.
    f.waitForWhatWasSent();
    // The read-back's pages, and nothing more: the outcome unknown, the list is not read again.
    QCOMPARE(f.server.requestsTo(kReminderSearch, "POST").size() - before, reads);
    QVERIFY(open.actions(kOverdueCheque)->isEnabled());
    // The action was not done, and the message that it is not confirmed agrees with what the
    // server holds.
    QCOMPARE(storedLine(f, kOverdueCheque).value("status").toString(), QStringLiteral("PENDING"));
}

// An action on a line whose answer is lost while its read-back fails, then another action (or the
// same one on another day) asked on that line: the first is settled under its key before anything
// else goes, never sent changed under it; a line it left pending takes the second under a key of
// its own, a line it finalised takes nothing more.
void TestPaymentReminderTab::anotherActionAfterALostAnswerSettlesTheFirst_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("lost"); // else a 503 before the first
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("waits"); // the second asked twice, the first unread again
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QDate>("dueDay");
    const QDate later(2030, 7, 1);
    // Both moves count: the first is settled on 1 June and the second then goes out, so the line
    // ends on 1 July.
    QTest::newRow("moved, then moved to another day")
        << "reschedule" << true << "reschedule" << false << "Échéance reprogrammée."
        << "PENDING" << later;
    // The cancellation leaves the due date alone, so the stored day is the one of the first move,
    // which shows that the move was settled before the line was cancelled.
    QTest::newRow("moved, then cancelled") << "reschedule" << true << "cancel" << false << "Règlement annulé."
                                           << "CANCELED" << kChosenDay;
    QTest::newRow("moved, then moved again while still unread: the second waits")
        << "reschedule" << true << "reschedule" << true << "Échéance reprogrammée."
        << "PENDING" << later;
    // The first move was not done when the 503 came. It is sent again under its key all the same,
    // ahead of the second, as the holder cannot tell a refusal before the action from one after
    // it.
    QTest::newRow("a 503 before the move, then moved to another day")
        << "reschedule" << false << "reschedule" << false << "Échéance reprogrammée."
        << "PENDING" << later;
    // A rejected line is finalised, so the clearing asked for next is not sent and the user is
    // told why. The empty date means that there is no due day to check.
    QTest::newRow("rejected, then marked cleared: nothing more sent")
        << "mark-rejected" << true << "mark-cleared" << false
        << "L'action demandée plus tôt sur ce règlement est enregistrée et l'a finalisé : la nouvelle n'a "
           "pas été envoyée."
        << "REJECTED" << QDate();
}

void TestPaymentReminderTab::anotherActionAfterALostAnswerSettlesTheFirst()
{
    QFETCH(QString, first);
    QFETCH(bool, lost);
    QFETCH(QString, second);
    QFETCH(bool, waits);
    QFETCH(QString, said);
    QFETCH(QString, status);
    QFETCH(QDate, dueDay);
    const QDate later(2030, 7, 1);
    ReminderFixture f;
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    const QString line = kRemindersPath + QStringLiteral("/%1/").arg(kOverdueCheque);
    // Two faults are needed to leave an action in doubt: the answer lost, and the search that
    // would have found its outcome failing as well.
    const auto lose = [&](const QString& action) {
        f.server.faults().add(
            standin::Fault { .method = "POST", .path = line + action, .kind = standin::FaultKind::reset });
        f.server.faults().add(standin::Fault {
            .method = "POST", .path = kReminderSearch, .kind = standin::FaultKind::status, .status = 503 });
    };
    // The state after a doubtful action: the message shown, the holder at rest, and the line's
    // button ready for another ask. The button is looked up again on each try, since the lines may
    // have been drawn anew.
    const auto unconfirmed = [&] {
        QTRY_VERIFY(shownSnackbar(open.tab).contains(QStringLiteral("Le changement n'est pas confirmé")));
        QTRY_VERIFY(open.settled());
        QTRY_VERIFY(open.actions(kOverdueCheque) && open.actions(kOverdueCheque)->isEnabled());
    };
    if (lost)
        lose(first);
    else
        f.server.faults().add(standin::Fault {
            .method = "POST", .path = line + first, .kind = standin::FaultKind::status, .status = 503 });
    takeAction(open, kOverdueCheque, first);
    unconfirmed();
    // The second ask first has to settle the earlier action, and that attempt is lost as well. The
    // second must then not leave: the stored day is still 1 June and not 1 July, and the user asks
    // once more.
    if (waits) {
        lose(first);
        takeAction(open, kOverdueCheque, second, later);
        unconfirmed();
        QCOMPARE(QDateTime::fromString(storedLine(f, kOverdueCheque).value("dueDate").toString(), Qt::ISODate)
                     .date(),
            kChosenDay);
    }
    // Nothing is in the way now: the first action is settled and then, if it left the line
    // pending, this one is sent on its own.
    takeAction(open, kOverdueCheque, second, later);
    QTRY_COMPARE(shownSnackbar(open.tab), said);
    QTRY_VERIFY(open.settled());

    const QJsonObject stored = storedLine(f, kOverdueCheque);
    QCOMPARE(stored.value("status").toString(), status);
    // An invalid date in the row means that the due day has no bearing on the case.
    if (dueDay.isValid())
        QCOMPARE(QDateTime::fromString(stored.value("dueDate").toString(), Qt::ISODate).date(), dueDay);
    // The first settled under its key before any other went; never another body under a key.
    QList<QByteArray> keys;
    // What was first sent under each key: the path followed by the body. The same key may come
    // back with the same request, but with a different day or action it fails the test.
    QHash<QByteArray, QByteArray> requests;
    for (const standin::HttpRequest& sent : f.server.requests()) {
        const QByteArray key = sent.header("Idempotency-Key");
        // Searches and other reads carry no key and take no part in this check.
        if (key.isEmpty())
            continue;
        const QByteArray print = sent.path.toUtf8() + sent.body;
        QVERIFY2(!requests.contains(key) || requests.value(key) == print, key.constData());
        requests.insert(key, print);
        keys << key;
    }
    // The order of sending is kept in this list. The first two belong to the first action, sent
    // and then settled, so they share a key; a second action comes after them under another.
    QVERIFY(keys.size() >= 2);
    QCOMPARE(keys.at(1), keys.at(0));
    // The one row where the second action must not be sent at all, since the first has finalised
    // the line.
    if (second == u"mark-cleared")
        QVERIFY(f.actions(kOverdueCheque, "mark-cleared").isEmpty());
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

// A clearing that never reached the server, the line cleared meanwhile by someone else on another
// day: the line read back is cleared, but not on the day asked, so the clearing is not confirmed.
void TestPaymentReminderTab::aLineClearedElsewhereIsNotTakenForThisClearing()
{
    ReminderFixture f;
    OpenTab open(f, 1366);
    QTRY_VERIFY(open.settled());
    f.reminders().act(f.tenant(), kOverdueCheque, QStringLiteral("mark-cleared"),
        QJsonObject { { "actualPaymentDate", QDate::currentDate().toString(Qt::ISODate) } },
        QDate::currentDate());
    // A drop and not a reset: this clearing is not carried out, and the cleared line the read-back
    // finds is the other person's.
    f.server.faults().add(standin::Fault { .method = "POST",
        .path = kRemindersPath + QStringLiteral("/%1/mark-cleared").arg(kOverdueCheque),
        .kind = standin::FaultKind::drop });
    // Asks for 1 June 2030 while the line was cleared today. The status matches and the day does
    // not, so the status alone must not be taken as proof.
    takeAction(open, kOverdueCheque, QStringLiteral("mark-cleared"));
    // On failure the message actually shown is printed, which tells a wrong success from no
    // message at all.
    QTRY_VERIFY2(shownSnackbar(open.tab).contains(QStringLiteral("Le changement n'est pas confirmé")),
        qPrintable(shownSnackbar(open.tab)));
    QTRY_VERIFY(open.settled());
    // The day stored is still the other person's: the unconfirmed clearing has not overwritten it.
    QCOMPARE(storedLine(f, kOverdueCheque).value("actualPaymentDate").toString(),
        QDate::currentDate().toString(Qt::ISODate));
}

// Makes the main function with a full QApplication, which widgets need. The class is declared in a
// source file, so the generated moc code has to be included after it.
QTEST_MAIN(TestPaymentReminderTab)
#include "test_payment_reminder_tab.moc"

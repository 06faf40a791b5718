// The quotation editor's workflow on the stand-in: the status steps with their questions, the
// preparation of manufacturing, the delivery note with its client, the documents that follow and
// the cards above the header; and the quotations list with its filters and row actions.
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/generic_list_layouts.h"
#include "common/widgets/generic_list/generic_list_page.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/workflow_progress_banner.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/clients/presentation/public/delivery_client_dialog.h"
#include "features/manufacturing/public/manufacturing_routes.h"
#include "features/printing/documents/presentation/print_action_button.h"
#include "features/printing/documents/presentation/public/print_actions_widget.h"
#include "features/quotation/editor/presentation/quotation_detail_page.h"
#include "features/quotation/editor/presentation/quotation_header_card.h"
#include "features/quotation/editor/presentation/quotation_quick_add_panel.h"
#include "features/quotation/presentation/public/quotation_feature.h"
#include "features/quotation/presentation/quotation_filters.h"
#include "features/quotation/presentation/quotation_list_format.h"
#include "features/quotation/presentation/quotation_page.h"
#include "features/quotation/public/quotation_controller.h"
#include "features/quotation/public/quotation_providers.h"
#include "quotation_shots.h"
#include "standin/books/manufacturing_order_book.h"
#include "standin/books/quotation_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
const QString kBase = QStringLiteral("/api/sales/quotations");
// Demo quotations by id: 1 a draft, 9 sent, 15 accepted without manufacturing (client 5), 16
// accepted needing it (two lines), 17 prepared before, 18 delivered, 20 without warehouse, 23
// accepted needing it (one line), 31 the newest, a draft needing manufacturing.

struct Opened {
    QString route;
    QVariantMap arguments;
};

} // namespace

// Each private slot is run by Qt Test as a test of its own, and a slot ending in _data supplies
// the rows of the slot it is named after. Helpers stay under the plain private section so that
// they are not run as tests. init() builds a fresh server, container and navigator for each row,
// so a record changed by one row is not seen by the next.
class TestQuotationWorkflow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The theme and the French locale are set once for the whole process. The expected button,
        // question and snackbar texts are French, so a test that switches the locale has to put it
        // back before it ends.
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_cut = 0;
        // With the manual clock, delays run through m_f->scheduler move only when a test advances
        // them. theClientDialogFiltersWhatItLoadedAndNeedsAClient relies on this to stop one
        // millisecond short of the filter delay.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        // The feature context is built on the fixture's container and navigation, and the
        // quotation feature registers its routes there. openList() creates the list from those
        // shell pages, so the registration has to come before any test opens it.
        m_features = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
        registerQuotationFeature(*m_features);
        // The pages the workflow opens, as plain pages that remember how they were opened.
        for (const QString& route :
            { QStringLiteral("sellingDetail"), QString::fromLatin1(kManufacturingOrderDetailRoute),
                QString::fromLatin1(kManufacturingOrdersRoute) })
            m_features->addRoute(route, [this, route](const QVariantMap& arguments) {
                m_opened.append({ route, arguments });
                auto page = std::make_unique<QWidget>();
                page->setObjectName(route);
                return page;
            });
        m_opened.clear();
        m_navigator = std::make_unique<Navigator>();
        // The navigation service has to know the navigator before a page asks it to open a route.
        // cleanup() takes the pointer back before the navigator is destroyed, so the service never
        // holds a dead one.
        m_f->navigation.setNavigator(m_navigator.get());
        // A plain page lies at the bottom of the stack, so that popping an editor opened directly
        // by open() still leaves a page under it.
        m_navigator->push(std::make_unique<QWidget>());
        m_navigator->resize(1366, 768);
        m_navigator->show();
        // Mouse and keyboard events are sent to real widgets, and several tests check visibility
        // or drawn pixels, so no test starts before the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    void cleanup()
    {
        // The result is kept and checked only on the last line. QVERIFY returns from the function
        // when it fails, so checking here would skip the teardown and leave the navigator and
        // fixture alive for the next row.
        const bool settled = QTest::qWaitFor([&] { return allAnswered(); });
        // A test may end, by success or by failure, with a question still open. Rejecting the
        // dialogs closes them while their page, container and server still exist.
        for (QDialog* dialog : m_navigator->findChildren<QDialog*>())
            dialog->reject();
        // The layout tests switch the application to right-to-left. The direction belongs to the
        // application and not to the navigator, so it would otherwise carry over to the next test.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        m_f->navigation.setNavigator(nullptr);
        // The order matters: pages hold references into the container, and the feature context
        // refers to the container and the navigation, so the navigator goes first, then the
        // features, and the fixture that owns both comes last.
        m_navigator.reset();
        m_features.reset();
        m_f.reset();
        QVERIFY(settled);
    }

    void statusSteps_data();
    void statusSteps();
    void aConflictShowsItsMessageAndReadsAgain();
    void preparationKeepsItsOrders_data();
    void preparationKeepsItsOrders();
    void aLostPreparationMakesItsOrdersOnce_data();
    void aLostPreparationMakesItsOrdersOnce();
    void withoutWarehouseNothingIsAskedNorSent_data();
    void withoutWarehouseNothingIsAskedNorSent();
    void deliveryNoteOpensTheSaleEditorThenShowsItself();
    void aLostAnswerIsSettledByTheServer_data();
    void aLostAnswerIsSettledByTheServer();
    void aLostWriteOutlivesItsPage_data();
    void aLostWriteOutlivesItsPage();
    void aDeliveryNoteAskedAgainForAnotherClientShowsTheOneMade();
    void aLostCancellationSaysItIsNotConfirmed();
    void aLineAfterALostSendingIsNeverClaimed_data();
    void aLineAfterALostSendingIsNeverClaimed();
    void aDeliveryNoteIssuedMeanwhileIsShown();
    void theClientDialogFiltersWhatItLoadedAndNeedsAClient();
    void cardsFollowTheQuotation_data();
    void cardsFollowTheQuotation();
    void pdfNamesAndTitles_data();
    void pdfNamesAndTitles();

    void listRowsShowWhatTheServerSent_data();
    void listRowsShowWhatTheServerSent();
    void clientNamesShowBesideTheOpenSidebar_data();
    void clientNamesShowBesideTheOpenSidebar();
    void everyClientShowsWholeBesideTheOpenSidebar_data();
    void everyClientShowsWholeBesideTheOpenSidebar();
    void everyProjectAndDepotShowsWholeBesideTheOpenSidebar_data();
    void everyProjectAndDepotShowsWholeBesideTheOpenSidebar();
    void statusFilterReloadsPageZero();
    void theSheetAppliesResetsOrKeeps();
    void menuEntriesFollowTheChain_data();
    void menuEntriesFollowTheChain();
    void aSecondActionDuringAHeldOneDoesNothing();
    void listDeliveryNoteReloadsTwice();
    void listGuardsSendNothing();
    void aLostDeleteEndsOnTheQuotationGone_data();
    void aLostDeleteEndsOnTheQuotationGone();
    void aDeletedRowLeavesTheKeyboardInTheList_data();
    void aDeletedRowLeavesTheKeyboardInTheList();
    void aSavedEditorReloadsTheList();
    void theListShowsTheStatusTheEditorLeft_data();
    void theListShowsTheStatusTheEditorLeft();
    void pathFromTheMenuThroughTheChain();
    void screenshots_data();
    void screenshots();

private:
    // Builds the editor directly, without going through the list, and waits until the quotation is
    // read. The pointer returned is owned by the navigator, so it must not be used after that page
    // is popped. Without an id the page is a new quotation and there is no reading to wait for.
    QuotationDetailPage* open(std::optional<qint64> id)
    {
        QuotationDetailPageParams params;
        params.id = id;
        auto page = std::make_unique<QuotationDetailPage>(*m_f->container, std::move(params));
        QuotationDetailPage* raw = page.get();
        m_navigator->push(std::move(page));
        if (id)
            [&] { QTRY_VERIFY(!raw->isLoading()); }();
        return raw;
    }
    // Opens the list through the registered shell page, as the menu would, and waits for its first
    // search to be answered. A result that is not a QuotationPage fails the wait instead of being
    // dereferenced there.
    QuotationPage* openList()
    {
        m_navigator->push(m_f->navigation.shellPages().create(QStringLiteral("quotations"), {}));
        auto* list = qobject_cast<QuotationPage*>(m_navigator->currentPage());
        [&] { QTRY_VERIFY(list && !list->list()->isLoading()); }();
        return list;
    }
    // Every request answered but those a fault cut on purpose.
    bool allAnswered() const
    {
        // A request with status 0 has had no answer. Each reset fault accounts for at most one
        // such request, so with one reset declared a single status 0 is accepted and a second one
        // means that the test left a request running. The comparison is not an equality because a
        // declared fault need not have been met.
        const QList<standin::HttpRequest> sent = m_f->server.requests();
        return std::count_if(sent.cbegin(), sent.cend(), [](const standin::HttpRequest& r) {
            return r.status == 0;
        }) <= m_cut;
    }
    // Adds faults to the running server and raises the number of cuts cleanup() will accept. Only
    // words ending in " reset" count, since a status=503 fault still answers its request. The
    // result of the parse is dereferenced directly, so each text has to be one that Fault::parse
    // accepts.
    void addFaults(const QStringList& faults)
    {
        for (const QString& words : faults) {
            m_f->server.faults().add(*standin::Fault::parse(words));
            m_cut += words.endsWith(QLatin1StringView(" reset")) ? 1 : 0;
        }
    }
    // "Créer BL", its question, then the client the dialog proposes.
    void issueDeliveryNote(QuotationDetailPage* page)
    {
        QTest::mouseClick(button(page, "Créer BL"), Qt::LeftButton);
        answer("quotationDeliveryDialog", true);
        DeliveryClientDialog* clients = nullptr;
        QTRY_VERIFY((clients = m_navigator->findChild<DeliveryClientDialog*>()));
        QTRY_VERIFY(clients->picker()->selected());
        QTest::mouseClick(clients->createButton(), Qt::LeftButton);
    }
    QDialog* dialog(const QString& name) const { return m_navigator->findChild<QDialog*>(name); }
    // Answers the open question of that name: its confirm or its cancel button.
    void answer(const QString& name, bool confirm)
    {
        QDialog* shown = nullptr;
        [&] { QTRY_VERIFY((shown = dialog(name)) && shown->isVisible()); }();
        // The failed wait above leaves only its lambda, so the function itself has to stop here,
        // or the click would go through a null pointer.
        if (!shown)
            return;
        QTest::mouseClick(
            shown->findChild<QPushButton*>(name + (confirm ? "_confirm" : "_cancel")), Qt::LeftButton);
    }
    // Returns the texts in the page's own order, so comparisons with it check both which steps are
    // offered and how they are arranged. Chips such as "BL émis · …" are part of the status
    // buttons and appear in it too.
    QStringList buttonTexts(QuotationDetailPage* page) const
    {
        QStringList texts;
        for (QPushButton* b : page->statusButtons())
            texts << b->text();
        return texts;
    }
    // Finds a step by its visible text and gives null when the step is not offered. After a click
    // the page may rebuild its buttons, so tests ask again each time and do not keep the pointer
    // across a step.
    QPushButton* button(QuotationDetailPage* page, const QString& text) const
    {
        for (QPushButton* b : page->statusButtons())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Counts the requests the server has logged for one exact path and method, answered or not.
    // Tests take the count before an action and compare afterwards, which keeps the requests made
    // while opening a page out of the result.
    int count(QByteArrayView method, const QString& path) const
    {
        return int(m_f->server.requestsTo(path, method).size());
    }
    // Collects the writes the workflow makes: the status steps and the preparation are PUTs, while
    // the delivery note is a POST. The POST is matched by the end of its path, because the list's
    // search is a POST as well and must not count as a write.
    QList<standin::HttpRequest> puts() const
    {
        QList<standin::HttpRequest> found;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.method == "PUT" || (r.method == "POST" && r.path.endsWith("/delivery-note")))
                found << r;
        return found;
    }
    // The status badge the list's row of that quotation shows; empty when no row shows it.
    QString shownStatus(QuotationPage* list, qint64 id) const
    {
        const auto at = std::find_if(
            rows(list).cbegin(), rows(list).cend(), [id](const Quotation& q) { return q.id == id; });
        GenericListLayoutView* layout = list->list()->shownLayout();
        if (at == rows(list).cend() || !layout)
            return {};
        QWidget* row = layout->rowWidget(int(at - rows(list).cbegin()));
        const QList<StatusBadge*> badges = row ? row->findChildren<StatusBadge*>() : QList<StatusBadge*> {};
        return badges.isEmpty() ? QString() : badges.first()->text();
    }
    // What the server holds, read straight from its book and not through a request, so it adds
    // nothing to the request counts. The record has to exist, since the result is dereferenced; a
    // test for a removed quotation asks the book's find() itself.
    QJsonObject stored(qint64 id) { return *m_f->server.book<standin::QuotationBook>().find(kTenant, id); }
    QList<Quotation> rows(QuotationPage* list) const { return list->list()->items(); }
    // Rows are told apart by the quotationId property that their menu carries, not by their place,
    // so the right menu is found wherever the row stands. Null is returned when the row has no
    // menu yet, which callers can poll on.
    QMenu* rowMenu(QuotationPage* list, qint64 id) const
    {
        for (auto* more : list->findChildren<QToolButton*>(QStringLiteral("quotationRowMenu")))
            if (more->menu() && more->menu()->property("quotationId").toLongLong() == id)
                return more->menu();
        return nullptr;
    }

    std::unique_ptr<AppFixture> m_f;
    // How many requests may stay unanswered at the end of the current row; see allAnswered(). It
    // is set to zero in init() and raised only by addFaults().
    qsizetype m_cut = 0;
    std::unique_ptr<FeatureContext> m_features;
    std::unique_ptr<Navigator> m_navigator;
    QList<Opened> m_opened;
};

// The labels are given for each question because they differ by step. Cancelling a quotation has
// "Annuler" as its action, so its dismiss button reads "Retour" and its confirm button "Confirmer
// annulation", while the other questions use "Annuler" to dismiss.
void TestQuotationWorkflow::statusSteps_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("cancelLabel");
    QTest::addColumn<QString>("confirmLabel");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("after");

    const QStringList draft { "Enregistrer", "Envoyer" };
    const QStringList sent { "Accepter", "Refuser", "Annuler" };
    QTest::newRow("send dismissed") << qint64(1) << "Envoyer"
                                    << "quotationSendDialog"
                                    << "Annuler"
                                    << "Envoyer" << false << "" << draft;
    QTest::newRow("send") << qint64(1) << "Envoyer"
                          << "quotationSendDialog"
                          << "Annuler"
                          << "Envoyer" << true << "Devis envoyé." << sent;
    // Quotation 9 needs no manufacturing, so once accepted it offers "Créer BL" at once. One that
    // needs it offers "Préparer fabrication" in that place, as the preparation tests below expect.
    QTest::newRow("accept") << qint64(9) << "Accepter"
                            << "quotationAcceptDialog"
                            << "Annuler"
                            << "Accepter" << true << "Devis accepté."
                            << QStringList { "Créer BL", "Refuser", "Annuler" };
    // An empty list means that the status is final: after a refusal or a cancellation the page
    // offers no further step.
    QTest::newRow("reject") << qint64(9) << "Refuser"
                            << "quotationRejectDialog"
                            << "Annuler"
                            << "Refuser" << true << "Devis refusé." << QStringList {};
    QTest::newRow("cancel") << qint64(9) << "Annuler"
                            << "quotationCancelDialog"
                            << "Retour"
                            << "Confirmer annulation" << true << "Devis annulé." << QStringList {};
    QTest::newRow("cancel dismissed") << qint64(9) << "Annuler"
                                      << "quotationCancelDialog"
                                      << "Retour"
                                      << "Confirmer annulation" << false << "" << sent;
}

void TestQuotationWorkflow::statusSteps()
{
    QFETCH(qint64, id);
    QFETCH(QString, action);
    QFETCH(QString, dialogName);
    QFETCH(QString, cancelLabel);
    QFETCH(QString, confirmLabel);
    QFETCH(bool, confirm);
    QFETCH(QString, message);
    QFETCH(QStringList, after);
    QuotationDetailPage* page = open(id);
    const QString path = kBase + "/" + QString::number(id);
    // Taken after the page has loaded, so the opening read is not counted and exactly one further
    // read is expected from the step.
    const int readsBefore = count("GET", path);
    QTest::mouseClick(button(page, action), Qt::LeftButton);
    QTRY_VERIFY(dialog(dialogName));
    QCOMPARE(dialog(dialogName)->findChild<QPushButton*>(dialogName + "_cancel")->text(), cancelLabel);
    QCOMPARE(dialog(dialogName)->findChild<QPushButton*>(dialogName + "_confirm")->text(), confirmLabel);
    // While the question is open, every other step waits.
    QVERIFY(std::none_of(page->statusButtons().cbegin(), page->statusButtons().cend(),
        [](QPushButton* b) { return b->isEnabled() && b->objectName() != "quotationStatusChip"; }));
    answer(dialogName, confirm);
    // The quotation is read again once whether the question was confirmed or dismissed. What
    // separates the two cases is the write counted below, one when confirmed and none when
    // dismissed.
    QTRY_COMPARE(count("GET", path), readsBefore + 1);
    QTRY_COMPARE(buttonTexts(page), after);
    QCOMPARE(puts().size(), confirm ? 1 : 0);
    if (confirm) {
        // The step, then the reading.
        const QList<standin::HttpRequest> log = m_f->server.requests();
        const auto step
            = std::find_if(log.cbegin(), log.cend(), [](const auto& r) { return r.method == "PUT"; });
        const auto read = std::find_if(
            step, log.cend(), [&](const auto& r) { return r.method == "GET" && r.path == path; });
        QVERIFY(read != log.cend());
        QCOMPARE(shownSnackbar(page), message);
    }
}

// A refusal by the server is shown in the server's own words, not replaced by a general message.
// The status did not change, so the page reads the quotation again and offers the same step once
// more, enabled for another try.
void TestQuotationWorkflow::aConflictShowsItsMessageAndReadsAgain()
{
    QuotationDetailPage* page = open(9);
    m_f->server.answerWith("PUT", kBase + "/9/accept",
        standin::Answer::problem(409, "Conflict", "Le devis a changé entre-temps.", "QUOTATION_STATE"));
    const int reads = count("GET", kBase + "/9");
    QTest::mouseClick(button(page, "Accepter"), Qt::LeftButton);
    answer("quotationAcceptDialog", true);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Le devis a changé entre-temps."));
    QTRY_COMPARE(count("GET", kBase + "/9"), reads + 1);
    QTRY_VERIFY(button(page, "Accepter") && button(page, "Accepter")->isEnabled());
}

// Covers where "Voir OF" leads. With several orders made it opens the orders list filtered by the
// quotation, and with a single one it opens that order directly. An empty message marks a
// quotation that was prepared before the page was opened, so nothing is pressed.
void TestQuotationWorkflow::preparationKeepsItsOrders_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("value"); // 0: the first order's id

    QTest::newRow("two orders") << qint64(16) << "2 ordre(s) de fabrication créé(s)."
                                << QString::fromLatin1(kManufacturingOrdersRoute) << "quotationId"
                                << qint64(16);
    QTest::newRow("one order") << qint64(23) << "1 ordre(s) de fabrication créé(s)."
                               << QString::fromLatin1(kManufacturingOrderDetailRoute) << "id" << qint64(0);
    // Prepared before this visit: nothing held, this quotation's list opens.
    QTest::newRow("reopened") << qint64(17) << "" << QString::fromLatin1(kManufacturingOrdersRoute)
                              << "quotationId" << qint64(17);
}

void TestQuotationWorkflow::preparationKeepsItsOrders()
{
    QFETCH(qint64, id);
    QFETCH(QString, message);
    QFETCH(QString, route);
    QFETCH(QString, key);
    QFETCH(qint64, value);
    QuotationDetailPage* page = open(id);
    // For quotation 17 the whole block is skipped and the page has to reach the same three buttons
    // from the reading alone.
    if (!message.isEmpty()) {
        QCOMPARE(buttonTexts(page), (QStringList { "Préparer fabrication", "Refuser", "Annuler" }));
        QVERIFY(page->statusHint()->text().contains("fabrication"));
        QTest::mouseClick(button(page, "Préparer fabrication"), Qt::LeftButton);
        answer("quotationPrepareDialog", true);
        QTRY_COMPARE(shownSnackbar(page), message);
    }
    QTRY_COMPARE(buttonTexts(page), (QStringList { "Fabrication préparée", "Voir OF", "Créer BL" }));
    // The id of an order made during the test is not known in the data rows, so 0 stands for it
    // and is replaced here by the first order the page holds. For quotation 23 this turns the
    // expected argument from 0 into the id just made.
    if (value == 0)
        value = *page->orders().first().id;
    // The card of linked documents depends on the orders the page received when it prepared them.
    // Quotation 17 arrives prepared but without that answer, so the card is absent there even
    // though the orders exist.
    QCOMPARE(page->linkedDocs() != nullptr, !message.isEmpty());

    QTest::mouseClick(button(page, "Voir OF"), Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.last().route, route);
    QCOMPARE(m_opened.last().arguments.value(key).toLongLong(), value);
    m_navigator->pop();
    QTRY_COMPARE(m_navigator->currentPage(), page);
    // The banner's manufacturing step opens the same.
    QVERIFY(page->workflowBanner());
    const QList<WorkflowStep>& steps = page->workflowBanner()->steps();
    QCOMPARE(steps.at(1).label, QStringLiteral("Fabrication"));
    // The banner's step is called directly and not clicked. It has to lead to the same route and
    // argument as "Voir OF", which is why the same two checks are repeated after it.
    steps.at(1).onTap();
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened.last().route, route);
    QCOMPARE(m_opened.last().arguments.value(key).toLongLong(), value);
    m_navigator->pop();
}

// The final words tell how the outcome was learned. Read back from the quotation, only the fact of
// the preparation is known, so the message has no number. When the retry is given the orders
// themselves, the page can count them and says "2 ordre(s) de fabrication créé(s)."
void TestQuotationWorkflow::aLostPreparationMakesItsOrdersOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press
    QTest::addColumn<QString>("firstMessage"); // none: settled at the first press
    QTest::addColumn<QString>("message"); // the last

    const QString unsure
        = QStringLiteral("L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    const QString made = QStringLiteral("2 ordre(s) de fabrication créé(s).");
    QTest::newRow("reset, read back prepared")
        << QStringList { "PUT /api/sales/quotations/16/prepare-manufacturing reset" } << QString()
        << QStringLiteral("Ordres de fabrication créés.");
    QTest::newRow("reset and unread, the retry given back the orders")
        << QStringList { "PUT /api/sales/quotations/16/prepare-manufacturing reset",
               "GET /api/sales/quotations/16 status=500" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unsure << made;
    QTest::newRow("a 503 before the preparation, then the retry")
        << QStringList { "PUT /api/sales/quotations/16/prepare-manufacturing status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unsure << made;
}

// "Préparer fabrication" whose answer is lost makes the quotation's orders once: found by the
// quotation's flag, or given back to the retry under the same key.
void TestQuotationWorkflow::aLostPreparationMakesItsOrdersOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(QString, message);
    // Counts this quotation's orders in the book itself. The default of -1 keeps an order without
    // a quotation from matching 16. Comparing the count before and after shows a double
    // preparation even when the page looks right: once adds 2, twice would add 4.
    const auto orders = [this] {
        qsizetype count = 0;
        for (const QJsonObject& order : m_f->server.book<standin::ManufacturingOrderBook>().orders(kTenant))
            count += order.value("quotationId").toInteger(-1) == 16;
        return count;
    };
    const qsizetype before = orders();
    QuotationDetailPage* page = open(16);
    QTRY_VERIFY(button(page, "Préparer fabrication"));
    // The faults come in only once the page is open. The second row also makes the GET of this
    // quotation fail, and added earlier that fault would be used up by the opening read and not by
    // the read-back after the lost write.
    addFaults(faults);
    const auto press = [&] {
        QTest::mouseClick(button(page, "Préparer fabrication"), Qt::LeftButton);
        answer("quotationPrepareDialog", true);
    };
    press();
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(page), firstMessage);
        // The page has to offer the step again, enabled, before it is pressed a second time. A
        // click on a disabled button does nothing, and the wait for the question would then time
        // out.
        QTRY_VERIFY(
            button(page, "Préparer fabrication") && button(page, "Préparer fabrication")->isEnabled());
        press();
    }
    QTRY_COMPARE(shownSnackbar(page), message);
    QTRY_COMPARE(buttonTexts(page), (QStringList { "Fabrication préparée", "Voir OF", "Créer BL" }));
    QCOMPARE(orders(), before + 2);
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(kBase + "/16/prepare-manufacturing", "PUT");
    // A row without a first message is settled by reading back and has sent one PUT; the others
    // have sent two. Both have to carry the same idempotency key, since it is the key that lets
    // the server recognise the retry as the same request.
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestQuotationWorkflow::withoutWarehouseNothingIsAskedNorSent_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");

    QTest::newRow("delivery note") << qint64(20) << "Créer BL"
                                   << "Veuillez sélectionner un dépôt avant de créer le BL.";
    QTest::newRow("manufacturing") << qint64(16) << "Préparer fabrication"
                                   << "Veuillez sélectionner un dépôt avant de préparer la fabrication.";
}

void TestQuotationWorkflow::withoutWarehouseNothingIsAskedNorSent()
{
    QFETCH(qint64, id);
    QFETCH(QString, action);
    QFETCH(QString, message);
    // The stored record is taken as it is and only its warehouse is set to null, then served as
    // the answer to the GET. The book itself is left alone, so quotation 16 can be used for this
    // case although its other tests prepare it normally.
    QJsonObject read = stored(id);
    read.insert("warehouseId", QJsonValue());
    m_f->server.answerWith("GET", kBase + "/" + QString::number(id), standin::Answer::json(200, read));
    QuotationDetailPage* page = open(id);
    QTest::mouseClick(button(page, action), Qt::LeftButton);
    // Checked without waiting: the page refuses on what it already holds, before any question or
    // request. The two lines below confirm that no dialog was opened and no write was sent.
    QCOMPARE(shownSnackbar(page), message);
    QVERIFY(m_navigator->findChildren<QDialog*>().isEmpty());
    QVERIFY(puts().isEmpty());
}

// Follows a delivery note from the question to the sale editor and back. Two reads are expected
// after the note is issued, one at once and one when the sale editor is left, because the sale may
// have been changed there.
void TestQuotationWorkflow::deliveryNoteOpensTheSaleEditorThenShowsItself()
{
    QuotationDetailPage* page = open(15);
    // The client is read apart from the quotation, so isLoading() turning false is not enough. The
    // dialog proposes the client of the quotation, 5 here, and this waits until the header card
    // holds it.
    QTRY_VERIFY(page->headerCard()->client());
    QTest::mouseClick(button(page, "Créer BL"), Qt::LeftButton);
    answer("quotationDeliveryDialog", true);
    DeliveryClientDialog* clients = nullptr;
    QTRY_VERIFY((clients = m_navigator->findChild<DeliveryClientDialog*>()));
    QCOMPARE(clients->picker()->selected()->id, std::optional<qint64>(5));
    // Counted after the dialogs are open and just before the note is created, so only the reads
    // that the creation causes are measured.
    const int readsBefore = count("GET", kBase + "/15");
    QTest::mouseClick(clients->createButton(), Qt::LeftButton);
    QTRY_COMPARE(m_opened.size(), 1);
    // Read again at once, then once more when the sale editor closes.
    QTRY_COMPARE(count("GET", kBase + "/15"), readsBefore + 1);
    const standin::HttpRequest created = m_f->server.requestsTo(kBase + "/15/delivery-note").last();
    QCOMPARE(created.json().object().value("clientId").toInteger(), 5);
    // The sale's id is taken from the server's record and compared with the argument given to the
    // editor, so the page cannot pass by opening some other sale.
    const qint64 saleId = stored(15).value("deliveryNoteId").toInteger();
    QCOMPARE(m_opened.last().route, QStringLiteral("sellingDetail"));
    QCOMPARE(m_opened.last().arguments.value("saleId").toLongLong(), saleId);
    QCOMPARE(m_opened.last().arguments.value("quotationId").toLongLong(), 15);
    m_navigator->pop();
    QTRY_COMPARE(count("GET", kBase + "/15"), readsBefore + 2);
    const QString number = stored(15).value("deliveryNoteNumber").toString();
    QTRY_COMPARE(buttonTexts(page), (QStringList { "BL émis · " + number, "Voir BL" }));
    // "Voir BL" opens the same sale once more. The count of POSTs stays at 1, which shows that
    // viewing goes by the id already known and never issues a second note.
    QTest::mouseClick(button(page, "Voir BL"), Qt::LeftButton);
    QCOMPARE(m_opened.last().arguments.value("saleId").toLongLong(), saleId);
    QCOMPARE(count("POST", kBase + "/15/delivery-note"), 1);
}

// Each row pairs one or two faults with the way the page is expected to get out of them. With no
// first message the lost answer is settled by reading the quotation back, after one request. With
// one, the read-back failed too or the write was refused with a 503, and a second press has to
// settle it.
void TestQuotationWorkflow::aLostAnswerIsSettledByTheServer_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("action"); // a status button, or "Créer BL"
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<QString>("firstMessage"); // none: settled at the first press
    QTest::addColumn<QString>("status"); // as the server holds it at the end
    QTest::addColumn<QStringList>("after");

    const QString cut
        = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. L'enregistrement "
                         "n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    // A step's words name it, not a lost save.
    const QString acceptCut
        = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. L'acceptation "
                         "n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    const QString sendCut = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. L'envoi "
                                           "n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    const QStringList accepted { "Créer BL", "Refuser", "Annuler" };
    const QStringList sent { "Accepter", "Refuser", "Annuler" };
    QTest::newRow("accept, reset, read back accepted")
        << qint64(9) << "Accepter"
        << "quotationAcceptDialog" << QStringList { "PUT /api/sales/quotations/9/accept reset" } << QString()
        << "ACCEPTED" << accepted;
    QTest::newRow("accept, reset and unread, the retry refused as done")
        << qint64(9) << "Accepter"
        << "quotationAcceptDialog"
        << QStringList { "PUT /api/sales/quotations/9/accept reset",
               "GET /api/sales/quotations/9 status=502" }
        << acceptCut << "ACCEPTED" << accepted;
    // Here the step was not carried out, yet the page cannot tell a 503 from a lost success, so it
    // uses the same careful words as after a cut connection. Its retry is the first one to change
    // the status.
    QTest::newRow("accept, a 503 before the step, then the retry")
        << qint64(9) << "Accepter"
        << "quotationAcceptDialog" << QStringList { "PUT /api/sales/quotations/9/accept status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. L'acceptation n'est pas "
                          "confirmée : réessayez, ce ne sera pas fait deux fois.")
        << "ACCEPTED" << accepted;
    // The replay's answer is the quotation sent: a re-read failing after it no longer says
    // "Erreur 500 simulée…" over "Devis envoyé." beside an "Envoyer" still offered.
    QTest::newRow("send, reset and unread, the retry replayed, its re-read failing")
        << qint64(1) << "Envoyer"
        << "quotationSendDialog"
        << QStringList { "PUT /api/sales/quotations/1/send reset",
               "GET /api/sales/quotations/1 status=500 2" }
        << sendCut << "SENT" << sent;
    // Delivery rows leave the dialog name and the final buttons empty. The press goes through
    // issueDeliveryNote(), and the final chip contains a number known only once the note exists,
    // so the test builds that expectation itself. The status stays ACCEPTED, because issuing a
    // note does not move it.
    QTest::newRow("delivery note, reset, found on the quotation")
        << qint64(15) << "Créer BL"
        << "" << QStringList { "POST /api/sales/quotations/15/delivery-note reset" } << QString()
        << "ACCEPTED" << QStringList {};
    QTest::newRow("delivery note, reset and unread, the retry replayed")
        << qint64(15) << "Créer BL"
        << ""
        << QStringList { "POST /api/sales/quotations/15/delivery-note reset",
               "GET /api/sales/quotations/15 status=502" }
        << cut << "ACCEPTED" << QStringList {};
}

// A step or a delivery note whose answer is lost is done once, and the page ends on the state
// the server holds; the delivery note found opens the sale editor on it.
void TestQuotationWorkflow::aLostAnswerIsSettledByTheServer()
{
    QFETCH(qint64, id);
    QFETCH(QString, action);
    QFETCH(QString, dialogName);
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(QString, status);
    QFETCH(QStringList, after);
    const bool delivery = action == QStringLiteral("Créer BL");
    QuotationDetailPage* page = open(id);
    QTRY_VERIFY(page->headerCard()->client());
    QTRY_VERIFY(button(page, action));
    // In force only from here, after the quotation and its client are loaded. Several rows break
    // the GET of this same quotation, and the fault is meant for the read that follows the lost
    // write.
    addFaults(faults);
    const auto press = [&] {
        if (delivery) {
            issueDeliveryNote(page);
        } else {
            QTest::mouseClick(button(page, action), Qt::LeftButton);
            answer(dialogName, true);
        }
    };
    press();
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(page), firstMessage);
        QTRY_VERIFY(button(page, action) && button(page, action)->isEnabled());
        // While the outcome is unknown no sale editor may open, since there is no confirmed sale
        // to show in it.
        QVERIFY(m_opened.isEmpty());
        press();
    }
    // The server's record is checked before the page. Both have to agree: a page that says "Devis
    // accepté." over a record still marked SENT would fail here.
    QTRY_COMPARE(stored(id).value("status").toString(), status);
    if (delivery) {
        QTRY_COMPARE(m_opened.size(), 1);
        const qint64 saleId = stored(id).value("deliveryNoteId").toInteger();
        QVERIFY(saleId > 0);
        QCOMPARE(m_opened.last().arguments.value("saleId").toLongLong(), saleId);
        // The sale editor lies above the quotation at this point. Popping it brings the page back,
        // which then has to show the note as issued and offer "Voir BL" in place of "Créer BL".
        m_navigator->pop();
        QTRY_COMPARE(buttonTexts(page),
            (QStringList { "BL émis · " + stored(id).value("deliveryNoteNumber").toString(), "Voir BL" }));
    } else {
        QTRY_COMPARE(buttonTexts(page), after);
        QTRY_COMPARE(shownSnackbar(page),
            action == u"Envoyer" ? QStringLiteral("Devis envoyé.") : QStringLiteral("Devis accepté."));
    }
    const QString tail = delivery ? QStringLiteral("/delivery-note")
        : action == u"Envoyer"    ? QStringLiteral("/send")
                                  : QStringLiteral("/accept");
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kBase + "/" + QString::number(id) + tail);
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // With two requests this proves that the retry kept the first key. With a single one both ends
    // of the list are the same request, and the count above is what matters.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// One row for each kind of write, so that each is shown to keep its key when the page is left. The
// last column names a button that appears only after the write is done; the delivery note may show
// its result through the opened sale instead.
void TestQuotationWorkflow::aLostWriteOutlivesItsPage_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("action"); // a status button, or "Créer BL"
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("path"); // after the quotation's
    QTest::addColumn<QString>("done"); // the button the quotation offers once done

    QTest::newRow("send") << qint64(1) << "Envoyer"
                          << "quotationSendDialog"
                          << "/send"
                          << "Accepter";
    QTest::newRow("accept") << qint64(9) << "Accepter"
                            << "quotationAcceptDialog"
                            << "/accept"
                            << "Créer BL";
    QTest::newRow("manufacturing") << qint64(16) << "Préparer fabrication"
                                   << "quotationPrepareDialog"
                                   << "/prepare-manufacturing"
                                   << "Voir OF";
    QTest::newRow("delivery note") << qint64(15) << "Créer BL"
                                   << ""
                                   << "/delivery-note"
                                   << "Voir BL";
}

// A write whose outcome is unknown, the editor left and opened again: the next press goes under
// the first key with the first body, never a new key while the first outcome is unknown.
void TestQuotationWorkflow::aLostWriteOutlivesItsPage()
{
    QFETCH(qint64, id);
    QFETCH(QString, action);
    QFETCH(QString, dialogName);
    QFETCH(QString, path);
    QFETCH(QString, done);
    const QString write = kBase + "/" + QString::number(id) + path;
    const auto press = [&](QuotationDetailPage* page) {
        if (dialogName.isEmpty()) {
            issueDeliveryNote(page);
        } else {
            QTest::mouseClick(button(page, action), Qt::LeftButton);
            answer(dialogName, true);
        }
    };
    QuotationDetailPage* page = open(id);
    QTRY_VERIFY(page->headerCard()->client());
    QTRY_VERIFY(button(page, action));
    // The fault's words begin with the HTTP method, and the delivery note is the only POST among
    // the four rows. With the wrong method the fault would not match and the first press would
    // simply succeed.
    const QString method = path == u"/delivery-note" ? QStringLiteral("POST ") : QStringLiteral("PUT ");
    // Refused before it was carried out, the outcome unknown to the page: the page opened again
    // still offers the write, and its press must settle the first attempt, not start another.
    addFaults({ method + write + " status=503" });
    press(page);
    QTRY_VERIFY(shownSnackbar(page).endsWith(QStringLiteral("réessayez, ce ne sera pas fait deux fois.")));
    m_navigator->pop();

    // open() builds a new page object, so nothing held in the first page's members can reach the
    // second. The key and body found equal below therefore have to be kept somewhere that outlives
    // the page.
    page = open(id);
    QTRY_VERIFY(page->headerCard()->client());
    QTRY_VERIFY(button(page, action) && button(page, action)->isEnabled());
    press(page);
    // After a delivery note the sale editor is opened over the page, so the test accepts either
    // the new button or the recorded opening as the sign that the second press is finished.
    QTRY_VERIFY(buttonTexts(page).contains(done) || !m_opened.isEmpty());

    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(write);
    QCOMPARE(sent.size(), 2);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // The body matters as much as the key: the retry has to repeat the first request exactly, or
    // the key would stand for two different requests.
    QCOMPARE(sent.last().jsonObject(), sent.first().jsonObject());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    if (dialogName.isEmpty()) {
        QTRY_COMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.last().arguments.value("saleId").toLongLong(),
            stored(id).value("deliveryNoteId").toInteger());
    }
}

// "Créer BL" whose answer and reading are lost, asked again: the client dialog starts on the client
// the note went for; another client chosen is not sent under that note's key. The note first asked
// is settled in its place, and once the server holds it the page says so and opens it: a quotation
// has one delivery note.
void TestQuotationWorkflow::aDeliveryNoteAskedAgainForAnotherClientShowsTheOneMade()
{
    QuotationDetailPage* page = open(15);
    QTRY_VERIFY(page->headerCard()->client());
    QTRY_VERIFY(button(page, "Créer BL"));
    // The cut comes after the server has issued the note, and the failing GET stops the page from
    // finding it. The page is thus left in doubt while the note exists, which is the only state in
    // which another client can still be asked for.
    addFaults({ QStringLiteral("POST /api/sales/quotations/15/delivery-note reset"),
        QStringLiteral("GET /api/sales/quotations/15 status=500") });
    issueDeliveryNote(page);
    QTRY_VERIFY(shownSnackbar(page).endsWith(QStringLiteral("réessayez, ce ne sera pas fait deux fois.")));
    QTRY_VERIFY(button(page, "Créer BL") && button(page, "Créer BL")->isEnabled());
    // Remembered as the client of the first request. The dialog must propose it again, both
    // requests must carry it and the stored note must belong to it.
    const qint64 first = *page->headerCard()->client()->id;

    QTest::mouseClick(button(page, "Créer BL"), Qt::LeftButton);
    answer("quotationDeliveryDialog", true);
    DeliveryClientDialog* clients = nullptr;
    QTRY_VERIFY((clients = m_navigator->findChild<DeliveryClientDialog*>()));
    SearchablePicker<Client>* picker = clients->picker();
    QTRY_VERIFY(picker->selected());
    QCOMPARE(picker->selected()->id, first);
    picker->openPopup();
    // The loop below looks for the first row that is another client. It needs a list with more
    // than the first client in it to come to an end, hence the wait for at least two rows.
    QTRY_VERIFY(picker->rows().size() > 1);
    int other = 0;
    while (picker->rows().at(other).id == first)
        ++other;
    const qint64 second = *picker->rows().at(other).id;
    picker->chooseRow(other);
    picker->closePopup();
    QTest::mouseClick(clients->createButton(), Qt::LeftButton);

    QTRY_COMPARE(m_opened.size(), 1);
    // The sale opened is the one the server made for the first client, so the snackbar's words,
    // the stored note and the page shown have to tell the same story.
    const qint64 saleId = stored(15).value("deliveryNoteId").toInteger();
    QVERIFY(saleId > 0);
    QCOMPARE(m_opened.last().arguments.value("saleId").toLongLong(), saleId);
    QCOMPARE(shownSnackbar(page),
        QStringLiteral(
            "Le bon de livraison demandé d'abord est émis, pour le client choisi alors ; aucun autre "
            "n'a été créé."));
    const std::optional<QJsonObject> note = m_f->server.book<standin::SalesBook>().find(kTenant, saleId);
    QVERIFY(note);
    QCOMPARE(note->value("clientId").toInteger(), first);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kBase + "/15/delivery-note");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // Both bodies have to be exactly the first client and nothing more. The second choice is thus
    // never sent, not even under a key of its own.
    for (const standin::HttpRequest& r : sent)
        QCOMPARE(r.jsonObject(), (QJsonObject { { "clientId", first } }));
    QVERIFY(second != first);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_navigator->pop();
    QTRY_COMPARE(buttonTexts(page),
        (QStringList { "BL émis · " + stored(15).value("deliveryNoteNumber").toString(), "Voir BL" }));
}

// "Annuler" whose answer and reading are lost speaks of the cancellation, then its retry under the
// same key is given back the step.
void TestQuotationWorkflow::aLineAfterALostSendingIsNeverClaimed_data()
{
    QTest::addColumn<bool>("saving"); // "Enregistrer" after the line, else "Envoyer" again
    QTest::newRow("Envoyer again: the sending replayed") << false;
    QTest::newRow("Enregistrer: refused as no draft, the quotation read sent") << true;
}

// "Envoyer" whose answer is lost and its read-back failing, then a line added: the line is kept on
// the page and said, never sent into a refusal; "Envoyer" again or "Enregistrer" ends on the
// quotation as the server holds it (sent, its lines, read-only), with the words that the line is not
// on it; never "Devis envoyé." over a sheet still showing the line.
void TestQuotationWorkflow::aLineAfterALostSendingIsNeverClaimed()
{
    QFETCH(bool, saving);
    const qint64 id = 1;
    // Read from the book before anything is sent. It is the measure for three later checks: the
    // page shows one line more after the adding, and both the book and the page end on this number
    // again.
    const qsizetype storedLines = stored(id).value("lines").toArray().size();
    QuotationDetailPage* page = open(id);
    QTRY_VERIFY(page->headerCard()->client());
    QTRY_VERIFY(button(page, "Envoyer"));
    // The sending reaches the server, but neither its answer nor the reading after it does. The
    // server holds the quotation as sent while the page still shows a draft that can be edited,
    // and the line is added in that gap.
    addFaults({ QStringLiteral("PUT /api/sales/quotations/1/send reset"),
        QStringLiteral("GET /api/sales/quotations/1 status=500") });
    QTest::mouseClick(button(page, "Envoyer"), Qt::LeftButton);
    answer("quotationSendDialog", true);
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("L'envoi n'est pas confirmé")));
    QTRY_VERIFY(button(page, "Envoyer") && button(page, "Envoyer")->isEnabled());
    QuotationLine line;
    line.productId = 8;
    line.productCode = QStringLiteral("ART8");
    line.productName = QStringLiteral("Produit 8");
    line.quantity = 2;
    line.unitPriceHt = 100;
    // The line is placed in the quick-add panel and added through it, the way a user would, so the
    // page's own rule for changes after an unconfirmed sending is applied. Putting it straight
    // into the page's lines would pass that rule by.
    page->quickAddPanel()->prefillFromLine(line);
    page->quickAddPanel()->add();
    QTRY_COMPARE(page->lines().size(), storedLines + 1);
    QTRY_VERIFY(shownSnackbar(page).startsWith(QStringLiteral("L'envoi précédent n'est pas confirmé : cette "
                                                              "modification reste à l'écran")));
    // Both ways out have to give the same end. "Enregistrer" is found by its action and leaves a
    // single send request, while "Envoyer" asks its question again and repeats the request under
    // the first key, which makes two.
    if (saving) {
        QTest::mouseClick(page->statusButton(QuotationAction::save), Qt::LeftButton);
    } else {
        QTest::mouseClick(button(page, "Envoyer"), Qt::LeftButton);
        answer("quotationSendDialog", true);
    }
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral("Devis envoyé tel qu'il était enregistré ; les modifications faites depuis ne sont "
                       "pas enregistrées."));
    QCOMPARE(stored(id).value("status").toString(), QStringLiteral("SENT"));
    QCOMPARE(stored(id).value("lines").toArray().size(), storedLines);
    // Once the server's state is taken over, the page is a sent quotation: it can no longer be
    // edited, the added line is gone from it, and the steps are those of a quotation already sent.
    QVERIFY(page->isReadonly());
    QCOMPARE(page->lines().size(), storedLines); // the quotation as stored
    QTRY_COMPARE(buttonTexts(page), (QStringList { "Accepter", "Refuser", "Annuler" }));
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kBase + "/1/send");
    QCOMPARE(sent.size(), saving ? 1 : 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// The words have to name the cancellation and not a save, and the retry has to end on "Devis
// annulé." with the server holding CANCELED. Two PUTs under one key show that the second press
// repeated the first request and did not start another.
void TestQuotationWorkflow::aLostCancellationSaysItIsNotConfirmed()
{
    QuotationDetailPage* page = open(9);
    QTRY_VERIFY(button(page, "Annuler"));
    addFaults({ QStringLiteral("PUT /api/sales/quotations/9/cancel reset"),
        QStringLiteral("GET /api/sales/quotations/9 status=500") });
    const auto press = [&] {
        QTest::mouseClick(button(page, "Annuler"), Qt::LeftButton);
        answer("quotationCancelDialog", true);
    };
    press();
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral(
            "La connexion au serveur a été coupée avant sa réponse. L'annulation n'est pas confirmée "
            ": réessayez, ce ne sera pas fait deux fois."));
    // The failed press leaves "Annuler" offered, since the page still believes the quotation is
    // sent. The button has to be enabled again before press() is called a second time.
    QTRY_VERIFY(button(page, "Annuler") && button(page, "Annuler")->isEnabled());
    press();
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Devis annulé."));
    QCOMPARE(stored(9).value("status").toString(), QStringLiteral("CANCELED"));
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kBase + "/9/cancel", "PUT");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// Someone issued the delivery note while this page showed "Créer BL": the refusal reads the
// quotation again, and the page offers "Voir BL".
void TestQuotationWorkflow::aDeliveryNoteIssuedMeanwhileIsShown()
{
    QuotationDetailPage* page = open(15);
    QTRY_VERIFY(page->headerCard()->client());
    QTRY_VERIFY(button(page, "Créer BL"));
    // The other person's note goes through the controller with a key of its own, so the server
    // sees a different request and not a retry. The page is not told, and goes on offering "Créer
    // BL" for the press that follows.
    const std::shared_ptr<const Sale> other
        = awaitTask(m_f->container->notifier(quotationControllerProvider)
                        ->issueDeliveryNote(15, 5, IdempotencyKey::fresh()));
    QVERIFY(other && other->id);
    issueDeliveryNote(page);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Un bon de livraison a déjà été émis pour ce devis."));
    QTRY_COMPARE(buttonTexts(page),
        (QStringList { "BL émis · " + stored(15).value("deliveryNoteNumber").toString(), "Voir BL" }));
    // A refused note opens nothing, even though a sale now exists. The user is told first and
    // reaches it through "Voir BL".
    QVERIFY(m_opened.isEmpty());
    // One POST is the other person's and one is the page's. A third would mean that the page tried
    // again after being refused.
    QCOMPARE(count("POST", kBase + "/15/delivery-note"), 2);
}

// With filterLoaded the dialog narrows the clients it already has and does not search the server.
// The test presses create before and after a client is chosen, to show that the dialog stays open
// in the first case and closes in the second.
void TestQuotationWorkflow::theClientDialogFiltersWhatItLoadedAndNeedsAClient()
{
    DeliveryClientDialog::Options options;
    options.filterLoaded = true;
    auto* dialog
        = new DeliveryClientDialog(*m_f->container, m_f->scheduler, std::move(options), m_navigator.get());
    // The dialog is created without an owner in the test beyond the navigator as its parent, so it
    // deletes itself on closing. Nothing reads it after the last visibility check.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(dialog), QStringLiteral("Client obligatoire."));
    QVERIFY(dialog->isVisible());

    SearchablePicker<Client>* picker = dialog->picker();
    picker->openPopup();
    QTRY_VERIFY(!picker->rowLabels().isEmpty());
    // Counted once the clients are loaded. The same number is expected after the filtering, which
    // proves that typing sent no request.
    const int loads = int(m_f->server.requests().size());
    const int loaded = int(picker->rowLabels().size());
    QVERIFY(loaded <= DeliveryClientDialog::kPageSize);
    QTest::keyClicks(picker->searchField(), QStringLiteral("trab"));
    // One millisecond before the delay ends the full list still has to be there, and the next
    // millisecond brings the filtered one. Together the two steps pin the delay exactly, which
    // would not be possible with a running clock.
    m_f->scheduler.advance(DeliveryClientDialog::kFilterDelay - std::chrono::milliseconds(1));
    QCOMPARE(picker->rowLabels().size(), loaded);
    m_f->scheduler.advance(std::chrono::milliseconds(1));
    QTRY_VERIFY(picker->rowLabels().size() < loaded);
    for (const QString& label : picker->rowLabels())
        QVERIFY(label.contains("trab", Qt::CaseInsensitive));
    QCOMPARE(int(m_f->server.requests().size()), loads);
    picker->chooseRow(0);
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());
}

// The banner has four steps, and a fifth for manufacturing when the quotation needs it, as
// quotation 31 does. A quotation not saved yet has neither banner nor PDF, since there is nothing
// on the server to follow or print.
void TestQuotationWorkflow::cardsFollowTheQuotation_data()
{
    QTest::addColumn<std::optional<qint64>>("id");
    QTest::addColumn<int>("bannerSteps"); // 0: no banner
    QTest::addColumn<bool>("pdf");

    QTest::newRow("new") << std::optional<qint64>() << 0 << false;
    QTest::newRow("draft") << std::optional<qint64>(1) << 4 << true;
    QTest::newRow("needs manufacturing") << std::optional<qint64>(31) << 5 << true;
    QTest::newRow("canceled") << std::optional<qint64>(28) << 4 << true;
}

void TestQuotationWorkflow::cardsFollowTheQuotation()
{
    QFETCH(std::optional<qint64>, id);
    QFETCH(int, bannerSteps);
    QFETCH(bool, pdf);
    QuotationDetailPage* page = open(id);
    QCOMPARE(page->workflowBanner() != nullptr, bannerSteps > 0);
    if (bannerSteps > 0) {
        QCOMPARE(page->workflowBanner()->steps().size(), bannerSteps);
        // Always on the quotation's own step.
        QCOMPARE(page->workflowBanner()->steps().first().status, WorkflowStepStatus::current);
    }
    QCOMPARE(page->printActions() != nullptr, pdf);
    // None of these four quotations was prepared during the visit, so the card of linked documents
    // has to be absent in each of them.
    QVERIFY(!page->linkedDocs());
    if (pdf)
        QCOMPARE(page->printActions()->offeredActions(),
            (QList<PrintAction> {
                PrintAction::preview, PrintAction::print, PrintAction::download, PrintAction::share }));
}

// The number is used when there is one, otherwise the id. With id 12 and no number the file is
// "devis-12.pdf" and the title "Devis #12", where the sign # marks an id and not a number.
void TestQuotationWorkflow::pdfNamesAndTitles_data()
{
    QTest::addColumn<std::optional<QString>>("number");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");

    QTest::newRow("numbered") << std::optional<QString>("DEV-0007") << "devis-DEV-0007.pdf"
                              << "Devis DEV-0007";
    QTest::newRow("no number") << std::optional<QString>() << "devis-12.pdf"
                               << "Devis #12";
}

void TestQuotationWorkflow::pdfNamesAndTitles()
{
    QFETCH(std::optional<QString>, number);
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    Quotation q;
    q.id = 12;
    q.number = number;
    QCOMPARE(QuotationDetailPage::pdfFileName(q), fileName);
    QCOMPARE(QuotationDetailPage::pdfTitle(q), title);
}

// Shows what each cell falls back to when the server leaves something out, starting from a record
// that has little more than an id, a client id and a total. The other rows copy it and add fields,
// so each differs from it only in what it tests.
void TestQuotationWorkflow::listRowsShowWhatTheServerSent_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("cells"); // the first six

    const QJsonObject bare { { "id", 12 }, { "clientId", 5 }, { "status", "DRAFT" }, { "totalTtc", 10.5 } };
    // Missing texts become "-", a client without a name becomes "Client #5", and a missing deposit
    // counts as zero. Amounts are written with three decimals, so 10.5 reads "10.500 DT".
    QTest::newRow("bare") << bare << QStringList { "-", "-", "Client #5", "-", "10.500 DT", "0.000 DT" };
    QJsonObject full = bare;
    full.insert("number", "DV-1");
    full.insert("clientName", "Sami");
    full.insert("projectName", "Lac");
    full.insert("warehouseName", "Dépôt");
    full.insert("quotationDate", "2026-01-05");
    full.insert("depositAmount", 3);
    QTest::newRow("full") << full
                          << QStringList { "05/01/2026", "DV-1", "Sami", "Lac • Dépôt", "10.500 DT",
                                 "3.000 DT" };
    QJsonObject text = bare;
    text.insert("quotationDate", "le 5 janvier");
    // A date that cannot be read is shown as the server sent it, and not replaced by "-" or by a
    // wrong day.
    QTest::newRow("not a date") << text
                                << QStringList { "le 5 janvier", "-", "Client #5", "-", "10.500 DT",
                                       "0.000 DT" };
    QJsonObject zoned = bare;
    zoned.insert("quotationDate", "2026-01-05T23:30:00-02:00");
    // The time and offset move the day: 23:30 at -02:00 is 01:30 UTC on the following day, so the
    // cell reads 06/01/2026 although the text begins with 2026-01-05.
    QTest::newRow("zoned") << zoned
                           << QStringList { "06/01/2026", "-", "Client #5", "-", "10.500 DT", "0.000 DT" };
}

void TestQuotationWorkflow::listRowsShowWhatTheServerSent()
{
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, cells);
    // The search is answered with a full page envelope, because the list reads the totals and the
    // page number besides the content. One record on one page leaves no doubt about which row is
    // being compared.
    m_f->server.answerWith("POST", kBase + "/search",
        standin::Answer::json(200,
            QJsonObject { { "content", QJsonArray { record } }, { "totalPages", 1 }, { "totalElements", 1 },
                { "number", 0 }, { "size", 20 } }));
    QuotationPage* list = openList();
    QTRY_COMPARE(rows(list).size(), 1);
    const QList<GenericListCell> shown = QuotationListFormat::rowCells(rows(list).first());
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts << shown.at(i).text().remove(QChar(0x2066)).remove(QChar(0x2069));
    QCOMPARE(texts, cells);
    QVERIFY(list->findChild<QWidget*>(QStringLiteral("quotationRowPdf")));
}

void TestQuotationWorkflow::clientNamesShowBesideTheOpenSidebar_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

void TestQuotationWorkflow::clientNamesShowBesideTheOpenSidebar()
{
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    // A 1366 wide window with the sidebar open (248 wide) leaves the list the rest.
    m_navigator->resize(1366 - 248, 768);
    QuotationPage* list = openList();
    QTRY_VERIFY(list->list()->shownLayout() && list->list()->shownLayout()->rowWidget(0));
    GenericListLayoutView* table = list->list()->shownLayout();
    // The widths below only make sense for the table. If 1118 pixels made the list choose another
    // layout, this fails clearly instead of through confusing measurements.
    QVERIFY(qobject_cast<GenericListTable*>(table));
    // The widths are read once the rows have taken the last fit, not one made before all were bound.
    QCoreApplication::processEvents();
    // A name of a dozen letters shows whole; a longer one still shows most of itself.
    const int dozen = QFontMetrics(table->font()).horizontalAdvance(QStringLiteral("Mehdi Hammami"));
    int whole = 0;
    for (int i = 0; i < qMin(8, table->rowCount()); ++i) {
        QWidget* row = table->rowWidget(i);
        QTRY_VERIFY(row && row->isVisible());
        const QString client = rows(list).at(i).clientName.value_or(QString());
        const ElidedLabel* cell = nullptr;
        // The cell is recognised by its text, which is the full name even when the label draws it
        // shortened. That is why the test can ask the label for its whole width and compare it
        // with what it was given.
        for (const ElidedLabel* label : row->findChildren<ElidedLabel*>())
            if (label->text() == client)
                cell = label;
        QVERIFY2(cell, qPrintable(client));
        const QString shown
            = QStringLiteral("%1: %2 of %3").arg(client).arg(cell->width()).arg(cell->wholeWidth());
        if (cell->wholeWidth() <= dozen) {
            QTRY_VERIFY2(cell->width() >= cell->wholeWidth(), qPrintable(shown));
            ++whole;
        } else {
            QTRY_VERIFY2(cell->width() >= dozen, qPrintable(shown));
        }
        // The status and the actions keep their room within the row.
        const auto* actions = row->findChild<QWidget*>(QStringLiteral("quotationRowActions"));
        QVERIFY(actions && actions->isVisible());
        // The actions may sit inside other containers, so their corner is first mapped into the
        // row's coordinates. Containing the whole rectangle then means that no button is pushed
        // over either edge, in both reading directions.
        const QRect inRow(actions->mapTo(row, QPoint(0, 0)), actions->size());
        QVERIFY2(row->rect().contains(inRow), qPrintable(client));
        const auto* chip = row->findChild<QWidget*>(QStringLiteral("quotationChip"));
        QVERIFY(chip && chip->isVisible() && chip->width() >= chip->sizeHint().width());
    }
    // If all the names shown were long, the stricter branch would never have run. At least one
    // short name is needed for the test to have proved anything about whole names.
    QVERIFY(whole > 0);
}

void TestQuotationWorkflow::everyClientShowsWholeBesideTheOpenSidebar_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// Beside the open sidebar the table is too narrow for every name on one line: a client's name takes
// a second line rather than being cut ("Nova Informatique SUARL" whole), the figures keep theirs.
void TestQuotationWorkflow::everyClientShowsWholeBesideTheOpenSidebar()
{
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    m_navigator->resize(1366 - 248, 768);
    QuotationPage* list = openList();
    QTRY_VERIFY(list->list()->shownLayout() && list->list()->shownLayout()->rowWidget(0));
    GenericListLayoutView* table = list->list()->shownLayout();
    QVERIFY(qobject_cast<GenericListTable*>(table));
    // Counts the client cells found. It has to equal the number of rows at the end, so a row whose
    // name was not found, for example because a cell was renamed, fails the test and is not passed
    // over.
    int checked = 0;
    for (int i = 0; i < table->rowCount(); ++i) {
        QWidget* row = table->rowWidget(i);
        QTRY_VERIFY(row && row->isVisible());
        const Quotation& q = rows(list).at(i);
        const QString client = q.clientName.value_or(QString());
        for (const ElidedLabel* label :
            row->findChildren<ElidedLabel*>(QStringLiteral("generic_list_cell"))) {
            const QString shown = QStringLiteral("%1: %2 wide, %3 needed")
                                      .arg(label->text())
                                      .arg(label->width())
                                      .arg(label->wholeWidth());
            if (label->text() == client) {
                QTRY_VERIFY2(!label->isElided(), qPrintable(shown));
                ++checked;
            } else if (isFigureText(label->text())) {
                QTRY_VERIFY2(!label->isElided(), qPrintable(shown));
            }
        }
    }
    QCOMPARE(checked, table->rowCount());
}

void TestQuotationWorkflow::everyProjectAndDepotShowsWholeBesideTheOpenSidebar_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// Beside the open sidebar, a quotation's project and depot show whole with the clients: on one line
// where it holds them, else the project on the first line and the depot on the second, neither cut
// ("Atelier sur mesure" over "Entrepôt Ben Arous"), the figures on their one line.
void TestQuotationWorkflow::everyProjectAndDepotShowsWholeBesideTheOpenSidebar()
{
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    // The page area of a 1366 x 768 window under the top bar, beside the open sidebar.
    m_navigator->resize(1366 - 248, 768 - 52);
    QuotationPage* list = openList();
    QTRY_VERIFY(list->list()->shownLayout() && list->list()->shownLayout()->rowWidget(0));
    GenericListLayoutView* table = list->list()->shownLayout();
    QVERIFY(qobject_cast<GenericListTable*>(table));
    // The bands of rows holding ink, top to bottom, each with the columns its ink spans: a drawn line.
    const auto drawnLines = [](ElidedLabel* label) {
        const QImage image = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor background = commonestColour(image);
        QList<QRect> lines;
        bool inLine = false;
        for (int y = 0; y < image.height(); ++y) {
            QRect row;
            for (int x = 0; x < image.width(); ++x)
                if (isInk(image.pixelColor(x, y), background))
                    row |= QRect(x, y, 1, 1);
            if (row.isEmpty()) {
                inLine = false;
                continue;
            }
            if (!inLine)
                lines.append(row);
            else
                lines.last() |= row;
            inLine = true;
        }
        return lines;
    };
    // The rows on screen as the list opens, each found by its number.
    QCoreApplication::processEvents();
    QTRY_VERIFY(table->rowWidget(0)->isVisible());
    QList<QWidget*> shown;
    // A row scrolled out of the page still reports itself visible to its parent, so the visible
    // region is checked as well. Only rows really on screen can be compared with their drawing.
    for (QWidget* row : table->findChildren<QWidget*>(QStringLiteral("generic_list_row")))
        if (row->isVisible() && !row->visibleRegion().isEmpty())
            shown.append(row);
    QVERIFY(shown.size() >= 8);
    int twoParts = 0;
    for (QWidget* row : shown) {
        QStringList texts;
        for (const ElidedLabel* label : row->findChildren<ElidedLabel*>(QStringLiteral("generic_list_cell")))
            texts.append(label->text());
        // The widgets come in the order of the object tree, not in that of the list, so each
        // quotation is found through the number written in one of the row's cells.
        const QList<Quotation> all = rows(list);
        const auto found = std::find_if(all.cbegin(), all.cend(),
            [&texts](const Quotation& q) { return q.number && texts.contains(*q.number); });
        QVERIFY2(found != all.cend(), qPrintable(texts.join(QStringLiteral(" | "))));
        const Quotation& q = *found;
        // Project first and depot second, leaving out a missing or empty one. Joined with " • "
        // they give the text the cell has to hold, and the same order is expected of the two drawn
        // lines.
        QStringList parts;
        for (const std::optional<QString>& part : { q.projectName, q.warehouseName })
            if (part && !part->isEmpty())
                parts.append(*part);
        if (parts.isEmpty())
            continue;
        const QString place = parts.join(QStringLiteral(" • "));
        for (ElidedLabel* label : row->findChildren<ElidedLabel*>(QStringLiteral("generic_list_cell"))) {
            if (label->text() == place) {
                QTRY_VERIFY2(!label->isElided(),
                    qPrintable(QStringLiteral("%1: %2 wide, %3 needed")
                                   .arg(place)
                                   .arg(label->width())
                                   .arg(label->wholeWidth())));
                const QFontMetrics metrics(label->font());
                // Goes from the last band to the first. With band heights of 2, 9, 2 and 9 and
                // letters 6 high, the third joins the fourth and the first joins the second, which
                // leaves the two real lines. Going backwards keeps the remaining indexes right
                // after each removal.
                QList<QRect> lines = drawnLines(label);
                // Accents and dots stand apart from their line: a band shorter than a letter joins
                // the next.
                for (qsizetype l = lines.size() - 1; l > 0; --l)
                    if (lines[l - 1].height() < metrics.xHeight()) {
                        lines[l] |= lines[l - 1];
                        lines.removeAt(l - 1);
                    }
                // One line, or two: a single name broken between its words, a project and its depot
                // each on a line of its own.
                const QStringList expected = lines.size() == 1 ? QStringList { place }
                    : parts.size() == 2                        ? parts
                                                               : QStringList {};
                QStringList drawn;
                for (const QRect& line : lines)
                    drawn.append(QString::number(line.width()));
                const QString seen = QStringLiteral("%1 drawn on lines %2 wide in %3")
                                         .arg(place, drawn.join(QStringLiteral(", ")))
                                         .arg(label->width());
                QVERIFY2(lines.size() <= 2, qPrintable(seen));
                // The measured ink leaves out the small space at either side of the letters that
                // the font's advance includes, so a difference of up to 3 pixels is accepted. A
                // line broken in the wrong place would differ by a whole word.
                for (qsizetype l = 0; l < expected.size(); ++l)
                    QVERIFY2(l < lines.size()
                            && qAbs(lines[l].width() - metrics.horizontalAdvance(expected[l])) <= 3,
                        qPrintable(seen));
                if (parts.size() == 2 && lines.size() == 2)
                    ++twoParts;
            } else if (isFigureText(label->text())) {
                QTRY_VERIFY(!label->isElided());
            }
        }
    }
    // Without a single row drawn over two lines, the case this test is about would not have been
    // met, and passing would mean little.
    QVERIFY(twoParts > 0);
}

void TestQuotationWorkflow::statusFilterReloadsPageZero()
{
    QuotationPage* list = openList();
    auto* filters = list->findChild<DesktopQuotationFilters*>();
    QVERIFY(filters);
    const int before = count("POST", kBase + "/search");
    filters->dropDown()->setCurrentIndex(filters->dropDown()->findText("Accepté"));
    // Changing the index from code does not make a QComboBox emit activated(), which it keeps for
    // a choice by the user. It is emitted by hand so that the filter reacts as to a real choice.
    emit filters->dropDown()->activated(filters->dropDown()->currentIndex());
    QTRY_COMPARE(count("POST", kBase + "/search"), before + 1);
    QTRY_VERIFY(!list->list()->isLoading());
    QCOMPARE(m_f->server.requestsTo(kBase + "/search").last().json().object().value("status").toString(),
        QStringLiteral("ACCEPTED"));
    for (const Quotation& q : rows(list))
        QCOMPARE(q.status, QStringLiteral("ACCEPTED"));
    // The chip shows the French label while the request carries the server's own code, so
    // "Accepté" and ACCEPTED have to stay matched in both places.
    auto* chip = list->findChild<QLabel*>(QStringLiteral("quotationStatusChipText"));
    QVERIFY(chip);
    QCOMPARE(chip->text(), QStringLiteral("Statut : Accepté"));

    // Removing the chip, then "Tous": page 0 without a status.
    QTest::mouseClick(
        list->findChild<QToolButton*>(QStringLiteral("quotationStatusChipDelete")), Qt::LeftButton);
    QTRY_COMPARE(count("POST", kBase + "/search"), before + 2);
    standin::HttpRequest last = m_f->server.requestsTo(kBase + "/search").last();
    // Without a filter the field is left out of the request altogether and is not sent empty or
    // null. The page number is checked as well, since a filter removed on a later page has to
    // begin again at the first.
    QVERIFY(!last.json().object().contains("status"));
    QCOMPARE(last.queryValue("page"), QStringLiteral("0"));
    QVERIFY(!list->status());
    QTRY_VERIFY(!list->list()->isLoading());
    // Looked up again, so the test does not depend on the same filter widget living through the
    // removal of the chip.
    filters = list->findChild<DesktopQuotationFilters*>();
    filters->dropDown()->setCurrentIndex(0);
    emit filters->dropDown()->activated(0);
    // Choosing "Tous" searches once more even though no status was set at this point. The counts
    // rise by one at each of the three actions: the filter, the chip and the choice of all.
    QTRY_COMPARE(count("POST", kBase + "/search"), before + 3);
    last = m_f->server.requestsTo(kBase + "/search").last();
    QVERIFY(!last.json().object().contains("status"));
    QVERIFY(!last.json().object().contains("keyword"));
}

// Three ways out of the sheet: rejecting it keeps the list's status, resetting clears it, and
// applying takes the chosen one. The status is set by code first, so the sheet also has to open on
// "Envoyé".
void TestQuotationWorkflow::theSheetAppliesResetsOrKeeps()
{
    QuotationPage* list = openList();
    list->setStatus(QStringLiteral("SENT"));
    list->openFiltersSheet();
    QuotationFiltersSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = list->findChild<QuotationFiltersSheet*>()));
    QCOMPARE(sheet->dropDown()->currentText(), QStringLiteral("Envoyé"));
    sheet->reject();
    QCOMPARE(list->status(), std::optional<QString>("SENT"));

    list->openFiltersSheet();
    // Visibility is part of the wait, so that a sheet closed a moment ago and not yet deleted is
    // not taken for the one just opened.
    QTRY_VERIFY((sheet = list->findChild<QuotationFiltersSheet*>()) && sheet->isVisible());
    QTest::mouseClick(sheet->resetButton(), Qt::LeftButton);
    QTRY_VERIFY(!list->status());

    list->openFiltersSheet();
    QTRY_VERIFY((sheet = list->findChild<QuotationFiltersSheet*>()) && sheet->isVisible());
    sheet->dropDown()->setCurrentIndex(sheet->dropDown()->findText("Refusé"));
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    QTRY_COMPARE(list->status(), std::optional<QString>("REJECTED"));
}

// The enabled entries are given in the order of the menu, because the test collects them while
// walking through it. A draft that needs manufacturing cannot be prepared yet: "prepare" comes
// only with the acceptance, and "createBl" only after the preparation.
void TestQuotationWorkflow::menuEntriesFollowTheChain_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("enabled");

    QTest::newRow("draft") << qint64(31) << QStringList { "send", "reject", "cancel", "delete" };
    QTest::newRow("needs manufacturing") << qint64(16) << QStringList { "reject", "cancel", "prepare" };
    QTest::newRow("prepared") << qint64(17) << QStringList { "createBl" };
    QTest::newRow("delivered") << qint64(18) << QStringList { "viewBl" };
}

void TestQuotationWorkflow::menuEntriesFollowTheChain()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, enabled);
    // The quotation alone on the page, as the stand-in holds it once asked (a delivered one has
    // its delivery note by then).
    awaitTask(m_f->container->notifier(quotationControllerProvider)->findById(id));
    const QJsonObject held = stored(id);
    m_f->server.answerWith("POST", kBase + "/search",
        standin::Answer::json(200,
            QJsonObject { { "content", QJsonArray { held } }, { "totalPages", 1 }, { "totalElements", 1 },
                { "number", 0 }, { "size", 20 } }));
    QuotationPage* list = openList();
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = rowMenu(list, id)));
    QStringList on;
    int entries = 0;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        ++entries;
        // Entries are told apart by the action name kept in their data and not by their text, so
        // the expectations do not depend on the language.
        if (a->isEnabled())
            on << a->data().toString();
        // "Supprimer" reads as destructive: drawn in the danger colour, whatever its state.
        QCOMPARE(toneOf(a), a->data().toString() == QLatin1String("delete") ? Tone::danger : Tone::neutral);
    }
    // Every entry is listed; those the chain allows are enabled.
    QCOMPARE(entries, 8);
    QCOMPARE(on, enabled);
}

// Holds back the answer to the first step, which keeps the list busy for as long as the test
// needs. Both later calls, a second step on the same quotation and a delivery note for another,
// then have to be dropped and not queued.
void TestQuotationWorkflow::aSecondActionDuringAHeldOneDoesNothing()
{
    QuotationPage* list = openList();
    m_f->server.holdAnswers("PUT", kBase + "/31/send");
    Quotation q = rows(list).first();
    QCOMPARE(q.id, std::optional<qint64>(31));
    list->changeStatus(q, "send");
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(list->isBusy());
    list->changeStatus(q, "send");
    list->createDeliveryNote(rows(list).at(1));
    // puts() covers the status PUT and the delivery note POST alike, so one entry proves that
    // neither of the two later calls sent anything.
    QCOMPARE(puts().size(), 1);
    // The held request has to be answered before the test ends, both to free the list and because
    // cleanup() accepts no open request here, no cut having been declared.
    m_f->server.releaseHeld(standin::Answer::json(200, stored(31)));
    QTRY_VERIFY(!list->isBusy());
    QTRY_COMPARE(shownSnackbar(list), QStringLiteral("Statut mis à jour."));
}

void TestQuotationWorkflow::listDeliveryNoteReloadsTwice()
{
    QuotationPage* list = openList();
    list->setStatus(QStringLiteral("ACCEPTED"));
    QTRY_VERIFY(!list->list()->isLoading());
    const auto at15
        = std::find_if(rows(list).cbegin(), rows(list).cend(), [](const Quotation& q) { return q.id == 15; });
    QVERIFY(at15 != rows(list).cend());
    // A copy, not a reference: issuing the note reloads the list, which replaces the items the
    // iterator points to.
    const Quotation q = *at15;
    // The key counts the reloads asked for. It has to grow by one when the note is issued and by
    // one more when the sale editor is closed, since either moment may change what the row shows.
    const int key = list->list()->reloadKey();
    list->createDeliveryNote(q);
    answer("quotationListDeliveryDialog", true);
    QTRY_COMPARE(m_opened.size(), 1);
    // Its own client, without a question.
    QCOMPARE(m_f->server.requestsTo(kBase + "/15/delivery-note")
                 .last()
                 .json()
                 .object()
                 .value("clientId")
                 .toInteger(),
        5);
    QCOMPARE(m_opened.last().arguments.value("quotationId").toLongLong(), 15);
    QCOMPARE(list->list()->reloadKey(), key + 1);
    m_navigator->pop();
    QTRY_COMPARE(list->list()->reloadKey(), key + 2);
    QTRY_VERIFY(!list->list()->isLoading());
    const auto reloaded
        = std::find_if(rows(list).cbegin(), rows(list).cend(), [](const Quotation& r) { return r.id == 15; });
    QVERIFY(reloaded != rows(list).cend() && reloaded->deliveryNoteIssued);
}

// The quotations are built by hand with only the fields the guards look at. Each is refused on
// those fields before any question, so no dialog and no request may follow, neither a write nor a
// DELETE.
void TestQuotationWorkflow::listGuardsSendNothing()
{
    QuotationPage* list = openList();
    Quotation sent;
    sent.id = 9;
    sent.status = "SENT";
    list->deleteQuotation(sent);
    QCOMPARE(shownSnackbar(list), QStringLiteral("Seul un devis brouillon peut être supprimé."));
    Quotation noDepot;
    // No warehouse is set, which is what stops it: the status ACCEPTED would otherwise allow the
    // note.
    noDepot.id = 20;
    noDepot.status = "ACCEPTED";
    list->createDeliveryNote(noDepot);
    QCOMPARE(shownSnackbar(list),
        QStringLiteral("Dépôt manquant sur ce devis. Ouvrez le devis pour le renseigner."));
    QVERIFY(m_navigator->findChildren<QDialog*>().isEmpty());
    QVERIFY(puts().isEmpty());
    QCOMPARE(count("DELETE", kBase + "/9"), 0);
}

// The rows differ in what the list can learn after the lost answer. Read back and not found means
// deleted, with a single request. When the reading fails too, or a 503 came first, the words stay
// careful and the retry decides. The last row has no fault at all, only a server that refuses.
void TestQuotationWorkflow::aLostDeleteEndsOnTheQuotationGone_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<bool>("sentMeanwhile"); // someone sent it after the list was read
    QTest::addColumn<QString>("firstMessage");
    QTest::addColumn<bool>("retry");
    QTest::addColumn<QString>("lastMessage");

    const QString unconfirmed
        = QStringLiteral("La suppression n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    const QString deleted = QStringLiteral("Devis supprimé.");
    QTest::newRow("reset, read back gone")
        << QStringList { "DELETE /api/sales/quotations/31 reset" } << false << deleted << false << deleted;
    QTest::newRow("reset and unread, the retry finds it gone")
        << QStringList { "DELETE /api/sales/quotations/31 reset", "GET /api/sales/quotations/31 status=502" }
        << false << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unconfirmed
        << true << deleted;
    QTest::newRow("a 503 before the delete, then the retry")
        << QStringList { "DELETE /api/sales/quotations/31 status=503" } << false
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unconfirmed << true
        << deleted;
    QTest::newRow("sent meanwhile, refused and read again")
        << QStringList {} << true << QStringLiteral("Seul un devis brouillon peut être supprimé.") << false
        << QStringLiteral("Seul un devis brouillon peut être supprimé.");
}

// A delete whose answer is lost never ends on an error while the quotation is gone: it is read
// back (gone is deleted), and the retry that finds it gone says it is deleted.
void TestQuotationWorkflow::aLostDeleteEndsOnTheQuotationGone()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, sentMeanwhile);
    QFETCH(QString, firstMessage);
    QFETCH(bool, retry);
    QFETCH(QString, lastMessage);
    QuotationPage* list = openList();
    const auto at31
        = std::find_if(rows(list).cbegin(), rows(list).cend(), [](const Quotation& q) { return q.id == 31; });
    QVERIFY(at31 != rows(list).cend() && at31->isDraft());
    // A copy of the draft as the list first read it. Retrying with it passes the list's own check
    // for drafts, and in the last row it is out of date on purpose, so the refusal has to come
    // from the server.
    const Quotation draft = *at31;
    if (sentMeanwhile)
        m_f->server.book<standin::QuotationBook>().step(kTenant, 31, { "DRAFT" }, "SENT");
    addFaults(faults);
    const auto press = [&] {
        list->deleteQuotation(draft);
        answer("quotationListDeleteDialog", true);
    };
    press();
    QTRY_COMPARE(shownSnackbar(list), firstMessage);
    if (retry) {
        press();
        QTRY_COMPARE(shownSnackbar(list), lastMessage);
    }
    // The quotation has to be gone from the book in each row but the one where it was sent
    // meanwhile. There it has to remain, and the list has to show it as sent.
    QCOMPARE(!m_f->server.book<standin::QuotationBook>().find(kTenant, 31), !sentMeanwhile);
    QTRY_VERIFY(!list->list()->isLoading());
    const auto shown
        = std::find_if(rows(list).cbegin(), rows(list).cend(), [](const Quotation& q) { return q.id == 31; });
    if (sentMeanwhile)
        QVERIFY(shown != rows(list).cend() && shown->hasStatus(u"SENT"));
    else
        QVERIFY(shown == rows(list).cend());
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kBase + "/31", "DELETE");
    QCOMPARE(sent.size(), retry ? 2 : 1);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // Deletion follows the same rule as the other writes: it carries a key, and the retry repeats
    // that key.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
}

// Six rows, three positions in two languages. Arabic is included because the reading direction
// changes the layout in which the focus has to find its place.
void TestQuotationWorkflow::aDeletedRowLeavesTheKeyboardInTheList_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("which"); // the first draft shown, the last one, or the only row
    // The newest draft heads the list; the last one shown has fewer rows after it; the only row
    // of the drafts leaves the list empty.
    for (const auto& [language, locale] : { std::pair { "French", QLocale(QLocale::French, QLocale::France) },
             std::pair { "Arabic", QLocale(QLocale::Arabic) } }) {
        for (const char* which : { "first", "last", "only" })
            QTest::addRow("%s, %s draft", language, which) << locale << QString::fromLatin1(which);
    }
}

// The row's "⋮" opened by the keyboard, "Supprimer", the question confirmed: once the list has
// read its rows again, the keyboard is still in the list, not on the window's first widget.
void TestQuotationWorkflow::aDeletedRowLeavesTheKeyboardInTheList()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, which);
    const bool last = which == QLatin1StringView("last");
    const bool only = which == QLatin1StringView("only");
    applyUiLocale(locale);
    if (only) {
        // The drafts but the newest one gone, the list showing the drafts.
        standin::QuotationBook& book = m_f->server.book<standin::QuotationBook>();
        // Removing the other drafts from the book before the list opens leaves one row under the
        // draft filter, so its deletion empties the list and leaves no row to take the focus.
        for (const QJsonObject& q : book.quotations(kTenant)) {
            if (q.value("status").toString() == QLatin1StringView("DRAFT") && q.value("id").toInteger() != 31)
                book.remove(kTenant, q.value("id").toInteger());
        }
    }
    // Keyboard focus belongs to the active window. Without this wait focusWidget() could be null
    // for reasons that have nothing to do with the list.
    m_navigator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_navigator.get()));
    QuotationPage* list = openList();
    if (only) {
        list->setStatus(QStringLiteral("DRAFT"));
        QTRY_VERIFY(!list->list()->isLoading());
        QCOMPARE(rows(list).size(), 1);
    }
    QTRY_VERIFY(list->list()->shownLayout());
    GenericListLayoutView* layout = list->list()->shownLayout();
    const QList<Quotation> shown = rows(list);
    const auto draft = [](const Quotation& q) { return q.isDraft() && q.id; };
    // The base() of a reverse iterator points one past the element it stands for. With the last
    // draft at index 3 the base is at index 4, and taking one away gives the draft itself.
    const auto at = last ? std::find_if(shown.crbegin(), shown.crend(), draft).base() - 1
                         : std::find_if(shown.cbegin(), shown.cend(), draft);
    QVERIFY(at >= shown.cbegin() && at != shown.cend() && at->isDraft());
    const int index = int(at - shown.cbegin());
    const qint64 id = *at->id;
    QWidget* row = nullptr;
    QTRY_VERIFY((row = layout->rowWidget(index)) && row->isVisible());
    QMenu* menu = rowMenu(list, id);
    QVERIFY(menu);
    // The menu's parent is the "⋮" button it belongs to. The check that the row contains it makes
    // sure that the keyboard will open the menu of the row at this index and of no other.
    auto* more = qobject_cast<QToolButton*>(menu->parentWidget());
    QVERIFY(more && row->isAncestorOf(more));
    more->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), more);
    // The menu runs its own loop: it is answered from inside it.
    bool chosen = false;
    // Placed before the key press, because that press does not return until the menu is closed.
    // The timer fires inside the menu's own loop, waits for the popup, and chooses the entry with
    // Return. If the popup never comes, chosen stays false and the test fails below.
    QTimer::singleShot(0, menu, [&] {
        if (!QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }))
            return;
        menu->setActiveAction(menu->findChild<QAction*>(QStringLiteral("quotationMenu_delete")));
        QTest::keyClick(menu, Qt::Key_Return);
        chosen = true;
    });
    QTest::keyClick(more, Qt::Key_Space);
    QTRY_VERIFY(chosen);
    // Counted before the question is confirmed, so the wait below is for the search made after the
    // deletion and not for the one that first filled the list.
    const int searches = count("POST", kBase + "/search");
    answer("quotationListDeleteDialog", true);
    // The window is active again once its dialog went, as the window manager makes it.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    m_navigator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_navigator.get()));
    QTRY_COMPARE(m_f->server.requestsTo(kBase + "/" + QString::number(id), "DELETE").size(), 1);
    QTRY_VERIFY(count("POST", kBase + "/search") > searches);
    // The list read again without the removed row.
    QTRY_VERIFY(!list->list()->isLoading()
        && std::none_of(
            rows(list).cbegin(), rows(list).cend(), [id](const Quotation& q) { return q.id == id; }));
    // The rows, or with none left the list's search field.
    const auto inList = [list, only] {
        const QWidget* focus = QApplication::focusWidget();
        const QWidget* shown = only ? static_cast<QWidget*>(list->list()) : list->list()->shownLayout();
        return focus && shown && shown->isAncestorOf(focus) && focus->isVisible();
    };
    QTRY_VERIFY2(inList(),
        QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName() + QLatin1Char(' ')
            + QApplication::focusWidget()->metaObject()->className())
                                    : "nothing");
    if (only) {
        QVERIFY(rows(list).isEmpty());
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    } else {
        // On the row now where the removed one was (the new last one after the last), on its "⋮".
        GenericListLayoutView* after = list->list()->shownLayout();
        // Normally the row that moved up into the place of the removed one. If the removed row was
        // the last, index 4 of 5, only 4 rows remain and the smaller value, 3, gives the new last
        // row.
        QWidget* next = after->rowWidget(qMin(index, after->rowCount() - 1));
        QVERIFY(next && next->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("quotationRowMenu"));
    }
    // The locale belongs to the whole process, and the tests after this one compare French texts.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// A save goes back to the list by itself, and the list has to read its rows again. Quotation 1 is
// opened through the list and not by open(), because it is the list's own opening that knows to
// reload on return.
void TestQuotationWorkflow::aSavedEditorReloadsTheList()
{
    QuotationPage* list = openList();
    list->openDetail(1);
    auto* page = qobject_cast<QuotationDetailPage*>(m_navigator->currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->isLoading());
    // The client is loaded apart from the quotation, so it is waited for as well before the page
    // is saved as the user would see it.
    QTRY_VERIFY(page->headerCard()->client());
    const int searches = count("POST", kBase + "/search");
    page->save();
    QTRY_COMPARE(m_navigator->currentPage(), list);
    // At least two searches are expected and not exactly two, as the controller and the list each
    // ask for the rows after a save.
    QTRY_VERIFY(count("POST", kBase + "/search") >= searches + 2); // the controller's and the list's
    QTRY_VERIFY(!list->list()->isLoading());
}

// Three ways of leaving, because each reaches the navigator by a path of its own, and none of them
// passes through the save that the previous test covers.
void TestQuotationWorkflow::theListShowsTheStatusTheEditorLeft_data()
{
    QTest::addColumn<QString>("way"); // how the editor is left once it sent the quotation
    QTest::newRow("back arrow") << "back";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Fermer") << "close";
}

// The editor sends the newest draft and is left without "Enregistrer": its row reads "Envoyé".
void TestQuotationWorkflow::theListShowsTheStatusTheEditorLeft()
{
    QFETCH(QString, way);
    QuotationPage* list = openList();
    // The badge is checked before the editor is opened, which proves that the later "Envoyé" comes
    // from a change and was not there from the start.
    QTRY_COMPARE(shownStatus(list, 31), QStringLiteral("Brouillon"));
    list->openDetail(31);
    auto* page = qobject_cast<QuotationDetailPage*>(m_navigator->currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->isLoading() && button(page, "Envoyer"));
    QTest::mouseClick(button(page, "Envoyer"), Qt::LeftButton);
    answer("quotationSendDialog", true);
    // The editor is left only after the page shows the steps of a sent quotation. Leaving earlier
    // could close it while the sending is still under way.
    QTRY_COMPARE(buttonTexts(page), (QStringList { "Accepter", "Refuser", "Annuler" }));
    if (way == "back")
        QVERIFY(m_navigator->goBack());
    else if (way == "close")
        page->close();
    else
        QTest::keyClick(page, Qt::Key_Escape);
    QTRY_COMPARE(m_navigator->currentPage(), list);
    QTRY_COMPARE(shownStatus(list, 31), QStringLiteral("Envoyé"));
}

// "Ventes → Devis": "Accepté", a delivery note straight from one needing no manufacturing; then
// the newest draft along its whole chain, and its PDF.
void TestQuotationWorkflow::pathFromTheMenuThroughTheChain()
{
    QuotationPage* list = openList();
    auto* filters = list->findChild<DesktopQuotationFilters*>();
    filters->dropDown()->setCurrentIndex(filters->dropDown()->findText("Accepté"));
    emit filters->dropDown()->activated(filters->dropDown()->currentIndex());
    QTRY_VERIFY(list->status() && !list->list()->isLoading());
    QTRY_VERIFY(!rows(list).isEmpty());
    // Picks a quotation by what it allows and not by a fixed id: a note possible without
    // manufacturing, and a warehouse set, since the list refuses one without it.
    const auto direct = std::find_if(rows(list).cbegin(), rows(list).cend(),
        [](const Quotation& q) { return q.canCreateDeliveryNoteDirect() && q.warehouseId; });
    QVERIFY(direct != rows(list).cend());
    // The id is kept because the list reloads after the note is issued, and the item found above
    // is then no longer there to be read.
    const qint64 directId = *direct->id;
    list->onAction(*direct, "createBl");
    answer("quotationListDeliveryDialog", true);
    QTRY_COMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.last().route, QStringLiteral("sellingDetail"));
    QCOMPARE(m_opened.last().arguments.value("quotationId").toLongLong(), directId);
    m_navigator->pop();
    QTRY_COMPARE(m_navigator->currentPage(), list);

    // The filter has to be removed before the second half, since a draft is not among the accepted
    // quotations. The newest one then heads the list again.
    list->setStatus(std::nullopt);
    QTRY_VERIFY(!list->list()->isLoading());
    QTRY_VERIFY(!rows(list).isEmpty());
    QCOMPARE(rows(list).first().id, std::optional<qint64>(31));
    list->openDetail(31);
    auto* page = qobject_cast<QuotationDetailPage*>(m_navigator->currentPage());
    QTRY_VERIFY(!page->isLoading());
    QTest::mouseClick(button(page, "Envoyer"), Qt::LeftButton);
    answer("quotationSendDialog", true);
    QTRY_VERIFY(button(page, "Accepter"));
    QTest::mouseClick(button(page, "Accepter"), Qt::LeftButton);
    answer("quotationAcceptDialog", true);
    // Quotation 31 needs manufacturing, so after the acceptance the next step is the preparation.
    // Each wait for a button also waits for the read that follows the step before it.
    QTRY_VERIFY(button(page, "Préparer fabrication"));
    QTest::mouseClick(button(page, "Préparer fabrication"), Qt::LeftButton);
    answer("quotationPrepareDialog", true);
    QTRY_VERIFY(button(page, "Créer BL") && button(page, "Créer BL")->isEnabled());
    QTest::mouseClick(button(page, "Créer BL"), Qt::LeftButton);
    answer("quotationDeliveryDialog", true);
    DeliveryClientDialog* clients = nullptr;
    QTRY_VERIFY((clients = m_navigator->findChild<DeliveryClientDialog*>()));
    QTRY_VERIFY(clients->picker()->selected());
    QTest::mouseClick(clients->createButton(), Qt::LeftButton);
    // The second opening recorded, after the one for the direct note. The stub stands in for the
    // sale editor both times, so the argument tells which quotation it was opened for.
    QTRY_COMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened.last().arguments.value("quotationId").toLongLong(), 31);
    m_navigator->pop();
    QTRY_VERIFY(button(page, "Voir BL"));

    QVERIFY(page->printActions());
    QTest::mouseClick(page->printActions()->button(PrintAction::preview), Qt::LeftButton);
    // The preview has to fetch the document from the print path exactly once, whatever the steps
    // gone through before it.
    QTRY_COMPARE(count("GET", "/api/print/quotations/31/pdf"), 1);
}

void TestQuotationWorkflow::screenshots_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << "fr";
    QTest::newRow("Arabic") << QLocale(QLocale::Arabic) << "ar";
}

// Saves one picture of the list and one of a prepared quotation for each language. Nothing is
// compared with a reference; the test only checks that the pages load, are laid out and can be
// written to the output folder.
void TestQuotationWorkflow::screenshots()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, suffix);
    applyUiLocale(locale);
    QuotationPage* list = openList();
    QTRY_VERIFY(!rows(list).isEmpty());
    // Lets the pending layout and paint events run, so the picture shows the rows at their final
    // widths.
    QCoreApplication::processEvents();
    QVERIFY(m_navigator->grab().save(QDir(testOutputDir()).filePath("quotation_list_" + suffix + ".png")));
    QuotationDetailPage* page = open(17);
    QTRY_VERIFY(page->headerCard()->client());
    // The editor is grabbed only when its layout has settled, after the client has arrived, since
    // the card changes when its client is filled in.
    QTRY_VERIFY(laidOutForShot(page));
    QVERIFY(
        m_navigator->grab().save(QDir(testOutputDir()).filePath("quotation_workflow_" + suffix + ".png")));
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is declared in a .cpp, so its generated code has to be compiled
// together with it.
QTEST_MAIN(TestQuotationWorkflow)
#include "test_quotation_workflow.moc"

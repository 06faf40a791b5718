// The receipt order's panels against the stand-in: the cheque and bill chips, the historical
// regularisation card for the super-administrator, the supplier invoice card with its upload, and
// the phone-scan dialog polling on the manual clock.
#include "purchase_fixture.h"

#include "common/attachments/attachment_document_opener.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/widgets/attachments/open_attachment.h"
#include "common/widgets/second_write.h"
#include "core/network/completion.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/ui/platform/file_picker.h"
#include "core/util/json_read.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/data/scan_session/scan_session.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/check_traite_indicator.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/historical_regularization_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_documents.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/scan_session/scan_qr_modal.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/supplier_invoice_document_card.h"
#include "features/purchase/public/receipt_order_providers.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_providers.h"
#include "standin/books/attachment_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/multipart.h"
#include "support/await_task.h"
#include "support/dialog_probe.h"
#include "support/fake_platform.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// The question asked before a second write, when shown.
QDialog* secondWriteDialog()
{
    // A closed dialog can remain among the top-level widgets until it is deleted, so the
    // visibility test matters as much as the name. Null means no such question is on screen, which
    // lets a caller poll this inside QTRY_VERIFY.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->isVisible() && d->objectName() == QString::fromLatin1(kSecondWriteDialog))
            return d;
    return nullptr;
}

const QString kReminderSearch = QStringLiteral("/api/supplier-payments/reminders/search");
const QString kAttachments = QStringLiteral("/api/attachments");
constexpr qint64 kOrder = 4;

QString eligibilityPath(qint64 id)
{
    return QStringLiteral("/api/admin/finance/historical-regularization/receipt-order/%1/eligibility")
        .arg(id);
}
QString regularizationPath(qint64 id)
{
    return QStringLiteral("/api/admin/finance/historical-regularization/receipt-order/%1").arg(id);
}
// Opening a session is a POST to this path, and polling it is a GET on a child path ending in the
// session's token. Tests that wait for polls therefore add "/{token}" or match the prefix with its
// slash.
QString sessionsPath(qint64 id) { return QStringLiteral("/api/receipt-orders/%1/scan-sessions").arg(id); }

// Stands in for the opener that shows a document, keeping the file names in the order they were
// asked for and dropping the bytes. A test can then tell which of several documents a card chose
// without anything being launched.
class RecordingDocumentOpener final : public AttachmentDocumentOpener {
public:
    QStringList opened;
    QCoro::Task<> open(QByteArray, QString fileName) override
    {
        opened << fileName;
        // Makes the function a coroutine; without a co_ keyword it would be an ordinary function
        // ending with no Task to return.
        co_return;
    }
};

// Members are destroyed in reverse order, then the base. The window goes first and takes its
// hosted cards with it, while the picker, the opener and the base's container still exist for
// them. Keep the window last when adding members.
struct PanelFixture : PurchaseFixture {
    FakeFilePicker picker;
    RecordingDocumentOpener opener;
    QWidget window;

    PanelFixture()
    {
        // Both overrides are installed in the constructor, before a test can host a widget that
        // reads these providers. The casts pass each fake as a pointer to its interface rather
        // than to its own type.
        container->overrideWithValue(filePickerProvider, static_cast<FilePicker*>(&picker));
        container->overrideWithValue(
            attachmentDocumentOpenerProvider, static_cast<AttachmentDocumentOpener*>(&opener));
        // Constructed with the window as parent, the layout installs itself and is owned by the
        // window. host() relies on it being there.
        new QVBoxLayout(&window);
        window.resize(720, 480);
    }
    // Adding the widget to the layout reparents it to the window, which then owns it. A test may
    // still delete a card by hand, since Qt detaches a destroyed child from its parent. The window
    // is shown each time, but a card can stay hidden by its own choice, which is what tests check
    // with isVisibleTo.
    template <class W> W* host(W* widget)
    {
        window.layout()->addWidget(widget);
        window.show();
        return widget;
    }
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // Counts requests from the server's log. The cast gives QCOMPARE two operands of the same type
    // when the expected value is a plain int literal.
    int count(const QString& path, QByteArrayView method) const
    {
        return int(server.requestsTo(path, method).size());
    }
    // The signed-in user as the app knows it once its context is read.
    void signInAsRoot(bool root)
    {
        if (root)
            signInAs(standin::demo::rootUser.toString(), { QStringLiteral("ROLE_ROOT") });
        else
            signInAs(standin::demo::adminUser.toString(), { QStringLiteral("ROLE_ADMIN") });
        // The user is read to the end here, so a card made afterwards finds the role already
        // known. A mismatch in the comparison below leaves this helper only; the calling test goes
        // on with the failure recorded.
        const CurrentUser user = awaitTask(container->future(currentUserProvider));
        QCOMPARE(user.isRoot(), root);
    }
    // A receipt order the stand-in holds as paid outside, and one it does not.
    qint64 orderWhere(bool eligible)
    {
        // The book is asked directly rather than over HTTP, so looking for an order leaves the
        // count of eligibility requests untouched. Ids with no answer are skipped, the first match
        // from 1 to 99 is taken, and 0 means none matched.
        standin::ReceiptOrderBook& book = server.book<standin::ReceiptOrderBook>();
        for (qint64 id = 1; id < 100; ++id) {
            const std::optional<QJsonObject> answer = book.eligibility(tenant(), id);
            if (answer && answer->value(QStringLiteral("eligible")).toBool() == eligible)
                return id;
        }
        return 0;
    }
    Attachment seed(const QString& name, const std::optional<QString>& category)
    {
        AttachmentRemoteDatasource source(*client);
        return awaitTask(source.upload(QStringLiteral("RECEIPT_ORDER"), kOrder, { name, name.toUtf8() },
            category, IdempotencyKey::fresh()));
    }
};

QJsonObject line(const char* type, const char* status, const char* dueStatus)
{
    // Shared by all rows and never reset, so no two lines built in one run carry the same id.
    static int id = 0;
    // The status and the due status are set separately because the chips read both: a line can be
    // pending and overdue at once, or cleared and still marked overdue.
    return QJsonObject { { "id", ++id }, { "paymentType", type }, { "status", status },
        { "dueStatus", dueStatus }, { "amount", 100 }, { "receiptOrderId", kOrder } };
}

QJsonObject page(const QJsonArray& lines)
{
    // Describes itself as the only page, number 0 of 1, whatever the number of lines. The
    // indicator test expects exactly one search request, which fits a result with nothing left to
    // fetch.
    return QJsonObject { { "content", lines }, { "totalPages", 1 }, { "totalElements", lines.size() },
        { "number", 0 } };
}

template <class T = QWidget> T* shownChild(QWidget* root, const QString& name)
{
    // Searches the whole subtree, not only direct children. isVisibleTo tells whether the widget
    // would show if the root did, so the answer doesn't depend on the root itself being on screen.
    // The root must not be null.
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisibleTo(root))
            return w;
    return nullptr;
}

QString labelText(QWidget* root, const QString& name)
{
    // A missing label, a hidden one and one with no text all give a string that compares equal to
    // QString(). A test that must tell them apart has to use shownChild itself.
    const auto* label = shownChild<QLabel>(root, name);
    return label ? label->text() : QString();
}

// The question the card asks, once shown.
QDialog* confirmation()
{
    // Like the search for the second-write question, this skips dialogs that are no longer
    // visible, so it turns null again as soon as the question is closed, whichever button closed
    // it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->isVisible() && d->objectName() == QLatin1String("historicalRegularizationConfirm"))
            return d;
    return nullptr;
}

// The dialog's outcome, once it has one.
struct ScanRun {
    // Shared with the waiting coroutine, so writing the outcome stays valid even if the run is
    // destroyed first. The outer optional is empty until the dialog ends; the bool inside then
    // tells a completed scan (true) from a cancelled one (false).
    std::shared_ptr<std::optional<bool>> result = std::make_shared<std::optional<bool>>();
    // Reached through a raw pointer captured by the completion callback, unlike the result above.
    // The run must therefore live until its dialog has ended, which is why tests complete or
    // cancel the scan before letting it go.
    int completed = 0;
};

// Both parameters are taken by value so that they are held in the coroutine's frame. The task and
// the shared result then survive the return of startScan, whose locals are gone long before the
// dialog closes.
QCoro::Task<> keepOutcome(QCoro::Task<bool> task, std::shared_ptr<std::optional<bool>> result)
{
    *result = co_await task;
}

ScanRun* startScan(PanelFixture& f, qint64 order = kOrder)
{
    // The caller owns the run; the tests wrap it in a unique_ptr at once.
    auto* run = new ScanRun;
    // The modal's task finishes only when the dialog closes, so it is started and left running.
    // Awaiting it here would block the test, which still has to advance the clock and press the
    // buttons.
    fireAndForget(keepOutcome(showScanWithPhoneModal(
                                  &f.window, *f.container, [run] { ++run->completed; }, order),
        run->result));
    return run;
}

// Looked up afresh at each use instead of being kept in a variable, because the dialog disappears
// when the scan completes or is cancelled and a stored pointer would dangle.
ScanQrModal* scanDialog() { return openDialogOf<ScanQrModal>(); }

// The polls the stand-in received for the order's sessions.
int pollCount(const PanelFixture& f, qint64 order = kOrder)
{
    // Tokens differ from session to session, so polls are recognised by prefix. The trailing slash
    // keeps out the sessions path itself, and the method test keeps out anything but GETs. Each
    // comparison adds 1 or 0.
    int gets = 0;
    for (const standin::HttpRequest& r : f.server.requests())
        gets += r.method == "GET" && r.path.startsWith(sessionsPath(order) + "/");
    return gets;
}

} // namespace

class TestReceiptOrderPanels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The theme belongs to the application, so it is applied once, before the first widget exists.
    // The scan test that checks the title's role and the screenshots run under it.
    void initTestCase() { AppTheme::apply(*qApp); }

    void theIndicatorCountsTheOrdersInstruments_data();
    void theIndicatorCountsTheOrdersInstruments();
    void theIndicatorSaysNothingOfAFailedLoad();
    void theIndicatorShowsTheDemoOrdersChips();

    void aUserOtherThanRootSendsNoEligibilityRequest();
    void theInstrumentsNeedTheirRightToBeRead_data();
    void theInstrumentsNeedTheirRightToBeRead();
    void anIneligibleOrderShowsNothing();
    void aFailedCheckPicksItsCard_data();
    void aFailedCheckPicksItsCard();
    void cancellingTheConfirmationSendsNothing();
    void confirmingRegularizesOnceWithoutWaitingForTheHost();
    void aRefusedRegularizationSaysWhy();
    void aLostRegularizationIsDoneOnce_data();
    void aLostRegularizationIsDoneOnce();

    void onlyOtherCategoriesOfferTheUpload();
    void ofTwoInvoicesTheFirstOpens();
    void aFailedListingShowsNothing();
    void anUploadSendsItsFourPartsThenShowsTheInvoice();
    void aLostUploadLeavesOneInvoice_data();
    void aLostUploadLeavesOneInvoice();
    void anotherFileAfterALostUpload_data();
    void anotherFileAfterALostUpload();
    void aBlankInvoiceNumberShowsNoNumber();
    void aFailedUploadGivesTheButtonBack();
    void anotherFileTypeIsRefused();

    void scanAnswersAreReadStrictly_data();
    void scanAnswersAreReadStrictly();
    void completedAtTheFirstPollClosesWithYes();
    void aHeldPollSendsNothingMore();
    void anExpiredSessionIsRenewed();
    void aLowerCaseStatusKeepsPolling();
    void cancellingDuringAPollIgnoresItsAnswer();
    void aFailedCreationIsRetried();
    void aLostCreationIsAskedAgainUnderItsKey_data();
    void aLostCreationIsAskedAgainUnderItsKey();
    void anEmptyPictureShowsTheErrorWithoutPolling();
    void theStandInCompletesAtTheThirdPoll();

    void screenshots_data();
    void screenshots();
};

// Each row gives the lines the search returns and the exact chips expected, in order: overdue
// first, then rejected, then pending cheques and pending bills. The chip for everything cleared
// appears only alone.
void TestReceiptOrderPanels::theIndicatorCountsTheOrdersInstruments_data()
{
    QTest::addColumn<QJsonArray>("lines");
    QTest::addColumn<QStringList>("chips");
    QTest::newRow("a cheque and two bills pending")
        << QJsonArray { line("CHECK", "PENDING", "UPCOMING"), line("TRAITE", "PENDING", "DUE_TODAY"),
               line("TRAITE", "PENDING", "UPCOMING") }
        << QStringList { "1 chèque en attente", "2 traites en attente" };
    // An overdue line that is still pending is counted twice: two lines are overdue, and the same
    // two also belong to the pending counts. Three lines thus give 2 late, 2 cheques pending and 1
    // bill pending.
    QTest::newRow("overdue and pending count in both")
        << QJsonArray { line("CHECK", "PENDING", "OVERDUE"), line("TRAITE", "PENDING", "OVERDUE"),
               line("CHECK", "PENDING", "UPCOMING") }
        << QStringList { "2 instruments en retard", "2 chèques en attente", "1 traite en attente" };
    // The late count follows the due status alone. The first cheque is cleared yet marked OVERDUE,
    // so it counts as late and not as pending, while the two rejected lines share one chip
    // whatever their payment type.
    QTest::newRow("one overdue, two rejected") << QJsonArray { line("CHECK", "CLEARED", "OVERDUE"),
        line("CHECK", "REJECTED", "REJECTED"), line("TRAITE", "REJECTED", "REJECTED") }
                                               << QStringList { "1 instrument en retard", "2 rejetés" };
    QTest::newRow("three cleared") << QJsonArray { line("CHECK", "CLEARED", "COMPLETED"),
        line("TRAITE", "CLEARED", "COMPLETED"), line("CHECK", "CLEARED", "COMPLETED") }
                                   << QStringList { "Tous les instruments encaissés" };
    // One rejection among three cleared instruments is enough to remove the "all cleared" chip,
    // and the cleared ones then get no chip of their own.
    QTest::newRow("three cleared and one rejected") << QJsonArray { line("CHECK", "CLEARED", "COMPLETED"),
        line("TRAITE", "CLEARED", "COMPLETED"), line("CHECK", "CLEARED", "COMPLETED"),
        line("CHECK", "REJECTED", "REJECTED") } << QStringList { "1 rejeté" };
    // The two fields spell the word differently, CANCELED for the status and CANCELLED for the due
    // status. Cancelled lines count nowhere, and a list made only of them doesn't pass for all
    // cleared.
    QTest::newRow("all cancelled") << QJsonArray { line("CHECK", "CANCELED", "CANCELLED"),
        line("TRAITE", "CANCELED", "CANCELLED") }
                                   << QStringList {};
    QTest::newRow("a status in lower case is not pending")
        << QJsonArray { line("CHECK", "pending", "UPCOMING") } << QStringList {};
    QTest::newRow("none") << QJsonArray {} << QStringList {};
}

void TestReceiptOrderPanels::theIndicatorCountsTheOrdersInstruments()
{
    QFETCH(QJsonArray, lines);
    QFETCH(QStringList, chips);
    PanelFixture f;
    f.server.answerWith("POST", kReminderSearch, standin::Answer::json(200, page(lines)));
    auto* indicator = f.host(new CheckTraiteIndicator(*f.container, kOrder));
    // Waits for the request and then for the end of loading. Some rows expect no chips, and before
    // the answer arrives the list is empty anyway, so comparing earlier would prove nothing for
    // them.
    QTRY_COMPARE(f.count(kReminderSearch, "POST"), 1);
    QTRY_VERIFY(!f.container->read(checkTraiteLinesByReceiptOrderProvider(kOrder)).isLoading());
    QCOMPARE(indicator->chipTexts(), chips);
    // With no chip to show, the indicator hides itself altogether instead of leaving an empty
    // strip in the page.
    QCOMPARE(indicator->isVisibleTo(&f.window), !chips.isEmpty());
}

// A failed search is silent: no chip, no visible indicator and no snackbar. The test waits for the
// provider to hold the error first, because an indicator still loading would look the same.
void TestReceiptOrderPanels::theIndicatorSaysNothingOfAFailedLoad()
{
    PanelFixture f;
    f.server.faults().add(standin::Fault {
        .method = "POST", .path = kReminderSearch, .kind = standin::FaultKind::status, .status = 500 });
    auto* indicator = f.host(new CheckTraiteIndicator(*f.container, kOrder));
    QTRY_VERIFY(f.container->read(checkTraiteLinesByReceiptOrderProvider(kOrder)).hasError());
    QVERIFY(!indicator->isVisibleTo(&f.window));
    QVERIFY(indicator->chipTexts().isEmpty());
    QCOMPARE(shownSnackbar(&f.window), QString());
}

void TestReceiptOrderPanels::theIndicatorShowsTheDemoOrdersChips()
{
    // The stand-in's orders 4 to 6: overdue and pending, all cleared, rejected and pending.
    PanelFixture f;
    auto* first = f.host(new CheckTraiteIndicator(*f.container, 4));
    auto* second = f.host(new CheckTraiteIndicator(*f.container, 5));
    auto* third = f.host(new CheckTraiteIndicator(*f.container, 6));
    QTRY_VERIFY(!third->chipTexts().isEmpty());
    QTRY_VERIFY(!first->chipTexts().isEmpty());
    QCOMPARE(first->chipTexts(),
        (QStringList { "1 instrument en retard", "1 chèque en attente", "1 traite en attente" }));
    QTRY_COMPARE(second->chipTexts(), QStringList { "Tous les instruments encaissés" });
    QCOMPARE(third->chipTexts(), (QStringList { "1 rejeté", "1 traite en attente" }));
}

void TestReceiptOrderPanels::theInstrumentsNeedTheirRightToBeRead_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("reads");
    QTest::newRow("administrator") << standin::demo::adminUser.toString() << QStringLiteral("ROLE_ADMIN")
                                   << true;
    // The manager buys but sees no supplier payments: the stand-in would refuse the search.
    QTest::newRow("manager") << standin::demo::managerUser.toString() << QStringLiteral("ROLE_MANAGER")
                             << false;
}

// The order's documents ask for its cheques and drafts only for a user who may read them.
void TestReceiptOrderPanels::theInstrumentsNeedTheirRightToBeRead()
{
    QFETCH(QString, user);
    QFETCH(QString, role);
    QFETCH(bool, reads);
    PanelFixture f;
    f.signInAs(user, { role });
    // Held as the detail page holds it.
    const ProviderSubscription held
        = f.container->listen(currentUserProvider, [](const AsyncValue<CurrentUser>&) {});
    // The rights must be known before the documents are shown, since they decide whether the
    // indicator is made at all.
    QTRY_VERIFY(f.container->read(currentUserProvider).hasValue());
    // Drops the requests made while signing in, so the counts and the search for 403 answers below
    // judge only what the documents themselves sent.
    f.server.clearLog();
    auto* documents = f.host(new ReceiptOrderDocuments(*f.container));
    documents->show(kOrder, false, std::nullopt);
    // The attachments are read by everyone: once they are, the search would have gone too.
    QTRY_VERIFY(
        f.count(kAttachments, "GET") >= 1 && f.server.requestsTo(kAttachments, "GET").last().status != 0);
    QTRY_COMPARE(f.count(kReminderSearch, "POST"), reads ? 1 : 0);
    // Without the right, the indicator must not exist at all. A hidden one would still have sent
    // the search, which the loop below would then find answered with 403.
    QCOMPARE(documents->findChild<CheckTraiteIndicator*>() != nullptr, reads);
    for (const standin::HttpRequest& request : f.server.requests())
        QVERIFY2(request.status != 403, qPrintable(request.path));
}

void TestReceiptOrderPanels::aUserOtherThanRootSendsNoEligibilityRequest()
{
    PanelFixture f;
    f.signInAsRoot(false);
    // The order is deliberately an eligible one. With an ineligible order the card would stay
    // hidden for root too, and the test would say nothing about the role.
    const qint64 id = f.orderWhere(true);
    auto* card = f.host(new HistoricalRegularizationCard(*f.container, id, {}));
    // Lets work queued by the card's construction run, so a request it had scheduled gets its
    // chance to be sent before the count is taken.
    QCoreApplication::processEvents();
    QVERIFY(!card->isVisibleTo(&f.window));
    QCOMPARE(f.count(eligibilityPath(id), "GET"), 0);
}

// Covers both answers for root in one window: the ineligible order's card asks once and stays
// hidden, while the eligible order's card shows its title and button. The second half shows that
// the first card is hidden because of the answer and not because of the sign-in.
void TestReceiptOrderPanels::anIneligibleOrderShowsNothing()
{
    PanelFixture f;
    f.signInAsRoot(true);
    const qint64 id = f.orderWhere(false);
    auto* card = f.host(new HistoricalRegularizationCard(*f.container, id, {}));
    QTRY_COMPARE(f.count(eligibilityPath(id), "GET"), 1);
    // The card is also hidden until the answer is in, so the check for a hidden card has to wait
    // for loading to end.
    QTRY_VERIFY(!f.container->read(historicalRegularizationEligibilityProvider(id)).isLoading());
    QVERIFY(!card->isVisibleTo(&f.window));

    // The eligible one offers the regularisation.
    const qint64 eligible = f.orderWhere(true);
    auto* offer = f.host(new HistoricalRegularizationCard(*f.container, eligible, {}));
    QTRY_VERIFY(shownChild<QPushButton>(offer, "historicalRegularizationButton"));
    QCOMPARE(labelText(offer, "historicalRegularizationCardTitle"),
        QStringLiteral("Régularisation historique détectée."));
}

void TestReceiptOrderPanels::aFailedCheckPicksItsCard_data()
{
    // The fault kind travels as an int and is cast back when the fault is built.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("retry");
    QTest::newRow("403") << int(standin::FaultKind::status) << 403 << "Régularisation historique indisponible"
                         << "Vous n'avez pas les droits nécessaires pour vérifier cette régularisation."
                         << true;
    QTest::newRow("500") << int(standin::FaultKind::status) << 500
                         << "Impossible de vérifier la régularisation historique"
                         << "Une erreur est survenue lors de la vérification. Réessayez plus tard." << false;
}

// The status decides which card appears: a 403 gets its own wording and a retry button, a 500 a
// general message without one. In the 403 row the fault applies to a single request, so the retry
// is the second GET, gets the real answer and turns the card into the offer.
void TestReceiptOrderPanels::aFailedCheckPicksItsCard()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, retry);
    PanelFixture f;
    f.signInAsRoot(true);
    const qint64 id = f.orderWhere(true);
    f.server.faults().add(standin::Fault { .method = "GET",
        .path = eligibilityPath(id),
        .kind = standin::FaultKind(kind),
        .status = status,
        // The network layer sends a GET whose connection closed once more by itself.
        .times = kind == int(standin::FaultKind::drop) ? 2 : 1 });
    auto* card = f.host(new HistoricalRegularizationCard(*f.container, id, {}));
    QTRY_COMPARE(labelText(card, "historicalRegularizationIssueTitle"), title);
    QCOMPARE(labelText(card, "historicalRegularizationIssueText"), text);
    QPushButton* again = shownChild<QPushButton>(card, "historicalRegularizationRetry");
    QCOMPARE(again != nullptr, retry);
    // The row without a retry button ends here, having nothing to press.
    if (!again)
        return;
    // Asked again, now answered: the offer.
    again->click();
    QTRY_COMPARE(f.count(eligibilityPath(id), "GET"), 2);
    QTRY_VERIFY(shownChild<QPushButton>(card, "historicalRegularizationButton"));
}

// Saying no must leave everything as it was: no POST goes out, and the card still offers its
// button for a later attempt.
void TestReceiptOrderPanels::cancellingTheConfirmationSendsNothing()
{
    PanelFixture f;
    f.signInAsRoot(true);
    const qint64 id = f.orderWhere(true);
    auto* card = f.host(new HistoricalRegularizationCard(*f.container, id, {}));
    QPushButton* button = nullptr;
    // QTRY_VERIFY evaluates its expression again until it holds, so the assignment inside it is
    // repeated and leaves the pointer to the button that finally appeared. The inner parentheses
    // mark the assignment as intended.
    QTRY_VERIFY((button = shownChild<QPushButton>(card, "historicalRegularizationButton")));
    button->click();
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = confirmation()));
    dialog->findChild<QPushButton*>("historicalRegularizationConfirm_cancel")->click();
    QTRY_VERIFY(!confirmation());
    // A count of zero means something only once anything already on its way has arrived, so
    // outstanding traffic is waited for before the POSTs are counted.
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(f.count(regularizationPath(id), "POST"), 0);
    QVERIFY(shownChild<QPushButton>(card, "historicalRegularizationButton"));
}

void TestReceiptOrderPanels::confirmingRegularizesOnceWithoutWaitingForTheHost()
{
    PanelFixture f;
    f.signInAsRoot(true);
    const qint64 id = f.orderWhere(true);
    // Keeps the host's callback suspended for as long as the test likes. The card must announce
    // success and refresh itself while this is still open, which shows that it starts the callback
    // without waiting for its end.
    auto hostDone = std::make_shared<Completion>();
    int started = 0;
    bool ended = false;
    // The captures live in the lambda object, not in the coroutine's frame. As the body suspends
    // at the wait and touches its captures afterwards, the stored callback has to stay alive until
    // hostDone is completed.
    auto* card = f.host(
        new HistoricalRegularizationCard(*f.container, id, [&started, &ended, hostDone]() -> QCoro::Task<> {
            ++started;
            co_await hostDone->wait();
            ended = true;
        }));
    QPushButton* button = nullptr;
    QTRY_VERIFY((button = shownChild<QPushButton>(card, "historicalRegularizationButton")));
    button->click();
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = confirmation()));
    dialog->findChild<QPushButton*>("historicalRegularizationConfirm_confirm")->click();

    // The success message is already on screen while the callback has started but not ended. Had
    // the card awaited its host, this line would time out, because hostDone is completed only
    // further down.
    QTRY_COMPARE(shownSnackbar(&f.window), HistoricalRegularizationCard::kDone);
    QCOMPARE(started, 1);
    QVERIFY(!ended);
    const QList<standin::HttpRequest> posts = f.server.requestsTo(regularizationPath(id), "POST");
    QCOMPARE(posts.size(), 1);
    // The order is named by the path alone, and the POST carries no body.
    QVERIFY(posts.first().body.isEmpty());
    // Asked again: no longer eligible, the card goes.
    QTRY_COMPARE(f.count(eligibilityPath(id), "GET"), 2);
    QTRY_VERIFY(!card->isVisibleTo(&f.window));
    hostDone->complete();
    // Checked with no event loop in between, so the test counts on complete() resuming the waiting
    // callback before it returns.
    QVERIFY(ended);
    QCOMPARE(f.count(regularizationPath(id), "POST"), 1);
}

// A 409 carries a reason from the server, and the card shows it after its own prefix. The host's
// callback must not start, since nothing was regularised. Two eligibility reads are expected in
// all: the one that showed the offer and the one made after the refusal.
void TestReceiptOrderPanels::aRefusedRegularizationSaysWhy()
{
    PanelFixture f;
    f.signInAsRoot(true);
    const qint64 id = f.orderWhere(true);
    int started = 0;
    auto* card = f.host(new HistoricalRegularizationCard(*f.container, id, [&started]() -> QCoro::Task<> {
        ++started;
        co_return;
    }));
    f.server.answerWith("POST", regularizationPath(id),
        standin::Answer::problem(409, QStringLiteral("Conflict"),
            QStringLiteral("Ce bon d'entrée a déjà un règlement fournisseur.")));
    QPushButton* button = nullptr;
    QTRY_VERIFY((button = shownChild<QPushButton>(card, "historicalRegularizationButton")));
    button->click();
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = confirmation()));
    dialog->findChild<QPushButton*>("historicalRegularizationConfirm_confirm")->click();
    QTRY_COMPARE(shownSnackbar(&f.window),
        HistoricalRegularizationCard::kFailurePrefix
            + QStringLiteral("Ce bon d'entrée a déjà un règlement fournisseur."));
    QCOMPARE(started, 0);
    // A refusal as done is settled by one read of the eligibility; still eligible, the offer stays.
    QCOMPARE(f.count(eligibilityPath(id), "GET"), 2);
    QTRY_VERIFY(shownChild<QPushButton>(card, "historicalRegularizationButton")->isEnabled());
}

// The regularisation's answer lost: the eligibility read back says it is done (once), or, unread,
// the retry goes under the same key and the server does it once.
void TestReceiptOrderPanels::aLostRegularizationIsDoneOnce_data()
{
    // Only the plain row finishes with one POST, since the eligibility read back settles it. The
    // other two leave the outcome unconfirmed, need a second press, and so end with two POSTs
    // under one key.
    QTest::addColumn<bool>("readBackLost");
    QTest::addColumn<bool>("refusedFirst"); // a 503 before the route ran, then the card made again
    QTest::newRow("read back") << false << false;
    QTest::newRow("read-back lost: the retry, same key") << true << false;
    QTest::newRow("a 503 before it, the card made again: same key") << false << true;
}

void TestReceiptOrderPanels::aLostRegularizationIsDoneOnce()
{
    QFETCH(bool, readBackLost);
    QFETCH(bool, refusedFirst);
    PanelFixture f;
    f.signInAsRoot(true);
    const qint64 id = f.orderWhere(true);
    int started = 0;
    // Builds an identical card each time, with the same order and the same counter, so that a card
    // made again can be compared with the first and the callback is counted across both.
    const auto made = [&] {
        return f.host(new HistoricalRegularizationCard(*f.container, id, [&started]() -> QCoro::Task<> {
            ++started;
            co_return;
        }));
    };
    HistoricalRegularizationCard* card = made();
    QPushButton* button = nullptr;
    QTRY_VERIFY((button = shownChild<QPushButton>(card, "historicalRegularizationButton")));
    // Added only after the button is shown. A reset loses the answer after the server has done the
    // work, while the 503 stands for a refusal before the route ran; the status value matters only
    // for the latter.
    f.server.faults().add(standin::Fault { .method = "POST",
        .path = regularizationPath(id),
        .kind = refusedFirst ? standin::FaultKind::status : standin::FaultKind::reset,
        .status = 503 });
    // The first eligibility read has already succeeded, since the button is visible, so this fault
    // falls on the read made after the lost answer. Added any earlier, it would hit the card's
    // first check and no offer would appear.
    if (readBackLost)
        f.server.faults().add(standin::Fault { .method = "GET",
            .path = eligibilityPath(id),
            .kind = standin::FaultKind::status,
            .status = 503 });
    // The button is captured by reference because it may belong to another card by the second
    // press. A failed wait inside the lambda leaves the lambda only.
    const auto press = [&] {
        button->click();
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = confirmation()));
        dialog->findChild<QPushButton*>("historicalRegularizationConfirm_confirm")->click();
    };
    press();
    if (readBackLost || refusedFirst) {
        QTRY_VERIFY(shownSnackbar(&f.window).contains(QStringLiteral("n'est pas confirmée : réessayez")));
        QCOMPARE(started, 0);
        // The button is disabled while the outcome is being settled, and a click on a disabled
        // button does nothing, so the second press has to wait for it.
        QTRY_VERIFY(button->isEnabled());
        if (refusedFirst) {
            // Deleting the card destroys its button as well, so the pointer is set again from the
            // new card before it is used. Since the second POST must still carry the first key,
            // that key has to be kept somewhere that outlives the card.
            delete card;
            card = made();
            QTRY_VERIFY((button = shownChild<QPushButton>(card, "historicalRegularizationButton")));
        }
        press();
    }
    QTRY_COMPARE(shownSnackbar(&f.window), HistoricalRegularizationCard::kDone);
    // Two POSTs may have gone out, but the host is told once, at the confirmed success.
    QCOMPARE(started, 1);
    const QList<standin::HttpRequest> posts = f.server.requestsTo(regularizationPath(id), "POST");
    QCOMPARE(posts.size(), readBackLost || refusedFirst ? 2 : 1);
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
    QTRY_VERIFY(!card->isVisibleTo(&f.window));
}

// A delivery note and a document with no category at all are both attached to the order, yet
// neither counts as its invoice. The card therefore offers the upload and shows no caption.
void TestReceiptOrderPanels::onlyOtherCategoriesOfferTheUpload()
{
    PanelFixture f;
    f.seed(QStringLiteral("bon-livraison.pdf"), QStringLiteral("DELIVERY_NOTE"));
    f.seed(QStringLiteral("photo.png"), std::nullopt);
    auto* card = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, QStringLiteral("F-1")));
    QTRY_VERIFY(shownChild<QPushButton>(card, "supplierInvoiceAdd"));
    QVERIFY(!card->invoice());
    QCOMPARE(labelText(card, "supplierInvoiceCaption"), QString());
}

void TestReceiptOrderPanels::ofTwoInvoicesTheFirstOpens()
{
    PanelFixture f;
    // A document of another category is filed before both invoices, so a card that simply took the
    // first attachment would open the wrong file. Of the two invoices, the one filed first is
    // expected.
    f.seed(QStringLiteral("autre.pdf"), QStringLiteral("OTHER"));
    f.seed(QStringLiteral("facture-1.pdf"), QStringLiteral("SUPPLIER_INVOICE"));
    f.seed(QStringLiteral("facture-2.pdf"), QStringLiteral("SUPPLIER_INVOICE"));
    auto* card = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, QStringLiteral("F2025-77")));
    QPushButton* view = nullptr;
    QTRY_VERIFY((view = shownChild<QPushButton>(card, "supplierInvoiceView")));
    QCOMPARE(labelText(card, "supplierInvoiceCaption"), QStringLiteral("Facture fournisseur"));
    QCOMPARE(labelText(card, "supplierInvoiceNumber"), QStringLiteral("N° F2025-77"));
    view->click();
    QTRY_COMPARE(f.opener.opened, QStringList { "facture-1.pdf" });
}

// When the listing fails the card can't know whether an invoice exists. It shows nothing, not even
// the upload button, so the user isn't invited to file a second one.
void TestReceiptOrderPanels::aFailedListingShowsNothing()
{
    PanelFixture f;
    f.server.faults().add(standin::Fault {
        .method = "GET", .path = kAttachments, .kind = standin::FaultKind::status, .status = 500 });
    auto* card = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, std::nullopt));
    QTRY_COMPARE(f.count(kAttachments, "GET"), 1);
    // The count reaches 1 as soon as the request is logged, before the page has handled its
    // answer. This waits for the answer to be taken, so the card is judged on the failure and not
    // on its loading state.
    QVERIFY(f.answersTaken());
    QVERIFY(!card->isVisibleTo(&f.window));
    QVERIFY(!shownChild<QPushButton>(card, "supplierInvoiceAdd"));
}

void TestReceiptOrderPanels::anUploadSendsItsFourPartsThenShowsTheInvoice()
{
    PanelFixture f;
    // The spaces around the number are deliberate: the card trims it, and " F-88 " is shown as "N°
    // F-88" at the end of the test.
    auto* card = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, QStringLiteral(" F-88 ")));
    QPushButton* add = nullptr;
    QTRY_VERIFY((add = shownChild<QPushButton>(card, "supplierInvoiceAdd")));
    // The upper-case extension has to be accepted, and the name must reach the server with its
    // case unchanged.
    f.picker.next = PickedFile { QStringLiteral("Facture.JPEG"), QByteArray("jpeg bytes") };
    add->click();
    QTRY_VERIFY(shownChild<QPushButton>(card, "supplierInvoiceView"));
    const QList<standin::HttpRequest> uploads = f.server.requestsTo(kAttachments, "POST");
    QCOMPARE(uploads.size(), 1);
    const QList<standin::FormPart> parts = standin::formParts(uploads.first());
    QStringList names;
    for (const standin::FormPart& part : parts)
        names << part.name;
    // The order of the parts doesn't matter to the test, so the names are sorted before being
    // compared. The exact list also catches a fifth part.
    names.sort();
    QCOMPARE(names, (QStringList { "category", "entityId", "entityType", "file" }));
    QCOMPARE(standin::formPart(parts, "entityType")->data, QByteArray("RECEIPT_ORDER"));
    QCOMPARE(standin::formPart(parts, "entityId")->data, QByteArray::number(kOrder));
    QCOMPARE(standin::formPart(parts, "category")->data, QByteArray("SUPPLIER_INVOICE"));
    QCOMPARE(standin::formPart(parts, "file")->fileName, std::optional<QString>("Facture.JPEG"));
    QCOMPARE(standin::formPart(parts, "file")->data, QByteArray("jpeg bytes"));
    // One listing when the card appeared and one after the upload; the invoice on display comes
    // from the second.
    QCOMPARE(f.count(kAttachments, "GET"), 2);
    QCOMPARE(labelText(card, "supplierInvoiceCaption"), QStringLiteral("Facture fournisseur"));
    QCOMPARE(labelText(card, "supplierInvoiceNumber"), QStringLiteral("N° F-88"));
}

// In the first row the lost upload is found by reading the documents again, so one POST is enough.
// In the other two the card can't confirm it, and the user presses again with the same file, which
// makes two POSTs.
void TestReceiptOrderPanels::aLostUploadLeavesOneInvoice_data()
{
    QTest::addColumn<standin::FaultKind>("kind");
    QTest::addColumn<bool>("readBackLost"); // the documents cannot be read after the lost answer
    QTest::newRow("answer lost, found among the documents") << standin::FaultKind::reset << false;
    QTest::newRow("answer lost, documents unread: the same file again") << standin::FaultKind::reset << true;
    QTest::newRow("refused with 503 before it: the same file again") << standin::FaultKind::status << false;
}

void TestReceiptOrderPanels::aLostUploadLeavesOneInvoice()
{
    QFETCH(standin::FaultKind, kind);
    QFETCH(bool, readBackLost);
    PanelFixture f;
    auto* card = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, QStringLiteral("F-9")));
    QPushButton* add = nullptr;
    QTRY_VERIFY((add = shownChild<QPushButton>(card, "supplierInvoiceAdd")));
    f.server.faults().add(
        standin::Fault { .method = "POST", .path = kAttachments, .kind = kind, .status = 503 });
    // As the upload button is already visible, the first listing is over and this fault hits the
    // reading that follows the lost answer.
    if (readBackLost)
        f.server.faults().add(standin::Fault {
            .method = "GET", .path = kAttachments, .kind = standin::FaultKind::status, .status = 503 });
    const PickedFile file { QStringLiteral("facture.pdf"), QByteArray("%PDF-1.4 F-9") };
    f.picker.next = file;
    add->click();
    if (kind == standin::FaultKind::status || readBackLost) {
        QTRY_VERIFY(shownSnackbar(&f.window).contains(QStringLiteral("n'est pas confirmé")));
        QTRY_VERIFY(add->isEnabled());
        // The same name and the same bytes are picked again, which is what makes the second press
        // a repeat of the first upload and not a new document.
        f.picker.next = file;
        add->click();
    }
    QTRY_VERIFY(shownChild<QPushButton>(card, "supplierInvoiceView"));
    const QList<standin::HttpRequest> uploads = f.server.requestsTo(kAttachments, "POST");
    QCOMPARE(uploads.size(), kind == standin::FaultKind::reset && !readBackLost ? 1 : 2);
    QVERIFY(!uploads.first().header("Idempotency-Key").isEmpty());
    // A repeat must be the same request down to its bytes, as compared below. A multipart body
    // built anew with another boundary would differ under the same key. In the row with one
    // upload, first and last are the same request and the comparison holds trivially.
    QCOMPARE(uploads.last().header("Idempotency-Key"), uploads.first().header("Idempotency-Key"));
    int invoices = 0;
    for (const standin::AttachmentBook::Version& stored :
        f.server.book<standin::AttachmentBook>().latestOf(QStringLiteral("RECEIPT_ORDER"), kOrder))
        invoices += stored.category == QStringLiteral("SUPPLIER_INVOICE");
    QCOMPARE(invoices, 1);
    QCOMPARE(card->invoice()->fileName, file.name);
    QCOMPARE(uploads.last().body, uploads.first().body); // the same bytes, boundary and all
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

void TestReceiptOrderPanels::anotherFileAfterALostUpload_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first upload
    QTest::addColumn<bool>("cardAgain"); // the card made again (the editor reopened) in between
    QTest::addColumn<int>("answer"); // to "secondWrite": 1 yes, 0 no
    // Each fault is written as method, path and effect, and parsed in the test. The pair loses the
    // upload's answer and then refuses the listing, so the first file's fate stays unknown to the
    // card.
    const QStringList lostUnread { QStringLiteral("POST %1 reset").arg(kAttachments),
        QStringLiteral("GET %1 status=503").arg(kAttachments) };
    QTest::newRow("lost and unread, asked, yes: both filed") << lostUnread << false << 1;
    QTest::newRow("lost and unread, asked, no: the first file stays alone") << lostUnread << false << 0;
    QTest::newRow("a 503 before it, the card made again: the first file goes, asked, no")
        << QStringList { QStringLiteral("POST %1 status=503").arg(kAttachments) } << true << 0;
}

// An upload whose outcome stayed unknown, then another file: the first file goes again under its
// key, the same bytes, whichever card of the order sends it; filed, the card asks before filing the
// other one too.
void TestReceiptOrderPanels::anotherFileAfterALostUpload()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, cardAgain);
    QFETCH(int, answer);
    PanelFixture f;
    auto* card = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, QStringLiteral("F-9")));
    QPushButton* add = nullptr;
    QTRY_VERIFY((add = shownChild<QPushButton>(card, "supplierInvoiceAdd")));
    // The parsed result is dereferenced without a check, so every text in the data rows must be a
    // valid fault.
    for (const QString& fault : faults)
        f.server.faults().add(*standin::Fault::parse(fault));
    f.picker.next = PickedFile { QStringLiteral("facture.pdf"), QByteArray("%PDF-1.4 F-9") };
    add->click();
    QTRY_VERIFY(shownSnackbar(&f.window).contains(QStringLiteral("n'est pas confirmé")));
    QTRY_VERIFY(add->isEnabled());
    if (cardAgain) {
        delete card;
        card = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, QStringLiteral("F-9")));
        QTRY_VERIFY((add = shownChild<QPushButton>(card, "supplierInvoiceAdd")));
    }
    f.picker.next = PickedFile { QStringLiteral("autre.pdf"), QByteArray("%PDF-1.4 autre") };
    add->click();
    QDialog* ask = nullptr;
    // The question comes only once the first file has been sent again and is known to be filed.
    // That is why its text names "facture.pdf" as saved and "autre.pdf" as the one still to
    // decide.
    QTRY_VERIFY((ask = secondWriteDialog()));
    QCOMPARE(ask->findChild<QLabel*>("secondWrite_text")->text(),
        QStringLiteral("La facture « facture.pdf » est enregistrée. Enregistrer aussi « autre.pdf » ?"));
    QTest::mouseClick(
        ask->findChild<QPushButton*>(answer ? "secondWrite_confirm" : "secondWrite_cancel"), Qt::LeftButton);
    QTRY_VERIFY(shownChild<QPushButton>(card, "supplierInvoiceView"));
    // With yes, three POSTs: the first file, its repeat, then the other file. With no, only the
    // first two, and the second file never leaves the machine.
    QTRY_COMPARE(f.server.requestsTo(kAttachments, "POST").size(), answer ? 3 : 2);
    QStringList filed;
    for (const standin::AttachmentBook::Version& stored :
        f.server.book<standin::AttachmentBook>().latestOf(QStringLiteral("RECEIPT_ORDER"), kOrder))
        if (stored.category == QStringLiteral("SUPPLIER_INVOICE"))
            filed << stored.fileName;
    filed.sort();
    QCOMPARE(filed, answer ? QStringList({ "autre.pdf", "facture.pdf" }) : QStringList({ "facture.pdf" }));
    // Even when both are filed, the card shows the first file, in keeping with the rule that the
    // first invoice is the one displayed.
    QCOMPARE(card->invoice()->fileName, QStringLiteral("facture.pdf"));
    // Maps each idempotency key to the body sent under it. A key seen again must come with
    // identical bytes, so three uploads give two keys (the first file's, used twice, and the
    // other's), and two uploads give one.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& r : f.server.requestsTo(kAttachments, "POST")) {
        const QByteArray key = r.header("Idempotency-Key");
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == r.body, key.constData());
        bodies.insert(key, r.body);
    }
    QCOMPARE(bodies.size(), answer ? 2 : 1);
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

void TestReceiptOrderPanels::aBlankInvoiceNumberShowsNoNumber()
{
    PanelFixture f;
    f.seed(QStringLiteral("facture.pdf"), QStringLiteral("SUPPLIER_INVOICE"));
    auto* card = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, QStringLiteral("   ")));
    QTRY_COMPARE(labelText(card, "supplierInvoiceCaption"), QStringLiteral("Facture fournisseur"));
    // A number made only of spaces hides the line entirely; showing "N°" with nothing after it
    // would be the result of testing for emptiness before trimming.
    QVERIFY(!shownChild<QLabel>(card, "supplierInvoiceNumber"));
}

void TestReceiptOrderPanels::aFailedUploadGivesTheButtonBack()
{
    PanelFixture f;
    auto* card = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, std::nullopt));
    QPushButton* add = nullptr;
    QTRY_VERIFY((add = shownChild<QPushButton>(card, "supplierInvoiceAdd")));
    // Keeps the upload unanswered so that the state in between can be examined: the card says it
    // is uploading and its button is disabled.
    f.server.holdAnswers("POST", kAttachments);
    f.picker.next = PickedFile { QStringLiteral("facture.pdf"), QByteArray("%PDF-1.4") };
    add->click();
    QTRY_COMPARE(f.server.heldCount(), 1);
    // While it is sent, a second press is impossible.
    QVERIFY(card->isUploading());
    QVERIFY(!add->isEnabled());
    // Qt ignores click() on a disabled button, so the file picker must still have been asked only
    // once.
    add->click();
    QCOMPARE(f.picker.asked, 1);
    f.server.releaseHeld(standin::Answer::problem(
        413, QStringLiteral("Payload Too Large"), QStringLiteral("Le fichier dépasse la taille autorisée.")));
    QTRY_VERIFY(add->isEnabled());
    QCOMPARE(shownSnackbar(&f.window), QStringLiteral("Le fichier dépasse la taille autorisée."));
    QVERIFY(!card->isUploading());
    // A 413 is a definite answer, unlike a lost one, so the card doesn't read the documents again.
    // The single GET is the listing made when it appeared.
    QCOMPARE(f.count(kAttachments, "GET"), 1);
}

// The name filter only guides the picker, and the fake one returns whatever it is given, as a user
// might by typing a name. The card has to check the extension itself, before anything is sent.
void TestReceiptOrderPanels::anotherFileTypeIsRefused()
{
    PanelFixture f;
    QCOMPARE(SupplierInvoiceDocumentCard::nameFilter(),
        QStringLiteral("Documents (*.pdf *.png *.jpg *.jpeg *.webp *.jfif)"));
    auto* card = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, std::nullopt));
    QPushButton* add = nullptr;
    QTRY_VERIFY((add = shownChild<QPushButton>(card, "supplierInvoiceAdd")));
    f.picker.next = PickedFile { QStringLiteral("notes.txt"), QByteArray("texte") };
    add->click();
    QTRY_VERIFY(shownSnackbar(&f.window).startsWith(QStringLiteral("Ce type de fichier n'est pas accepté")));
    QCOMPARE(f.count(kAttachments, "POST"), 0);
    QVERIFY(add->isEnabled());
}

// An unfamiliar or null status is tolerated and read as unknown, while a value of the wrong JSON
// type is an error. In the failing rows the status column is only a filler and is never compared.
void TestReceiptOrderPanels::scanAnswersAreReadStrictly_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("status");
    QTest::newRow("completed") << QByteArray(R"({"status":"COMPLETED","attachmentId":12})") << false
                               << int(ScanSessionStatus::completed);
    QTest::newRow("lower case") << QByteArray(R"({"status":"completed"})") << false
                                << int(ScanSessionStatus::unknown);
    QTest::newRow("null status") << QByteArray(R"({"status":null,"attachmentId":null})") << false
                                 << int(ScanSessionStatus::unknown);
    QTest::newRow("status as a number") << QByteArray(R"({"status":3})") << true << 0;
    QTest::newRow("attachment id as text")
        << QByteArray(R"({"status":"PENDING","attachmentId":"12"})") << true << 0;
}

void TestReceiptOrderPanels::scanAnswersAreReadStrictly()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    QFETCH(int, status);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ScanSessionPollResult::fromJson(object));
        return;
    }
    QCOMPARE(int(ScanSessionPollResult::fromJson(object).status), status);

    // Independent of the row, and run for each one that parses. A numeric token becomes text, 42
    // giving "42", and an object in place of the upload address doesn't make the reading fail,
    // whereas an array as status does.
    const ScanSession session = ScanSession::fromJson(
        QJsonDocument::fromJson(R"({"token":42,"qrCodePngBase64":"aGk=","uploadUrl":{},"status":"EXPIRED"})")
            .object());
    QCOMPARE(session.token, QStringLiteral("42"));
    QCOMPARE(session.status, ScanSessionStatus::expired);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError,
        ScanSession::fromJson(QJsonDocument::fromJson(R"({"token":"t","status":[]})").object()));
}

void TestReceiptOrderPanels::completedAtTheFirstPollClosesWithYes()
{
    PanelFixture f;
    f.server.answerWith("GET", sessionsPath(kOrder) + "/{token}",
        standin::Answer::json(200, QJsonObject { { "status", "COMPLETED" }, { "attachmentId", 3 } }));
    std::unique_ptr<ScanRun> run(startScan(f));
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::session);
    QCOMPARE(f.count(sessionsPath(kOrder), "POST"), 1);
    QVERIFY(f.server.requestsTo(sessionsPath(kOrder), "POST").first().body.isEmpty());
    // Its title reads as a dialog's title, not as a grey line.
    const QList<QLabel*> labels = scanDialog()->findChildren<QLabel*>();
    const auto title = std::find_if(labels.begin(), labels.end(),
        [](const QLabel* l) { return l->text() == QStringLiteral("Scanner un document"); });
    // Must hold before the iterator is dereferenced for the role check below.
    QVERIFY(title != labels.end());
    QCOMPARE(roleOf(*title), Role::dialogTitle);
    // Marks the exact boundary of the polling interval: at 1999 ms nothing may have been sent, and
    // one more millisecond, 2000 in all, brings the first poll.
    f.scheduler.advance(1999ms);
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(pollCount(f), 0);
    QCOMPARE(run->completed, 0);
    f.scheduler.advance(1ms);
    QTRY_VERIFY(run->result->has_value());
    QCOMPARE(**run->result, true);
    QCOMPARE(run->completed, 1);
    QVERIFY(!scanDialog());
    // Ten more seconds would be five intervals. The counts must stay at one poll and one
    // completion, which shows that the timer stopped along with the dialog.
    f.scheduler.advance(10s);
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(pollCount(f), 1);
    QCOMPARE(run->completed, 1);
}

// At most one poll may be outstanding. The first goes out at 2 s and is held, so the tick at 4 s,
// passed while advancing to 5 s, sends nothing. Once the answer is released and taken, the tick at
// 6 s sends the second.
void TestReceiptOrderPanels::aHeldPollSendsNothingMore()
{
    PanelFixture f;
    const QString polls = sessionsPath(kOrder) + "/{token}";
    f.server.holdAnswers("GET", polls);
    std::unique_ptr<ScanRun> run(startScan(f));
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::session);
    f.scheduler.advance(2s);
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.scheduler.advance(2s);
    f.scheduler.advance(1s);
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(pollCount(f), 1);
    f.server.releaseHeld(standin::Answer::json(200, QJsonObject { { "status", "PENDING" } }));
    // The next tick polls only once the page took this answer: a busy machine takes longer.
    QVERIFY(f.answersTaken());
    f.scheduler.advance(1s);
    QTRY_COMPARE(f.server.heldCount(), 1);
    QCOMPARE(pollCount(f), 2);
    // The second poll is still held when the user cancels, and the dialog must end with false
    // without waiting for it.
    scanDialog()->findChild<QPushButton*>("scanCancel")->click();
    QTRY_VERIFY(run->result->has_value());
    QCOMPARE(**run->result, false);
}

void TestReceiptOrderPanels::anExpiredSessionIsRenewed()
{
    PanelFixture f;
    f.server.answerWith("GET", sessionsPath(kOrder) + "/{token}",
        standin::Answer::json(200, QJsonObject { { "status", "EXPIRED" } }));
    std::unique_ptr<ScanRun> run(startScan(f));
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::session);
    f.scheduler.advance(2s);
    QTRY_COMPARE(scanDialog()->view(), ScanQrModal::View::expired);
    QVERIFY(!scanDialog()->isPolling());
    // Collects the paths instead of a count, because the token at the end of each path shows which
    // session was polled.
    const auto pollPaths = [&f] {
        QStringList paths;
        for (const standin::HttpRequest& r : f.server.requests())
            if (r.method == "GET" && r.path.startsWith(sessionsPath(kOrder) + "/"))
                paths << r.path;
        return paths;
    };
    // Three further intervals pass with no new poll: an expired session stops the timer until the
    // user asks for another.
    f.scheduler.advance(6s);
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(pollPaths().size(), 1);

    shownChild<QPushButton>(scanDialog(), "scanRenew")->click();
    QTRY_COMPARE(f.count(sessionsPath(kOrder), "POST"), 2);
    // Another session asked for: another key.
    const QList<standin::HttpRequest> asked = f.server.requestsTo(sessionsPath(kOrder), "POST");
    // With the first key again, the server would take the request for a repeat and could give back
    // the session that has expired.
    QVERIFY(asked.at(1).header("Idempotency-Key") != asked.at(0).header("Idempotency-Key"));
    QTRY_COMPARE(scanDialog()->view(), ScanQrModal::View::session);
    // Polling starts over for the new session, first after another full interval, and the
    // differing path shows that the new token is in use.
    f.scheduler.advance(2s);
    QTRY_COMPARE(pollPaths().size(), 2);
    QVERIFY(pollPaths().at(0) != pollPaths().at(1));
    scanDialog()->findChild<QPushButton*>("scanCancel")->click();
    QTRY_VERIFY(run->result->has_value());
}

// A status in lower case is read as unknown, and unknown is neither an end nor an error. The
// dialog stays open and asks again at each tick, without reporting a completion.
void TestReceiptOrderPanels::aLowerCaseStatusKeepsPolling()
{
    PanelFixture f;
    const QString polls = sessionsPath(kOrder) + "/{token}";
    f.server.answerWith("GET", polls, standin::Answer::json(200, QJsonObject { { "status", "completed" } }));
    std::unique_ptr<ScanRun> run(startScan(f));
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::session);
    for (int tick = 1; tick <= 3; ++tick) {
        f.scheduler.advance(2s);
        QTRY_COMPARE(pollCount(f), tick);
        // The next tick would be skipped if this poll were still outstanding, so each round waits
        // for its answer before the clock moves on.
        QTRY_VERIFY(!f.inFlight->count);
    }
    QVERIFY(scanDialog());
    QCOMPARE(run->completed, 0);
    scanDialog()->findChild<QPushButton*>("scanCancel")->click();
    QTRY_VERIFY(run->result->has_value());
}

void TestReceiptOrderPanels::cancellingDuringAPollIgnoresItsAnswer()
{
    PanelFixture f;
    // Holding the poll makes it possible to cancel while it is under way. A COMPLETED answer then
    // arrives after the user has already said no.
    f.server.holdAnswers("GET", sessionsPath(kOrder) + "/{token}");
    std::unique_ptr<ScanRun> run(startScan(f));
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::session);
    f.scheduler.advance(2s);
    QTRY_COMPARE(f.server.heldCount(), 1);
    scanDialog()->findChild<QPushButton*>("scanCancel")->click();
    QTRY_VERIFY(run->result->has_value());
    QCOMPARE(**run->result, false);
    f.server.releaseHeld(standin::Answer::json(200, QJsonObject { { "status", "COMPLETED" } }));
    // Waits until the late answer has been delivered. Only then does a completion count of 0 show
    // that it was ignored and not merely still to come.
    QTRY_VERIFY(!f.inFlight->count);
    f.scheduler.advance(4s);
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(run->completed, 0);
    QCOMPARE(pollCount(f), 1);
}

// A failed creation leaves the dialog open on its error view, with no timer running as there is no
// session to poll. Retrying sends a second POST, and polling begins only once that one has
// succeeded.
void TestReceiptOrderPanels::aFailedCreationIsRetried()
{
    PanelFixture f;
    f.server.faults().add(standin::Fault {
        .method = "POST", .path = sessionsPath(kOrder), .kind = standin::FaultKind::status, .status = 500 });
    std::unique_ptr<ScanRun> run(startScan(f));
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::error);
    QVERIFY(!scanDialog()->isPolling());
    shownChild<QPushButton>(scanDialog(), "scanRetry")->click();
    QTRY_COMPARE(scanDialog()->view(), ScanQrModal::View::session);
    QCOMPARE(f.count(sessionsPath(kOrder), "POST"), 2);
    QVERIFY(scanDialog()->isPolling());
    scanDialog()->findChild<QPushButton*>("scanCancel")->click();
    QTRY_VERIFY(run->result->has_value());
}

void TestReceiptOrderPanels::aLostCreationIsAskedAgainUnderItsKey_data()
{
    QTest::addColumn<standin::FaultKind>("kind");
    QTest::addColumn<bool>("reopened"); // the dialog closed and opened again instead of "Réessayer"
    QTest::newRow("answer lost after the session was opened") << standin::FaultKind::reset << false;
    QTest::newRow("answer unreadable") << standin::FaultKind::malformed << false;
    QTest::newRow("refused with 503 before it") << standin::FaultKind::status << false;
    QTest::newRow("answer lost, the dialog opened again") << standin::FaultKind::reset << true;
}

void TestReceiptOrderPanels::aLostCreationIsAskedAgainUnderItsKey()
{
    QFETCH(standin::FaultKind, kind);
    QFETCH(bool, reopened);
    PanelFixture f;
    // The 503 is used only by the row whose kind is status; the other kinds fail in their own way.
    f.server.faults().add(
        standin::Fault { .method = "POST", .path = sessionsPath(kOrder), .kind = kind, .status = 503 });
    std::unique_ptr<ScanRun> run(startScan(f));
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::error);
    if (reopened) {
        scanDialog()->findChild<QPushButton*>("scanCancel")->click();
        QTRY_VERIFY(run->result->has_value());
        // The first run's outcome is already in, so its dialog no longer needs the old object that
        // reset() destroys. The key of the unconfirmed creation has to outlive that dialog, since
        // the reopened one must send it again.
        run.reset(startScan(f));
    } else {
        shownChild<QPushButton>(scanDialog(), "scanRetry")->click();
    }
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::session);
    // The retry is the same request: where the first was carried out, the server gives its
    // session back instead of opening a second one.
    const QList<standin::HttpRequest> asked = f.server.requestsTo(sessionsPath(kOrder), "POST");
    QCOMPARE(asked.size(), 2);
    QVERIFY(!asked.at(0).header("Idempotency-Key").isEmpty());
    QCOMPARE(asked.at(1).header("Idempotency-Key"), asked.at(0).header("Idempotency-Key"));
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
    QVERIFY(scanDialog()->isPolling());
    scanDialog()->findChild<QPushButton*>("scanCancel")->click();
    QTRY_VERIFY(run->result->has_value());
}

// The creation itself succeeds with 201 and a pending session, yet without a picture there is
// nothing for the phone to scan. The dialog treats this as an error and never starts polling.
void TestReceiptOrderPanels::anEmptyPictureShowsTheErrorWithoutPolling()
{
    PanelFixture f;
    f.server.answerWith("POST", sessionsPath(kOrder),
        standin::Answer::json(
            201, QJsonObject { { "token", "t1" }, { "qrCodePngBase64", "" }, { "status", "PENDING" } }));
    std::unique_ptr<ScanRun> run(startScan(f));
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::error);
    QVERIFY(!scanDialog()->isPolling());
    f.scheduler.advance(6s);
    QVERIFY(f.waitForWhatWasSent());
    // The token is fixed by the answer above, so the exact polling path is known here. Three
    // intervals have gone by without a request to it.
    QCOMPARE(f.count(sessionsPath(kOrder) + "/t1", "GET"), 0);
    // Text that yields no image gives a null pixmap, which a caller can test before showing it.
    QVERIFY(ScanQrModal::qrPixmap(QStringLiteral("bm90IGEgcGljdHVyZQ==")).isNull());
    scanDialog()->findChild<QPushButton*>("scanCancel")->click();
    QTRY_VERIFY(run->result->has_value());
}

void TestReceiptOrderPanels::theStandInCompletesAtTheThirdPoll()
{
    PanelFixture f;
    std::unique_ptr<ScanRun> run(startScan(f));
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::session);
    QCOMPARE(shownChild<QLabel>(scanDialog(), "scanQrCode")->pixmap().size(),
        QSize(ScanQrModal::kQrSide, ScanQrModal::kQrSide));
    for (int tick = 1; tick <= 2; ++tick) {
        f.scheduler.advance(2s);
        // Each poll has to be answered before the clock advances again, otherwise the following
        // tick would send nothing and the third poll would come late.
        QTRY_VERIFY(!f.inFlight->count);
    }
    QVERIFY(!run->result->has_value());
    f.scheduler.advance(2s);
    QTRY_VERIFY(run->result->has_value());
    QCOMPARE(**run->result, true);
    QCOMPARE(run->completed, 1);
    const QList<standin::AttachmentBook::Version> attached
        = f.server.book<standin::AttachmentBook>().latestOf(QStringLiteral("RECEIPT_ORDER"), kOrder);
    QCOMPARE(attached.size(), 1);
    QVERIFY(!QImage::fromData(attached.first().bytes, "PNG").isNull());
}

void TestReceiptOrderPanels::screenshots_data()
{
    // The direction and the width change together: a wide window read left to right and a narrow
    // one read right to left.
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("width");
    QTest::newRow("fr wide") << false << 1366;
    QTest::newRow("ar narrow") << true << 360;
}

// For review, not compared: the panels of a BE and the scan dialog, left to right and right to left.
void TestReceiptOrderPanels::screenshots()
{
    QFETCH(bool, rightToLeft);
    QFETCH(int, width);
    // The direction applies to the whole application, so it is set before any widget is built and
    // put back at the end for whatever runs afterwards.
    QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    PanelFixture f;
    f.signInAsRoot(true);
    f.seed(QStringLiteral("facture.pdf"), QStringLiteral("SUPPLIER_INVOICE"));
    auto* indicator = f.host(new CheckTraiteIndicator(*f.container, kOrder));
    auto* invoice
        = f.host(new SupplierInvoiceDocumentCard(*f.container, kOrder, QStringLiteral("F2025-148")));
    // Order 5 has no invoice filed, so its card shows the upload button next to the filled card of
    // the other order, and both states appear in one picture.
    auto* empty = f.host(new SupplierInvoiceDocumentCard(*f.container, 5, std::nullopt));
    auto* card = f.host(new HistoricalRegularizationCard(*f.container, f.orderWhere(true), {}));
    // Takes up the height left over, so the panels stay at their natural size at the top instead
    // of being stretched. The layout owns the item.
    f.window.layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    f.window.resize(width, 520);
    // Each panel loads on its own, so all four are waited for. A picture taken earlier would miss
    // the late ones, since the cards stay hidden until their answers are in.
    QTRY_VERIFY(!indicator->chipTexts().isEmpty());
    QTRY_VERIFY(invoice->invoice());
    QTRY_VERIFY(shownChild<QPushButton>(empty, "supplierInvoiceAdd"));
    QTRY_VERIFY(shownChild<QPushButton>(card, "historicalRegularizationButton"));
    // The direction and width are part of the name so that the rows don't overwrite each other:
    // the narrow one is saved as receipt_order_panels_rtl_360.png, with a second picture ending in
    // _scan.png for the dialog.
    const QString name = QStringLiteral("%1/receipt_order_panels_%2_%3")
                             .arg(testOutputDir())
                             .arg(rightToLeft ? "rtl" : "ltr")
                             .arg(width);
    QVERIFY(f.window.grab().save(name + QStringLiteral(".png")));
    std::unique_ptr<ScanRun> run(startScan(f));
    QTRY_VERIFY(scanDialog() && scanDialog()->view() == ScanQrModal::View::session);
    QVERIFY(scanDialog()->grab().save(name + QStringLiteral("_scan.png")));
    scanDialog()->findChild<QPushButton*>("scanCancel")->click();
    QTRY_VERIFY(run->result->has_value());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Supplies main() with an application object and runs the slots. The generated moc file is
// included after it because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestReceiptOrderPanels)
#include "test_receipt_order_panels.moc"

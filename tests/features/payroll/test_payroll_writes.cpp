// Every write of the employee sheet against the stand-in with its fault switch: an answer lost
// after the server stored the write, a lost answer whose read-back fails too (the user asks again
// the same thing), a 5xx refused before the write, and a first attempt refused as done. Each ends
// with the write done once and the sheet showing what the server holds.
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/generic_edit/generic_edit_page.h"
#include "common/widgets/second_write.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/payroll/data/models/employee_model.h"
#include "features/payroll/presentation/dialogs/advance_contract_dialogs.h"
#include "features/payroll/presentation/dialogs/generate_payroll_run_dialog.h"
#include "features/payroll/presentation/pages/employee_detail_page.h"
#include "features/payroll/presentation/pages/employee_form_page.h"
#include "features/payroll/presentation/pages/employee_page.h"
#include "features/payroll/presentation/public/payroll_feature.h"
#include "features/printing/documents/presentation/public/document_pdf_feature.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "standin/books/payroll_book.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace zantiro;
using namespace zantiro::test;
using Kind = EmployeeDetailPage::SectionKind;
using State = EmployeeDetailPage::SectionState;

namespace {

const QString kTenant = QStringLiteral("demo");
constexpr qint64 kAmira = 1; // office, one active contract (101)
constexpr qint64 kKarim = 2; // site worker, two advances

QDialog* openDialog(QWidget* root, const char* name)
{
    for (QDialog* d : root->findChildren<QDialog*>(QLatin1StringView(name)))
        if (d->isVisible())
            return d;
    return nullptr;
}

// Types into a field as the user does over what it shows: all of it selected, then replaced.
void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QStringList chipsOf(QWidget* row)
{
    QStringList out;
    for (QLabel* chip : row->findChildren<QLabel*>("payroll_chip"))
        out << chip->text();
    return out;
}

} // namespace

class TestPayrollWrites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        m_context = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
        registerPayrollFeature(*m_context);
        registerDocumentPdfFeature(*m_context);
        registerRealEstateFeature(*m_context);
    }
    void cleanup()
    {
        m_window.reset();
        // Every request answered, but the one whose answer the fault switch threw away.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(
                m_f->server.requests(), [this](const auto& r) { return r.status != 0 || r.path == m_lost; });
        });
        QCoreApplication::processEvents();
        m_context.reset();
        m_f.reset();
        QVERIFY(settled);
    }

    void aLostAnswerWritesOnce_data();
    void aLostAnswerWritesOnce();
    void anEmployeeOnceWhateverIsLost_data();
    void anEmployeeOnceWhateverIsLost();
    void aNewEmployeeRetypedAfterALostAnswerIsMadeOnce_data();
    void aNewEmployeeRetypedAfterALostAnswerIsMadeOnce();
    void aChangedRecordSettlesTheFirst_data();
    void aChangedRecordSettlesTheFirst();
    void aSecondRunIsAskedWithWhatDiffers();

private:
    // One write as the user asks it on the sheet.
    struct Write {
        qint64 employee;
        QString post;
        QString list; // what its read-back reads
        std::function<void(EmployeeDetailPage*)> ask;
        std::function<int()> held; // such writes on the server
        std::function<bool(EmployeeDetailPage*)> shown;
        QString saved;
    };

    Write writeNamed(const QString& name);
    // The second-write dialog's question, without the isolates around its figures.
    static QString questionOf(const QDialog* asking)
    {
        QString question = asking->findChild<QLabel*>(QStringLiteral("secondWrite_text"))->text();
        return question.remove(QChar(0x2066)).remove(QChar(0x2069));
    }
    EmployeeDetailPage* openReady(qint64 id)
    {
        auto* page = new EmployeeDetailPage(*m_f->container,
            EmployeeModel::fromJson(*m_f->server.book<standin::PayrollBook>().employee(kTenant, id)));
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), 1366);
        m_window->navigator.resize(1366, 768);
        m_f->navigation.setNavigator(&m_window->navigator);
        [&] { QTRY_VERIFY(ready(page)); }();
        return page;
    }
    static bool ready(EmployeeDetailPage* page)
    {
        return page->sectionState(Kind::advances) != State::loading
            && page->sectionState(Kind::contracts) != State::loading
            && page->sectionState(Kind::runs) != State::loading && page->retryButton(Kind::runs);
    }
    standin::PayrollBook& book() { return m_f->server.book<standin::PayrollBook>(); }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FeatureContext> m_context;
    std::unique_ptr<NavigatorWindow> m_window;
    QString m_lost;
    qint64 m_draft = 0; // the run the payment row pays
};

TestPayrollWrites::Write TestPayrollWrites::writeNamed(const QString& name)
{
    if (name == QLatin1String("advance"))
        return { .employee = kKarim,
            .post = QStringLiteral("/api/employees/2/advances"),
            .list = QStringLiteral("/api/employees/2/advances"),
            .ask =
                [](EmployeeDetailPage* page) {
                    QTest::mouseClick(page->actionButton(Kind::advances), Qt::LeftButton);
                    auto* dialog
                        = qobject_cast<AddAdvanceDialog*>(openDialog(page, "payroll_advance_dialog"));
                    QVERIFY(dialog);
                    retype(dialog->amountField()->lineEdit(), QStringLiteral("150"));
                    retype(dialog->reasonField()->lineEdit(), QStringLiteral("Transport"));
                    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
                },
            .held =
                [this] {
                    return int(std::ranges::count_if(book().advancesOf(kTenant, kKarim),
                        [](const QJsonObject& a) { return a.value("amount").toDouble() == 150; }));
                },
            .shown = [](EmployeeDetailPage* page) { return page->rows(Kind::advances).size() == 3; },
            .saved = QStringLiteral("Avance enregistrée.") };
    if (name == QLatin1String("contract"))
        return { .employee = kAmira,
            .post = QStringLiteral("/api/contracts"),
            .list = QStringLiteral("/api/contracts/by-employee/1"),
            .ask =
                [](EmployeeDetailPage* page) {
                    QTest::mouseClick(page->actionButton(Kind::contracts), Qt::LeftButton);
                    auto* dialog
                        = qobject_cast<AddContractDialog*>(openDialog(page, "payroll_contract_dialog"));
                    QVERIFY(dialog);
                    retype(dialog->baseSalaryField()->lineEdit(), QStringLiteral("2000"));
                    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
                },
            .held =
                [this] {
                    return int(std::ranges::count_if(book().contractsOf(kTenant, kAmira),
                        [](const QJsonObject& c) { return c.value("baseSalary").toDouble() == 2000; }));
                },
            .shown = [](EmployeeDetailPage* page) { return page->rows(Kind::contracts).size() == 2; },
            .saved = QStringLiteral("Contrat créé.") };
    if (name == QLatin1String("termination"))
        return { .employee = kAmira,
            .post = QStringLiteral("/api/contracts/101/terminate"),
            .list = QStringLiteral("/api/contracts/by-employee/1"),
            .ask =
                [](EmployeeDetailPage* page) {
                    QToolButton* stop = nullptr;
                    for (QToolButton* b : page->findChildren<QToolButton*>("contract_terminate"))
                        if (b->isVisibleTo(page))
                            stop = b;
                    QVERIFY(stop);
                    QTest::mouseClick(stop, Qt::LeftButton);
                    QDialog* picker = openDialog(page, "date_pick_dialog");
                    QVERIFY(picker);
                    picker->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2026, 1, 9));
                    QTest::mouseClick(picker->findChild<QPushButton*>("date_pick_ok"), Qt::LeftButton);
                },
            .held =
                [this] {
                    return int(
                        std::ranges::count_if(book().contractsOf(kTenant, kAmira), [](const QJsonObject& c) {
                            return c.value("endDate").toString() == QLatin1String("2026-01-09");
                        }));
                },
            .shown =
                [](EmployeeDetailPage* page) {
                    return page->rows(Kind::contracts).size() == 1
                        && chipsOf(page->rows(Kind::contracts).first()) == QStringList { "Terminé" };
                },
            .saved = QStringLiteral("Contrat terminé.") };
    if (name == QLatin1String("generation"))
        return { .employee = kAmira,
            .post = QStringLiteral("/api/payroll-runs/generate"),
            .list = QStringLiteral("/api/payroll-runs/by-employee/1"),
            .ask =
                [](EmployeeDetailPage* page) {
                    QTest::mouseClick(page->actionButton(Kind::runs), Qt::LeftButton);
                    GeneratePayrollRunDialog* dialog = nullptr;
                    QTRY_VERIFY((dialog = qobject_cast<GeneratePayrollRunDialog*>(
                                     openDialog(page, "payroll_generate_dialog"))));
                    QTest::mouseClick(dialog->generateButton(), Qt::LeftButton);
                },
            .held =
                [this] {
                    return int(std::ranges::count_if(book().runs(kTenant), [](const QJsonObject& r) {
                        return r.value("employeeId").toInteger() == kAmira
                            && r.value("periodStart").toString().startsWith(QLatin1String("2026-01-01"));
                    }));
                },
            .shown = [](EmployeeDetailPage* page) { return page->rows(Kind::runs).size() == 4; },
            .saved = QStringLiteral("Brouillon de paie généré.") };
    // Marking a draft of Karim's paid.
    return { .employee = kKarim,
        .post = QStringLiteral("/api/payroll-runs/%1/pay").arg(m_draft),
        .list = QStringLiteral("/api/payroll-runs/by-employee/2"),
        .ask =
            [](EmployeeDetailPage* page) {
                QPushButton* pay = nullptr;
                for (QPushButton* b : page->rows(Kind::runs).last()->findChildren<QPushButton*>("run_pay"))
                    if (b->isVisibleTo(page))
                        pay = b;
                QVERIFY(pay);
                QTest::mouseClick(pay, Qt::LeftButton);
                QDialog* question = nullptr;
                QTRY_VERIFY((question = openDialog(page->window(), "run_pay_dialog")));
                QTest::mouseClick(
                    question->findChild<QPushButton*>("run_pay_dialog_confirm"), Qt::LeftButton);
            },
        .held =
            [this] {
                const std::optional<QJsonObject> run = book().run(kTenant, m_draft);
                return run && run->value("status").toString() == QLatin1String("PAID") ? 1 : 0;
            },
        .shown =
            [](EmployeeDetailPage* page) {
                return chipsOf(page->rows(Kind::runs).last()) == QStringList { "Payée" };
            },
        .saved = QStringLiteral("Paie marquée comme payée.") };
}

void TestPayrollWrites::aLostAnswerWritesOnce_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("posts"); // in all, the user's second ask included
    QTest::addColumn<int>("held"); // made on the server in the end
    QTest::addColumn<bool>("leave"); // the sheet left and opened again before the second ask

    for (const char* write : { "advance", "contract", "termination", "generation", "payment" }) {
        const QString name = QString::fromLatin1(write);
        // Stored, answer lost: the list read back holds it, the sheet says it is saved.
        QTest::newRow(qPrintable(name + QStringLiteral(": reset, read back")))
            << name << QStringLiteral("reset") << 1 << 1 << false;
        // Stored, answer lost, its read-back failing: the sheet's lists read again show it done,
        // and the sheet says it is saved, never "pas confirmé" beside it.
        QTest::newRow(qPrintable(name + QStringLiteral(": reset, unread, read again")))
            << name << QStringLiteral("reset unread") << 1 << 1 << false;
        // The lists read again failing too: a new record is asked again by a user who does not
        // trust it, under the same key; an ended contract or a paid run offers nothing to ask
        // again, and the section's retry reads it done.
        const bool again = name != QLatin1String("termination") && name != QLatin1String("payment");
        QTest::newRow(qPrintable(name + QStringLiteral(": reset, unread twice, asked again")))
            << name << QStringLiteral("reset unread twice") << (again ? 2 : 1) << 1 << false;
        // Refused before the write: nothing there, asking again does it once.
        QTest::newRow(qPrintable(name + QStringLiteral(": 503, asked again")))
            << name << QStringLiteral("503") << 2 << 1 << false;
        QTest::newRow(qPrintable(name + QStringLiteral(": 503, the sheet opened again, asked again")))
            << name << QStringLiteral("503") << 2 << 1 << true;
        // A first attempt refused as done is another's doing: said, the lists kept.
        QTest::newRow(qPrintable(name + QStringLiteral(": 409 at once")))
            << name << QStringLiteral("409") << 1 << 0 << false;
    }
}

void TestPayrollWrites::aLostAnswerWritesOnce()
{
    QFETCH(QString, write);
    QFETCH(QString, fault);
    QFETCH(int, posts);
    QFETCH(int, held);
    QFETCH(bool, leave);
    if (write == QLatin1String("payment"))
        m_draft = book()
                      .generateRun(kTenant,
                          QJsonObject { { "employeeId", 2 }, { "projectId", QJsonValue() },
                              { "periodStart", "2026-04-01" }, { "periodEnd", "2026-04-30" },
                              { "paymentMethod", "CASH" }, { "advanceIds", QJsonArray {} } },
                          QJsonValue())
                      .run.value()
                      .value("id")
                      .toInteger();
    const Write w = writeNamed(write);
    EmployeeDetailPage* page = openReady(w.employee);
    const int before = w.held();

    m_lost.clear();
    if (fault.startsWith(QLatin1String("reset"))) {
        m_f->server.faults().add(standin::Fault { .method = "POST", .path = w.post });
        m_lost = w.post;
    } else {
        m_f->server.faults().add(standin::Fault {
            .method = "POST", .path = w.post, .kind = standin::FaultKind::status, .status = fault.toInt() });
    }
    const bool unread = fault.startsWith(QLatin1String("reset unread"));
    if (unread)
        m_f->server.faults().add(standin::Fault { .method = "GET",
            .path = w.list,
            .kind = standin::FaultKind::status,
            .status = 500,
            .times = fault == QLatin1String("reset unread twice") ? 2 : 1 });
    m_f->server.clearLog();
    w.ask(page);
    if (QTest::currentTestFailed())
        return;

    if (fault == QLatin1String("409")) {
        QTRY_COMPARE(shownSnackbar(page), standin::Fault::statusDetail(409));
        QCoreApplication::processEvents();
        // Nothing of the user's changed: the lists are not read again.
        QVERIFY(m_f->server.requestsTo(w.list, "GET").isEmpty());
    } else if (fault == QLatin1String("reset unread")) {
        QTRY_COMPARE(shownSnackbar(page), w.saved);
        QTRY_VERIFY(ready(page) && m_f->server.requestsTo(w.list, "GET").size() >= 2);
    } else if (fault != QLatin1String("reset")) {
        QTRY_VERIFY2(
            shownSnackbar(page).contains(QStringLiteral("pas confirmé")), qPrintable(shownSnackbar(page)));
        QVERIFY(shownSnackbar(page).contains(QStringLiteral("ce ne sera pas fait deux fois")));
        // An end of contract speaks of itself, not of a record.
        if (write == QLatin1String("termination"))
            QVERIFY2(shownSnackbar(page).contains(QStringLiteral("La fin du contrat n'est pas confirmée")),
                qPrintable(shownSnackbar(page)));
        // The sheet reads what the server holds before the user asks again.
        QTRY_VERIFY(ready(page) && m_f->server.requestsTo(w.list, "GET").size() >= 2);
        if (unread && posts == 1) {
            QVERIFY(shownSnackbar(page).contains(QStringLiteral("pas confirmé")));
            const Kind kind = write == QLatin1String("termination") ? Kind::contracts : Kind::runs;
            QVERIFY(page->retryButton(kind)->isVisibleTo(page));
            QTest::mouseClick(page->retryButton(kind), Qt::LeftButton);
            QTRY_COMPARE(shownSnackbar(page), w.saved);
        } else {
            if (leave)
                page = openReady(w.employee);
            w.ask(page);
            if (QTest::currentTestFailed())
                return;
        }
    }
    if (fault == QLatin1String("reset") || posts == 2)
        QTRY_COMPARE(shownSnackbar(page), w.saved);
    if (held > 0)
        QTRY_VERIFY(ready(page) && w.shown(page));
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(w.post, "POST");
    QCOMPARE(sent.size(), posts);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QCOMPARE(w.held() - before, held);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestPayrollWrites::anEmployeeOnceWhateverIsLost_data()
{
    QTest::addColumn<QString>("write"); // "create" or "delete"
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("sent"); // requests in all, the user's second press included
    QTest::newRow("create: reset, read back") << "create"
                                              << "reset" << 1;
    QTest::newRow("create: 503, saved again") << "create"
                                              << "503" << 2;
    QTest::newRow("delete: reset, read back") << "delete"
                                              << "reset" << 1;
    QTest::newRow("delete: 503, the list left, deleted again") << "delete"
                                                               << "503" << 2;
}

// The list's new employee and its deletion: one record made or gone, the list showing it. A
// deletion asked again from the list opened anew goes under the first one's key.
void TestPayrollWrites::anEmployeeOnceWhateverIsLost()
{
    QFETCH(QString, write);
    QFETCH(QString, fault);
    QFETCH(int, sent);
    const QString name
        = write == QLatin1String("create") ? QStringLiteral("Hela Baccouche") : QStringLiteral("Sonia Mejri");
    const QByteArray method = write == QLatin1String("create") ? "POST" : "DELETE";
    const QString path = write == QLatin1String("create") ? QStringLiteral("/api/employees")
                                                          : QStringLiteral("/api/employees/3");
    const auto held = [this, &name] {
        return std::ranges::count_if(book().employees(kTenant), [&](const QJsonObject& e) {
            return e.value("firstName").toString() + QLatin1Char(' ') + e.value("lastName").toString()
                == name;
        });
    };
    EmployeePage* page = nullptr;
    const auto open = [&] {
        m_window.reset();
        page = new EmployeePage(*m_f->container);
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), 1366);
        m_window->navigator.resize(1366, 768);
    };
    open();
    const auto shows = [&page](const QString& who) {
        if (!page->list() || page->list()->isLoading())
            return false;
        const ListProbe probe { *page->list() };
        for (int i = 0; i < probe.rowCount(); ++i)
            if (probe.cells(i).value(0) == who)
                return true;
        return false;
    };
    const auto listed = [&] { return shows(name); };
    QTRY_VERIFY(page->list() && !page->list()->isLoading());
    m_lost.clear();
    if (fault == QLatin1String("reset")) {
        m_f->server.faults().add(standin::Fault { .method = method, .path = path });
        m_lost = path;
    } else {
        m_f->server.faults().add(standin::Fault {
            .method = method, .path = path, .kind = standin::FaultKind::status, .status = fault.toInt() });
    }
    if (write == QLatin1String("create")) {
        page->openForm(std::nullopt);
        EmployeeFormPage* form = nullptr;
        QTRY_VERIFY((form = qobject_cast<EmployeeFormPage*>(m_window->navigator.currentPage())));
        QTest::keyClicks(form->field("firstName")->lineEdit(), "Hela");
        QTest::keyClicks(form->field("lastName")->lineEdit(), "Baccouche");
        QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
        if (sent == 2) {
            QTRY_VERIFY(shownSnackbar(form).contains(QStringLiteral("pas confirmé")));
            QVERIFY(m_window->navigator.currentPage() == form);
            QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(m_window->navigator.currentPage() == page);
        QTRY_VERIFY(listed());
        QCOMPARE(held(), 1);
    } else {
        QTRY_VERIFY(listed());
        const auto askDelete = [&] {
            page->askDelete(EmployeeModel::fromJson(*book().employee(kTenant, 3)));
            QDialog* question = nullptr;
            QTRY_VERIFY((question = openDialog(page->window(), "employee_delete_dialog")));
            QTest::mouseClick(
                question->findChild<QPushButton*>("employee_delete_dialog_confirm"), Qt::LeftButton);
        };
        askDelete();
        if (sent == 2) {
            QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("pas confirmée")));
            open();
            QTRY_VERIFY(listed());
            askDelete();
        }
        QTRY_VERIFY(page->list() && !page->list()->isLoading() && !shows(name)
            && ListProbe { *page->list() }.rowCount() == 13);
        QCOMPARE(held(), 0);
        if (sent == 1)
            QCOMPARE(shownSnackbar(page), QString()); // gone, as asked: nothing to say
    }
    const QList<standin::HttpRequest> requests = m_f->server.requestsTo(path, method);
    QCOMPARE(requests.size(), sent);
    QVERIFY(!requests.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(requests.last().header("Idempotency-Key"), requests.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestPayrollWrites::aNewEmployeeRetypedAfterALostAnswerIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    const QStringList unread { "POST /api/employees reset", "POST /api/employees/search status=502" };
    QTest::newRow("reset and unread") << unread;
    QTest::newRow("a 503 before the write") << QStringList { "POST /api/employees status=503" };
    QTest::newRow("unread, then a 409 on the retry")
        << (unread + QStringList { "POST /api/employees status=409" });
}

// A new employee whose creation stayed unconfirmed, the position typed before the next press: the
// creation goes again as first sent under its key, then the position as that employee's update.
void TestPayrollWrites::aNewEmployeeRetypedAfterALostAnswerIsMadeOnce()
{
    QFETCH(QStringList, faults);
    const auto named = [this] {
        QList<QJsonObject> found;
        for (const QJsonObject& e : book().employees(kTenant))
            if (e.value("lastName").toString() == u"Baccouche")
                found << e;
        return found;
    };
    auto* page = new EmployeePage(*m_f->container);
    m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), 1366);
    m_window->navigator.resize(1366, 768);
    QTRY_VERIFY(page->list() && !page->list()->isLoading());
    page->openForm(std::nullopt);
    EmployeeFormPage* form = nullptr;
    QTRY_VERIFY((form = qobject_cast<EmployeeFormPage*>(m_window->navigator.currentPage())));
    QTest::keyClicks(form->field("firstName")->lineEdit(), "Hela");
    QTest::keyClicks(form->field("lastName")->lineEdit(), "Baccouche");
    m_lost.clear();
    for (const QString& words : faults) {
        m_f->server.faults().add(*standin::Fault::parse(words));
        if (words.endsWith(QLatin1StringView(" reset")))
            m_lost = QStringLiteral("/api/employees");
    }
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(form).contains(QStringLiteral("pas confirmé")));
    QTRY_VERIFY(form->editPage()->saveButton()->isEnabled());
    QTest::keyClicks(form->field("position")->lineEdit(), "Comptable");
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(m_window->navigator.currentPage() == page);
    QCOMPARE(shownSnackbar(page), QStringLiteral("Enregistrement effectué avec succès"));
    const QList<QJsonObject> made = named();
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first().value("position").toString(), QStringLiteral("Comptable"));
    const QList<standin::HttpRequest> posts
        = m_f->server.requestsTo(QStringLiteral("/api/employees"), "POST");
    QCOMPARE(posts.size(), 2);
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    QCOMPARE(posts.last().jsonObject().value("position").toString(), QString());
    const QList<standin::HttpRequest> puts = m_f->server.requestsTo(
        QStringLiteral("/api/employees/%1").arg(made.first().value("id").toInteger()), "PUT");
    QCOMPARE(puts.size(), 1);
}

void TestPayrollWrites::aChangedRecordSettlesTheFirst_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>(
        "first"); // the first press: its answer lost and its read-back failing, or a 503
    QTest::addColumn<QString>("settle"); // the press with the change: its replay lost again, or nothing
    QTest::addColumn<QString>("answer"); // to the question before a second record
    QTest::addColumn<int>("heldFirst"); // records of the first figure in the end
    QTest::addColumn<int>("heldChanged"); // and of the changed one
    for (const char* write : { "advance", "contract" }) {
        const QString name = QString::fromLatin1(write);
        QTest::addRow("%s: %s", write, "lost and unread, changed, a second wanted")
            << name << "lost" << QString() << "yes" << 1 << 1;
        QTest::addRow("%s: %s", write, "lost and unread, changed, only the first")
            << name << "lost" << QString() << "no" << 1 << 0;
        // Refused before the write: sent again as it was, the first is made now; then asked.
        QTest::addRow("%s: %s", write, "503 first, changed, only the first")
            << name << "503" << QString() << "no" << 1 << 0;
        // Still unknown when sent again: the change is not sent; asked again, the first settles.
        QTest::addRow("%s: %s", write, "lost and unread twice, the change waits") << name << "lost"
                                                                                  << "lost"
                                                                                  << "no" << 1 << 0;
    }
}

// An advance or a contract whose answer and read-back were lost, asked again with another figure:
// the first is settled (sent again as it was, under its key) and a second record is made only when
// the user says so. Never the change under a new key beside the first, never a 422.
void TestPayrollWrites::aChangedRecordSettlesTheFirst()
{
    QFETCH(QString, write);
    QFETCH(QString, first);
    QFETCH(QString, settle);
    QFETCH(QString, answer);
    QFETCH(int, heldFirst);
    QFETCH(int, heldChanged);
    const bool advance = write == QLatin1String("advance");
    const qint64 employee = advance ? kKarim : kAmira;
    const QString post
        = advance ? QStringLiteral("/api/employees/2/advances") : QStringLiteral("/api/contracts");
    const QString list = advance ? QStringLiteral("/api/employees/2/advances")
                                 : QStringLiteral("/api/contracts/by-employee/1");
    const QString firstFigure = advance ? QStringLiteral("150") : QStringLiteral("2000");
    const QString changedFigure = advance ? QStringLiteral("160") : QStringLiteral("2100");
    const auto held = [&](const QString& figure) {
        const QList<QJsonObject> records
            = advance ? book().advancesOf(kTenant, kKarim) : book().contractsOf(kTenant, kAmira);
        return int(std::ranges::count_if(records, [&](const QJsonObject& r) {
            return r.value(advance ? "amount" : "baseSalary").toDouble() == figure.toDouble();
        }));
    };
    // `shown`: what the dialog opens with, the figure left unconfirmed or nothing.
    const auto ask = [&](EmployeeDetailPage* page, const QString& figure, const QString& shown) {
        if (advance) {
            QTest::mouseClick(page->actionButton(Kind::advances), Qt::LeftButton);
            auto* dialog = qobject_cast<AddAdvanceDialog*>(openDialog(page, "payroll_advance_dialog"));
            QVERIFY(dialog);
            QCOMPARE(dialog->amountField()->lineEdit()->text(), shown);
            retype(dialog->amountField()->lineEdit(), figure);
            retype(dialog->reasonField()->lineEdit(), QStringLiteral("Transport"));
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(page->actionButton(Kind::contracts), Qt::LeftButton);
            auto* dialog = qobject_cast<AddContractDialog*>(openDialog(page, "payroll_contract_dialog"));
            QVERIFY(dialog);
            QCOMPARE(dialog->baseSalaryField()->lineEdit()->text(), shown);
            retype(dialog->baseSalaryField()->lineEdit(), figure);
            QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
        }
    };
    const QString firstShown = firstFigure + QStringLiteral(".000");
    const auto arm = [&](const QString& kind) {
        if (kind == QLatin1String("lost")) {
            // The read-back fails, and so does the sheet's reading of the list: still unknown.
            m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 reset").arg(post)));
            m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET %1 status=500 2").arg(list)));
            m_lost = post;
        } else if (!kind.isEmpty()) {
            m_f->server.faults().add(
                *standin::Fault::parse(QStringLiteral("POST %1 status=%2").arg(post, kind)));
        }
    };
    EmployeeDetailPage* page = openReady(employee);
    const int before = held(firstFigure);
    m_lost.clear();
    arm(first);
    ask(page, firstFigure, QString());
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2(
        shownSnackbar(page).contains(QStringLiteral("pas confirmé")), qPrintable(shownSnackbar(page)));
    QTRY_VERIFY(ready(page));

    // Opened again, the dialog shows what was sent; the user changes it.
    arm(settle);
    ask(page, changedFigure, firstShown);
    if (QTest::currentTestFailed())
        return;
    if (settle == QLatin1String("lost")) {
        // Still unknown: the change not sent, and said so.
        QTRY_VERIFY2(shownSnackbar(page).contains(QStringLiteral("votre modification n'est pas envoyée")),
            qPrintable(shownSnackbar(page)));
        QCOMPARE(held(changedFigure), 0);
        QTRY_VERIFY(ready(page));
        ask(page, changedFigure, firstShown);
        if (QTest::currentTestFailed())
            return;
    }
    QDialog* asking = nullptr;
    QTRY_VERIFY((asking = openDialog(page->window(), kSecondWriteDialog)));
    QCOMPARE(questionOf(asking),
        advance ? QStringLiteral(
            "L'avance de 150,000\u00A0TND est enregistrée. Enregistrer aussi 160,000\u00A0TND ?")
                : QStringLiteral(
                    "Le contrat CDI de 2\u202F000,000\u00A0TND est enregistré. Créer aussi un contrat CDI "
                    "de 2\u202F100,000\u00A0TND ?"));
    QCOMPARE(held(changedFigure), 0);
    QTest::mouseClick(asking->findChild<QPushButton*>(
                          answer == QLatin1String("yes") ? "secondWrite_confirm" : "secondWrite_cancel"),
        Qt::LeftButton);
    if (heldChanged > 0)
        QTRY_COMPARE(shownSnackbar(page),
            advance ? QStringLiteral("Avance enregistrée.") : QStringLiteral("Contrat créé."));
    QTRY_VERIFY(ready(page));
    QTRY_COMPARE(held(firstFigure) - before, heldFirst);
    QCOMPARE(held(changedFigure), heldChanged);
    // Never another body under a key, on the wire or refused by the server.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& sent : m_f->server.requestsTo(post, "POST")) {
        const QByteArray key = sent.header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == sent.body, key.constData());
        bodies.insert(key, sent.body);
    }
    QCOMPARE(bodies.size(), 1 + heldChanged);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// The generation's answer lost and its read-back failing, then generated again with a reference
// typed: the run first sent is settled in its place, and the question names what it lacks (the
// reference) and warns that the same period again is a second payroll, where it named the same
// period twice. "Non" keeps the one run.
void TestPayrollWrites::aSecondRunIsAskedWithWhatDiffers()
{
    const QString post = QStringLiteral("/api/payroll-runs/generate");
    const QString list = QStringLiteral("/api/payroll-runs/by-employee/1");
    const auto runsOfJanuary = [this] {
        return int(std::ranges::count_if(book().runs(kTenant), [](const QJsonObject& r) {
            return r.value("employeeId").toInteger() == kAmira
                && r.value("periodStart").toString().startsWith(QLatin1String("2026-01-01"));
        }));
    };
    EmployeeDetailPage* page = openReady(kAmira);
    const int before = runsOfJanuary();
    const auto generate = [&](const QString& reference) {
        QTest::mouseClick(page->actionButton(Kind::runs), Qt::LeftButton);
        GeneratePayrollRunDialog* dialog = nullptr;
        QTRY_VERIFY(
            (dialog = qobject_cast<GeneratePayrollRunDialog*>(openDialog(page, "payroll_generate_dialog"))));
        dialog->referenceEdit()->setText(reference);
        QTest::mouseClick(dialog->generateButton(), Qt::LeftButton);
    };
    // The read-back fails, and so does the sheet's reading of the runs: still unknown.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 reset").arg(post)));
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET %1 status=500 2").arg(list)));
    m_lost = post;
    generate(QStringLiteral("REF-A"));
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2(
        shownSnackbar(page).contains(QStringLiteral("pas confirmé")), qPrintable(shownSnackbar(page)));
    QTRY_VERIFY(ready(page));
    generate(QStringLiteral("REF-B"));
    if (QTest::currentTestFailed())
        return;
    QDialog* asking = nullptr;
    QTRY_VERIFY((asking = openDialog(page->window(), kSecondWriteDialog)));
    QCOMPARE(questionOf(asking),
        QStringLiteral(
            "La paie du 01/01/2026 au 31/01/2026 est enregistrée en brouillon telle qu'elle a été "
            "envoyée la première fois : la référence « REF-B » n'y figure pas. Générer une autre paie "
            "avec la référence « REF-B » ? Ce serait une deuxième paie de la même période pour cet "
            "employé."));
    QTest::mouseClick(asking->findChild<QPushButton*>("secondWrite_cancel"), Qt::LeftButton);
    QTRY_VERIFY(ready(page));
    QCOMPARE(runsOfJanuary() - before, 1);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

QTEST_MAIN(TestPayrollWrites)
#include "test_payroll_writes.moc"

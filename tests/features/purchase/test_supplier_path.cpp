// The suppliers as an operator goes, by clicks and keys on the stand-in: the shell's "supplier"
// page, a code searched, the inactive ones, a balance; a new supplier with the proposed code,
// listed at once; then edited to carry a withholding type.
#include "purchase_fixture.h"

#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "features/purchase/presentation/pages/fournisseur/detail_supplier_page.h"
#include "features/purchase/presentation/pages/fournisseur/fournisseur_page.h"
#include "features/purchase/presentation/public/purchase_feature.h"
#include "features/purchase/supplier_payment/presentation/supplier_balance_card.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

// One long test walks through the supplier screens in a real window, sending clicks and keys to
// the widgets and checking both what is shown and what the server stored. Each step builds on the
// one before: the new supplier gets the code that follows the existing ones, and that same
// supplier is then edited. Timed waits such as the search delay run on the fixture's scheduler and
// pass when the test advances it, while answers from the server are polled for. The list page
// stays at the bottom of the navigator throughout, so its pointer remains usable while forms are
// pushed and popped above it.
class TestSupplierPath : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<PurchaseFixture>();
        // The feature must be registered on this context before the test asks the shell for the
        // "supplier" page, which is created by that name.
        m_features = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
        registerPurchaseFeature(*m_features);
        m_navigator = std::make_unique<Navigator>();
        m_f->navigation.setNavigator(m_navigator.get());
        m_navigator->resize(1366, 768);
        m_navigator->show();
        // Clicks, keys and focus need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    void cleanup()
    {
        // A status of 0 marks a request not answered yet. They are all waited for, so that no
        // answer arrives while the objects are being torn down.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // The navigation holds a plain pointer to the navigator, so it is cleared before the
        // navigator is destroyed; the rest goes in reverse order of creation.
        m_f->navigation.setNavigator(nullptr);
        m_navigator.reset();
        m_features.reset();
        m_f.reset();
        // Checked last because a failing QVERIFY returns at once and would skip the teardown.
        QVERIFY(settled);
    }

    void searchFilterCreateAndEdit();

private:
    // Needs the list to exist, so callers test it first or run after a wait that has shown it.
    ListProbe probe() const { return ListProbe { *m_page->list() }; }
    bool listed(const QString& code) const { return m_page->list() && probe().rowOf(code) >= 0; }
    QStringList codes() const
    {
        QStringList out;
        if (m_page->list())
            for (int i = 0; i < probe().rowCount(); ++i)
                out << probe().cells(i).value(0);
        return out;
    }
    // Null when the code is not listed or the row has no visible control of that name. Visibility
    // is judged relative to the row, which passes over hidden controls bearing the same name.
    template <class W> W* rowControl(const QString& code, const char* name) const
    {
        const int row = probe().rowOf(code);
        if (row < 0)
            return nullptr;
        QWidget* shown = probe().row(row);
        for (W* w : shown->findChildren<W*>(QLatin1StringView(name)))
            if (w->isVisibleTo(shown))
                return w;
        return nullptr;
    }
    DetailSupplierPage* form() const { return qobject_cast<DetailSupplierPage*>(m_navigator->currentPage()); }
    QComboBox* statusCombo() const { return m_page->findChild<QComboBox*>("supplier_status_combo"); }

    std::unique_ptr<PurchaseFixture> m_f;
    std::unique_ptr<FeatureContext> m_features;
    std::unique_ptr<Navigator> m_navigator;
    FournisseurPage* m_page = nullptr;
};

void TestSupplierPath::searchFilterCreateAndEdit()
{
    std::unique_ptr<QWidget> shellPage = m_f->navigation.shellPages().create(QStringLiteral("supplier"), {});
    // The pointer is taken before the page is moved into the navigator, which owns it from then
    // on.
    m_page = qobject_cast<FournisseurPage*>(shellPage.get());
    QVERIFY(m_page);
    m_navigator->push(std::move(shellPage));
    QTRY_VERIFY(listed(QStringLiteral("FRS-030")));
    QTRY_VERIFY(m_page->canManage());

    // A code searched on the server.
    auto* search = m_page->findChild<QLineEdit*>("generic_search_field");
    QTest::keyClicks(search, QStringLiteral("FRS-02"));
    // The search waits on the scheduler after typing, so six keys followed by one advance must
    // lead to a single request.
    m_f->scheduler.advance(1s);
    QTRY_COMPARE(m_f->codeSearches().size(), 1);
    QCOMPARE(m_f->codeSearches().last().queryValue(QStringLiteral("value")), QStringLiteral("FRS-02"));
    QTRY_COMPARE(codes().size(), 10);

    // The inactive ones among them, then one's balance.
    statusCombo()->showPopup();
    // The keys go to the combo's popup view, not to the combo: two steps down from the current
    // entry, then Return to choose it.
    QTest::keyClick(statusCombo()->view(), Qt::Key_Down);
    QTest::keyClick(statusCombo()->view(), Qt::Key_Down);
    QTest::keyClick(statusCombo()->view(), Qt::Key_Return);
    QTRY_COMPARE(codes(), (QStringList { "FRS-027", "FRS-020" }));
    QCOMPARE(m_f->codeSearches().size(), 2); // the same search again
    QTest::mouseClick(
        rowControl<QPushButton>(QStringLiteral("FRS-027"), "supplier_row_balance"), Qt::LeftButton);
    QDialog* balance = nullptr;
    QTRY_VERIFY((balance = m_page->findChild<QDialog*>("supplier_balance_dialog")));
    QTRY_COMPARE(balance->findChild<SupplierBalanceCard*>()->chipTexts().value(2),
        QStringLiteral("Reste à payer : 0.000 DT"));
    QTest::keyClick(balance, Qt::Key_Return); // "Fermer" is the default button
    QTRY_VERIFY(!m_page->findChild<QDialog*>("supplier_balance_dialog"));
    // This resets the status alone. The search text stays, so the ten codes matching FRS-02 come
    // back, not the whole list.
    QTest::mouseClick(m_page->findChild<QPushButton*>("supplier_status_reset"), Qt::LeftButton);
    QTRY_COMPARE(codes().size(), 10);
    // The window manager gives the focus back to the window the dialog was over.
    m_navigator->activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // form below is typed into through it.
    QVERIFY(QTest::qWaitForWindowActive(m_navigator.get()));

    // "Nouveau": the proposed code, a name, Enter on "Sauvegarder".
    QTest::mouseClick(m_page->findChild<QPushButton*>("generic_list_add"), Qt::LeftButton);
    QVERIFY(form());
    // The highest code so far is FRS-030, so 031 is proposed. It may arrive after the form has
    // opened, hence the wait.
    QTRY_COMPARE(form()->field("code")->text(), QStringLiteral("FRS-031"));
    QTRY_COMPARE(QApplication::focusWidget(), form()->field("raisonSociale")->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Zitouna Emballages"));
    // Tab leads from the name to the tax number; the stored matriculeFiscal checked below proves
    // that the second text landed there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234567/A/M/000"));
    QTest::mouseClick(form()->editPage()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_navigator->depth(), 1);
    QTRY_COMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Enregistrement effectué avec succès"));
    // Back on the list's first page, without search: the new supplier comes first.
    QTRY_VERIFY(listed(QStringLiteral("FRS-031")));
    // The row can be listed while a load is still running, so the order is read once loading has
    // ended.
    QTRY_VERIFY(!m_page->list()->isLoading());
    QCOMPARE(codes().first(), QStringLiteral("FRS-031"));
    QCOMPARE(m_page->list()->page(), 0);
    QVERIFY(m_page->list()->query().isEmpty());
    QVERIFY(m_page->findChild<QLineEdit*>("generic_search_field")->text().isEmpty());
    QCOMPARE(m_f->supplierWithCode(QStringLiteral("FRS-031"))->value("matriculeFiscal"),
        QJsonValue("1234567/A/M/000"));

    // Edited through the row menu: it takes a withholding type.
    QTRY_VERIFY(rowControl<QToolButton>(QStringLiteral("FRS-031"), "supplier_row_actions"));
    QTest::mouseClick(
        rowControl<QToolButton>(QStringLiteral("FRS-031"), "supplier_row_actions"), Qt::LeftButton);
    QMenu* menu = nullptr;
    // The lookup is repeated on each poll, as the menu may not exist yet or may exist without
    // being shown.
    QTRY_VERIFY((menu = m_page->findChild<QMenu*>("supplier_actions_menu")) && menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(form());
    QCOMPARE(form()->field("raisonSociale")->text(), QStringLiteral("Zitouna Emballages"));
    SearchablePicker<WithholdingTaxType>* picker = form()->withholdingPicker();
    QTest::keyClick(picker->display(), Qt::Key_Down);
    // All five types are counted before the search, so the single row left afterwards is the work
    // of the filter.
    QTRY_COMPARE(picker->rowLabels().size(), 5);
    QTest::keyClicks(picker->searchField(), QStringLiteral("hono"));
    m_f->scheduler.advance(1s);
    QCOMPARE(picker->rowLabels(), QStringList { "Honoraires (1.50%)" });
    // Return in the search field takes the one row left and writes its label in the display.
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    QCOMPARE(picker->display()->text(), QStringLiteral("Honoraires (1.50%)"));
    QTest::mouseClick(form()->editPage()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_navigator->depth(), 1);
    const QJsonObject stored = *m_f->supplierWithCode(QStringLiteral("FRS-031"));
    // A missing id would read as 0, so comparing with 1 also proves that it was stored.
    QCOMPARE(stored.value("withholdingTaxTypeId").toInteger(), 1);
    QCOMPARE(stored.value("withholdingTaxLabel"), QJsonValue("Honoraires"));
    QTRY_VERIFY(listed(QStringLiteral("FRS-031")));
}

QTEST_MAIN(TestSupplierPath)
#include "test_supplier_path.moc"

// An autosaving page left with a save pending: every way out saves first, a failed save asks, and
// nothing pending leaves at once.
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/unsaved_edits.h"
#include "core/navigation/back_button.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace zantiro;

namespace {

// Lets a save answer when the test says.
class SaveGate : public QObject {
    Q_OBJECT

public:
    bool answer = true;
    void open(bool saved)
    {
        // Stored before the signal, because the save resumed by it reads this value.
        answer = saved;
        emit opened();
    }

signals:
    void opened();
};

// A page whose typing waits for a save.
struct Editor {
    // The navigator owns the page once it is pushed; this pointer turns null when the page is
    // deleted, which shown() relies on.
    QPointer<QWidget> page;
    QLineEdit* field = nullptr;
    UnsavedEdits* unsaved = nullptr;
    bool pending = false;
    int saves = 0;
    SaveGate gate;

    Editor()
        : page(new QWidget)
    {
        auto* column = new QVBoxLayout(page);
        column->addWidget(new BackButton(page));
        field = new QLineEdit(page);
        column->addWidget(field);
        // Both callbacks capture this editor, so it must outlive whatever may still call them.
        unsaved = new UnsavedEdits(
            page, [this] { return pending; },
            [this]() -> QCoro::Task<bool> {
                // Counted before the wait, so a test sees a save begin while the gate still holds
                // it.
                ++saves;
                co_await qCoro(&gate, &SaveGate::opened);
                // A failed save keeps the edit pending, so a later way out has something to save
                // again.
                if (gate.answer)
                    pending = false;
                co_return gate.answer;
            });
    }
};

} // namespace

class TestUnsavedEdits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void init()
    {
        m_navigator = std::make_unique<Navigator>();
        // The page underneath: once the editor is left, the depth falls from 2 to 1.
        m_navigator->push(std::make_unique<QLabel>(QStringLiteral("Liste")));
        m_editor = std::make_unique<Editor>();
        m_navigator->push(std::unique_ptr<QWidget>(m_editor->page.data()));
        m_navigator->resize(800, 600);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    void cleanup()
    {
        m_editor->gate.open(true); // a save left waiting ends
        QCoreApplication::processEvents();
        // The navigator goes first: it may still hold the page, whose callbacks point into the
        // editor.
        m_navigator.reset();
        m_editor.reset();
    }

    void everyWayOutSavesFirst_data();
    void everyWayOutSavesFirst();
    void nothingPendingLeavesAtOnce();
    void aFailedSaveAsks_data();
    void aFailedSaveAsks();
    void twoWaysOutSaveOnce();

private:
    // A name without a branch of its own falls to the last one, where the page asks to leave and
    // passes the pop to run once it may.
    void leaveBy(const QString& way)
    {
        if (way == u"back button")
            Navigator::backButtonOf(m_editor->page)->click();
        else if (way == u"Escape")
            QTest::keyClick(m_editor->field, Qt::Key_Escape);
        else if (way == u"Alt+Left")
            QTest::keyClick(m_editor->field, Qt::Key_Left, Qt::AltModifier);
        else if (way == u"navigator back")
            m_navigator->maybePop();
        else
            m_editor->unsaved->leave([this] { m_navigator->pop(); });
    }
    // The page is tested first, since after a pop it may already be deleted.
    bool shown() const { return m_editor->page && m_navigator->currentPage() == m_editor->page; }
    // Null when no dialog is open, so it serves to wait both for the question and for its end.
    QDialog* question() const
    {
        return m_navigator->window()->findChild<QDialog*>(QStringLiteral("unsavedEditsConfirm"));
    }

    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<Editor> m_editor;
};

void TestUnsavedEdits::everyWayOutSavesFirst_data()
{
    QTest::addColumn<QString>("way");
    for (const char* way : { "back button", "Escape", "Alt+Left", "navigator back", "the page's own leave" })
        QTest::newRow(way) << QString::fromLatin1(way);
}

void TestUnsavedEdits::everyWayOutSavesFirst()
{
    QFETCH(QString, way);
    m_editor->pending = true;
    leaveBy(way);
    // Held while its save runs.
    QTRY_COMPARE(m_editor->saves, 1);
    QVERIFY(shown());
    QVERIFY(m_editor->unsaved->isSaving());
    m_editor->gate.open(true);
    QTRY_VERIFY(!shown());
    QCOMPARE(m_navigator->depth(), 1);
}

void TestUnsavedEdits::nothingPendingLeavesAtOnce()
{
    leaveBy(QStringLiteral("back button"));
    // Checked without waiting: with nothing to save, the click itself must pop the page.
    QVERIFY(!shown());
    QCOMPARE(m_editor->saves, 0);
}

void TestUnsavedEdits::aFailedSaveAsks_data()
{
    QTest::addColumn<bool>("leaveAnyway");
    QTest::newRow("Rester") << false;
    QTest::newRow("Quitter sans enregistrer") << true;
}

void TestUnsavedEdits::aFailedSaveAsks()
{
    QFETCH(bool, leaveAnyway);
    m_editor->pending = true;
    leaveBy(QStringLiteral("back button"));
    QTRY_COMPARE(m_editor->saves, 1);
    // The save answers false, which leaves pending set and brings up the question instead of
    // leaving.
    m_editor->gate.open(false);
    QTRY_VERIFY(question());
    QCOMPARE(question()->findChild<QPushButton*>(QStringLiteral("unsavedEditsConfirm_cancel"))->text(),
        QStringLiteral("Rester"));
    QVERIFY(shown());
    const char* button = leaveAnyway ? "unsavedEditsConfirm_confirm" : "unsavedEditsConfirm_cancel";
    QTest::mouseClick(question()->findChild<QPushButton*>(QLatin1StringView(button)), Qt::LeftButton);
    QTRY_VERIFY(!question());
    QCOMPARE(shown(), !leaveAnyway);
    if (leaveAnyway)
        return;
    // Staying, the next way out saves again.
    leaveBy(QStringLiteral("Escape"));
    // The count runs on from the failed save, so 2 means one new attempt.
    QTRY_COMPARE(m_editor->saves, 2);
    m_editor->gate.open(true);
    QTRY_VERIFY(!shown());
}

// Three ways out are tried while one save is held. They must share that save and pop once: depth 1
// means the list page is still there, and the count is read again at the end in case a second save
// began after the first.
void TestUnsavedEdits::twoWaysOutSaveOnce()
{
    m_editor->pending = true;
    leaveBy(QStringLiteral("back button"));
    leaveBy(QStringLiteral("Escape"));
    leaveBy(QStringLiteral("the page's own leave"));
    QTRY_COMPARE(m_editor->saves, 1);
    m_editor->gate.open(true);
    QTRY_VERIFY(!shown());
    QCOMPARE(m_navigator->depth(), 1);
    QCOMPARE(m_editor->saves, 1);
}

QTEST_MAIN(TestUnsavedEdits)
#include "test_unsaved_edits.moc"

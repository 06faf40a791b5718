/*
 * Checks the dialog that announces a major feature, clicking its real widgets while a local server
 * logs what the app requests. Each test starts signed in, with the announcements loaded once and
 * kept watched, so that an invalidated list shows up as one more GET. Opening the dialog hands it
 * a callback that records page keys instead of navigating. The tests then compare three traces of
 * a close: the recorded keys, the POST that marks the announcement seen, and the number of list
 * loads. The load count has to be taken before the dialog opens, since the fixture's own first
 * load is already in the log.
 */
#include "common/widgets/ui_locale.h"
#include "features/dashboard/presentation/public/major_announcement_dialog.h"
#include "features/dashboard/public/providers.h"
#include "support/app_fixture.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kNews = QStringLiteral("/api/feature-announcements");
// The 1 in this path is the id that majorNews() gives its announcement; change both together, or
// the count of marks and the forced failure will look at the wrong path.
const QString kSeenMark = QStringLiteral("/api/feature-announcements/1/seen");

// Only the target varies between tests. It is optional so that a missing target and an empty one
// can be told apart.
FeatureAnnouncement majorNews(std::optional<QString> target)
{
    FeatureAnnouncement news;
    news.id = 1;
    news.title = QStringLiteral("Nouveau tableau de bord financier");
    news.shortDescription = QStringLiteral("Suivez la santé financière en un coup d'œil.");
    news.importance = QStringLiteral("MAJOR");
    news.targetPageKey = std::move(target);
    return news;
}

} // namespace

class TestMajorAnnouncementDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The button labels are compared in French below, so the locale is fixed once, before any
    // widget is built.
    void initTestCase() { applyUiLocale(QLocale(QLocale::French, QLocale::France)); }
    void init();
    void cleanup();

    void showsTheTitleAndShortText();
    void buttonsCloseMarkSeenAndReload_data();
    void buttonsCloseMarkSeenAndReload();
    void escapeOnlyCloses();

private:
    // Looks the dialog up afresh by object name on each call, and gives null once it has been
    // deleted.
    QDialog* dialog() { return m_window->findChild<QDialog*>(QStringLiteral("majorAnnouncementDialog")); }
    int newsLoads() const { return int(m_f->server.requestsTo(kNews, "GET").size()); }
    // The callback writes to m_navigated, so a test sees both whether navigation was asked for and
    // with which key.
    void open(std::optional<QString> target)
    {
        showMajorFeatureAnnouncementDialog(m_window.get(), *m_f->container, majorNews(std::move(target)),
            [this](const QString& key) { m_navigated << key; });
    }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<QWidget> m_window;
    // Holding the subscription keeps the provider listened to for the whole test; cleanup() ends
    // it by assigning an empty one.
    ProviderSubscription m_badge;
    QStringList m_navigated;
};

void TestMajorAnnouncementDialog::init()
{
    m_f = std::make_unique<AppFixture>();
    m_f->signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
    // Watched as the top bar's badge does, so that a reload shows as a new request.
    m_badge = m_f->container->listen(featureAnnouncementsProvider, [](const auto&) {});
    // The first load must be over before a test counts requests, otherwise it could be mistaken
    // for the reload after a click.
    QTRY_VERIFY(m_f->container->read(featureAnnouncementsProvider).hasValue());
    m_navigated.clear();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMajorAnnouncementDialog::cleanup()
{
    // The window goes first and takes any dialog still parented to it, then the subscription, and
    // last the fixture whose container both of them used.
    m_window.reset();
    m_badge = {};
    m_f.reset();
}

void TestMajorAnnouncementDialog::showsTheTitleAndShortText()
{
    open(QStringLiteral("finance"));
    QVERIFY(dialog());
    QTRY_VERIFY(dialog()->isVisible());
    QCOMPARE(dialog()->windowModality(), Qt::WindowModal);
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("majorAnnouncementTitle"))->text(),
        QStringLiteral("Nouveau tableau de bord financier"));
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("majorAnnouncementText"))->text(),
        QStringLiteral("Suivez la santé financière en un coup d'œil."));
    QCOMPARE(m_window->findChild<QPushButton*>(QStringLiteral("majorAnnouncementCloseButton"))->text(),
        QStringLiteral("Fermer"));
    QCOMPARE(m_window->findChild<QPushButton*>(QStringLiteral("majorAnnouncementDiscoverButton"))->text(),
        QStringLiteral("Découvrir"));
}

void TestMajorAnnouncementDialog::buttonsCloseMarkSeenAndReload_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<std::optional<QString>>("target");
    QTest::addColumn<bool>("markFails");
    QTest::addColumn<QStringList>("navigated");
    const QString close = QStringLiteral("majorAnnouncementCloseButton");
    const QString discover = QStringLiteral("majorAnnouncementDiscoverButton");
    const std::optional<QString> finance(QStringLiteral("finance"));
    QTest::newRow("Fermer") << close << finance << false << QStringList();
    QTest::newRow("Découvrir") << discover << finance << false << QStringList { QStringLiteral("finance") };
    // An optional holding an empty string differs from an empty optional, yet both rows expect the
    // dialog to close and be marked seen without navigating.
    QTest::newRow("Découvrir, empty target")
        << discover << std::optional<QString>(QString()) << false << QStringList();
    QTest::newRow("Découvrir, no target") << discover << std::optional<QString>() << false << QStringList();
    // A refused mark must hold back neither the navigation nor the reload, so this row expects the
    // same key as the successful one.
    QTest::newRow("Découvrir, the mark fails")
        << discover << finance << true << QStringList { QStringLiteral("finance") };
    QTest::newRow("Fermer, the mark fails") << close << finance << true << QStringList();
}

void TestMajorAnnouncementDialog::buttonsCloseMarkSeenAndReload()
{
    QFETCH(QString, button);
    QFETCH(std::optional<QString>, target);
    QFETCH(bool, markFails);
    QFETCH(QStringList, navigated);
    // The refusal has to be in place before the click, because the click is what sends the mark.
    if (markFails)
        m_f->server.answerWith("POST", kSeenMark, standin::Answer::problem(500, {}, QStringLiteral("panne")));
    const int loadsBefore = newsLoads();
    open(target);
    // The guarded pointer turns null when the dialog is deleted, which lets the checks after the
    // click accept a dialog that is either hidden or already gone.
    QPointer<QDialog> shown = dialog();
    QTRY_VERIFY(shown && shown->isVisible());

    QTest::mouseClick(m_window->findChild<QPushButton*>(button), Qt::LeftButton);
    // Checked without waiting: the dialog must disappear on the click itself, not when the server
    // answers.
    QVERIFY(!shown || !shown->isVisible());
    QTRY_COMPARE(newsLoads(), loadsBefore + 1);
    QCOMPARE(m_navigated, navigated);
    const QList<standin::HttpRequest> marks = m_f->server.requestsTo(kSeenMark, "POST");
    QCOMPARE(marks.size(), 1);
    QVERIFY(marks[0].body.isEmpty());
    // Hiding is not enough; the dialog must also be deleted once the event loop has run.
    QTRY_VERIFY(!shown);
    // The request is logged before its answer has been read, so the state is only judged once
    // loading has ended.
    QTRY_VERIFY(!m_f->container->read(featureAnnouncementsProvider).isLoading());
    QVERIFY(!m_f->container->read(featureAnnouncementsProvider).hasError());
}

void TestMajorAnnouncementDialog::escapeOnlyCloses()
{
    const int loadsBefore = newsLoads();
    open(QStringLiteral("finance"));
    QPointer<QDialog> shown = dialog();
    QTRY_VERIFY(shown && shown->isVisible());
    QTest::keyClick(shown, Qt::Key_Escape);
    QTRY_VERIFY(!shown);
    // A round trip after the close: a mark sent on closing would be logged by then.
    awaitTask(m_f->container->refresh(featureAnnouncementsProvider));
    QVERIFY(m_f->server.requestsTo(kSeenMark).isEmpty());
    // The one extra load is the refresh this test asked for; a reload caused by Escape would make
    // it two.
    QCOMPARE(newsLoads(), loadsBefore + 1);
    QVERIFY(m_navigated.isEmpty());
}

QTEST_MAIN(TestMajorAnnouncementDialog)
#include "test_major_announcement_dialog.moc"

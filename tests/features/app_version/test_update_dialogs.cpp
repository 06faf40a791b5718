/*
 * Drives the two update dialogs through real widgets, with clicks and keys, and reads back their
 * French texts. Each run gets a fresh parent window from init(); the dialogs are children of it,
 * found by object name, and cleanup() destroys them with it. The download is replaced by a
 * coroutine that stops at a gate, so a slot can inspect the dialog halfway and then let the update
 * succeed or fail. One slot leaves the default update in place and catches the link it opens.
 */
#include "common/widgets/ui_locale.h"
#include "core/network/completion.h"
#include "features/app_version/presentation/public/update_dialogs.h"
#include "features/app_version/public/windows_update_service.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Meets each condition the dialog sets for a link: https, a host and an .exe path.
const QString kSafeUrl = QStringLiteral("https://dl.example.com/Zantiro-Setup.exe");

AppVersionStatus requiredUpdate(std::optional<QString> url)
{
    AppVersionStatus status;
    status.status = AppUpdateStatus::updateRequired;
    // The versions matter here because the dialog quotes the latest one: "Installez la version
    // 1.4.0".
    status.currentVersion = QStringLiteral("1.2.0");
    status.latestVersion = QStringLiteral("1.4.0");
    status.downloadUrl = std::move(url);
    return status;
}

// What the dialog's update did, and the gate that ends it.
struct UpdateProbe {
    QStringList urls;
    Completion gate;
    // Read only after the gate opens, so it must be set before gate.complete().
    bool fail = false;
};

// The parameters are taken by value because the coroutine outlives the call: it sleeps at the gate
// while its caller has returned, and references could dangle. The shared pointer keeps the probe
// alive for as long.
QCoro::Task<> gatedUpdate(
    std::shared_ptr<UpdateProbe> probe, QString url, std::function<void(double)> onProgress)
{
    probe->urls << url;
    // Reported before the wait, so the dialog already shows it while the gate is closed: 0.426 is
    // 42.6 percent, displayed as 43%.
    onProgress(0.426);
    co_await probe->gate.wait();
    if (probe->fail)
        throw ServerVersionNotFoundException();
}

AppUpdateAction probing(const std::shared_ptr<UpdateProbe>& probe)
{
    // A plain lambda, not a coroutine itself: it copies the probe into gatedUpdate(), so the
    // running update does not depend on the lambda's own captures.
    return [probe](QString url, std::function<void(double)> onProgress) {
        return gatedUpdate(probe, std::move(url), std::move(onProgress));
    };
}

} // namespace

// Stands in for the browser: takes the links the dialog opens.
class LinkCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls this by its name through the meta-object system, so it must stay a
    // slot called "open" that takes a QUrl.
    void open(const QUrl& url) { opened << url; }
};

class TestUpdateDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected texts are French, so the locale is fixed instead of taken from the machine.
    void initTestCase() { applyUiLocale(QLocale(QLocale::French, QLocale::France)); }
    void init();
    void cleanup();

    void mandatoryDialogCannotBeDismissed();
    void mandatoryDialogShowsProgressAndComesBackAfterAFailure_data();
    void mandatoryDialogShowsProgressAndComesBackAfterAFailure();
    void mandatoryDialogWithoutASafeLinkOnlySaysSo();
    void defaultUpdateOpensTheLinkOutsideWindows();
    void warningWithoutLinkCanBeLeft_data();
    void warningWithoutLinkCanBeLeft();

private:
    QDialog* mandatoryDialog()
    {
        return m_window->findChild<QDialog*>(QStringLiteral("mandatoryUpdateDialog"));
    }
    QPushButton* updateButton()
    {
        return m_window->findChild<QPushButton*>(QStringLiteral("mandatoryUpdateDialogButton"));
    }
    // A missing label gives an empty text, which fails the comparison instead of crashing the
    // test.
    QString message()
    {
        QLabel* label = m_window->findChild<QLabel*>(QStringLiteral("mandatoryUpdateDialogMessage"));
        return label ? label->text() : QString();
    }

    std::unique_ptr<QWidget> m_window;
};

// Waits until the window is really on screen, since the slots check the visibility of its dialogs
// and send them input.
void TestUpdateDialogs::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Runs after each row too, even a failed one. Destroying the window also removes a mandatory
// dialog, which refuses to close by itself.
void TestUpdateDialogs::cleanup() { m_window.reset(); }

void TestUpdateDialogs::mandatoryDialogCannotBeDismissed()
{
    showMandatoryUpdateDialog(
        m_window.get(), requiredUpdate(kSafeUrl), probing(std::make_shared<UpdateProbe>()));
    QDialog* dialog = mandatoryDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("mandatoryUpdateDialogTitle"))->text(),
        QStringLiteral("Mise à jour obligatoire"));
    QCOMPARE(message(),
        QStringLiteral(
            "Votre version d'Zantiro n'est plus supportée. Installez la version 1.4.0 pour continuer."));
    QCOMPARE(updateButton()->text(), QStringLiteral("Mettre à jour"));

    // Three different ways out: the key, the window's close and the dialog's own reject. None may
    // hide it, and the last check makes sure it is still the same dialog and not one opened again.
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    dialog->reject();
    QVERIFY(dialog->isVisible());
    QCOMPARE(mandatoryDialog(), dialog);
}

void TestUpdateDialogs::mandatoryDialogShowsProgressAndComesBackAfterAFailure_data()
{
    QTest::addColumn<bool>("fail");
    QTest::newRow("download fails") << true;
    QTest::newRow("installer handed to the system") << false;
}

// Follows one update through its three states: running with progress, ended, and ready to be tried
// again. Both rows must end with the dialog still open; only the snackbar tells them apart.
void TestUpdateDialogs::mandatoryDialogShowsProgressAndComesBackAfterAFailure()
{
    QFETCH(bool, fail);
    const auto probe = std::make_shared<UpdateProbe>();
    probe->fail = fail;
    showMandatoryUpdateDialog(m_window.get(), requiredUpdate(kSafeUrl), probing(probe));
    QTRY_VERIFY(mandatoryDialog() && mandatoryDialog()->isVisible());

    QTest::mouseClick(updateButton(), Qt::LeftButton);
    // Checked without waiting: the click runs the update at once up to its gate, so the link and
    // the progress are already there.
    QCOMPARE(probe->urls, QStringList { kSafeUrl });
    QCOMPARE(message(), QStringLiteral("Téléchargement en cours : 43%"));
    QCOMPARE(updateButton()->text(), QStringLiteral("Mise à jour..."));
    QVERIFY(!updateButton()->isEnabled());

    probe->gate.complete();
    // Only the end of the update is waited for. The enabled button is the sign that the dialog has
    // taken back its first state.
    QTRY_VERIFY(updateButton()->isEnabled());
    QCOMPARE(updateButton()->text(), QStringLiteral("Mettre à jour"));
    QVERIFY(message().startsWith(QStringLiteral("Votre version d'Zantiro n'est plus supportée.")));
    QVERIFY(mandatoryDialog()->isVisible());
    // A failure shows the message of the thrown exception; a success shows no snackbar, hence the
    // empty text.
    QCOMPARE(shownSnackbar(m_window.get()),
        fail ? QStringLiteral("Le serveur ne contient pas encore cette version.") : QString());
}

void TestUpdateDialogs::mandatoryDialogWithoutASafeLinkOnlySaysSo()
{
    const auto probe = std::make_shared<UpdateProbe>();
    // The link ends in .exe but is plain http, so the click must stop at a message: the probe
    // records no call, and the button stays enabled.
    showMandatoryUpdateDialog(
        m_window.get(), requiredUpdate(QStringLiteral("http://dl.example.com/setup.exe")), probing(probe));
    QTRY_VERIFY(mandatoryDialog() && mandatoryDialog()->isVisible());
    QTest::mouseClick(updateButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(m_window.get()),
        QStringLiteral("Mise à jour indisponible pour le moment. Contactez le support."));
    QVERIFY(probe->urls.isEmpty());
    QVERIFY(updateButton()->isEnabled());
}

void TestUpdateDialogs::defaultUpdateOpensTheLinkOutsideWindows()
{
#ifdef Q_OS_WIN
    QSKIP("Windows downloads and starts the installer");
#else
    LinkCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    // No update action is passed, so the dialog falls back on its default, which outside Windows
    // hands the link to the desktop.
    showMandatoryUpdateDialog(m_window.get(), requiredUpdate(kSafeUrl));
    QTRY_VERIFY(mandatoryDialog() && mandatoryDialog()->isVisible());
    QTest::mouseClick(updateButton(), Qt::LeftButton);
    // Removed before the comparisons: a failing QCOMPARE leaves the slot at once, and the handler
    // would then point to a destroyed local object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.opened, QList<QUrl> { QUrl(kSafeUrl) });
    QTRY_VERIFY(updateButton()->isEnabled());
    QVERIFY(mandatoryDialog()->isVisible());
#endif
}

void TestUpdateDialogs::warningWithoutLinkCanBeLeft_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Continuer") << false;
    QTest::newRow("Escape") << true;
}

void TestUpdateDialogs::warningWithoutLinkCanBeLeft()
{
    QFETCH(bool, byEscape);
    showUpdateRequiredNoUrlDialog(m_window.get());
    // QPointer turns null when the dialog is deleted, so the last check waits for its destruction
    // and not merely for it to be hidden.
    QPointer<QDialog> dialog = m_window->findChild<QDialog*>(QStringLiteral("updateRequiredNoUrlDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("updateRequiredNoUrlDialogTitle"))->text(),
        QStringLiteral("Mise à jour nécessaire"));
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("updateRequiredNoUrlDialogMessage"))->text(),
        QStringLiteral(
            "Une nouvelle version d'Zantiro est requise, mais le lien de mise à jour n'est pas disponible "
            "pour le moment.\n\nVous pouvez continuer temporairement. Contactez Zantiro si le problème "
            "persiste."));
    auto* button = m_window->findChild<QPushButton*>(QStringLiteral("updateRequiredNoUrlContinueButton"));
    QCOMPARE(button->text(), QStringLiteral("Continuer"));
    if (byEscape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!dialog);
}

// Widgets need a full QApplication, which QTEST_MAIN creates when the widgets module is in use.
QTEST_MAIN(TestUpdateDialogs)
#include "test_update_dialogs.moc"

#include "common/widgets/phase_test_banner.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/snackbar_util.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/transport_error.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "core/util/json_read.h"
#include "standin/faults.h"
#include "support/http_fixture.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <exception>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;
using zantiro::ApiError;
using zantiro::AppTheme;
using zantiro::ManualScheduler;
using zantiro::PhaseTestBanner;
using zantiro::Snackbar;
using zantiro::SnackbarHost;
using zantiro::SnackbarKind;
using zantiro::SnackbarUtil;

Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(SnackbarKind)

namespace {

ApiError apiError(int status, const QString& detail = QString())
{
    return ApiError(std::nullopt, std::nullopt, status,
        detail.isNull() ? std::nullopt : std::optional(detail), std::nullopt, std::nullopt);
}

template <typename E> std::exception_ptr thrown(E error) { return std::make_exception_ptr(std::move(error)); }

enum class Show { success, error, info, apiError, exception, conflict, errorWithAction, refusal };

} // namespace

Q_DECLARE_METATYPE(Show)

class TestSnackbar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void kinds_data();
    void kinds();
    void newestReplacesOlder();
    void replacedMessageTimerDoesNotCloseTheNewOne();
    void conflictActionRefreshesAndCloses();
    void failureReporting_data();
    void failureReporting();
    void overlayFollowsWindow();
    void staysAboveContentAddedLater();
    void leavesTheTestBannerVisible();
    void leavesThePageSaveButtonVisible();
    void aMessageRaisedWithADialogOpenShowsAboveIt_data();
    void aMessageRaisedWithADialogOpenShowsAboveIt();
    void aDialogOverTheWholeWindowKeepsItsButtonsClear_data();
    void aDialogOverTheWholeWindowKeepsItsButtonsClear();
    void noMessageOverTheFiguresAlongTheFoot_data();
    void noMessageOverTheFiguresAlongTheFoot();
    void aLastingMessageEndsWithItsPage_data();
    void aLastingMessageEndsWithItsPage();
    void noMessageOverTheActionsAlongTheFoot_data();
    void noMessageOverTheActionsAlongTheFoot();
    void swipe_data();
    void swipe();
    void actionMirrorsRightToLeft();

    void extractMessage_data();
    void extractMessage();
    void isConflict_data();
    void isConflict();
    void failedRequestsInWords_data();
    void failedRequestsInWords();
    void everyPathSaysAFailureInTheSameWords_data();
    void everyPathSaysAFailureInTheSameWords();
    void lostWritesInWords_data();
    void serverWordsNotFrenchAreSaidInFrench_data();
    void serverWordsNotFrenchAreSaidInFrench();
    void lostWritesInWords();

private:
    Snackbar* shown() const { return m_host ? m_host->current() : nullptr; }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ManualScheduler> m_scheduler;
    SnackbarHost* m_host = nullptr;
};

void TestSnackbar::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_window->show();
    m_scheduler = std::make_unique<ManualScheduler>();
    m_host = SnackbarHost::of(m_window.get());
    m_host->setScheduler(m_scheduler.get());
}

void TestSnackbar::cleanup()
{
    m_window.reset();
    m_host = nullptr;
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestSnackbar::kinds_data()
{
    QTest::addColumn<Show>("show");
    QTest::addColumn<SnackbarKind>("kind");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("closesByItself");

    const auto& c = AppTheme::colors();
    const QString text = QStringLiteral("Article enregistré");
    QTest::newRow("success") << Show::success << SnackbarKind::success << QColor(0x2E, 0x7D, 0x32) << text
                             << QString() << true;
    QTest::newRow("error") << Show::error << SnackbarKind::error << c.error << text << QString() << true;
    QTest::newRow("info") << Show::info << SnackbarKind::info << c.snackbar << text << QString() << true;
    QTest::newRow("api error") << Show::apiError << SnackbarKind::error << c.error
                               << QStringLiteral("Stock insuffisant") << QString() << true;
    QTest::newRow("exception") << Show::exception << SnackbarKind::error << c.error
                               << QStringLiteral("Connexion perdue") << QString() << true;
    QTest::newRow("conflict") << Show::conflict << SnackbarKind::conflict << c.error << text
                              << QStringLiteral("Actualiser") << false;
    QTest::newRow("error with action") << Show::errorWithAction << SnackbarKind::errorWithAction << c.error
                                       << text << QStringLiteral("Archiver") << false;
    // "le panier du serveur est illisible, videz-le pour continuer" was gone before it was read.
    QTest::newRow("refusal asking for an action")
        << Show::refusal << SnackbarKind::error << c.error << text << QString() << false;
}

void TestSnackbar::kinds()
{
    QFETCH(Show, show);
    QFETCH(SnackbarKind, kind);
    QFETCH(QColor, background);
    QFETCH(QString, message);
    QFETCH(QString, action);
    QFETCH(bool, closesByItself);

    QWidget* page = m_window.get();
    const QString text = QStringLiteral("Article enregistré");
    switch (show) {
    case Show::success:
        SnackbarUtil::showSuccess(page, text);
        break;
    case Show::error:
        SnackbarUtil::showError(page, text);
        break;
    case Show::info:
        SnackbarUtil::showInfo(page, text);
        break;
    case Show::apiError:
        SnackbarUtil::showApiError(page, apiError(400, QStringLiteral(" Stock insuffisant ")));
        break;
    case Show::exception:
        SnackbarUtil::showException(page, std::runtime_error("Connexion perdue"));
        break;
    case Show::conflict:
        SnackbarUtil::showConflict(page, text, [] {});
        break;
    case Show::errorWithAction:
        SnackbarUtil::showErrorWithAction(page, text, [] {});
        break;
    case Show::refusal:
        SnackbarUtil::showRefusal(page, text);
        break;
    }

    Snackbar* bar = shown();
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->kind(), kind);
    QCOMPARE(bar->background(), background);
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("snackbarMessage"))->text(), message);
    QCOMPARE(bar->actionButton() ? bar->actionButton()->text() : QString(), action);
    QCOMPARE(bar->duration(), closesByItself ? 4000ms : 6000ms);

    m_scheduler->advance(3999ms);
    QCOMPARE(shown(), bar);
    m_scheduler->advance(1ms);
    if (closesByItself) {
        QVERIFY(!shown());
        QVERIFY(!bar->isVisible());
    } else {
        // Untouched, it is still there long after its nominal duration.
        m_scheduler->advance(10s);
        QCOMPARE(shown(), bar);
        QVERIFY(bar->isVisible());
    }
}

void TestSnackbar::newestReplacesOlder()
{
    int refreshes = 0;
    SnackbarUtil::showConflict(m_window.get(), QStringLiteral("Conflit"), [&] { ++refreshes; });
    SnackbarUtil::showSuccess(m_window.get(), QStringLiteral("Enregistré"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto bars = m_window->findChildren<Snackbar*>();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first(), shown());
    QCOMPARE(shown()->kind(), SnackbarKind::success);
    QCOMPARE(refreshes, 0);
}

void TestSnackbar::replacedMessageTimerDoesNotCloseTheNewOne()
{
    SnackbarUtil::showInfo(m_window.get(), QStringLiteral("Premier"));
    m_scheduler->advance(3s);
    SnackbarUtil::showInfo(m_window.get(), QStringLiteral("Second"));
    Snackbar* second = shown();
    m_scheduler->advance(1500ms);
    QCOMPARE(shown(), second);
    m_scheduler->advance(2500ms);
    QVERIFY(!shown());
}

void TestSnackbar::conflictActionRefreshesAndCloses()
{
    int refreshes = 0;
    bool goneBeforeRefresh = false;
    SnackbarUtil::showConflict(m_window.get(), QStringLiteral("Modifié ailleurs"), [&] {
        goneBeforeRefresh = !shown();
        ++refreshes;
    });
    QTest::mouseClick(shown()->actionButton(), Qt::LeftButton);
    QCOMPARE(refreshes, 1);
    QVERIFY(goneBeforeRefresh);
    QVERIFY(!shown());
}

void TestSnackbar::failureReporting_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<SnackbarKind>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("conflict") << thrown(apiError(409, QStringLiteral("Déjà validé")))
                              << SnackbarKind::conflict << QStringLiteral("Déjà validé");
    QTest::newRow("other api error") << thrown(apiError(500, QStringLiteral("Panne"))) << SnackbarKind::error
                                     << QStringLiteral("Panne");
    QTest::newRow("any other error") << thrown(std::logic_error("Oups")) << SnackbarKind::error
                                     << QStringLiteral("Oups");
}

void TestSnackbar::failureReporting()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(SnackbarKind, kind);
    QFETCH(QString, message);

    int refreshes = 0;
    SnackbarUtil::showFailure(m_window.get(), error, [&] { ++refreshes; });
    QCOMPARE(shown()->kind(), kind);
    QCOMPARE(shown()->message(), message);
    if (kind == SnackbarKind::conflict) {
        shown()->actionButton()->click();
        QCOMPARE(refreshes, 1);
    }
}

void TestSnackbar::leavesTheTestBannerVisible()
{
    auto* column = new QVBoxLayout(m_window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QWidget(m_window.get()), 1);
    auto* banner = new PhaseTestBanner(m_window.get());
    column->addWidget(banner);
    QTRY_VERIFY(banner->y() > 0);
    const int margin = AppTheme::sizes().snackbarMargin;

    SnackbarUtil::showError(m_window.get(), QStringLiteral("Échec de la connexion"));
    Snackbar* bar = shown();
    QCOMPARE(bar->geometry().bottom() + 1, banner->y() - margin);

    // A banner that moves later, with the window, takes the message with it.
    m_window->resize(800, 500);
    QTRY_COMPARE(banner->y() + banner->height(), 500);
    QTRY_COMPARE(bar->geometry().bottom() + 1, banner->y() - margin);

    banner->hide();
    QTRY_COMPARE(bar->geometry().bottom() + 1, 500 - margin);
}

// "Image uploadée." after a picture is chosen: the form's "Sauvegarder" below stays in sight.
void TestSnackbar::leavesThePageSaveButtonVisible()
{
    auto* column = new QVBoxLayout(m_window.get());
    column->addWidget(new QWidget(m_window.get()), 1);
    auto* save = new QPushButton(QStringLiteral("Sauvegarder"), m_window.get());
    save->setProperty("keepsClearOfSnackbar", true);
    column->addWidget(save);
    QTRY_VERIFY(save->y() > 0);
    SnackbarUtil::showSuccess(m_window.get(), QStringLiteral("Image uploadée."));
    Snackbar* bar = shown();
    QCOMPARE(bar->geometry().bottom() + 1, save->y() - AppTheme::sizes().snackbarMargin);
    QVERIFY(!bar->geometry().intersects(save->geometry()));
}

void TestSnackbar::overlayFollowsWindow()
{
    SnackbarUtil::showInfo(m_window.get(), QStringLiteral("Hors ligne"));
    Snackbar* bar = shown();
    const int margin = AppTheme::sizes().snackbarMargin;
    QCOMPARE(bar->parentWidget(), m_window.get());
    QCOMPARE(bar->geometry().bottom() + 1, 600 - margin);
    QCOMPARE(bar->width(), AppTheme::sizes().snackbarMaxWidth);
    QCOMPARE(bar->x(), (800 - bar->width()) / 2);

    m_window->resize(500, 400);
    QTRY_COMPARE(bar->geometry().bottom() + 1, 400 - margin);
    QCOMPARE(bar->geometry().left(), margin);
    QCOMPARE(bar->geometry().right() + 1, 500 - margin);
}

void TestSnackbar::staysAboveContentAddedLater()
{
    SnackbarUtil::showSuccess(m_window.get(), QStringLiteral("Vente validée"));
    auto* page = new QWidget(m_window.get());
    page->setAutoFillBackground(true);
    page->setGeometry(m_window->rect());
    page->show();
    const QPoint inside = shown()->geometry().topLeft() + QPoint(4, 4);
    QWidget* top = m_window->childAt(inside);
    QVERIFY(top == shown() || shown()->isAncestorOf(top));
}

void TestSnackbar::aMessageRaisedWithADialogOpenShowsAboveIt_data()
{
    QTest::addColumn<bool>("fromTheDialog");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<QRect>("dialogPlace");
    QTest::addColumn<bool>("deleted");
    // "Ajouter un utilisateur" hid its own failure: only "Erreu" showed under it.
    QTest::newRow("from a modal dialog over the foot") << true << true << QRect(200, 150, 400, 430) << false;
    QTest::newRow("from a dialog, deleted at once") << true << false << QRect(200, 150, 400, 430) << true;
    QTest::newRow("from the page under a modal dialog")
        << false << true << QRect(200, 150, 400, 430) << false;
    QTest::newRow("from a sheet along the bottom") << true << true << QRect(0, 200, 800, 400) << false;
}

void TestSnackbar::aMessageRaisedWithADialogOpenShowsAboveIt()
{
    QFETCH(bool, fromTheDialog);
    QFETCH(bool, modal);
    QFETCH(QRect, dialogPlace);
    QFETCH(bool, deleted);

    m_window->move(0, 0);
    auto* dialog = new QDialog(m_window.get());
    dialog->setWindowFlag(Qt::FramelessWindowHint);
    auto* field = new QLabel(dialog);
    if (modal)
        dialog->setWindowModality(Qt::WindowModal);
    dialog->setGeometry(dialogPlace.translated(m_window->mapToGlobal(QPoint(0, 0))));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    int refreshes = 0;
    SnackbarUtil::showConflict(fromTheDialog ? static_cast<QWidget*>(field) : m_window.get(),
        QStringLiteral("Ce nom d'utilisateur existe déjà."), [&] { ++refreshes; });
    Snackbar* bar = shown();
    QVERIFY(bar->isVisible());
    // A window of the dialog's own: kept above it, and it takes clicks while the dialog is modal.
    QVERIFY(bar->isWindow());
    QCOMPARE(bar->parentWidget(), dialog);
    QCOMPARE(m_host->dialogAbove(), dialog);
    // Beside the dialog where the window has room, so neither hides the other.
    QTRY_VERIFY2(!bar->frameGeometry().intersects(dialog->frameGeometry()),
        qPrintable(QStringLiteral("message %1,%2 %3x%4")
                       .arg(bar->x())
                       .arg(bar->y())
                       .arg(bar->width())
                       .arg(bar->height())));
    QVERIFY(QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()).contains(bar->frameGeometry()));

    // It belongs to the window: it still reads once the dialog is gone.
    if (deleted)
        delete dialog;
    else
        dialog->hide();
    QCOMPARE(shown(), bar);
    QVERIFY(!bar->isWindow());
    QCOMPARE(bar->parentWidget(), m_window.get());
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry().bottom() + 1, 600 - AppTheme::sizes().snackbarMargin);
    bar->actionButton()->click();
    QCOMPARE(refreshes, 1);
    if (!deleted)
        delete dialog;
}

void TestSnackbar::aDialogOverTheWholeWindowKeepsItsButtonsClear_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("beside");
    // "Payer crédit — … (Reste 25.500)" lost its amount under the message, the user dialog its
    // "Identifiant".
    QTest::newRow("no room beside: between its controls") << 800 << false;
    QTest::newRow("room beside it") << 1366 << true;
}

// A dialog as high as the window leaves no room over or under it: the message stands beside it,
// or inside it where it covers none of its texts, fields and buttons.
void TestSnackbar::aDialogOverTheWholeWindowKeepsItsButtonsClear()
{
    QFETCH(int, windowWidth);
    QFETCH(bool, beside);
    m_window->resize(windowWidth, 600);
    m_window->move(0, 0);
    auto* dialog = new QDialog(m_window.get());
    dialog->setWindowFlag(Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Payer crédit — V-000123 (Reste 25.500)"), dialog);
    column->addWidget(title);
    column->addWidget(new QLabel(QStringLiteral("Identifiant"), dialog));
    auto* login = new QLineEdit(dialog);
    column->addWidget(login);
    column->addStretch(1);
    auto* add = new QPushButton(QStringLiteral("Ajouter"), dialog);
    column->addWidget(add);
    dialog->setGeometry(QRect(m_window->mapToGlobal(QPoint((windowWidth - 500) / 2, 10)), QSize(500, 580)));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    SnackbarUtil::showError(add, QStringLiteral("Erreur : le mot de passe est trop court."));
    Snackbar* bar = shown();
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        if (!control->isVisible() || control->isWindow() || bar->isAncestorOf(control) || control == bar)
            continue;
        const QRect covered(control->mapToGlobal(QPoint(0, 0)), control->size());
        QTRY_VERIFY2(!bar->frameGeometry().intersects(covered),
            qPrintable(QStringLiteral("the message covers %1").arg(control->metaObject()->className())));
    }
    QCOMPARE(!bar->frameGeometry().intersects(dialog->frameGeometry()), beside);
    QVERIFY(QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()).contains(bar->frameGeometry()));
    delete dialog;
}

void TestSnackbar::noMessageOverTheFiguresAlongTheFoot_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a footer's figure") << "figure";
    QTest::newRow("a chip near the foot") << "chip";
    QTest::newRow("a field near the foot") << "field";
}

// "Perte moy.", "Coût U." of a footer, the "Acompte" chip, a field: what the user reads or types
// at the foot stays in sight.
void TestSnackbar::noMessageOverTheFiguresAlongTheFoot()
{
    QFETCH(QString, what);
    QWidget* under = nullptr;
    if (what == QLatin1String("field"))
        under = new QLineEdit(QStringLiteral("12.500"), m_window.get());
    else
        under = new QLabel(
            what == QLatin1String("chip") ? QStringLiteral("Acompte") : QStringLiteral("Coût U. 12.500"),
            m_window.get());
    under->setGeometry(360, 560, 120, 24);
    under->show();
    SnackbarUtil::showError(m_window.get(), QStringLiteral("Client obligatoire."));
    Snackbar* bar = shown();
    QVERIFY(!bar->geometry().intersects(under->geometry()));
    QCOMPARE(bar->geometry().bottom() + 1, 560 - AppTheme::sizes().snackbarMargin);
}

void TestSnackbar::aLastingMessageEndsWithItsPage_data()
{
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("lasting");
    QTest::addColumn<bool>("ends");
    // The prospect's "Archiver" followed the user to three other pages and still archived.
    QTest::newRow("lasting, another page pushed above") << "push" << true << true;
    QTest::newRow("lasting, its page popped") << "pop" << true << true;
    QTest::newRow("lasting, the shell shows another page") << "replace" << true << true;
    QTest::newRow("lasting, from its dialog, closed") << "closeDialog" << true << false;
    QTest::newRow("refusal, another page pushed above") << "push refusal" << true << true;
    // "Enregistrement effectué avec succès" and the editor closes: the news outlives its page.
    QTest::newRow("short, its page popped") << "pop" << false << false;
    QTest::newRow("short, another page pushed above") << "push" << false << false;
}

void TestSnackbar::aLastingMessageEndsWithItsPage()
{
    QFETCH(QString, leave);
    QFETCH(bool, lasting);
    QFETCH(bool, ends);

    auto* column = new QVBoxLayout(m_window.get());
    auto* navigator = new zantiro::Navigator(m_window.get());
    column->addWidget(navigator);
    navigator->push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    auto page = std::make_unique<QWidget>();
    auto* inner = new QVBoxLayout(page.get());
    auto* row = new QPushButton(QStringLiteral("Supprimer"), page.get());
    inner->addWidget(row);
    QWidget* prospects = page.get();
    navigator->push(std::move(page), QStringLiteral("prospects"));
    QTRY_VERIFY(row->isVisible());

    QWidget* source = row;
    QDialog* dialog = nullptr;
    if (leave == QLatin1String("closeDialog")) {
        dialog = new QDialog(prospects);
        source = new QLabel(dialog);
        dialog->show();
    }
    int archived = 0;
    if (leave.endsWith(QLatin1String(" refusal")))
        SnackbarUtil::showRefusal(source, QStringLiteral("Videz le panier pour continuer."));
    else if (lasting)
        SnackbarUtil::showErrorWithAction(
            source, QStringLiteral("Suppression impossible."), [&] { ++archived; });
    else
        SnackbarUtil::showSuccess(source, QStringLiteral("Enregistrement effectué avec succès"));
    QPointer<Snackbar> bar = shown();
    QVERIFY(bar);

    if (leave.startsWith(QLatin1String("push")))
        navigator->push(std::make_unique<QLabel>(QStringLiteral("Fiche")), QStringLiteral("detail"));
    else if (leave == QLatin1String("pop"))
        navigator->pop();
    else if (leave == QLatin1String("replace"))
        navigator->replaceTop(
            std::make_unique<QLabel>(QStringLiteral("Contrats")), QStringLiteral("contracts"));
    else if (leave == QLatin1String("closeDialog"))
        delete dialog;

    if (ends) {
        QVERIFY(!shown());
        QTRY_VERIFY(!bar);
    } else {
        QCOMPARE(shown(), bar.data());
        QVERIFY(bar->isVisible());
    }
    QCOMPARE(archived, 0);
}

void TestSnackbar::noMessageOverTheActionsAlongTheFoot_data()
{
    QTest::addColumn<Qt::Alignment>("side");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<bool>("movesUp");
    QTest::newRow("centred action") << Qt::Alignment(Qt::AlignHCenter) << 556 << true;
    QTest::newRow("action at the end") << Qt::Alignment(Qt::AlignRight) << 556 << true;
    QTest::newRow("action at the start") << Qt::Alignment(Qt::AlignLeft) << 556 << true;
    // Buttons of the page's body, up the window, are not what a message sits on.
    QTest::newRow("button up the page") << Qt::Alignment(Qt::AlignHCenter) << 120 << false;
}

// "Passer la commande", "Générer l'achat", a wizard's "Annuler": the foot's buttons stay in sight.
void TestSnackbar::noMessageOverTheActionsAlongTheFoot()
{
    QFETCH(Qt::Alignment, side);
    QFETCH(int, buttonTop);
    QFETCH(bool, movesUp);

    auto* action = new QPushButton(QStringLiteral("Passer la commande"), m_window.get());
    action->resize(action->sizeHint().width() + 200, 40);
    const int x = side == Qt::AlignLeft ? 150
        : side == Qt::AlignRight        ? 800 - 150 - action->width()
                                        : (800 - action->width()) / 2;
    action->move(x, buttonTop);
    action->show();
    SnackbarUtil::showError(m_window.get(), QStringLiteral("Stock insuffisant pour « Lait »."));
    Snackbar* bar = shown();
    const int margin = AppTheme::sizes().snackbarMargin;
    QVERIFY(!bar->geometry().intersects(action->geometry()));
    if (movesUp)
        QCOMPARE(bar->geometry().bottom() + 1, buttonTop - margin);
    else
        QCOMPARE(bar->geometry().bottom() + 1, 600 - margin);
}

void TestSnackbar::swipe_data()
{
    QTest::addColumn<double>("dragOfWidth");
    QTest::addColumn<bool>("dismissed");
    QTest::newRow("short drag snaps back") << 0.1 << false;
    QTest::newRow("long drag to the right") << 0.5 << true;
    QTest::newRow("long drag to the left") << -0.5 << true;
}

void TestSnackbar::swipe()
{
    QFETCH(double, dragOfWidth);
    QFETCH(bool, dismissed);

    SnackbarUtil::showConflict(m_window.get(), QStringLiteral("Conflit"), [] {});
    Snackbar* bar = shown();
    const QPoint rest = bar->pos();
    const QPoint grip(4, 3); // the padding, beside the text
    const int dx = qRound(bar->width() * dragOfWidth);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(dx, 0));
    QCOMPARE(bar->x(), rest.x() + dx);
    // The bar moved under the pointer: release where the pointer now is.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip);

    QCOMPARE(shown() == nullptr, dismissed);
    if (!dismissed)
        QCOMPARE(bar->pos(), rest);
}

void TestSnackbar::actionMirrorsRightToLeft()
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    SnackbarUtil::showConflict(m_window.get(), QStringLiteral("تعارض"), [] {});
    Snackbar* bar = shown();
    QTRY_VERIFY(bar->actionButton()->geometry().right() < bar->width() / 2);
    const auto* label = bar->findChild<QLabel*>(QStringLiteral("snackbarMessage"));
    QVERIFY(label->geometry().left() > bar->actionButton()->geometry().right());
}

void TestSnackbar::extractMessage_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("expected");

    // A text for a developer or in English never reaches the screen as it stands.
    const QString generic
        = QStringLiteral("Une erreur est survenue. Réessayez, ou contactez le support si cela se répète.");
    QTest::newRow("api conflict") << thrown(apiError(409, QStringLiteral("Le bon a changé")))
                                  << QStringLiteral("Le bon a changé");
    QTest::newRow("api conflict without detail")
        << thrown(apiError(409))
        << QStringLiteral("Ce document a été modifié ou déjà traité. Veuillez rafraîchir la page.");
    QTest::newRow("api 403 ignores its detail")
        << thrown(apiError(403, QStringLiteral("Forbidden")))
        << QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action.");
    QTest::newRow("api other") << thrown(apiError(400, QStringLiteral("Stock insuffisant")))
                               << QStringLiteral("Stock insuffisant");
    QTest::newRow("plain text trimmed")
        << thrown(std::runtime_error("  Connexion perdue \n")) << QStringLiteral("Connexion perdue");
    QTest::newRow("utf-8 text") << thrown(std::runtime_error("Échec de l’envoi"))
                                << QStringLiteral("Échec de l’envoi");
    QTest::newRow("json detail before title")
        << thrown(std::runtime_error(R"({"title":"T","detail":"Quantité invalide"})"))
        << QStringLiteral("Quantité invalide");
    QTest::newRow("json message trimmed")
        << thrown(std::runtime_error(R"( {"message":"  Refusé  "})")) << QStringLiteral("Refusé");
    QTest::newRow("json title only in English")
        << thrown(std::runtime_error(R"({"title":"Bad Request"})")) << generic;
    QTest::newRow("json null detail falls to message")
        << thrown(std::runtime_error(R"({"detail":null,"message":"Montant refusé"})"))
        << QStringLiteral("Montant refusé");
    QTest::newRow("json empty detail is no sentence")
        << thrown(std::runtime_error(R"({"detail":"","message":"M"})")) << generic;
    QTest::newRow("json number detail is no sentence")
        << thrown(std::runtime_error(R"({"detail":3,"title":"T"})")) << generic;
    QTest::newRow("json without the members") << thrown(std::runtime_error(R"({"code":"E1"})")) << generic;
    QTest::newRow("broken json") << thrown(std::runtime_error("{pas du json")) << generic;
    QTest::newRow("a reader's diagnostic")
        << thrown(std::runtime_error("basic_string::_M_create")) << generic;
    QTest::newRow("a bare code") << thrown(std::runtime_error("POS_REGISTER_MISMATCH")) << generic;
    QTest::newRow("a sentence naming a code")
        << thrown(std::runtime_error("Le code RS_1_5 est déjà utilisé."))
        << QStringLiteral("Le code RS_1_5 est déjà utilisé.");
    QTest::newRow("an English text") << thrown(std::runtime_error("Connection refused by the server"))
                                     << generic;
    QTest::newRow("blank text") << thrown(std::runtime_error("   ")) << generic;
    QTest::newRow("thrown text") << thrown(QStringLiteral(" Délai dépassé "))
                                 << QStringLiteral("Délai dépassé");
    QTest::newRow("other object") << thrown(42) << generic;
    QTest::newRow("no error") << std::exception_ptr() << generic;
    // An upload's own failure: never its method and address.
    zantiro::RequestOptions upload;
    upload.method = "POST";
    upload.path = QStringLiteral("http://127.0.0.1:8181/parameters/api/attachments");
    QTest::newRow("an upload cut off")
        << thrown(zantiro::TransportError(zantiro::TransportErrorKind::connectionError,
               QStringLiteral("La connexion au serveur a échoué."), upload))
        << QStringLiteral(
               "Connexion au serveur impossible ou interrompue. Vérifiez la connexion puis réessayez.");
}

void TestSnackbar::extractMessage()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, expected);
    QCOMPARE(SnackbarUtil::extractMessage(error), expected);
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        QCOMPARE(SnackbarUtil::extractMessage(e), expected);
    } catch (...) {
    }
}

void TestSnackbar::isConflict_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<bool>("conflict");
    QTest::newRow("api 409") << thrown(apiError(409)) << true;
    QTest::newRow("api 400") << thrown(apiError(400)) << false;
    QTest::newRow("api without status") << thrown(ApiError()) << false;
    QTest::newRow("other exception") << thrown(std::runtime_error("409")) << false;
    QTest::newRow("other object") << thrown(409) << false;
}

void TestSnackbar::isConflict()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(bool, conflict);
    QCOMPARE(SnackbarUtil::isConflict(error), conflict);
}

void TestSnackbar::failedRequestsInWords_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("receiveTimeoutMs");
    QTest::addColumn<QString>("expected");

    const QString retry = QStringLiteral(" Vérifiez la connexion puis réessayez.");
    QTest::newRow("a 500 with its detail")
        << "GET /api/words status=500" << 10'000 << zantiro::standin::Fault::statusDetail(500);
    QTest::newRow("a 409 with its detail")
        << "GET /api/words status=409" << 10'000 << zantiro::standin::Fault::statusDetail(409);
    QTest::newRow("closed unanswered")
        << "GET /api/words drop 0" << 10'000
        << QStringLiteral("Connexion au serveur impossible ou interrompue.") + retry;
    QTest::newRow("no answer in time")
        << "GET /api/words hold=2" << 150 << QStringLiteral("Le serveur n'a pas répondu à temps.") + retry;
}

// What a page shows of a failed request: words, never the error's dump, its status or its path.
void TestSnackbar::failedRequestsInWords()
{
    QFETCH(QString, fault);
    QFETCH(int, receiveTimeoutMs);
    QFETCH(QString, expected);
    zantiro::test::HttpFixture f { std::chrono::milliseconds(receiveTimeoutMs) };
    f.server.answerWith(
        "GET", QStringLiteral("/api/words"), zantiro::standin::Answer::json(200, QJsonObject {}));
    f.server.faults().add(*zantiro::standin::Fault::parse(fault));

    std::exception_ptr error;
    try {
        zantiro::test::awaitTask(f.client->getJson<QJsonObject>(QStringLiteral("/api/words")));
    } catch (...) {
        error = std::current_exception();
    }
    QVERIFY(error);
    const QString words = zantiro::failureWords(error);
    QCOMPARE(words, expected);
    for (const char* leak : { "ApiError(", "status=", "/api/", "127.0.0.1" })
        QVERIFY2(!words.contains(QLatin1StringView(leak)), qPrintable(words));
}

void TestSnackbar::everyPathSaysAFailureInTheSameWords_data()
{
    QTest::addColumn<QString>("fault"); // empty: none
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("expected");

    const QJsonObject named { { QStringLiteral("name"), QStringLiteral("Vis") } };
    QTest::newRow("a member of another type")
        << QString() << 200 << QJsonObject { { QStringLiteral("name"), 5 } }
        << QStringLiteral("La réponse du serveur est illisible.");
    QTest::newRow("a cut answer") << QStringLiteral("GET /api/words malformed") << 200 << named
                                  << QStringLiteral("Réponse du serveur illisible. Réessayez plus tard.");
    QTest::newRow("a transport failure")
        << QStringLiteral("GET /api/words drop 0") << 200 << named
        << QStringLiteral(
               "Connexion au serveur impossible ou interrompue. Vérifiez la connexion puis réessayez.");
    QTest::newRow("a refusal in French")
        << QString() << 422
        << QJsonObject { { QStringLiteral("title"), QStringLiteral("Unprocessable Entity") },
               { QStringLiteral("detail"), QStringLiteral("Le code article existe déjà.") } }
        << QStringLiteral("Le code article existe déjà.");
    QTest::newRow("a refusal in English")
        << QString() << 422
        << QJsonObject { { QStringLiteral("title"), QStringLiteral("Unprocessable Entity") },
               { QStringLiteral("detail"), QStringLiteral("Article code already exists") } }
        << QStringLiteral("Le serveur a refusé la demande : vérifiez ce qui est saisi puis réessayez.");
}

// A failed read reaches the screen in the same words whichever way a page reports it: the words
// function, the snack bars' text and their failure messages.
void TestSnackbar::everyPathSaysAFailureInTheSameWords()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(QJsonObject, body);
    QFETCH(QString, expected);
    zantiro::test::HttpFixture f;
    f.server.answerWith("GET", QStringLiteral("/api/words"), zantiro::standin::Answer::json(status, body));
    if (!fault.isEmpty())
        f.server.faults().add(*zantiro::standin::Fault::parse(fault));

    std::exception_ptr error;
    try {
        const QJsonObject read
            = zantiro::test::awaitTask(f.client->getJson<QJsonObject>(QStringLiteral("/api/words")));
        zantiro::json::reqText(read, QStringLiteral("name"));
    } catch (...) {
        error = std::current_exception();
    }
    QVERIFY(error);
    QCOMPARE(zantiro::failureWords(error), expected);
    QCOMPARE(SnackbarUtil::extractMessage(error), expected);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        QCOMPARE(zantiro::failureWords(e), expected);
        QCOMPARE(SnackbarUtil::extractMessage(e), expected);
    }
    SnackbarUtil::showException(m_window.get(), error);
    QCOMPARE(shown()->message(), expected);
    SnackbarUtil::showFailure(m_window.get(), error, [] {});
    QCOMPARE(shown()->message(), expected);
}

void TestSnackbar::lostWritesInWords_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("receiveTimeoutMs");
    QTest::addColumn<QString>("cause");

    QTest::newRow("reset after the write")
        << "POST /api/words reset" << 10'000
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse");
    QTest::newRow("no answer in time")
        << "POST /api/words hold=2" << 150 << QStringLiteral("Le serveur n'a pas répondu à temps");
    QTest::newRow("a cut answer") << "POST /api/words malformed" << 10'000
                                  << QStringLiteral("La réponse du serveur est illisible");
    QTest::newRow("a 503 with its detail")
        << "POST /api/words status=503" << 10'000
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration");
}

// A write whose outcome is unknown says so in words, and that the retry will not do it twice.
void TestSnackbar::lostWritesInWords()
{
    QFETCH(QString, fault);
    QFETCH(int, receiveTimeoutMs);
    QFETCH(QString, cause);
    zantiro::test::HttpFixture f { std::chrono::milliseconds(receiveTimeoutMs) };
    f.server.answerWith("POST", QStringLiteral("/api/words"),
        zantiro::standin::Answer::json(201, QJsonObject { { "id", 1 } }));
    f.server.faults().add(*zantiro::standin::Fault::parse(fault));

    const zantiro::WriteResult<QJsonObject> lost = zantiro::test::awaitTask(
        zantiro::writeOnce(zantiro::WriteIntent(), [&f](zantiro::IdempotencyKey key) {
            zantiro::HttpOptions options;
            key.applyTo(options);
            return f.client->postJson<QJsonObject>(QStringLiteral("/api/words"), QJsonObject {}, {}, options);
        }));
    QCOMPARE(lost.status, zantiro::WriteStatus::unknown);
    const QString words = zantiro::writeFailureWords(lost);
    QCOMPARE(words,
        cause
            + QStringLiteral(
                ". L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois."));
    QCOMPARE(zantiro::writeFailureWords(lost, QStringLiteral("Le paiement n'est pas confirmé")),
        cause
            + QStringLiteral(". Le paiement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois."));
    // The transport's own text, which an edit page shows as the detail, is French and names no address.
    const QString detail = SnackbarUtil::extractMessage(lost.failure);
    for (const QString& text : { words, detail }) {
        for (const char* leak :
            { "ApiError(", "TransportError", "status=", "/api/", "127.0.0.1", "connection", "the request" })
            QVERIFY2(!text.contains(QLatin1StringView(leak)), qPrintable(text));
    }
}

void TestSnackbar::serverWordsNotFrenchAreSaidInFrench_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("expected"); // what failureWords says of it

    const QString checkInput
        = QStringLiteral("Le serveur a refusé la demande : vérifiez ce qui est saisi puis réessayez.");
    QTest::newRow("French kept") << 400 << QString() << QStringLiteral("Montant invalide")
                                 << QStringLiteral("Montant invalide");
    QTest::newRow("French with accents kept")
        << 409 << QStringLiteral("SALE_STATE") << QStringLiteral("Cette vente est déjà validée.")
        << QStringLiteral("Cette vente est déjà validée.");
    QTest::newRow("an English refusal") << 400 << QStringLiteral("VALIDATION_ERROR")
                                        << QStringLiteral("Amount must be positive") << checkInput;
    QTest::newRow("English, 422") << 422 << QString() << QStringLiteral("The field is required")
                                  << checkInput;
    QTest::newRow("English, 404") << 404 << QString() << QStringLiteral("Resource not found")
                                  << QStringLiteral(
                                         "L'élément demandé est introuvable : actualisez la page.");
    QTest::newRow("a key reused, in English")
        << 422 << QStringLiteral("IDEMPOTENCY_KEY_REUSED")
        << QStringLiteral("Idempotency key was already used with a different payload")
        << QStringLiteral("La demande précédente n'est pas confirmée : réessayez, elle sera renvoyée telle "
                          "qu'elle était avant vos modifications.");
}

// A server that answers in English is said in French, by what its status means.
void TestSnackbar::serverWordsNotFrenchAreSaidInFrench()
{
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, detail);
    QFETCH(QString, expected);
    const zantiro::ApiError error(std::nullopt, QStringLiteral("Bad Request"), status, detail,
        code.isEmpty() ? std::nullopt : std::optional(code), QStringLiteral("/api/words"));
    QCOMPARE(zantiro::failureWords(std::make_exception_ptr(error)), expected);
    // An English 5xx detail is no cause to show either.
    zantiro::WriteEnd lost;
    lost.status = zantiro::WriteStatus::unknown;
    lost.failure = std::make_exception_ptr(zantiro::ApiError(std::nullopt, std::nullopt, 500,
        QStringLiteral("Internal server error"), std::nullopt, std::nullopt));
    QCOMPARE(zantiro::writeFailureWords(lost),
        QStringLiteral("Le serveur n'a pas pu traiter la demande. L'enregistrement n'est pas confirmé : "
                       "réessayez, ce ne sera pas fait deux fois."));
}

QTEST_MAIN(TestSnackbar)
#include "test_snackbar.moc"

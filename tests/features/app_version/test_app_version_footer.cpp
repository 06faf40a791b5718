#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/ui_locale.h"
#include "core/app/installed_version.h"
#include "core/network/api_constants.h"
#include "core/platform/host_platform.h"
#include "core/state/provider_container.h"
#include "core/ui/bounded_text.h"
#include "features/app_context/public/providers.h"
#include "features/app_version/presentation/public/app_version_footer.h"
#include "features/app_version/presentation/public/support_contact_service.h"
#include "features/app_version/public/app_version_settings.h"
#include "features/app_version/public/providers.h"
#include "features/app_version/public/windows_update_service.h"
#include "support/app_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

using namespace zantiro;

// Lets the enum be stored in a QVariant, as test data columns require. The macro must stand at
// global scope, outside the namespaces.
Q_DECLARE_METATYPE(zantiro::AppUpdateStatus)

namespace {

// An https link, which the footer accepts for its update button; the plain http link used in one
// row is not accepted.
const QString kSafeUrl = QStringLiteral("https://downloads.example.com/zantiro-setup.exe");

// Fixes 1.2.0 as installed and 1.3.0 as latest. The deadline is set for every kind, even upToDate,
// so a row whose subtitle lacks the date shows that the footer leaves it out by choice.
AppVersionStatus status(AppUpdateStatus kind, std::optional<QString> url = std::nullopt)
{
    return AppVersionStatus { .status = kind,
        .currentVersion = QStringLiteral("1.2.0"),
        .latestVersion = QStringLiteral("1.3.0"),
        .downloadUrl = std::move(url),
        .mandatoryAfter = QDateTime(QDate(2027, 1, 31), QTime(12, 0)) };
}

// A footer over a fixed version status and user, with what its buttons did.
struct Footer {
    // Declared before the window so that it is destroyed after it: the footer is a child of the
    // window and uses this container for as long as it lives.
    ProviderContainer container;
    QWidget window;
    QStringList updates;
    QList<QUrl> opened;
    // Read each time the opener runs, so a test can change it between two clicks to simulate a
    // refusal.
    bool openerAnswers = true;
    std::function<void(double)> progress;
    std::shared_ptr<bool> release = std::make_shared<bool>(false);
    AppVersionFooter* footer = nullptr;

    Footer(const AppVersionStatus& value, bool collapsed = false)
    {
        // The overrides must be in place before the footer is created below, as it reads both
        // providers from this container.
        container.overrideWithValue(appVersionProvider, value);
        container.overrideWithValue(currentUserProvider,
            CurrentUser { .username = QStringLiteral("admin"),
                .companyName = QStringLiteral("Boutique Démo"),
                .roles = {},
                .permissions = {} });
        // Stands in for the download: it records the address and finishes at once, so the button
        // goes through its whole cycle without any network. It captures this, so the fixture has
        // to stay where it was built.
        AppUpdateAction update
            = [this](QString url, std::function<void(double)> onProgress) -> QCoro::Task<> {
            updates << url;
            progress = std::move(onProgress);
            co_return;
        };
        // Collapsed and its opposite are passed together, so one flag selects either the narrow
        // rail or the full footer. The window becomes the parent and owns the footer, which is why
        // the raw pointer is never deleted here.
        footer = new AppVersionFooter(container, collapsed, !collapsed, std::move(update),
            SupportContactService([this](const QUrl& url) {
                opened << url;
                return openerAnswers;
            }),
            &window);
        window.resize(248, 200);
        // The window has no layout, so the footer needs its own size. At 248 pixels wide a long
        // title may be cut on screen.
        footer->resize(248, 140);
        window.show();
    }
    // Gives null when no child has that name and type, which the rail test uses to prove that a
    // button was not created.
    template <class T> T* find(const QString& name) const { return footer->findChild<T*>(name); }
    // A missing label reads as an empty string, so a comparison fails with a readable message
    // instead of crashing.
    QString text(const char* name) const
    {
        auto* label = find<QLabel>(QLatin1String(name));
        return label ? label->text() : QString();
    }
};

} // namespace

class TestAppVersionFooter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. The expected date form, 31/01/2027, depends on this
    // locale.
    void initTestCase() { applyUiLocale(QLocale(QLocale::French, QLocale::France)); }
    void showsTheUpdateState_data();
    void showsTheUpdateState();
    void railShowsOnlyTheIcon();
    void aFailedCheckSaysWhy_data();
    void aFailedCheckSaysWhy();
    void updateButtonRunsTheDownload();
    void supportOpensAPrefilledConversation();
    void supportMessage_data();
    void supportMessage();
    void settingsComeFromTheConfiguration();
};

void TestAppVersionFooter::showsTheUpdateState_data()
{
    QTest::addColumn<AppUpdateStatus>("kind");
    QTest::addColumn<std::optional<QString>>("url");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<bool>("updateButton");
    // The installed version is shown, not the latest, and a valid link does not bring up the
    // button when there is nothing to install.
    QTest::newRow("up to date, even with a link")
        << AppUpdateStatus::upToDate << std::optional(kSafeUrl) << QStringLiteral("Zantiro v1.2.0")
        << QStringLiteral("À jour") << false;
    QTest::newRow("available") << AppUpdateStatus::updateAvailable << std::optional(kSafeUrl)
                               << QStringLiteral("Version 1.3.0 disponible")
                               << QStringLiteral("Mise à jour recommandée") << true;
    // The update is still announced as required, with its deadline, but an http link gets no
    // button.
    QTest::newRow("required without a safe link")
        << AppUpdateStatus::updateRequired
        << std::optional(QStringLiteral("http://insecure.example.com/setup.exe"))
        << QStringLiteral("Version 1.3.0 requise")
        << QStringLiteral("Mise à jour obligatoire prochainement (avant le 31/01/2027)") << false;
    // Same texts as the row above; only the link differs, so the visible button is due to https.
    QTest::newRow("required with grace")
        << AppUpdateStatus::updateRequiredWithGrace << std::optional(kSafeUrl)
        << QStringLiteral("Version 1.3.0 requise")
        << QStringLiteral("Mise à jour obligatoire prochainement (avant le 31/01/2027)") << true;
}

void TestAppVersionFooter::showsTheUpdateState()
{
    QFETCH(AppUpdateStatus, kind);
    QFETCH(std::optional<QString>, url);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(bool, updateButton);
    Footer f(status(kind, url));
    // Visibility is awaited, not checked at once, because the footer may appear only after events
    // have been processed.
    QTRY_VERIFY(f.footer->isVisible());
    // Cut to the sidebar's width on screen; the whole title is kept.
    QTRY_COMPARE(f.find<ElidedTextLabel>(QStringLiteral("appVersionTitle"))->fullText(), title);
    QCOMPARE(f.text("appVersionSubtitle"), subtitle);
    // In the full footer the button always exists and is merely hidden, so dereferencing it is
    // fine even in rows that expect no update.
    QCOMPARE(f.find<QPushButton>(QStringLiteral("appVersionUpdateButton"))->isVisible(), updateButton);
    QCOMPARE(f.find<QToolButton>(QStringLiteral("appVersionWhatsAppButton"))->toolTip(),
        QStringLiteral("Contacter via WhatsApp"));
}

void TestAppVersionFooter::railShowsOnlyTheIcon()
{
    Footer f(status(AppUpdateStatus::updateAvailable, kSafeUrl), true);
    QVERIFY(f.footer->isCollapsed());
    auto* icon = f.find<QLabel>(QStringLiteral("appVersionStatusIcon"));
    // With no room for labels, the title and subtitle are joined by " - " in the icon's tooltip.
    QTRY_COMPARE(icon->toolTip(), QStringLiteral("Version 1.3.0 disponible - Mise à jour recommandée"));
    // In the rail these buttons must not exist at all; being hidden, as in the full footer, would
    // fail here.
    QVERIFY(!f.find<QWidget>(QStringLiteral("appVersionWhatsAppButton")));
    QVERIFY(!f.find<QWidget>(QStringLiteral("appVersionUpdateButton")));
}

void TestAppVersionFooter::aFailedCheckSaysWhy_data()
{
    QTest::addColumn<int>("refusal"); // 0: an answer too long to be read
    QTest::addColumn<QString>("cause");
    QTest::newRow("refused") << 403
                             << QStringLiteral("Version non vérifiée : Vous n'avez pas l'autorisation");
    QTest::newRow("server error") << 500
                                  << QStringLiteral("Version non vérifiée : ")
            + standin::Fault::statusDetail(500);
    // Only the beginning of each cause is given, since the test compares with startsWith.
    QTest::newRow("too long") << 0 << QStringLiteral("Version non vérifiée : La réponse du serveur");
}

// The check refused or oversized: the footer stays, names the installed version and says why,
// with no update to offer.
void TestAppVersionFooter::aFailedCheckSaysWhy()
{
    QFETCH(int, refusal);
    QFETCH(QString, cause);
    test::AppFixture f;
    f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
    const QString check = QStringLiteral("/api/app-version/check");
    std::shared_ptr<const standin::LongAnswerProgress> flood;
    // A non-zero code makes the server refuse with that status. Zero selects a 64 MiB body,
    // 67,108,864 bytes, sent without announcing its length, so the client cannot reject it from a
    // declared size.
    if (refusal)
        f.server.faults().add(standin::Fault { .method = "GET",
            .path = check,
            .kind = standin::FaultKind::status,
            .status = refusal,
            .times = 0 });
    else
        flood = f.server.answerLong(
            "GET", check, standin::LongAnswer { .totalBytes = 64LL * 1024 * 1024, .announceLength = false });
    QWidget window;
    auto* footer = new AppVersionFooter(*f.container, false, true, &window);
    window.resize(248, 200);
    window.show();
    auto* subtitle = footer->findChild<QLabel*>(QStringLiteral("appVersionSubtitle"));
    QTRY_VERIFY(footer->isVisible());
    QVERIFY2(subtitle->text().startsWith(cause), qPrintable(subtitle->text()));
    // Guards against a bare prefix: if the server's detail were empty, startsWith would still pass
    // although no reason was shown.
    QVERIFY(subtitle->text().size() > QStringLiteral("Version non vérifiée : ").size());
    // Without an answer there is no status to quote, so the version comes from the installed
    // application itself.
    QCOMPARE(footer->findChild<ElidedTextLabel*>(QStringLiteral("appVersionTitle"))->fullText(),
        QStringLiteral("Zantiro v") + installedAppVersion());
    QVERIFY(!footer->findChild<QPushButton*>(QStringLiteral("appVersionUpdateButton"))->isVisible());
}

void TestAppVersionFooter::updateButtonRunsTheDownload()
{
    Footer f(status(AppUpdateStatus::updateAvailable, kSafeUrl));
    auto* button = f.find<QPushButton>(QStringLiteral("appVersionUpdateButton"));
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Mettre à jour"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The list must hold exactly one address, so a click that started the download twice would
    // fail.
    QTRY_COMPARE(f.updates, QStringList { kSafeUrl });
    // Done: the button is ready again.
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("Mettre à jour"));
}

void TestAppVersionFooter::supportOpensAPrefilledConversation()
{
    Footer f(status(AppUpdateStatus::upToDate));
    auto* whatsApp = f.find<QToolButton>(QStringLiteral("appVersionWhatsAppButton"));
    QTRY_VERIFY(whatsApp->isVisible());
    QTest::mouseClick(whatsApp, Qt::LeftButton);
    // Compared without waiting: the opener has to be called during the click itself.
    QCOMPARE(f.opened.size(), 1);
    const QUrl uri = f.opened.first();
    QCOMPARE(uri.scheme(), QStringLiteral("https"));
    QCOMPARE(uri.host(), QStringLiteral("wa.me"));
    // The number stands in the path as bare digits, with no plus sign or blanks.
    QCOMPARE(uri.path(), QStringLiteral("/21670000000"));
    // Full decoding is needed because line breaks and accents are percent-encoded in the link and
    // would not match the plain text below.
    const QString text = QUrlQuery(uri).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    QVERIFY(text.contains(QStringLiteral("Commerce : Boutique Démo\n")));
    QVERIFY(text.contains(QStringLiteral("Version : 1.2.0\n")));

    // The opener refuses: said in French.
    f.openerAnswers = false;
    // The opener returns false this time, which must produce a message and not pass silently.
    QTest::mouseClick(whatsApp, Qt::LeftButton);
    SnackbarHost* host = SnackbarHost::of(f.footer);
    // The snackbar is awaited before it is used, since current() is null until one is shown.
    QTRY_VERIFY(host->current());
    QCOMPARE(host->current()->message(), SupportContactService::kOpenFailedMessage);
    // The failure must leave the button usable so that the user can try again.
    QVERIFY(whatsApp->isEnabled());
}

void TestAppVersionFooter::supportMessage_data()
{
    // The system the message is written on.
#if defined(Q_OS_WIN)
    const QString host = QStringLiteral("Windows");
#elif defined(Q_OS_LINUX)
    const QString host = QStringLiteral("Linux");
#else
    const QString host = hostPlatformName();
#endif
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("message");
    // The company's surrounding blanks are trimmed, " Boutique " becoming "Boutique", and each
    // known fact takes its own line.
    QTest::newRow("all") << QStringLiteral(" Boutique ") << QStringLiteral("admin")
                         << QStringLiteral("Bonjour, j'utilise Zantiro et j'ai besoin d'aide concernant :\n\n"
                                           "Commerce : Boutique\nUtilisateur : admin\nVersion : 1.2.0\n"
                                           "Plateforme : ")
            + host + QStringLiteral("\n\nMon problème / ma question :\n");
    // A company of blanks and a null user count as unknown: their lines disappear completely,
    // without leaving empty labels.
    QTest::newRow("no company, no user")
        << QStringLiteral("  ") << QString()
        << QStringLiteral("Bonjour, j'utilise Zantiro et j'ai besoin d'aide concernant :\n\nVersion : 1.2.0\n"
                          "Plateforme : ")
            + host + QStringLiteral("\n\nMon problème / ma question :\n");
}

void TestAppVersionFooter::supportMessage()
{
    QFETCH(QString, company);
    QFETCH(QString, user);
    QFETCH(QString, message);
    // The trailing blank in "1.2.0 " must also be trimmed, as both expected messages have the
    // version directly followed by a line break.
    QCOMPARE(SupportContactService::buildMessage(QStringLiteral("1.2.0 "), company, user), message);
    const QUrl uri = SupportContactService::buildWhatsAppUri(message);
    // A round trip: line breaks, accents, the apostrophe and the slash must all come back
    // unchanged after encoding.
    QCOMPARE(QUrlQuery(uri).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message);
}

void TestAppVersionFooter::settingsComeFromTheConfiguration()
{
    // The defaults are checked first, since the text loaded next replaces them for the whole
    // process.
    QCOMPARE(installerPublisher(), QStringLiteral("Zantiro"));
    QCOMPARE(helpInstallerUrl(),
        QStringLiteral("https://download.zantiro.tn/windows/stable/Zantiro-Setup-latest.exe"));
    // The values are deliberately untidy: the phone has a plus sign and blanks, and the server
    // address ends in a slash.
    ApiConstants::loadEnvText(
        QStringLiteral("SUPPORT_CHAT_HOST=chat.example.tn\nSUPPORT_PHONE=+216 71 234 567\n"
                       "INSTALLER_PUBLISHER=Zantiro SARL\n"
                       "INSTALLER_DOWNLOAD_SERVER=https://dl.example.tn/\n"));
    const QUrl uri = SupportContactService::buildWhatsAppUri(QStringLiteral("Bonjour"));
    QCOMPARE(uri.host(), QStringLiteral("chat.example.tn"));
    // "+216 71 234 567" is reduced to its digits, giving 21671234567.
    QCOMPARE(uri.path(), QStringLiteral("/21671234567"));
    // Options built after loading pick up the configured publisher as their default, blanks inside
    // the name included.
    QCOMPARE(WindowsUpdateOptions().expectedPublisher, QStringLiteral("Zantiro SARL"));
    // The slash that ends the configured server must not be doubled where the fixed path is joined
    // on.
    QCOMPARE(
        helpInstallerUrl(), QStringLiteral("https://dl.example.tn/windows/stable/Zantiro-Setup-latest.exe"));
    // Restores the defaults, on which supportOpensAPrefilledConversation relies for its host and
    // number.
    ApiConstants::resetEnv();
}

// Widgets need a full QApplication, so the guiless main of the other test programs would not do
// here.
QTEST_MAIN(TestAppVersionFooter)
#include "test_app_version_footer.moc"

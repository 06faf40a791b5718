/*
 * Builds a help page with printing tips and buttons to contact support, download and start an
 * installer, reload the menu and hand over the performance log. The constructor lays everything
 * out, draws the first state, then listens to the current user for the support message. The update
 * and relaunch actions share m_updating, m_launching, m_progress, m_installerPath and m_status,
 * and redraw() derives the widgets from them, so a handler changes the state first and redraws
 * after. Download and launch run as tasks that report back through callbacks guarded by a
 * QPointer.
 */
#include "features/help/presentation/notes_pratiques_page.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/widget_task.h"
#include "core/platform/host_platform.h"
#include "core/platform/platform_providers.h"
#include "core/platform/system_opener.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "features/app_context/public/providers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>

#include <cmath>

namespace zantiro {

namespace {

// Compared whole with each line the launch reports, so it must match the service's wording to the
// letter or the snackbar in onLaunchStatus() no longer shows.
const QString kLaunched = QStringLiteral("Installateur Windows lancé.");

// Rounds to the nearest whole percent: 0.426 gives "43%".
QString percent(double fraction) { return QString::number(std::lround(fraction * 100)) + QLatin1Char('%'); }

// The alignment is set from a callback instead of once, so that it can be worked out again from
// the label's layout direction.
QLabel* paragraph(const QString& text, QWidget* parent, const QString& objectName = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    followLayoutDirection(
        label, [label] { label->setAlignment(alignedToLayout(label, Qt::AlignLeft | Qt::AlignVCenter)); });
    return label;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    QLabel* label = paragraph(text, parent);
    setRole(label, Role::sectionTitle);
    return label;
}

// Names the frame after the label, so "notesPratiquesStatus" sits in "notesPratiquesStatusFrame";
// the label must have its name before this call. The label moves into the frame, which owns it
// from then on.
QFrame* framed(QLabel* label, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(label->objectName() + QStringLiteral("Frame"));
    setRole(frame, Role::notice);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 8, 12, 8);
    label->setParent(frame);
    row->addWidget(label);
    return frame;
}

// The busy text may be empty for a button that this page does not set busy, such as the relaunch
// one.
BusyButton* actionButton(const QString& icon, const QString& text, const QString& busyText,
    const QString& objectName, QWidget* parent)
{
    auto* button = new BusyButton(MaterialIcons::icon(icon, AppTheme::colors().primary), text, parent);
    button->setObjectName(objectName);
    button->setBusyLabel(busyText);
    button->setProperty("variant", QStringLiteral("outlined"));
    return button;
}

// The update's whole road: the download, then the start of what was downloaded. The service is
// held by the task, so a page left meanwhile does not stop the installer from starting.
QCoro::Task<> downloadAndLaunch(std::shared_ptr<WindowsUpdateService> service,
    NotesPratiquesPage::FetchInstaller fetch, QString url, std::function<void(double)> onProgress,
    std::function<void(const WindowsUpdateResult&)> onDownloaded,
    std::function<void(const QString&)> onStatus)
{
    QCoro::Task<WindowsUpdateResult> fetching = fetch(*service, url, std::move(onProgress));
    // A failed download throws here, so neither onDownloaded nor the launch runs and the error
    // reaches the task's failure handler.
    const WindowsUpdateResult result = co_await fetching;
    // Reported before the launch, so the page already knows the installer's path if starting it
    // fails and can offer it again.
    onDownloaded(result);
    QCoro::Task<> launch = service->launchInstaller(result.filePath, std::move(onStatus));
    co_await launch;
}

// The launch half of downloadAndLaunch(), for an installer already on disk. The parameters are
// taken by value, so the coroutine has its own copies while it is suspended.
QCoro::Task<> launchOnly(
    std::shared_ptr<WindowsUpdateService> service, QString path, std::function<void(const QString&)> onStatus)
{
    QCoro::Task<> launch = service->launchInstaller(path, std::move(onStatus));
    co_await launch;
}

} // namespace

// Empty seams select the defaults throughout.
NotesPratiquesPage::NotesPratiquesPage(ProviderContainer& container, QWidget* parent)
    : NotesPratiquesPage(container, Seams(), parent)
{
}

// Each seam left empty gets a default: updateWindowsApp() for the fetch, helpInstallerUrl() for
// the address, the container's scheduler for the update service. The container is kept by
// reference and must outlive the page.
NotesPratiquesPage::NotesPratiquesPage(ProviderContainer& container, Seams seams, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_fetch(seams.fetch ? std::move(seams.fetch)
                          : FetchInstaller([](WindowsUpdateService& service, QString url,
                                               std::function<void(double)> onProgress) {
                                return service.updateWindowsApp(std::move(url), std::move(onProgress));
                            }))
    , m_installerUrl(seams.installerUrl.isEmpty() ? helpInstallerUrl() : seams.installerUrl)
    , m_logs(*container.read(systemOpenerProvider), std::move(seams.logs))
    , m_support(std::move(seams.support))
{
    setObjectName(QStringLiteral("notesPratiquesPage"));
    if (!seams.update.scheduler)
        seams.update.scheduler = container.read(schedulerProvider);
    // Shared rather than owned outright, because a running task holds the service too and may
    // finish after the page is gone.
    m_updater = std::make_shared<WindowsUpdateService>(std::move(seams.update));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(
        new PageAppBar(QStringLiteral("Notes pratiques – Impression Étiquettes"), {}, false, this));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("notesPratiquesScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(16, 16, 16, 16);
    auto* content = new QWidget(holder);
    content->setMaximumWidth(760);
    centring->addStretch(1);
    // The content takes nearly all the width until it reaches its limit of 760, then the two
    // stretches split what is left and keep it centred. In a holder 1200 wide, the margins leave
    // 1168, so about 204 remain on each side.
    centring->addWidget(content, 1000);
    centring->addStretch(1);
    scroll->setWidget(holder);
    outer->addWidget(scroll, 1);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The build methods append to the column, so the order of these calls is the order on screen.
    buildSupportCard(column);
    auto* platform = paragraph(QStringLiteral("Plateforme détectée : ") + hostPlatformName(), content,
        QStringLiteral("notesPratiquesPlatform"));
    column->addWidget(framed(platform, content));
    buildNotes(column);
    column->addWidget(kit::divider(content));
    buildUpdate(column);
    column->addWidget(kit::divider(content));
    buildMenuReload(column);
    column->addWidget(kit::divider(content));
    buildLogActions(column);
    column->addStretch(1);
    // Must come after buildUpdate(), which creates the widgets that redraw() writes to.
    redraw();
    // Watched for the page's life, so the support message knows who asks.
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) { m_user = user.valueOr(CurrentUser::empty()); }, true);
}

NotesPratiquesPage::~NotesPratiquesPage() = default;

void NotesPratiquesPage::buildSupportCard(QLayout* column)
{
    // The column has to be installed on a widget already: parentWidget() supplies the parent of
    // what is created here and would otherwise be null. The other build methods rely on the same.
    QWidget* parent = column->parentWidget();
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("notesPratiquesSupportCard"));
    setRole(card, Role::card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* icon = new QLabel(card);
    // Rendered for the screen's pixel ratio, so the icon stays sharp on a scaled display.
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("help_outline"), AppTheme::colors().primary)
                        .pixmap(QSize(32, 32), devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = paragraph(QStringLiteral("Besoin d’aide ?"), card);
    // Only the weight changes, on a copy of the label's own font, so its family and size stay as
    // they were.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    QLabel* hint
        = paragraph(QStringLiteral("Une question, un problème ou une suggestion ? Contactez Zantiro."), card);
    setRole(hint, Role::caption);
    texts->addWidget(hint);
    row->addLayout(texts, 1);
    m_contact = new BusyButton(MaterialIcons::icon(QStringLiteral("phone"), AppTheme::colors().onPrimary),
        QStringLiteral("Contacter via WhatsApp"), card);
    m_contact->setObjectName(QStringLiteral("notesPratiquesContact"));
    m_contact->setBusyLabel(QStringLiteral("Ouverture..."));
    connect(m_contact, &QPushButton::clicked, this, &NotesPratiquesPage::contactSupport);
    row->addWidget(m_contact, 0, Qt::AlignVCenter);
    column->addWidget(card);
}

// Rows are named by their place in the array, from "notesPratiquesNote0" to "notesPratiquesNote6",
// so inserting or reordering notes changes the names of those that follow.
void NotesPratiquesPage::buildNotes(QLayout* column)
{
    static const char16_t* const notes[] = {
        u"Ajuster l’échelle à 100 % dans la boîte d’impression.",
        u"Désactiver en-têtes/pieds du navigateur.",
        u"Utiliser A4 portrait, marges “Aucune” si possible.",
        u"Corriger le léger décalage avec marginMm ±0.5 mm.",
        u"Conserver 3 décimales (1.300) si besoin.",
        u"Police Unicode requise pour l’arabe : intégrer Noto.",
        u"Limiter le nombre d’articles par page pour la lisibilité.",
    };
    QWidget* parent = column->parentWidget();
    // Drawn once and shared by the rows, as QPixmap copies share their data.
    const QPixmap check
        = MaterialIcons::icon(QStringLiteral("check_circle_outline"), AppTheme::colors().primary)
              .pixmap(QSize(18, 18), devicePixelRatioF());
    int index = 0;
    for (const char16_t* note : notes) {
        auto* line = new QWidget(parent);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* icon = new QLabel(line);
        icon->setPixmap(check);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(
            paragraph(QString::fromUtf16(note), line, QStringLiteral("notesPratiquesNote%1").arg(index++)),
            1);
        column->addWidget(line);
    }
}

// Creates the widgets but leaves their visibility, progress and status text to redraw(), so
// nothing here needs to match a starting state.
void NotesPratiquesPage::buildUpdate(QLayout* column)
{
    QWidget* parent = column->parentWidget();
    m_update
        = new BusyButton(MaterialIcons::icon(QStringLiteral("system_update"), AppTheme::colors().onPrimary),
            QStringLiteral("Mettre à jour l’application Windows"), parent);
    m_update->setObjectName(QStringLiteral("notesPratiquesUpdate"));
    connect(m_update, &QPushButton::clicked, this, &NotesPratiquesPage::startUpdate);
    column->addWidget(m_update);
    m_progressBar = new QProgressBar(parent);
    m_progressBar->setObjectName(QStringLiteral("notesPratiquesProgress"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(6);
    column->addWidget(m_progressBar);
    m_relaunch = actionButton(QStringLiteral("refresh"), QStringLiteral("Relancer l’installation Windows"),
        QString(), QStringLiteral("notesPratiquesRelaunch"), parent);
    connect(m_relaunch, &QPushButton::clicked, this, &NotesPratiquesPage::relaunch);
    column->addWidget(m_relaunch);
    m_statusLine = paragraph(QString(), parent, QStringLiteral("notesPratiquesStatus"));
    // Selectable, so an error shown here can be copied.
    m_statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(framed(m_statusLine, parent));
}

void NotesPratiquesPage::buildMenuReload(QLayout* column)
{
    QWidget* parent = column->parentWidget();
    column->addWidget(heading(QStringLiteral("Menu de l'application"), parent));
    column->addWidget(paragraph(
        QStringLiteral("Un nouveau module vient d'être activé par un administrateur et n'apparaît pas encore "
                       "dans le menu ? Rechargez-le sans redémarrer l'application."),
        parent));
    m_reload = actionButton(QStringLiteral("refresh"), QStringLiteral("Recharger le menu"),
        QStringLiteral("Rechargement..."), QStringLiteral("notesPratiquesReloadMenu"), parent);
    connect(m_reload, &QPushButton::clicked, this, &NotesPratiquesPage::reloadMenu);
    column->addWidget(m_reload);
}

void NotesPratiquesPage::buildLogActions(QLayout* column)
{
    QWidget* parent = column->parentWidget();
    column->addWidget(heading(QStringLiteral("Support technique — Journal de performance"), parent));
    BusyButton* open = actionButton(QStringLiteral("folder"), QStringLiteral("Ouvrir le dossier des logs"),
        QString(), QStringLiteral("notesPratiquesOpenLogs"), parent);
    connect(open, &QPushButton::clicked, this, &NotesPratiquesPage::openLogsFolder);
    column->addWidget(open);
    m_copy = actionButton(QStringLiteral("content_copy"),
        QStringLiteral("Copier le fichier de logs sur le Bureau"), QStringLiteral("Copie en cours..."),
        QStringLiteral("notesPratiquesCopyLog"), parent);
    connect(m_copy, &QPushButton::clicked, this, &NotesPratiquesPage::copyLog);
    column->addWidget(m_copy);
}

// Shows the whole update state at once and can be called at any time after construction. With
// m_progress at 0.426, the button reads "Téléchargement 43%" and the bar stands at 426 of 1000, a
// finer step than the text.
void NotesPratiquesPage::redraw()
{
    m_update->setBusyLabel(QStringLiteral("Téléchargement ") + percent(m_progress));
    m_update->setBusy(m_updating);
    // m_updating covers the download and the launch that follows it, while m_launching stands for
    // a relaunch alone; either one blocks a new update.
    m_update->setEnabled(!m_updating && !m_launching);
    m_progressBar->setVisible(m_updating);
    // Indeterminate until the first share of the file arrives.
    m_progressBar->setRange(0, m_progress > 0 ? 1000 : 0);
    m_progressBar->setValue(int(std::lround(m_progress * 1000)));
    // A path kept from an earlier download is not offered while a new update runs; it shows again
    // when that update ends, unless it was replaced or reset.
    m_relaunch->setVisible(m_installerPath.has_value() && !m_updating);
    m_relaunch->setEnabled(!m_launching);
    m_statusLine->setText(
        QStringLiteral("Statut: ") + (m_status.isEmpty() ? QStringLiteral("(aucun)") : m_status));
}

// Redraws before emitting, so a listener that looks at the page finds the new text already there.
void NotesPratiquesPage::setStatus(const QString& text)
{
    m_status = text;
    redraw();
    Q_EMIT statusChanged(text);
}

// Every launch line goes to the status line, and two kinds also raise a snackbar: the exact
// launched text, and a line starting with the fallback prefix, which is cut off so that only the
// rest is shown.
void NotesPratiquesPage::onLaunchStatus(const QString& line)
{
    setStatus(line);
    if (line == kLaunched)
        SnackbarUtil::showInfo(this, QStringLiteral("Installation Windows lancée automatiquement."));
    else if (line.startsWith(WindowsUpdateService::kFallbackPrefix))
        SnackbarUtil::showInfo(this,
            QStringLiteral("Installation Windows: ")
                + line.mid(WindowsUpdateService::kFallbackPrefix.size()));
}

// Rethrows the error only to sort it by type. Callers clear their own busy flag first, because
// setStatus() redraws from it.
void NotesPratiquesPage::failed(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const UnverifiedInstallerException&) {
        // The refused file was deleted: there is nothing left to relaunch.
        m_installerPath.reset();
    } catch (...) {
    }
    // Comes after the reset above, so the redraw inside it hides the relaunch button when the path
    // is gone. Other errors keep the path, and the launch can be tried again.
    setStatus(QStringLiteral("Erreur: ") + SnackbarUtil::extractMessage(error));
    SnackbarUtil::showException(this, error);
}

void NotesPratiquesPage::startUpdate()
{
    // An update and a relaunch exclude each other, whichever way this method is reached.
    if (m_updating || m_launching)
        return;
    m_updating = true;
    // Puts the bar back to indeterminate, as an earlier run may have left it at the full share.
    m_progress = 0;
    setStatus(QStringLiteral("Démarrage..."));
    setStatus(QStringLiteral("Vérification de la mise à jour..."));
    // The task can outlast the page, so the callbacks test this pointer and do nothing once the
    // page is destroyed.
    const QPointer<NotesPratiquesPage> self(this);
    auto onProgress = [self](double fraction) {
        if (!self)
            return;
        // Stored before setStatus(), whose redraw reads it for the bar and the button label.
        self->m_progress = fraction;
        self->setStatus(QStringLiteral("Téléchargement: ") + percent(fraction));
    };
    auto onDownloaded = [self](const WindowsUpdateResult& result) {
        if (!self)
            return;
        // Kept whatever becomes of the launch; the relaunch button still waits for m_updating to
        // fall.
        self->m_installerPath = result.filePath;
        self->setStatus(
            QStringLiteral("Fichier téléchargé (version ") + result.version + QStringLiteral(")."));
    };
    auto onStatus = [self](const QString& line) {
        if (self)
            self->onLaunchStatus(line);
    };
    // The fetch function and the address are copied into the coroutine, so it does not read the
    // page's members while it runs.
    startTask(
        this, downloadAndLaunch(m_updater, m_fetch, m_installerUrl, onProgress, onDownloaded, onStatus),
        [this] {
            // Reached once both the download and the launch have ended. The status is left alone,
            // so the last line reported by the launch stays visible.
            m_updating = false;
            redraw();
        },
        [this](const std::exception_ptr& error) {
            m_updating = false;
            failed(error);
        });
}

void NotesPratiquesPage::relaunch()
{
    // Without a path there is nothing to start, and the dereference below depends on this test.
    if (!m_installerPath || m_updating || m_launching)
        return;
    m_launching = true;
    redraw();
    const QPointer<NotesPratiquesPage> self(this);
    auto onStatus = [self](const QString& line) {
        if (self)
            self->onLaunchStatus(line);
    };
    // The path is copied into the task, so a later change of m_installerPath does not affect a
    // launch under way.
    startTask(
        this, launchOnly(m_updater, *m_installerPath, onStatus),
        [this] {
            m_launching = false;
            redraw();
        },
        [this](const std::exception_ptr& error) {
            m_launching = false;
            // A missing file is kept out of failed(): it gets no snackbar and no "Erreur: " text,
            // which would overwrite the last launch line. Other errors take the common way.
            try {
                std::rethrow_exception(error);
            } catch (const DownloadedFileMissingException&) {
                // The installer went away meanwhile: the status line says where it stopped.
                redraw();
                return;
            } catch (...) {
            }
            failed(error);
        });
}

void NotesPratiquesPage::reloadMenu()
{
    if (m_reload->isBusy())
        return;
    m_reload->setBusy(true);
    m_reload->setEnabled(false);
    // Shared by both outcomes, so the button is released whether the reload succeeds or fails, and
    // before the snackbar appears.
    const auto done = [this] {
        m_reload->setBusy(false);
        m_reload->setEnabled(true);
    };
    startTask(
        this, m_container.refresh(appContextProvider),
        [this, done] {
            done();
            SnackbarUtil::showSuccess(this, QStringLiteral("Menu rechargé."));
        },
        [this, done](const std::exception_ptr& error) {
            done();
            SnackbarUtil::showException(this, error);
        });
}

void NotesPratiquesPage::openLogsFolder()
{
    // The service's refusals and its failed opening all derive from std::runtime_error, so one
    // handler covers them and the exception carries the text to show.
    try {
        m_logs.openLogsFolder();
    } catch (const std::exception& error) {
        SnackbarUtil::showException(this, error);
    }
}

// The copy runs within this call, not as a task, so the page needs no guard against being
// destroyed before the result is shown.
void NotesPratiquesPage::copyLog()
{
    if (m_copy->isBusy())
        return;
    m_copy->setBusy(true);
    m_copy->setEnabled(false);
    try {
        const QString copy = m_logs.copyLogToDesktop();
        SnackbarUtil::showSuccess(this, QStringLiteral("Log copié : ") + copy);
    } catch (const std::exception& error) {
        SnackbarUtil::showException(this, error);
    }
    // Reached after success and failure alike, since the handler above does not rethrow. A return
    // from inside the try block would leave the button locked.
    m_copy->setBusy(false);
    m_copy->setEnabled(true);
}

void NotesPratiquesPage::contactSupport()
{
    if (m_contact->isBusy())
        return;
    m_contact->setBusy(true);
    m_contact->setEnabled(false);
    try {
        // Built at the click, so it carries the user known at that moment; until the listener has
        // a value, m_user holds CurrentUser::empty().
        const QString message = SupportContactService::buildMessage(
            SupportContactService::appVersion(), m_user.companyName, m_user.username);
        // A false result is an opening that was refused without an exception, so it needs its own
        // fixed message; thrown errors go to the handler below.
        if (!m_support.openWhatsApp(SupportContactService::buildWhatsAppUri(message)))
            SnackbarUtil::showError(this, SupportContactService::kOpenFailedMessage);
    } catch (const std::exception& error) {
        SnackbarUtil::showException(this, error);
    }
    m_contact->setBusy(false);
    m_contact->setEnabled(true);
}

} // namespace zantiro

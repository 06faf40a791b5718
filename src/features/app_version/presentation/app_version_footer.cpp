/*
 * Shows the version and update state in the sidebar, with one button to run the update and one to
 * contact support. The constructor builds either the icon alone or the full layout, then listens
 * to the user and version-check providers. Their handlers store what arrives and call refresh(),
 * which redraws the widgets from the members; download progress and its end take the same way. The
 * icon-only form leaves the other widget pointers null, so code that touches them must first rule
 * out m_collapsed.
 */
#include "features/app_version/presentation/public/app_version_footer.h"

#include "common/dates/day_text.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/app/installed_version.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/bounded_text.h"
#include "core/ui/delayed_tool_tip.h"
#include "features/app_context/public/providers.h"
#include "features/app_version/public/providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace zantiro {

namespace {

// What a state looks like; the collapsed footer joins title and subtitle into the icon's tooltip.
struct FooterVisuals {
    QString icon;
    QColor color;
    QString title;
    QString subtitle;
};

FooterVisuals visualsFor(const AppVersionStatus& status)
{
    switch (status.status) {
    case AppUpdateStatus::upToDate:
        return { QStringLiteral("check_circle_outline"), AppTheme::colors().versionUpToDate,
            QStringLiteral("Zantiro v") + status.currentVersion, QStringLiteral("À jour") };
    case AppUpdateStatus::updateAvailable:
        return { QStringLiteral("system_update"), AppTheme::colors().versionAvailable,
            QStringLiteral("Version ") + status.latestVersion + QStringLiteral(" disponible"),
            QStringLiteral("Mise à jour recommandée") };
    // Both required states leave the switch and share the look below; a status without a case of
    // its own would land there too.
    case AppUpdateStatus::updateRequired:
    case AppUpdateStatus::updateRequiredWithGrace:
        break;
    }
    QString subtitle = QStringLiteral("Mise à jour obligatoire prochainement");
    // The deadline is added only when the server sent a readable one.
    if (status.mandatoryAfter)
        subtitle
            += QStringLiteral(" (avant le ") + DayText::slashed(*status.mandatoryAfter) + QLatin1Char(')');
    return { QStringLiteral("warning_amber"), AppTheme::colors().versionRequired,
        QStringLiteral("Version ") + status.latestVersion + QStringLiteral(" requise"), subtitle };
}

// The WhatsApp badge: a green disc with a white telephone.
QIcon whatsAppIcon()
{
    // Drawn at twice the 24-pixel size the button shows, which keeps the edge crisp on
    // high-density screens.
    QPixmap disc(48, 48);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::colors().whatsApp);
    painter.drawEllipse(disc.rect());
    // A 24-pixel telephone centred on the 48-pixel disc: (48 - 24) / 2 = 12 on each side.
    MaterialIcons::icon(QStringLiteral("phone"), AppTheme::colors().onPrimary)
        .paint(&painter, QRect(12, 12, 24, 24));
    return QIcon(disc);
}

} // namespace

AppVersionFooter::AppVersionFooter(
    ProviderContainer& container, bool collapsible, bool expanded, QWidget* parent)
    : AppVersionFooter(
        container, collapsible, expanded, defaultAppUpdateAction(), SupportContactService(), parent)
{
}

// The form is fixed here for the widget's life: only collapsible without expanded gives the icon
// alone, so switching needs a new footer.
AppVersionFooter::AppVersionFooter(ProviderContainer& container, bool collapsible, bool expanded,
    AppUpdateAction update, SupportContactService support, QWidget* parent)
    : QWidget(parent)
    , m_update(std::move(update))
    , m_support(std::move(support))
    , m_collapsed(collapsible && !expanded)
{
    setObjectName(QStringLiteral("appVersionFooter"));
    // The widgets must exist before the subscriptions start, because both handlers call refresh(),
    // which writes to them.
    if (m_collapsed)
        buildCollapsed(*container.read(schedulerProvider));
    else
        buildFull();
    m_userSubscription = container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            // While no user is known the empty one stands in, and the support message leaves out
            // the lines it has no text for.
            m_user = user.valueOr(CurrentUser::empty());
            refresh();
        },
        true);
    m_statusSubscription = container.listen(
        appVersionProvider,
        [this](const AsyncValue<AppVersionStatus>& status) {
            // While a new check runs the last status stays; a failed one says why in place of it.
            m_checkFailure.clear();
            // An error also drops the old status, so refresh() shows the reason instead of
            // outdated version data. After that, a notification with neither error nor value hides
            // the footer, as both members are then empty.
            if (status.hasError()) {
                m_status.reset();
                m_checkFailure = failureWords(status.error());
            } else if (status.value()) {
                m_status = *status.value();
            }
            refresh();
        },
        true);
}

// Creates m_icon alone; title, subtitle and both buttons stay null in this form.
void AppVersionFooter::buildCollapsed(Scheduler& tipDelays)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("appVersionStatusIcon"));
    DelayedToolTip::install(m_icon, tipDelays);
    row->addWidget(m_icon, 0, Qt::AlignCenter);
}

void AppVersionFooter::buildFull()
{
    setAttribute(Qt::WA_StyledBackground); // the theme's rules for the shell's footer
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 8, 10);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("appVersionStatusIcon"));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = new ElidedTextLabel(this);
    m_title->setObjectName(QStringLiteral("appVersionTitle"));
    texts->addWidget(m_title);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("appVersionSubtitle"));
    m_subtitle->setWordWrap(true);
    followLayoutDirection(m_subtitle, [label = m_subtitle] {
        label->setAlignment(alignedToLayout(label, Qt::AlignLeft | Qt::AlignVCenter));
    });
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_whatsApp = new QToolButton(this);
    m_whatsApp->setObjectName(QStringLiteral("appVersionWhatsAppButton"));
    m_whatsApp->setToolTip(QStringLiteral("Contacter via WhatsApp"));
    m_whatsApp->setAccessibleName(QStringLiteral("Contacter via WhatsApp"));
    m_whatsApp->setFixedSize(44, 44);
    m_whatsApp->setIconSize(QSize(24, 24));
    m_whatsApp->setIcon(whatsAppIcon());
    m_whatsApp->setAutoRaise(true);
    m_whatsApp->setCursor(Qt::PointingHandCursor);
    connect(m_whatsApp, &QToolButton::clicked, this, &AppVersionFooter::contactSupport);
    row->addWidget(m_whatsApp);
    column->addLayout(row);
    m_updateButton = new QPushButton(this);
    m_updateButton->setObjectName(QStringLiteral("appVersionUpdateButton"));
    connect(m_updateButton, &QPushButton::clicked, this, &AppVersionFooter::startUpdate);
    column->addWidget(m_updateButton);
}

void AppVersionFooter::refresh()
{
    // With neither a status nor a failure there is nothing to tell, so the footer takes no room.
    setVisible(m_status.has_value() || !m_checkFailure.isEmpty());
    if (!m_status) {
        if (!m_checkFailure.isEmpty())
            showCheckFailure();
        return;
    }
    const FooterVisuals visuals = visualsFor(*m_status);
    // The pixel ratio keeps the icon sharp on scaled screens: 18 points at a ratio of 1.5 are
    // drawn as 27 pixels.
    m_icon->setPixmap(MaterialIcons::icon(visuals.icon, visuals.color)
                          .pixmap(QSize(m_collapsed ? 20 : 18, m_collapsed ? 20 : 18), devicePixelRatioF()));
    // Must return here: the widgets used below do not exist in the collapsed form.
    if (m_collapsed) {
        m_icon->setToolTip(visuals.title + QStringLiteral(" - ") + visuals.subtitle);
        return;
    }
    m_title->setFullText(visuals.title);
    m_subtitle->setText(boundedText(visuals.subtitle));
    // A newer version without a secure link is still announced in the texts, but gets no button.
    const bool offersUpdate = m_status->status != AppUpdateStatus::upToDate && m_status->safeDownloadUrl();
    m_updateButton->setVisible(offersUpdate);
    m_updateButton->setEnabled(!m_downloading);
    // The fraction is shown as a rounded percentage: 0.256 becomes 26%.
    m_updateButton->setText(m_downloading ? QStringLiteral("Téléchargement ")
                + QString::number(std::lround(m_progress * 100)) + QLatin1Char('%')
                                          : QStringLiteral("Mettre à jour"));
}

// The installed version, and why the server's answer gave no status: never a footer gone silent.
void AppVersionFooter::showCheckFailure()
{
    // No status is held at this point to take the version from, so it is read from the application
    // itself.
    const QString title = QStringLiteral("Zantiro v") + installedAppVersion();
    const QString subtitle = QStringLiteral("Version non vérifiée : ") + m_checkFailure;
    m_icon->setPixmap(MaterialIcons::icon(QStringLiteral("error_outline"), AppTheme::colors().versionRequired)
                          .pixmap(QSize(m_collapsed ? 20 : 18, m_collapsed ? 20 : 18), devicePixelRatioF()));
    if (m_collapsed) {
        m_icon->setToolTip(title + QStringLiteral(" - ") + subtitle);
        return;
    }
    m_title->setFullText(title);
    m_subtitle->setText(boundedText(subtitle));
    // Without a status there is no link to offer. A download already running goes on, as
    // m_downloading is left alone, and its button returns with the next status that offers an
    // update.
    m_updateButton->setVisible(false);
}

void AppVersionFooter::startUpdate()
{
    // The link is read again from the current status, which may have changed since the button was
    // drawn.
    const std::optional<QString> url = m_status ? m_status->safeDownloadUrl() : std::nullopt;
    if (!url || m_downloading)
        return;
    // Set before the task starts, so the guard above turns away a second click and refresh()
    // disables the button at once.
    m_downloading = true;
    // A retry after a failure starts again from 0%.
    m_progress = 0;
    refresh();
    // Progress arrives from the download itself, which may outlive the footer.
    auto onProgress = [self = QPointer(this)](double progress) {
        if (!self)
            return;
        self->m_progress = progress;
        self->refresh();
    };
    // Used for success and failure alike, so the button becomes usable again however the download
    // ends.
    const auto done = [this] {
        m_downloading = false;
        refresh();
    };
    startTask(this, m_update(*url, onProgress), done, [this, done](const std::exception_ptr& error) {
        SnackbarUtil::showException(this, error);
        done();
    });
}

void AppVersionFooter::contactSupport()
{
    // The disabled button marks a call in progress: a click delivered while the opener is still
    // running is ignored.
    if (!m_status || !m_whatsApp->isEnabled())
        return;
    m_whatsApp->setEnabled(false);
    const QString message
        = SupportContactService::buildMessage(m_status->currentVersion, m_user.companyName, m_user.username);
    if (!m_support.openWhatsApp(SupportContactService::buildWhatsAppUri(message)))
        SnackbarUtil::showError(this, SupportContactService::kOpenFailedMessage);
    // Also reached when the opener throws a standard exception, since openWhatsApp turns that into
    // false.
    m_whatsApp->setEnabled(true);
}

} // namespace zantiro

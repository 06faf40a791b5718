/*
 * Opens a dialog for one announcement and, once one of its two buttons closes it, marks the item
 * seen and has the news read again. A press runs finish, which accepts the dialog and starts
 * closeAndMark; that awaits markSeenAndReload before it may call navigate. The coroutines take
 * copies of the announcement and the callback, so they do not depend on the dialog, which deletes
 * itself on close. The container is only referred to and must outlive a pending mark.
 */
#include "features/dashboard/presentation/public/major_announcement_dialog.h"

#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/dashboard/public/providers.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// The mark is a courtesy to the badge: whatever happens, the list is read again.
QCoro::Task<> markSeenAndReload(ProviderContainer& container, qint64 id)
{
    try {
        // The shared pointer sits in the coroutine's frame, so the datasource stays alive until
        // the awaited call has ended.
        const std::shared_ptr<FeatureAnnouncementRemoteDatasource> datasource
            = container.read(featureAnnouncementRemoteDatasourceProvider);
        QCoro::Task<> marking = datasource->markSeen(id);
        co_await marking;
    } catch (...) {
        // The item stays unseen and comes back on the next load.
    }
    container.invalidate(featureAnnouncementsProvider);
}

QCoro::Task<> closeAndMark(ProviderContainer& container, FeatureAnnouncement announcement,
    std::function<void(const QString&)> navigate, bool discover)
{
    // A failed mark is swallowed in there, so it does not keep the user from the announced page;
    // navigation only waits for the attempt to end.
    QCoro::Task<> marking = markSeenAndReload(container, announcement.id);
    co_await marking;
    if (discover && navigate && announcement.targetPageKey && !announcement.targetPageKey->isEmpty())
        navigate(*announcement.targetPageKey);
}

} // namespace

void showMajorFeatureAnnouncementDialog(QWidget* context, ProviderContainer& container,
    const FeatureAnnouncement& announcement, std::function<void(const QString& pageKey)> navigate)
{
    auto* dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("majorAnnouncementDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(announcement.title);
    dialog->setMinimumWidth(440);

    auto* icon = new QLabel(dialog);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("campaign"), AppTheme::colors().primary).pixmap(28, 28));
    auto* title = new QLabel(announcement.title, dialog);
    title->setObjectName(QStringLiteral("majorAnnouncementTitle"));
    setRole(title, Role::dialogTitle);
    title->setWordWrap(true);
    // The default format would render text that looks like HTML; plain text shows tags as typed.
    title->setTextFormat(Qt::PlainText);
    auto* text = new QLabel(announcement.shortDescription, dialog);
    text->setObjectName(QStringLiteral("majorAnnouncementText"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);

    auto* close = new QPushButton(QStringLiteral("Fermer"), dialog);
    close->setObjectName(QStringLiteral("majorAnnouncementCloseButton"));
    close->setFlat(true);
    auto* discover = new QPushButton(QStringLiteral("Découvrir"), dialog);
    discover->setObjectName(QStringLiteral("majorAnnouncementDiscoverButton"));
    discover->setDefault(true);

    auto* head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    head->addWidget(title, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(discover);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    layout->addLayout(head);
    layout->addWidget(text);
    layout->addLayout(buttons);

    ProviderContainer* scope = &container;
    // Everything is captured by value, as open returns at once and the caller's announcement may
    // be gone by the time of the click.
    const auto finish = [dialog, scope, announcement, navigate](bool discovered) {
        dialog->accept();
        // A QCoro task starts when called, so the mark goes on although the returned task is
        // dropped here.
        closeAndMark(*scope, announcement, navigate, discovered);
    };
    QObject::connect(close, &QPushButton::clicked, dialog, [finish] { finish(false); });
    QObject::connect(discover, &QPushButton::clicked, dialog, [finish] { finish(true); });
    dialog->open();
}

} // namespace zantiro

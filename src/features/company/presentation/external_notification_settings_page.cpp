/*
 * Builds the form that switches external notifications on or off and names who receives them, fed
 * by two providers: the stored settings and the list of users. The constructor lays out loading,
 * error and form views and then listens to both; showState and showUsers read the provider's
 * current state again instead of using the value passed to the listener. The first settings value
 * fills the widgets once, and from then on the widgets and m_responsible hold what save will send.
 * A successful save invalidates the settings provider, while a failed one leaves the typed values
 * in place.
 */
#include "features/company/presentation/external_notification_settings_page.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/widget_task.h"
#include "core/network/dio_client_provider.h"
#include "core/network/failure_words.h"
#include "core/network/write_intent.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/company/company_settings_providers.h"
#include "features/company/data/settings_requests.h"
#include "features/company/presentation/settings_parts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedLayout>

namespace zantiro {

namespace {

constexpr int kNotificationFormWidth = 640;

// The buddy ties the label to its field for assistive tools, which a label merely placed above it
// would not do.
QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setRole(label, Role::fieldLabel);
    label->setBuddy(buddy);
    keepAlignedToLayout(label, Qt::AlignLeft);
    return label;
}

} // namespace

ExternalNotificationSettingsPage::ExternalNotificationSettingsPage(
    ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("externalNotificationSettingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageAppBar(QStringLiteral("Notifications externes"), {}, true, this));
    // stateViews has already put the loading view at index 0, so the error and form views must be
    // added after it: showState selects loading by that index and the other two by pointer.
    m_views = SettingsParts::stateViews(this, column);
    QWidget* body = m_views->parentWidget();
    m_error = SettingsParts::centredText(QStringLiteral("notifications_error"), body);
    m_views->addWidget(m_error);

    QVBoxLayout* form = nullptr;
    m_formView = SettingsParts::scrollingColumn(body, kNotificationFormWidth, &m_form, &form);
    form->setSpacing(8);
    m_enabled = new QCheckBox(QStringLiteral("Activer les notifications externes"), m_form);
    m_enabled->setObjectName(QStringLiteral("notifications_enabled"));
    form->addWidget(m_enabled);
    m_offNote = new QLabel(
        QStringLiteral("Les destinations sont conservées, mais aucune notification externe ne sera envoyée."),
        m_form);
    m_offNote->setObjectName(QStringLiteral("notifications_off_note"));
    m_offNote->setWordWrap(true);
    setRole(m_offNote, Role::muted);
    keepAlignedToLayout(m_offNote, Qt::AlignLeft);
    form->addWidget(m_offNote);
    // toggled fires only when the state changes, so this connection alone does not set the note's
    // first visibility; initFrom does that.
    connect(m_enabled, &QCheckBox::toggled, m_offNote, [this](bool on) { m_offNote->setVisible(!on); });
    form->addSpacing(4);

    m_usersLoading = new QProgressBar(m_form);
    m_usersLoading->setObjectName(QStringLiteral("notifications_users_loading"));
    // An empty range makes the bar a busy indicator without a percentage, as the length of the
    // load is unknown.
    m_usersLoading->setRange(0, 0);
    m_usersLoading->setTextVisible(false);
    m_usersLoading->setMaximumHeight(4);
    form->addWidget(m_usersLoading);
    m_usersError = new QLabel(m_form);
    m_usersError->setObjectName(QStringLiteral("notifications_users_error"));
    m_usersError->setWordWrap(true);
    keepAlignedToLayout(m_usersError, Qt::AlignLeft);
    form->addWidget(m_usersError);
    // Label and combo box share one holder so that showUsers can hide or show them together.
    m_usersField = new QWidget(m_form);
    auto* usersColumn = new QVBoxLayout(m_usersField);
    usersColumn->setContentsMargins(0, 0, 0, 0);
    usersColumn->setSpacing(4);
    m_users = new QComboBox(m_usersField);
    m_users->setObjectName(QStringLiteral("notifications_responsible"));
    m_users->setMinimumHeight(40);
    usersColumn->addWidget(fieldLabel(QStringLiteral("Responsable Push"), m_users, m_usersField));
    usersColumn->addWidget(m_users);
    // activated comes only from the user's own choice, so refilling the list in showUsers cannot
    // overwrite m_responsible. "Aucun" carries no item data, and its invalid QVariant becomes
    // nullopt here.
    connect(m_users, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_users->itemData(index);
        m_responsible = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
    });
    form->addWidget(m_usersField);

    m_telegram = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Telegram — Chat ID"), .prefixIcon = AppIcon::send }, m_form);
    m_telegram->setObjectName(QStringLiteral("notifications_telegram"));
    form->addWidget(m_telegram);
    // The validator accepts an empty address, so this field stays optional; save decides whether
    // the channels as a whole suffice.
    m_email = new CustomFormTextFieldForm({ .label = QStringLiteral("Email d’alerte"),
                                              .prefixIcon = AppIcon::inbox,
                                              .validator = &SettingsParts::emailProblem },
        m_form);
    m_email->setObjectName(QStringLiteral("notifications_email"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    form->addWidget(m_email);
    form->addSpacing(8);
    m_save = new BusyButton(
        AppIcons::icon(AppIcon::save, AppTheme::colors().onPrimary), QStringLiteral("Enregistrer"), m_form);
    m_save->setObjectName(QStringLiteral("notifications_save"));
    m_save->setBusyLabel(QStringLiteral("Enregistrement…"));
    m_save->setMinimumHeight(48);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    form->addWidget(m_save);
    form->addStretch(1);
    m_views->addWidget(m_formView);

    // Listening starts once all widgets exist, because showState and showUsers use them without
    // null checks.
    m_settingsSubscription = m_container.listen(
        externalNotificationSettingsProvider,
        [this](const AsyncValue<ExternalNotificationSettings>&) { showState(); }, true);
    m_usersSubscription = m_container.listen(
        externalNotificationUsersProvider, [this](const AsyncValue<QList<Utilisateur>>&) { showUsers(); },
        true);
}

ExternalNotificationSettingsPage::~ExternalNotificationSettingsPage() = default;

QString ExternalNotificationSettingsPage::errorText() const
{
    return m_views->currentWidget() == m_error ? m_error->text() : QString();
}

// An error is tested before a value, so a state holding both shows the error view. Switching views
// only hides the form: what was typed is still there when a later state brings it back.
void ExternalNotificationSettingsPage::showState()
{
    const AsyncValue<ExternalNotificationSettings> state
        = m_container.read(externalNotificationSettingsProvider);
    if (state.hasError()) {
        m_error->setText(QStringLiteral("Erreur : ") + failureWords(state.error()));
        m_views->setCurrentWidget(m_error);
        return;
    }
    if (!state.hasValue()) {
        m_views->setCurrentIndex(0);
        return;
    }
    // The widgets are filled before the form is made current, so it does not appear with its
    // unfilled defaults.
    initFrom(*state.value());
    m_views->setCurrentWidget(m_formView);
}

void ExternalNotificationSettingsPage::initFrom(const ExternalNotificationSettings& settings)
{
    if (m_initialised)
        return; // what is typed survives the reload after a save
    m_initialised = true;
    m_enabled->setChecked(settings.externalNotificationsEnabled);
    // Set by hand because a new check box is already unchecked: loading "false" changes nothing,
    // emits no toggled, and would leave the note's visibility to chance.
    m_offNote->setVisible(!settings.externalNotificationsEnabled);
    // Must precede showUsers below, which picks the selected row from m_responsible.
    m_responsible = settings.responsibleUserId;
    m_telegram->setText(settings.telegramChatId);
    m_email->setText(settings.alertEmail);
    // The two loads can finish in either order. If the users came first, the combo box was filled
    // while m_responsible was still empty and shows "Aucun"; this second pass selects the stored
    // user. If they come later, their own listener does it.
    showUsers();
}

// Exactly one of the progress bar, the error text and the combo box is visible after this runs,
// with an error taking precedence over a value. A failed user list leaves the rest of the form
// usable.
void ExternalNotificationSettingsPage::showUsers()
{
    const AsyncValue<QList<Utilisateur>> users = m_container.read(externalNotificationUsersProvider);
    m_usersLoading->setVisible(!users.hasError() && !users.hasValue());
    m_usersError->setVisible(users.hasError());
    m_usersField->setVisible(!users.hasError() && users.hasValue());
    if (users.hasError()) {
        m_usersError->setText(QStringLiteral("Utilisateurs indisponibles : ") + failureWords(users.error()));
        return;
    }
    if (!users.hasValue())
        return;
    // A stored user who is not listed shows "Aucun" and stays chosen until another entry is.
    const QSignalBlocker quiet(m_users);
    m_users->clear();
    // Added first and without data, so row 0 means "no one" and the users start at row 1.
    m_users->addItem(QStringLiteral("Aucun"));
    for (const Utilisateur& user : *users.value())
        m_users->addItem(shownField(user.username), user.id);
    // findData gives -1 for an absent id, which max turns into row 0. With users 4 and 9 listed, a
    // stored 9 selects row 2; a stored 7 shows row 0 while m_responsible remains 7, and save sends
    // 7.
    const int listed = m_responsible ? m_users->findData(*m_responsible) : -1;
    m_users->setCurrentIndex(std::max(listed, 0));
}

void ExternalNotificationSettingsPage::save()
{
    // The flag stops a second save while one is running; validation comes next, so an invalid
    // address ends here with nothing sent.
    if (m_saving || !CustomFormTextFieldForm::validateForm(m_form))
        return;
    // Texts are trimmed before the check below, so a chat ID made of spaces counts as empty.
    ExternalNotificationSettings settings {
        .externalNotificationsEnabled = m_enabled->isChecked(),
        .responsibleUserId = m_responsible,
        .telegramChatId = m_telegram->text().trimmed(),
        .alertEmail = m_email->text().trimmed(),
    };
    // One channel is enough, and none is needed while notifications are off. The test uses
    // m_responsible, not the visible row, so a stored user missing from the list still counts as a
    // channel.
    if (settings.externalNotificationsEnabled && !settings.responsibleUserId
        && settings.telegramChatId.isEmpty() && settings.alertEmail.isEmpty()) {
        SnackbarUtil::showInfo(
            this, QStringLiteral("Configurez au moins un canal avant d’activer les notifications."));
        return;
    }
    setSaving(true);
    startTask(
        this, SettingsRequests::saveExternalNotifications(*m_container.read(dioClientProvider), settings),
        [this] {
            // Only a confirmed save invalidates the provider. The value that comes back does not
            // refill the form, since initFrom runs its body once.
            m_container.invalidate(externalNotificationSettingsProvider);
            SnackbarUtil::showInfo(this, QStringLiteral("Notifications externes enregistrées."));
            setSaving(false);
        },
        [this](const std::exception_ptr& error) {
            // Only the saving state is undone; the fields keep their contents, so the user can try
            // again from the same form.
            setSaving(false);
            // An unconfirmed save says so in its own words.
            SnackbarUtil::showError(this,
                classifyWriteFailure(error) == WriteFailure::unknown
                    ? writeFailureWords(error)
                    : QStringLiteral("Erreur enregistrement : ") + failureWords(error));
        });
}

// The flag and the button must change together: m_saving is what save tests, the button is what
// the user sees. Both outcomes of the task have to come through here, or no further save could
// start.
void ExternalNotificationSettingsPage::setSaving(bool saving)
{
    m_saving = saving;
    SettingsParts::showSaving(m_save, saving);
}

} // namespace zantiro

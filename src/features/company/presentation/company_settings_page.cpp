/*
 * Edits the company's identity, contact, address and timezone, changes its logo, and links to
 * related settings pages. The settings provider drives the view: its first value fills the
 * editable fields, while each new value updates the read-only ones and the logo. The current user
 * drives the rights, which applyRights() turns into visible or read-only parts. Saving copies the
 * latest company with the edited fields; the logo takes its own path through a file picker and a
 * coroutine that can outlive the page.
 */
#include "features/company/presentation/company_settings_page.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/network/write_intent.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/ui/platform/file_picker.h"
#include "features/app_context/public/providers.h"
#include "features/company/company_settings_controller.h"
#include "features/company/company_settings_providers.h"
#include "features/company/data/company_endpoints.h"
#include "features/company/domain/company_timezones.h"
#include "features/company/presentation/company_logo_card.h"
#include "features/company/presentation/external_notification_settings_page.h"
#include "features/company/presentation/profitability_settings_page.h"
#include "features/company/presentation/settings_parts.h"
#include "features/company/presentation/timezone_field.h"
#include "features/reference_catalog/public/reference_catalog_feature.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>

namespace zantiro {

namespace {

using SettingsParts::kManagePermission;
const QString kImageFilter = QStringLiteral("Images (*.png *.jpg *.jpeg)");
constexpr int kCompanyFormWidth = 760;

// A code missing from the table is returned as it is, so an unknown sector still shows something.
QString sectorLabel(const QString& code)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("FOOD"), QStringLiteral("Magasin alimentaire") },
        { QStringLiteral("RETAIL"), QStringLiteral("Commerce général") },
        { QStringLiteral("JEWELRY"), QStringLiteral("Bijouterie") },
        { QStringLiteral("RESTAURANT"), QStringLiteral("Restaurant") },
        { QStringLiteral("CARPENTRY"), QStringLiteral("Menuiserie") },
        { QStringLiteral("REAL_ESTATE"), QStringLiteral("Promotion immobilière") },
    };
    return labels.value(code, code);
}

QString orDash(const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; }

// Text made only of spaces is refused as well, since save() trims it and would send an empty name.
std::optional<QString> required(const QString& text)
{
    return text.trimmed().isEmpty() ? std::optional<QString>(QStringLiteral("Champ requis")) : std::nullopt;
}

CustomFormTextFieldForm* textField(CustomFormTextFieldForm::Params params, const char* name, QWidget* parent)
{
    auto* field = new CustomFormTextFieldForm(std::move(params), parent);
    field->setObjectName(QLatin1StringView(name));
    return field;
}

// Two fields on one line, sharing its width in these proportions; one above the other where the
// line is narrower than `stackBelow`, so that neither text is cut.
class FieldPair : public QWidget {
public:
    // The layout makes both fields children of this widget, whatever parent they were created
    // with. As the pair itself sits in the form's block, they still belong to that block.
    FieldPair(
        QWidget* first, int firstShare, QWidget* second, int secondShare, int stackBelow, QWidget* parent)
        : QWidget(parent)
        , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
        , m_stackBelow(stackBelow)
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(12);
        m_layout->addWidget(first, firstShare, Qt::AlignTop);
        m_layout->addWidget(second, secondShare, Qt::AlignTop);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // With a limit of 520, a width of 519 stacks the fields and 520 keeps them side by side. A
        // limit of 0 never stacks, as no width is below it.
        const QBoxLayout::Direction wanted
            = width() < m_stackBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        // Changing spacing or direction makes the layout run again, so both are touched only when
        // the direction really changes, not at each step of a resize.
        if (m_layout->direction() != wanted) {
            m_layout->setSpacing(wanted == QBoxLayout::TopToBottom ? 6 : 12);
            m_layout->setDirection(wanted);
        }
    }

private:
    QBoxLayout* m_layout;
    int m_stackBelow;
};

// A read-only box shows the start of its text.
void showFromStart(CustomFormTextFieldForm* field, const QString& text)
{
    field->setText(text);
    // Has to follow the text: QLineEdit puts the cursor at the end of newly set text, and a long
    // one would show its last part.
    field->lineEdit()->setCursorPosition(0);
}

// Enter in each field moves to the next one; the last one ends the input.
void chainOnEnter(const QList<CustomFormTextFieldForm*>& fields)
{
    // Nine fields get eight connections; a list of one or none gets none.
    for (qsizetype i = 0; i + 1 < fields.size(); ++i) {
        QLineEdit* next = fields[i + 1]->lineEdit();
        // The next editor is the connection's context, so the connection ends with it and the
        // captured pointer is not used afterwards.
        QObject::connect(fields[i]->lineEdit(), &QLineEdit::returnPressed, next,
            [next] { next->setFocus(Qt::TabFocusReason); });
    }
}

QWidget* onboardingCard(QWidget* parent, std::function<void()> open)
{
    const AppColors& colors = AppTheme::colors();
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("referenceCatalogOnboarding"));
    setRole(card, Role::notice);
    setTone(card, Tone::success);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* icon = new QLabel(card);
    icon->setPixmap(AppIcons::icon(AppIcon::store, colors.success).pixmap(28, 28));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* text
        = new QLabel(QStringLiteral("Ce magasin est alimentaire — Zantiro peut proposer des produits déjà "
                                    "connus pour démarrer plus vite."),
            card);
    text->setWordWrap(true);
    keepAlignedToLayout(text, Qt::AlignLeft);
    column->addWidget(text);
    auto* button = new QPushButton(QStringLiteral("Préparer le catalogue produits"), card);
    button->setObjectName(QStringLiteral("referenceCatalogPrepare"));
    button->setProperty("variant", QStringLiteral("outlined"));
    // The card is the context object: once it is destroyed the callback can no longer run.
    QObject::connect(button, &QPushButton::clicked, card, std::move(open));
    column->addWidget(button, 0, Qt::AlignLeading);
    row->addLayout(column, 1);
    return card;
}

} // namespace

CompanySettingsPage::CompanySettingsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("companySettingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageAppBar(QStringLiteral("Paramètres société"), {}, false, this);
    m_catalogueAction = bar->addAction(
        AppIcon::inventory, QStringLiteral("Catalogue de référence"), [this] { openCatalogue(); });
    m_catalogueAction->setObjectName(QStringLiteral("company_catalogue"));
    bar->addAction(AppIcon::refresh, QStringLiteral("Rafraîchir"), [this] { refresh(); })
        ->setObjectName(QStringLiteral("company_refresh"));
    column->addWidget(bar);

    m_views = SettingsParts::stateViews(this, column);
    // Receives the address of m_error, the label that showState() fills with the failure.
    m_errorView = SettingsParts::failureWithRetry(
        m_views, QStringLiteral("company"), &m_error, [this] { refresh(); });

    // Must come before the subscriptions and showState(), which use the fields, cards and buttons
    // created here.
    buildForm();

    // Subscribed before the holder is read, so it lives as long as the page.
    m_stateSubscription = m_container.listen(
        companySettingsControllerProvider, [this](const AsyncValue<Company>&) { showState(); });
    m_controller = m_container.notifier(companySettingsControllerProvider);
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            // An error or a missing user is replaced by the empty one, and the three flags are all
            // set again, so no right of an earlier user lingers.
            const CurrentUser known = !user.hasError() && user.value() ? *user.value() : CurrentUser::empty();
            m_canEdit = known.hasPermission(kManagePermission);
            m_canNotify = known.canManageExternalNotifications();
            m_isRoot = ReferenceCatalogFeature::isVisibleFor(known);
            applyRights();
        },
        true);
    // Draws the state the page opens on, without waiting for the next change. The user's rights
    // may already have been applied by then, with no company known yet.
    showState();
}

CompanySettingsPage::~CompanySettingsPage() = default;

void CompanySettingsPage::buildForm()
{
    QWidget* content = nullptr;
    QVBoxLayout* column = nullptr;
    // Returns the scrolling view and hands back, through the two pointers, the widget to use as
    // parent and the column to fill.
    m_formView = SettingsParts::scrollingColumn(this, kCompanyFormWidth, &content, &column);
    m_formView->setObjectName(QStringLiteral("company_scroll"));

    // Holds only the logo and the fields, because the read-only look and the validation are
    // applied to this block as a whole. The cards, the save button and the catalogue offer stay
    // outside it and are shown or hidden one by one.
    m_block = new QWidget(content);
    m_block->setObjectName(QStringLiteral("company_form"));
    auto* form = new QVBoxLayout(m_block);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(6);

    form->addWidget(SettingsParts::sectionTitle(QStringLiteral("Logo"), "company_logo_title", m_block));
    m_logo = new CompanyLogoCard(m_block);
    connect(m_logo->changeButton(), &QPushButton::clicked, this, [this] { pickAndUploadLogo(); });
    form->addWidget(m_logo);
    form->addSpacing(12);

    form->addWidget(
        SettingsParts::sectionTitle(QStringLiteral("Identité"), "company_identity_title", m_block));
    m_name = textField(
        { .label = QStringLiteral("Nom commercial"), .prefixIcon = AppIcon::store, .validator = &required },
        "company_name", m_block);
    form->addWidget(m_name);
    m_legalName = textField({ .label = QStringLiteral("Raison sociale"), .prefixIcon = AppIcon::storeFilled },
        "company_legal_name", m_block);
    form->addWidget(m_legalName);
    m_vatNumber = textField({ .label = QStringLiteral("Matricule fiscal"), .prefixIcon = AppIcon::receipt },
        "company_vat_number", m_block);
    form->addWidget(m_vatNumber);
    // Read-only, like the sector below: showServerValues() fills both and save() does not read
    // them.
    m_codeCompany = textField(
        { .label = QStringLiteral("Code société"), .prefixIcon = AppIcon::info, .readOnly = true },
        "company_code", m_block);
    m_sector
        = textField({ .label = QStringLiteral("Secteur"), .prefixIcon = AppIcon::factory, .readOnly = true },
            "company_sector", m_block);
    // Equal shares, one above the other when the pair is narrower than 520.
    form->addWidget(new FieldPair(m_codeCompany, 1, m_sector, 1, 520, m_block));
    form->addSpacing(12);

    form->addWidget(SettingsParts::sectionTitle(QStringLiteral("Contact"), "company_contact_title", m_block));
    m_email = textField({ .label = QStringLiteral("Email"),
                            .prefixIcon = AppIcon::inbox,
                            .validator = &SettingsParts::emailProblem },
        "company_email", m_block);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    form->addWidget(m_email);
    m_phone = textField(
        { .label = QStringLiteral("Téléphone"), .prefixIcon = AppIcon::send }, "company_phone", m_block);
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    form->addWidget(m_phone);
    form->addSpacing(12);

    form->addWidget(SettingsParts::sectionTitle(QStringLiteral("Adresse"), "company_address_title", m_block));
    m_address = textField(
        { .label = QStringLiteral("Adresse"), .prefixIcon = AppIcon::delivery }, "company_address", m_block);
    form->addWidget(m_address);
    m_city = textField(
        { .label = QStringLiteral("Ville"), .prefixIcon = AppIcon::delivery }, "company_city", m_block);
    m_zip = textField(
        { .label = QStringLiteral("Code postal"), .prefixIcon = AppIcon::list }, "company_zip", m_block);
    // The city gets two thirds of the width and the postcode one; the limit of 0 keeps them on one
    // line at any width.
    form->addWidget(new FieldPair(m_city, 2, m_zip, 1, 0, m_block));
    // An edit of the country can also change the timezone, through countryChanged().
    m_country = textField({ .label = QStringLiteral("Pays"),
                              .prefixIcon = AppIcon::language,
                              .onChanged = [this](const QString& text) { countryChanged(text); } },
        "company_country", m_block);
    form->addWidget(m_country);
    form->addSpacing(6);
    m_timezone = new TimezoneField(m_block);
    form->addWidget(m_timezone);
    // Follows the order on screen and leaves out the two read-only fields, so Enter goes from the
    // tax number straight to the email.
    chainOnEnter({ m_name, m_legalName, m_vatNumber, m_email, m_phone, m_address, m_city, m_zip, m_country });
    column->addWidget(m_block);
    column->addSpacing(16);

    m_notificationsCard = new SettingsLinkCard(QStringLiteral("Notifications externes"),
        QStringLiteral("Configurer Push, Telegram et Email"), content);
    m_notificationsCard->setObjectName(QStringLiteral("company_notifications_card"));
    connect(m_notificationsCard, &QPushButton::clicked, this, [this] {
        // Looked up at the click, not while building, as the page may not be inside a navigator
        // yet. Without one the click does nothing.
        if (Navigator* navigator = Navigator::of(this))
            navigator->push(std::make_unique<ExternalNotificationSettingsPage>(m_container));
    });
    column->addWidget(m_notificationsCard);
    m_costCard = new SettingsLinkCard(QStringLiteral("Méthode de coût de référence"),
        QStringLiteral("PMP, dernier achat ou coût standard"), content);
    m_costCard->setObjectName(QStringLiteral("company_cost_card"));
    connect(m_costCard, &QPushButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->push(std::make_unique<ProfitabilitySettingsPage>(m_container));
    });
    column->addWidget(m_costCard);
    column->addSpacing(8);
    m_save = new BusyButton(
        AppIcons::icon(AppIcon::save, AppTheme::colors().onPrimary), QStringLiteral("Enregistrer"), content);
    m_save->setObjectName(QStringLiteral("company_save"));
    m_save->setBusyLabel(QStringLiteral("Enregistrement…"));
    m_save->setMinimumHeight(48);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save);
    column->addSpacing(8);
    // Opens the same route as the catalogue action in the bar; applyRights() shows it under a
    // narrower condition.
    m_onboarding = onboardingCard(content, [this] { openCatalogue(); });
    column->addWidget(m_onboarding);
    column->addStretch(1);

    m_views->addWidget(m_formView);
}

QString CompanySettingsPage::errorText() const
{
    // The label keeps its text after a retry has succeeded, so it counts only while the error view
    // is on screen.
    return m_views->currentWidget() == m_errorView ? m_error->text() : QString();
}

void CompanySettingsPage::showState()
{
    const AsyncValue<Company> state = m_container.read(companySettingsControllerProvider);
    // Comes before the test for a value, so a failed reload is reported even if an older company
    // is still held.
    if (state.hasError()) {
        m_error->setText(QStringLiteral("Erreur : ") + failureWords(state.error()));
        m_views->setCurrentWidget(m_errorView);
        return;
    }
    // A reload shows the progress even if the state still has a value. Filling the form from that
    // old value would set m_initialised, and the reloaded company would no longer reach the
    // fields.
    if (state.isLoading() || !state.hasValue()) {
        m_views->setCurrentIndex(0);
        return;
    }
    // The two calls differ on purpose: initFrom() acts once per filling, showServerValues() on
    // each value. A new logo thus appears without touching what is being typed.
    initFrom(*state.value());
    showServerValues(*state.value());
    m_views->setCurrentWidget(m_formView);
}

void CompanySettingsPage::initFrom(const Company& company)
{
    if (m_initialised)
        return; // what is typed survives the server's later answers
    m_initialised = true;
    m_name->setText(company.name);
    m_legalName->setText(company.legalName);
    m_vatNumber->setText(company.vatNumber);
    m_email->setText(company.email);
    m_phone->setText(company.phoneNumber);
    m_address->setText(company.addressLine);
    m_city->setText(company.city);
    m_zip->setText(company.zip);
    m_country->setText(company.country);
    // Set after the country, so the stored zone wins over any proposal that setting the country's
    // text might lead to.
    m_timezone->setZone(company.timezone);
}

void CompanySettingsPage::showServerValues(const Company& company)
{
    // Replaced at each value, even when the fields are not filled again, because save() builds its
    // record on the latest company.
    m_company = company;
    showFromStart(m_codeCompany, orDash(company.codeCompany));
    showFromStart(m_sector, orDash(sectorLabel(company.sectorType)));
    const QString logo = CompanyEndpoints::logoUrl(company.logoKey);
    // States arrive for other reasons than a logo, such as a save, so an unchanged address is not
    // loaded again here. uploadLogo() handles a new picture stored under the same address.
    if (logo != m_logo->url())
        m_logo->showLogo(logo);
    // The catalogue offer depends on the company's sector as well as on the user, so it has to be
    // worked out again here.
    applyRights();
}

// Runs on a change of user and on each new company, in either order. It sets each part from the
// stored flags alone, so repeating it does no harm.
void CompanySettingsPage::applyRights()
{
    m_catalogueAction->setVisible(m_isRoot);
    SettingsParts::setReadOnlyLook(m_block, !m_canEdit);
    m_notificationsCard->setVisible(m_canNotify);
    m_costCard->setVisible(m_canEdit);
    m_save->setVisible(m_canEdit);
    // m_company is tested first because the user can be known before any company has arrived. The
    // comparison uses the sector's code, not the label shown.
    m_onboarding->setVisible(m_isRoot && m_company && m_company->sectorType == QLatin1String("FOOD"));
}

void CompanySettingsPage::refresh()
{
    // Cleared before the load, so that the company it brings fills the fields again and replaces
    // unsaved text.
    m_initialised = false;
    fireAndForget(m_controller->load());
}

void CompanySettingsPage::countryChanged(const QString& text)
{
    // Receives the zone now set and the last one proposed, so the two can be compared before a new
    // one is offered. No result leaves the field as it is.
    const std::optional<QString> proposal
        = CompanyTimezones::proposalOnCountryChange(m_timezone->zone(), m_lastProposal, text);
    if (!proposal)
        return;
    // Remembered for the next change of country, when it is passed in as the earlier proposal.
    m_lastProposal = proposal;
    m_timezone->setZone(proposal);
}

void CompanySettingsPage::save()
{
    // m_company stays empty until a first value has been shown, and m_saving keeps a second click
    // from starting another save.
    if (!m_canEdit || m_saving || !m_company)
        return;
    if (!CustomFormTextFieldForm::validateForm(m_block)) {
        SnackbarUtil::showError(this, QStringLiteral("Vérifiez les champs signalés avant d'enregistrer."));
        return;
    }
    // Only the fields named here are replaced. The others, such as the code, the sector and the
    // logo key, come from the latest company shown, so a logo changed since the form was filled is
    // not put back.
    const Company record = m_company->copyWith({
        .addressLine = m_address->text().trimmed(),
        .city = m_city->text().trimmed(),
        .country = m_country->text().trimmed(),
        .email = m_email->text().trimmed(),
        .legalName = m_legalName->text().trimmed(),
        .name = m_name->text().trimmed(),
        .phoneNumber = m_phone->text().trimmed(),
        .timezone = m_timezone->zone(),
        .vatNumber = m_vatNumber->text().trimmed(),
        .zip = m_zip->text().trimmed(),
    });
    // Set before the task starts, since its callbacks clear the flag: the other order could leave
    // the button busy after an early answer.
    setSaving(true);
    startTask(
        this, m_controller->save(record),
        [this](const Company&) {
            setSaving(false);
            SnackbarUtil::showSuccess(this, QStringLiteral("Société enregistrée."));
        },
        [this](const std::exception_ptr& error) {
            setSaving(false);
            // An unconfirmed save says so in its own words.
            SnackbarUtil::showError(this,
                classifyWriteFailure(error) == WriteFailure::unknown
                    ? writeFailureWords(error)
                    : QStringLiteral("Erreur enregistrement : ") + failureWords(error));
        });
}

void CompanySettingsPage::pickAndUploadLogo()
{
    if (m_uploading || !m_canEdit)
        return;
    FilePicker* picker = m_container.read(filePickerProvider);
    // Handles a picker that fails. The result of an upload is reported by uploadLogo() itself.
    const auto failed = [this](const std::exception_ptr& error) {
        m_uploading = false;
        m_logo->setUploading(false);
        SnackbarUtil::showError(this, QStringLiteral("Erreur upload logo : ") + failureWords(error));
    };
    startTask(
        this, picker->pickFile(this, QStringLiteral("Choisir un logo"), kImageFilter),
        [this](const std::optional<PickedFile>& file) {
            // No file means the choice was cancelled, which is neither an error nor a reason for a
            // message.
            if (!file)
                return;
            // The empty callback is enough, as uploadLogo() updates the card and shows the message
            // before it ends.
            startTask(this, uploadLogo(*file), [] {});
        },
        failed);
}

// One intent for the logo while its upload is unconfirmed, kept with the file it sent: the same
// file chosen again goes under its key; another one first settles that upload (sent again as it
// was), then replaces the logo it stored, under a key of its own. A lost answer is settled by the
// company read again.
QCoro::Task<> CompanySettingsPage::uploadLogo(PickedFile file)
{
    // The page can be destroyed while an upload is awaited. After each co_await, members may be
    // used only once this pointer has been tested; locals remain valid.
    QPointer<CompanySettingsPage> self = this;
    // In the user's unconfirmed writes: the page left and opened again retries under the same key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = QStringLiteral("company/logo");
    // Copied now, because replace() below can put the new file in its place; the message at the
    // end needs the earlier file's name.
    const std::optional<PickedFile> earlier = writes.first<PickedFile>(target);
    const WriteIntent intent = writes.take(target);
    m_uploading = true;
    m_logo->setUploading(true);
    // Taken before sending: a new company may reach showServerValues() during the wait and change
    // the card's address, and the comparison below needs the old one.
    const QString before = m_logo->url();
    const AsyncValue<Company> held = m_container.read(companySettingsControllerProvider);
    // The logo key held at the start goes with the first upload; it is empty when no company is
    // held.
    const QString beforeKey = held.value() ? held.value()->logoKey : QString();
    CompanySettingsController* controller = m_controller;
    QCoro::Task<WriteResult<Company>> sending = controller->uploadLogo(intent, file, beforeKey);
    WriteResult<Company> result = co_await sending;
    // Example: A is unconfirmed and B is chosen. The first call settles A, and its record carries
    // the key A was stored under; the second call sends B with that key. It is skipped if the page
    // has gone, and B is then not sent.
    if (result.earlierIsSaved() && result.record && self) {
        QCoro::Task<WriteResult<Company>> replacing
            = controller->uploadLogo(intent, file, result.record->logoKey);
        result = co_await replacing;
    }
    // A settled intent is forgotten. One still pending for this file keeps the file for a retry,
    // while one pending for the earlier file leaves that entry alone. This precedes the test of
    // the page because the list must be right even after it has closed.
    if (!intent.isPending())
        writes.forget(target);
    else if (!result.earlier)
        writes.replace(target, file);
    if (!self)
        co_return;
    m_uploading = false;
    m_logo->setUploading(false);
    // A changed address needs nothing more here, as showServerValues() loads it when the new
    // company arrives.
    if (result.isSaved() && result.record) {
        // A new logo under the same address is read again.
        if (CompanyEndpoints::logoUrl(result.record->logoKey) == before)
            m_logo->showLogo(before);
        SnackbarUtil::showSuccess(this, QStringLiteral("Logo mis à jour."));
        co_return;
    }
    // Names the earlier file only when the result concerns it and it was found in the list;
    // otherwise the wording speaks of the new logo.
    const QString unconfirmed = result.earlier && earlier
        ? QStringLiteral("Le logo « %1 » n'est pas confirmé").arg(earlier->name)
        : QStringLiteral("Le nouveau logo n'est pas confirmé");
    // An unknown outcome gets its own words, as the logo may have been stored all the same; any
    // other failure is reported as an upload error.
    SnackbarUtil::showError(this,
        result.status == WriteStatus::unknown
            ? writeFailureWords(result, unconfirmed)
            : QStringLiteral("Erreur upload logo : ") + failureWords(result.failure));
}

void CompanySettingsPage::openCatalogue()
{
    m_container.read(navServiceProvider)->pushRoute(QString::fromLatin1(kReferenceCatalogAdminRoute));
}

void CompanySettingsPage::setSaving(bool saving)
{
    // Only the button and save() react to this flag. The fields stay editable during a save, and
    // what is typed then survives the answer, because initFrom() does not fill them again.
    m_saving = saving;
    SettingsParts::showSaving(m_save, saving);
}

} // namespace zantiro

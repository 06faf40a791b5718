/*
 * Edits the fiscal stamps, the flat-rate regime and the money decimals held by a shared provider.
 * The constructor builds the form, then two subscriptions drive the page: the user's decides
 * whether the fields take input, the settings' switches between progress, error and form. The
 * first value fills the fields and is kept as the base record. Saving copies that record,
 * overwrites what the form edits and hands it to the controller, with the form locked until the
 * task ends.
 */
#include "features/company/presentation/company_fiscal_settings_page.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/network/write_intent.h"
#include "core/theme/app_icons.h"
#include "features/app_context/public/providers.h"
#include "features/company/presentation/settings_parts.h"
#include "features/company/public/providers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>

namespace zantiro {

namespace {

using SettingsParts::kManagePermission;

// Stamps in dinars; the flat rate in the server's unit, so more decimals. Negatives are the
// server's to judge.
constexpr AmountRule kStampRule { .decimals = 3, .allowNegative = true };
constexpr AmountRule kRateRule { .decimals = 10, .allowNegative = true, .kind = AmountKind::rate };

// A blank field counts 0; any other text must read as one number.
std::optional<QString> numberProblem(const QString& text, const AmountRule& rule)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    if (!readAmount(text, rule).ok())
        return QStringLiteral("Nombre invalide");
    return std::nullopt;
}

// Text from which readAmount() gets no value gives 0, so an unreadable entry would look like a
// zero. save() therefore calls this only after validateForm() has let the fields through.
double numberOf(const QString& text, const AmountRule& rule)
{
    return readAmount(text, rule).value.value_or(0);
}

// A switch with its title and, below it, a smaller explanation.
QCheckBox* switchRow(
    QVBoxLayout* column, const QString& title, const QString& subtitle, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(title, parent);
    box->setObjectName(QLatin1StringView(name));
    column->addWidget(box);
    // The flat-rate switch passes no subtitle and gets no hint label, not an empty line below it.
    if (!subtitle.isEmpty()) {
        auto* hint = new QLabel(subtitle, parent);
        // The hint's name derives from the switch's: "fiscal_sales_switch" gives
        // "fiscal_sales_switch_hint".
        hint->setObjectName(QLatin1StringView(name) + QStringLiteral("_hint"));
        hint->setWordWrap(true);
        hint->setIndent(28); // under the switch's text
        keepAlignedToLayout(hint, Qt::AlignLeft);
        hint->setEnabled(false); // drawn in the secondary colour
        column->addWidget(hint);
    }
    return box;
}

// The rule is used twice, by the validator and as the field's own amount rule. save() must read
// the text with the same rule, or a value the field accepted could be read differently. The
// validator holds a copy, so it does not depend on the caller's reference.
CustomFormTextFieldForm* numberField(const QString& label, const AmountRule& rule,
    std::optional<AppIcon> icon, const char* name, QWidget* parent)
{
    auto* field = new CustomFormTextFieldForm(
        { .label = label,
            .keyboardType = FieldKeyboard::decimal,
            .prefixIcon = icon,
            .validator = [rule](const QString& text) { return numberProblem(text, rule); },
            .amount = rule },
        parent);
    field->setObjectName(QLatin1StringView(name));
    return field;
}

} // namespace

CompanyFiscalSettingsPage::CompanyFiscalSettingsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(companyFiscalSettingsControllerProvider))
{
    setObjectName(QStringLiteral("companyFiscalSettingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new PageAppBar(QStringLiteral("Paramètres fiscaux"), {}, false, this);
    m_bar->addAction(AppIcon::refresh, QStringLiteral("Rafraîchir"), [this] { refresh(); })
        ->setObjectName(QStringLiteral("fiscal_refresh"));
    column->addWidget(m_bar);

    m_views = SettingsParts::stateViews(this, column);
    // failureWithRetry() is given the address of m_error, the label that showState() later writes
    // the failure into.
    m_errorView
        = SettingsParts::failureWithRetry(m_views, QStringLiteral("fiscal"), &m_error, [this] { refresh(); });

    // Has to come before the subscriptions: their callbacks use m_save, m_form, m_formView and the
    // fields, which are null until this has run.
    buildForm();

    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            // An error or a missing user counts as having no right, so the form stays read-only
            // until a user with the manage permission is known.
            setCanEdit(!user.hasError() && user.value() && user.value()->hasPermission(kManagePermission));
        },
        true);
    // The callback ignores its argument, as showState() reads the provider itself.
    m_stateSubscription = m_container.listen(
        companyFiscalSettingsControllerProvider,
        [this](const AsyncValue<CompanyFiscalSettings>&) { showState(); }, true);
}

CompanyFiscalSettingsPage::~CompanyFiscalSettingsPage() = default;

void CompanyFiscalSettingsPage::buildForm()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("fiscal_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_formView = scroll;

    auto* holder = new QWidget(scroll);
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(16, 16, 16, 16);
    m_form = new QWidget(holder);
    m_form->setObjectName(QStringLiteral("fiscal_form"));
    // Above this width the form stops growing and sits in the middle: a holder 1000 wide leaves
    // 968 inside its margins, so 124 stay free on each side.
    m_form->setMaximumWidth(720);
    centring->addWidget(m_form, 1);
    scroll->setWidget(holder);

    auto* column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    column->addWidget(SettingsParts::sectionTitle(
        QStringLiteral("Timbre fiscal — Ventes (facture)"), "fiscal_sales_title", m_form));
    m_salesSwitch = switchRow(column, QStringLiteral("Activer timbre sur les ventes"),
        QStringLiteral("Montant fixe par facture (ex: 1 DT)"), "fiscal_sales_switch", m_form);
    m_salesAmount = numberField(QStringLiteral("Montant timbre ventes (DT)"), kStampRule, AppIcon::wallet,
        "fiscal_sales_amount", m_form);
    column->addWidget(m_salesAmount);
    column->addSpacing(8);

    column->addWidget(SettingsParts::sectionTitle(
        QStringLiteral("Timbre fiscal — Achats (BE)"), "fiscal_purchase_title", m_form));
    m_purchaseSwitch = switchRow(column, QStringLiteral("Activer timbre sur les achats"),
        QStringLiteral("Montant fixe par bon d'entrée (ex: 1 DT)"), "fiscal_purchase_switch", m_form);
    m_purchaseAmount = numberField(QStringLiteral("Montant timbre achats (DT)"), kStampRule, AppIcon::wallet,
        "fiscal_purchase_amount", m_form);
    column->addWidget(m_purchaseAmount);
    column->addSpacing(8);

    column->addWidget(
        SettingsParts::sectionTitle(QStringLiteral("Régime forfaitaire"), "fiscal_forfait_title", m_form));
    m_forfaitSwitch
        = switchRow(column, QStringLiteral("Activer forfait"), {}, "fiscal_forfait_switch", m_form);
    m_forfaitRate
        = numberField(QStringLiteral("Taux forfait"), kRateRule, std::nullopt, "fiscal_forfait_rate", m_form);
    column->addWidget(m_forfaitRate);
    auto* baseLabel = new QLabel(QStringLiteral("Base forfait"), m_form);
    keepAlignedToLayout(baseLabel, Qt::AlignLeft);
    column->addWidget(baseLabel);
    m_forfaitBase = new QComboBox(m_form);
    m_forfaitBase->setObjectName(QStringLiteral("fiscal_forfait_base"));
    // The second argument is the item's data: initFrom() looks it up and save() stores it. The
    // visible text can change freely, the data cannot.
    m_forfaitBase->addItem(QStringLiteral("HT"), QStringLiteral("HT"));
    m_forfaitBase->addItem(QStringLiteral("TTC"), QStringLiteral("TTC"));
    baseLabel->setBuddy(m_forfaitBase);
    column->addWidget(m_forfaitBase);
    column->addSpacing(8);

    column->addWidget(SettingsParts::sectionTitle(QStringLiteral("Monnaie"), "fiscal_money_title", m_form));
    auto* scaleLabel = new QLabel(QStringLiteral("Décimales monnaie"), m_form);
    keepAlignedToLayout(scaleLabel, Qt::AlignLeft);
    column->addWidget(scaleLabel);
    m_moneyScale = new QComboBox(m_form);
    m_moneyScale->setObjectName(QStringLiteral("fiscal_money_scale"));
    // The data are ints, to match moneyScale in findData() and toInt() in save(). "3 (TND)" is
    // only a label for 3.
    m_moneyScale->addItem(QStringLiteral("2"), 2);
    m_moneyScale->addItem(QStringLiteral("3 (TND)"), 3);
    scaleLabel->setBuddy(m_moneyScale);
    column->addWidget(m_moneyScale);
    column->addSpacing(16);

    auto* actions = new QHBoxLayout;
    m_save = new CustomButton(
        QStringLiteral("Enregistrer"), [this] { save(); }, m_form);
    m_save->setObjectName(QStringLiteral("fiscal_save"));
    actions->addWidget(m_save);
    m_saveProgress = new CircularProgressIndicator(m_form);
    m_saveProgress->setObjectName(QStringLiteral("fiscal_save_progress"));
    m_saveProgress->setDiameter(20);
    m_saveProgress->hide();
    actions->addWidget(m_saveProgress);
    actions->addStretch(1);
    column->addLayout(actions);
    column->addStretch(1);

    m_views->addWidget(m_formView);
    // Starts read-only, until the user's subscription grants the right.
    setCanEdit(false);
}

QString CompanyFiscalSettingsPage::errorText() const
{
    // m_error keeps its last text after the page has moved on to another view, so the view on
    // screen decides, not the label.
    return m_views->currentWidget() == m_errorView ? m_error->text() : QString();
}

void CompanyFiscalSettingsPage::showState()
{
    const AsyncValue<CompanyFiscalSettings> state = m_container.read(companyFiscalSettingsControllerProvider);
    // Tested first, so an error is shown even if the state still carries an older value.
    if (state.hasError()) {
        m_error->setText(QStringLiteral("Erreur: ") + failureWords(state.error()));
        m_views->setCurrentWidget(m_errorView);
        return;
    }
    // A state that is loading shows the progress even if it holds a value. Otherwise, after
    // refresh(), the old value would fill the form and set m_initialised again, and the fresh one
    // would then be ignored.
    if (!state.hasValue() || state.isLoading()) {
        m_views->setCurrentIndex(0);
        return;
    }
    initFrom(*state.value());
    m_views->setCurrentWidget(m_formView);
}

void CompanyFiscalSettingsPage::initFrom(const CompanyFiscalSettings& settings)
{
    if (m_initialised)
        return; // what is typed survives the next values
    m_initialised = true;
    // save() starts from this copy, so it always belongs to the same filling of the form as the
    // fields do.
    m_drawnFrom = settings;
    // Either flag turns the switch on, so a record with only the general stamp enabled shows as
    // enabled for sales. Saving then writes the switch to both flags.
    m_salesSwitch->setChecked(settings.salesStampEnabled || settings.stampEnabled);
    m_purchaseSwitch->setChecked(settings.purchaseStampEnabled);
    m_forfaitSwitch->setChecked(settings.forfaitEnabled);
    // A sales amount of 0 falls back to the general one: with salesStampAmount 0 and stampAmount 1
    // the field shows 1, and saving it unchanged stores 1 in both.
    m_salesAmount->setText(
        shortestDecimal(settings.salesStampAmount == 0 ? settings.stampAmount : settings.salesStampAmount));
    m_purchaseAmount->setText(shortestDecimal(settings.purchaseStampAmount));
    m_forfaitRate->setText(shortestDecimal(settings.forfaitRate));

    // A stored base or scale the lists lack is shown as it is and kept until changed.
    const auto choose = [](QComboBox* box, const QVariant& value, const QString& text) {
        // With a stored scale of 4, findData() gives -1, "4" is appended as the third item and
        // index 2 is selected. A later filling finds that item and adds no second one.
        int index = box->findData(value);
        if (index < 0) {
            box->addItem(text, value);
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
    };
    choose(m_forfaitBase, settings.forfaitBase, settings.forfaitBase);
    choose(m_moneyScale, settings.moneyScale, QString::number(settings.moneyScale));
}

void CompanyFiscalSettingsPage::refresh()
{
    // Cleared before the load starts, so that the value it brings fills the form again. Text typed
    // but not saved is replaced then.
    m_initialised = false;
    // Nothing here waits for the load; the page follows it through m_stateSubscription.
    fireAndForget(m_controller->load());
}

void CompanyFiscalSettingsPage::save()
{
    // m_drawnFrom is empty until a first value has filled the form, and m_saving keeps a second
    // click from sending another write while one runs.
    if (!m_canEdit || m_saving || !m_drawnFrom)
        return;
    if (!CustomFormTextFieldForm::validateForm(m_form))
        return;
    // Any field not assigned below goes back with the value it had when the form was filled.
    CompanyFiscalSettings record = *m_drawnFrom;
    const double sales = numberOf(m_salesAmount->text(), kStampRule);
    // Taken from the item's data, so an entry added by initFrom() for an unlisted value is written
    // back unchanged.
    record.forfaitBase = m_forfaitBase->currentData().toString();
    record.forfaitEnabled = m_forfaitSwitch->isChecked();
    record.forfaitRate = numberOf(m_forfaitRate->text(), kRateRule);
    record.moneyScale = m_moneyScale->currentData().toInt();
    record.purchaseStampEnabled = m_purchaseSwitch->isChecked();
    // An amount goes into the record whatever its switch says, so turning a stamp off does not
    // erase its amount.
    record.purchaseStampAmount = numberOf(m_purchaseAmount->text(), kStampRule);
    record.salesStampEnabled = m_salesSwitch->isChecked();
    record.salesStampAmount = sales;
    // The general stamp follows the sales one.
    record.stampEnabled = record.salesStampEnabled;
    record.stampAmount = sales;

    // Must precede startTask(): both callbacks clear the flag, and setting it afterwards could
    // leave the form locked if one of them had already run.
    setSaving(true);
    startTask(
        this, m_controller->save(record),
        [this](const CompanyFiscalSettings&) {
            setSaving(false);
            SnackbarUtil::showSuccess(this, QStringLiteral("Paramètres enregistrés."));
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

// Applies the right and the running save together: a field takes input only with the right and
// while no save runs. The user's subscription calls it with a new right, setSaving() with the
// present one.
void CompanyFiscalSettingsPage::setCanEdit(bool canEdit)
{
    m_canEdit = canEdit;
    m_save->setVisible(canEdit);
    // Read-only: the values dimmed, nothing takes input.
    for (QWidget* w : std::initializer_list<QWidget*> { m_salesSwitch, m_salesAmount, m_purchaseSwitch,
             m_purchaseAmount, m_forfaitSwitch, m_forfaitRate, m_forfaitBase, m_moneyScale })
        w->setEnabled(canEdit && !m_saving);
    if (canEdit) {
        // Qt deletes the installed effect here, so losing the right again later has to create a
        // new one.
        m_form->setGraphicsEffect(nullptr);
    } else if (!m_form->graphicsEffect()) {
        // Reached only when no effect is installed, so repeated calls without the right keep the
        // first one. It dims the whole form, titles included.
        auto* dim = new QGraphicsOpacityEffect(m_form);
        dim->setOpacity(0.6);
        m_form->setGraphicsEffect(dim);
    }
}

void CompanyFiscalSettingsPage::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setEnabled(!saving);
    m_saveProgress->setVisible(saving);
    // The right is unchanged; the call makes the fields follow m_saving, which must therefore be
    // set first.
    setCanEdit(m_canEdit);
}

} // namespace zantiro

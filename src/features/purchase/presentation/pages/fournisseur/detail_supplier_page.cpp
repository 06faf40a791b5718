/*
 * Shows a supplier's form and carries its values to the server. The constructor hands callbacks to
 * a GenericEditPage: buildFields makes the widgets and seeds the form values, buildRecord turns
 * those values back into a record, and write sends it, with the record's id choosing between
 * update and creation. A creation also has free-standing tasks that hold the container and not the
 * page. When an answer was lost, findSupplier looks for an equal record on the server. Members
 * such as m_initialId, m_activeValue and m_withholdingValue link these steps, so they are set
 * before the form is made. Code that resumes after a wait tests a QPointer before it touches the
 * page.
 */
#include "features/purchase/presentation/pages/fournisseur/detail_supplier_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/json_holds.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/supplier_payment/presentation/supplier_balance_card.h"
#include "features/purchase/withholding/domain/withholding_tax_type_repository.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <chrono>

namespace zantiro {

namespace {

const QString kSaveFailed = QStringLiteral("Une erreur est survenue lors de l'enregistrement");
const QString kCodeFailed = QStringLiteral("Erreur lors de la génération du code.");
// The API error code that sends the focus back to the "Code" field, in write() as well as in the
// creation's unsaved callback.
const QString kUsedCode = QStringLiteral("APP_1603");

std::optional<QString> requiredValidator(const QString& value)
{
    // Trimmed first, so a text of spaces only is refused like an empty one; nullopt means
    // accepted.
    if (value.trimmed().isEmpty())
        return QStringLiteral("Champ requis");
    return std::nullopt;
}

std::optional<QString> emailValidator(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    const QString trimmed = value.trimmed();
    // The address is optional: an empty or blank text passes.
    if (!trimmed.isEmpty() && !pattern.match(trimmed).hasMatch())
        return QStringLiteral("Adresse e-mail invalide");
    return std::nullopt;
}

// The server's words for a refused save, in French.
QString saveFailureText(const ApiError& error) { return failureWords(error); }

bool isUsedCode(const std::exception_ptr& failure)
{
    // An exception_ptr can't be inspected directly, so it is rethrown to learn its type. Anything
    // that is not an ApiError is swallowed here and counts as another kind of failure.
    try {
        // Rethrowing a null pointer is undefined behaviour; a missing failure falls through to
        // false.
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        return error.code() == kUsedCode;
    } catch (...) {
    }
    return false;
}

// A new supplier's creation, the id the server gave it.
QCoro::Task<qint64> createSupplier(ProviderContainer* container, Fournisseur record, IdempotencyKey key)
{
    QCoro::Task<Fournisseur> pending
        = container->notifier(fournisseurControllerProvider)->addSupplier(std::move(record), std::move(key));
    // An answer without an id gives 0 instead of an error.
    co_return (co_await pending).id.value_or(0);
}

// After a lost answer: the id of the supplier the server holds as typed (everything the save
// sent, nothing more), none when it holds none; the list read again once found.
QCoro::Task<std::optional<qint64>> findSupplier(ProviderContainer* container, Fournisseur record)
{
    // Weak, because the controller may go away while the search is awaited; it is tested again
    // before the reload below.
    QPointer<FournisseurController> controller = container->notifier(fournisseurControllerProvider);
    const QString code = record.code.value_or(QString()).trimmed();
    // The code is the search term, so without one there is nothing to look up and the answer is
    // none.
    if (!controller || code.isEmpty())
        co_return std::nullopt;
    // The comparison below runs over this first page of matches, 20 at most.
    QCoro::Task<FournisseurController::Page> reading = controller->fetchPageWithQuery(0, 20, code);
    const FournisseurController::Page listed = co_await reading;
    // Everything the save wrote, both sides as the supplier routes take it; the id is the server's
    // for a creation.
    const QJsonObject sent = record.toJson();
    // With an id, as for an edit, only the stored supplier of that id can match; without one, as
    // for a creation, the equality of the fields decides alone.
    const auto held = std::ranges::find_if(listed.content, [&](const Fournisseur& stored) {
        return (!record.id || stored.id == record.id)
            && jsonSame(stored.toJson(), sent, { QStringLiteral("id") });
    });
    if (held == listed.content.cend())
        co_return std::nullopt;
    // Not awaited: the caller gets the id without waiting for the list, and a failure to reload
    // doesn't change the result.
    if (controller)
        fireAndForget(controller->loadPage());
    co_return held->id.value_or(0);
}

QString textValue(const QVariantMap& values, const QString& key)
{
    // A missing key gives an invalid QVariant, which reads as an empty string, so callers need no
    // test for it.
    return values.value(key).toString().trimmed();
}

// A type known only by what the supplier carries of it.
std::optional<WithholdingTaxType> typeOf(const Fournisseur& f)
{
    // The id alone decides whether there is a type; a missing code, label or rate falls back to
    // empty or 0.
    if (!f.withholdingTaxTypeId)
        return std::nullopt;
    WithholdingTaxType type;
    type.id = *f.withholdingTaxTypeId;
    type.code = f.withholdingTaxCode.value_or(QString());
    type.label = f.withholdingTaxLabel.value_or(QString());
    type.rate = f.withholdingTaxRate.value_or(0.0);
    type.active = true;
    return type;
}

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setRole(label, Role::fieldLabel);
    return label;
}

// The keys of the text fields, in the order of the form.
const char* const kTextKeys[] = { "code", "raisonSociale", "matriculeFiscal", "registreCommerce", "email",
    "phoneNumber", "contactNom", "description" };

} // namespace

DetailSupplierPage::DetailSupplierPage(ProviderContainer& container, std::optional<Fournisseur> fournisseur,
    std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_fournisseur(std::move(fournisseur))
    , m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("detailSupplierPage"));
    // These three are set before the form is created because buildFields and buildRecord read
    // them. When creating they keep their defaults: id 0, active, no withholding.
    if (m_fournisseur) {
        m_initialId = m_fournisseur->id.value_or(0);
        m_activeValue = m_fournisseur->isActive();
        m_withholdingValue = typeOf(*m_fournisseur);
    }
    GenericEditPage<Fournisseur>::Params params;
    params.title = m_fournisseur ? QStringLiteral("Modifier le fournisseur")
                                 : QStringLiteral("Ajouter un fournisseur");
    // These callbacks use the page itself, which is the parent of the form that holds them.
    params.fieldsBuilder = [this](QWidget* context, SetFieldValue set) { return buildFields(context, set); };
    params.toEntity = [this](const QVariantMap& values) { return buildRecord(values); };
    params.onSave
        = [this](Fournisseur record, IdempotencyKey key) { return save(std::move(record), std::move(key)); };
    params.readBack = [this](Fournisseur record) { return holds(std::move(record)); };
    params.replaces = m_fournisseur.has_value();
    // The callbacks below exist for a creation only; an edit has onSave and readBack alone.
    if (!m_fournisseur) {
        // Kept in the user's unconfirmed writes, so they may run after the page is gone: the
        // container and the record only.
        params.create = [container = &m_container](Fournisseur record, IdempotencyKey key) {
            return createSupplier(container, std::move(record), std::move(key));
        };
        params.findCreated = [container = &m_container](
                                 Fournisseur record) { return findSupplier(container, std::move(record)); };
        // The id is not needed here: the caller of the page is only told that something was saved.
        params.created = [this](qint64) {
            if (m_onSaved)
                m_onSaved();
        };
        // The counterpart of the focus step in write(), for a creation that ended without being
        // saved. It shows no message of its own.
        params.unsaved = [this](const WriteEnd& result) {
            if (isUsedCode(result.failure))
                m_fields.value(QStringLiteral("code"))->lineEdit()->setFocus(Qt::OtherFocusReason);
        };
        // From here on the page stands for a stored supplier: with id 42 adopted, buildRecord sets
        // record.id to 42, and write() then updates instead of creating.
        params.adopt = [this](qint64 id) { m_initialId = id; };
        params.writes = m_container.read(unconfirmedWritesProvider);
        params.creationTarget = QStringLiteral("purchase/suppliers/create");
    }
    // The parameters are moved away here, so every one of them has to be filled in before this
    // line.
    m_edit = new GenericEditPage<Fournisseur>(std::move(params), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_edit);

    // Started once the form exists, as the answer goes into its "Code" field. The result handler
    // is empty because prefillNextCode fills the field and reports a failure itself.
    if (!m_fournisseur)
        startTask(this, prefillNextCode(), [](const std::optional<QString>&) {});
}

DetailSupplierPage::~DetailSupplierPage() = default;

// Typing starts with the company name: the code is proposed by the server.
void DetailSupplierPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; the focus is placed the first time
    // only, so coming back doesn't pull the user out of another field.
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    m_fields.value(QStringLiteral("raisonSociale"))->lineEdit()->setFocus(Qt::OtherFocusReason);
}

QList<QWidget*> DetailSupplierPage::buildFields(QWidget* context, const SetFieldValue& set)
{
    // Kept for writes that come later than this call: the active box and the code received from
    // the server.
    m_set = set;
    // An empty record when creating, so the same calls below serve both modes.
    const Fournisseur shown = m_fournisseur.value_or(Fournisseur {});
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    QList<QWidget*> fields;
    // The card needs a stored supplier; 0 means there is no id yet.
    if (m_initialId > 0) {
        m_balanceCard = new SupplierBalanceCard(m_container, m_initialId, context);
        fields << m_balanceCard;
    }
    CustomFormTextFieldForm* code = addField(
        QStringLiteral("code"), QStringLiteral("Code"), text(shown.code), requiredValidator, set, context);
    // Editing shows the bare field. Only a creation gets the row with the generate button, so
    // m_generate and its indicator stay null when editing.
    fields << (m_fournisseur ? static_cast<QWidget*>(code) : buildCodeRow(code, context));
    fields << addField(QStringLiteral("raisonSociale"), QStringLiteral("Raison sociale"), shown.raisonSociale,
        requiredValidator, set, context);
    fields << addField(QStringLiteral("matriculeFiscal"), QStringLiteral("Matricule fiscal"),
        text(shown.matriculeFiscal), {}, set, context);
    fields << addField(QStringLiteral("registreCommerce"), QStringLiteral("Registre de commerce"),
        text(shown.registreCommerce), {}, set, context);
    CustomFormTextFieldForm* email = addField(
        QStringLiteral("email"), QStringLiteral("Email"), text(shown.email), emailValidator, set, context);
    // A hint for input methods such as on-screen keyboards; the check itself is emailValidator's.
    email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    fields << email;
    CustomFormTextFieldForm* phone = addField(QStringLiteral("phoneNumber"), QStringLiteral("Téléphone"),
        text(shown.phoneNumber), {}, set, context);
    phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    fields << phone;
    fields << addField(QStringLiteral("contactNom"), QStringLiteral("Nom du contact"), text(shown.contactNom),
        {}, set, context);
    fields << addField(QStringLiteral("description"), QStringLiteral("Description"), text(shown.description),
        {}, set, context);
    fields << buildWithholdingField(set, context);

    m_active = new QCheckBox(context);
    m_active->setObjectName(QStringLiteral("supplier_active"));
    m_active->setChecked(m_activeValue);
    bindTranslations(m_active, [this](const AppLocalizations& texts) { m_active->setText(texts.active()); });
    // Connected after setChecked, so the starting state doesn't run this handler; it is written
    // with the other starting values below. The member is kept in step because buildRecord falls
    // back on it.
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) {
        m_activeValue = on;
        m_set(QStringLiteral("active"), on);
    });
    fields << m_active;

    // The form holds every key from the start, even for fields never touched.
    for (const char* key : kTextKeys)
        set(QString::fromLatin1(key), m_fields.value(QString::fromLatin1(key))->text());
    set(QStringLiteral("active"), m_activeValue);
    set(QStringLiteral("withholdingTaxTypeId"),
        m_withholdingValue ? QVariant(m_withholdingValue->id) : QVariant());
    return fields;
}

CustomFormTextFieldForm* DetailSupplierPage::addField(const QString& key, const QString& label,
    const QString& text, std::function<std::optional<QString>(const QString&)> check,
    const SetFieldValue& set, QWidget* parent)
{
    // Captures copies of the setter and the key, because the field calls it long after this method
    // has returned. The same function serves typing and saving, so the form value follows each
    // change.
    const auto write = [set, key](const QString& value) { set(key, value); };
    auto* field = new CustomFormTextFieldForm(
        { .label = label, .validator = std::move(check), .onSaved = write, .onChanged = write }, parent);
    field->setObjectName(QStringLiteral("supplier_field_") + key);
    field->setText(text);
    // Other methods dereference m_fields.value(key) without a test, so each key they use, and each
    // one in kTextKeys, must have gone through here.
    m_fields.insert(key, field);
    return field;
}

QWidget* DetailSupplierPage::buildCodeRow(CustomFormTextFieldForm* code, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("supplier_code_row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The field was made with the form's context as parent; the row owns it from here on.
    code->setParent(row);
    // The stretch of 1 gives the field all the spare width; the button and the indicator keep
    // their own size.
    layout->addWidget(code, 1);
    m_generate = iconToolButton(AppIcon::refresh, QStringLiteral("Générer un code"),
        QStringLiteral("supplier_generate_code"), row, 22);
    connect(m_generate, &QToolButton::clicked, this, &DetailSupplierPage::generateCode);
    m_generatingIndicator = new CircularProgressIndicator(row);
    m_generatingIndicator->setObjectName(QStringLiteral("supplier_generating_code"));
    m_generatingIndicator->setDiameter(36);
    // Hidden explicitly, or it would appear together with the row. setGenerating later swaps it
    // with the button, so one of the two shows at a time.
    m_generatingIndicator->hide();
    layout->addWidget(m_generate, 0, Qt::AlignVCenter);
    layout->addWidget(m_generatingIndicator, 0, Qt::AlignVCenter);
    // The code, made before its row, then the button beside it.
    tabInReadingOrder(row);
    return row;
}

QWidget* DetailSupplierPage::buildWithholdingField(const SetFieldValue& set, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("supplier_withholding_field"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    // A shared pointer copied into the loader, which keeps the repository alive for as long as the
    // picker can load.
    const std::shared_ptr<WithholdingTaxTypeRepository> repository
        = m_container.read(withholdingTaxTypeRepositoryProvider);
    SearchablePicker<WithholdingTaxType>::Params picker;
    // Fetched at each opening; what is typed filters the answer.
    picker.load = [repository](QString) { return repository->findActive(); };
    picker.label = [](const WithholdingTaxType& type) { return type.displayLabel(); };
    picker.idOf = [](const WithholdingTaxType& type) { return QVariant(type.id); };
    picker.options.placeholder = QStringLiteral("Aucune retenue");
    picker.options.searchHint = QStringLiteral("Rechercher une retenue…");
    picker.options.debounce = std::chrono::seconds(1);
    picker.options.scheduler = m_container.read(schedulerProvider);
    picker.options.clearable = true;
    picker.options.filterLocally = true;
    m_withholding = new SearchablePicker<WithholdingTaxType>(std::move(picker), box);
    m_withholding->setObjectName(QStringLiteral("supplier_withholding"));
    // Set before the signals are connected, so showing the supplier's present type is not reported
    // as a choice.
    m_withholding->setSelected(m_withholdingValue);
    // Serves picking and clearing alike: after a clear, selected() is empty and the form value
    // becomes an invalid QVariant. The form gets the id only; the whole type stays in
    // m_withholdingValue, where buildRecord takes the code, label and rate.
    const auto report = [this, set] {
        m_withholdingValue = m_withholding->selected();
        set(QStringLiteral("withholdingTaxTypeId"),
            m_withholdingValue ? QVariant(m_withholdingValue->id) : QVariant());
    };
    connect(m_withholding, &SearchablePickerBase::picked, this, report);
    connect(m_withholding, &SearchablePickerBase::cleared, this, report);
    column->addWidget(fieldLabel(QStringLiteral("Retenue à la source"), box));
    column->addWidget(m_withholding);
    return box;
}

Fournisseur DetailSupplierPage::buildRecord(const QVariantMap& values) const
{
    Fournisseur record;
    // Left unset for a new supplier, which is what makes write() create it.
    if (m_initialId > 0)
        record.id = m_initialId;
    // Each text is trimmed and set even when empty: " ACME " becomes "ACME", and an untouched
    // optional field is sent as an empty string, not as an absent value.
    record.code = textValue(values, QStringLiteral("code"));
    record.raisonSociale = textValue(values, QStringLiteral("raisonSociale"));
    record.matriculeFiscal = textValue(values, QStringLiteral("matriculeFiscal"));
    record.registreCommerce = textValue(values, QStringLiteral("registreCommerce"));
    record.email = textValue(values, QStringLiteral("email"));
    record.phoneNumber = textValue(values, QStringLiteral("phoneNumber"));
    record.contactNom = textValue(values, QStringLiteral("contactNom"));
    record.description = textValue(values, QStringLiteral("description"));
    record.active = values.value(QStringLiteral("active"), m_activeValue).toBool();
    // Read from the member and not from the values, which hold the type's id alone. Without a
    // choice the four fields stay unset.
    if (m_withholdingValue) {
        record.withholdingTaxTypeId = m_withholdingValue->id;
        record.withholdingTaxCode = m_withholdingValue->code;
        record.withholdingTaxLabel = m_withholdingValue->label;
        record.withholdingTaxRate = m_withholdingValue->rate;
    }
    return record;
}

// A refusal is said here, then passed on to the form, which says it in its own words, keeps the
// values and offers the save again.
QCoro::Task<qint64> DetailSupplierPage::write(Fournisseur record, IdempotencyKey key)
{
    // The page may be closed while the request runs. The pointer is then null, and each use of a
    // member after a wait is behind a test of it.
    QPointer<DetailSupplierPage> self = this;
    FournisseurController* controller = m_container.notifier(fournisseurControllerProvider);
    // Read before the record is moved away. An update returns this id; a creation replaces it with
    // the server's.
    qint64 id = record.id.value_or(0);
    try {
        if (!record.id) {
            QCoro::Task<Fournisseur> pending = controller->addSupplier(std::move(record), key);
            id = (co_await pending).id.value_or(0);
        } else {
            QCoro::Task<> pending = controller->updateSupplier(std::move(record), key);
            co_await pending;
        }
    } catch (const ApiError& error) {
        if (self) {
            if (error.code() == kUsedCode)
                m_fields.value(QStringLiteral("code"))->lineEdit()->setFocus(Qt::OtherFocusReason);
            SnackbarUtil::showError(this, saveFailureText(error));
        }
        // Without the rethrow, the code after the handlers would call m_onSaved and return an id
        // for a refused save.
        throw;
    } catch (const std::exception&) {
        // A lost answer is the form's to settle: it reads the supplier back, then says what it found.
        if (self && classifyWriteFailure(std::current_exception()) != WriteFailure::unknown)
            SnackbarUtil::showError(this, kSaveFailed);
        throw;
    }
    // Reached on success only. If the page has gone meanwhile, the id is still returned but the
    // callback is not called.
    if (self && m_onSaved)
        m_onSaved();
    co_return id;
}

QCoro::Task<> DetailSupplierPage::save(Fournisseur record, IdempotencyKey key)
{
    // The form's onSave expects no result, so the id is dropped; an exception from write() still
    // passes through the wait.
    QCoro::Task<qint64> writing = write(std::move(record), std::move(key));
    co_await writing;
}

QCoro::Task<bool> DetailSupplierPage::holds(Fournisseur record)
{
    QCoro::Task<std::optional<qint64>> reading = found(std::move(record));
    // Whether an id came back is what counts, not its value: even 0 means that a matching supplier
    // was found.
    co_return (co_await reading).has_value();
}

QCoro::Task<std::optional<qint64>> DetailSupplierPage::found(Fournisseur record)
{
    QPointer<DetailSupplierPage> self = this;
    // Copied into the coroutine before the wait, while the page is known to exist.
    const std::function<void()> onSaved = m_onSaved;
    QCoro::Task<std::optional<qint64>> reading = findSupplier(&m_container, std::move(record));
    const std::optional<qint64> id = co_await reading;
    // A match means the save did reach the server, so the callback runs just as after a normal
    // success in write().
    if (id && self && onSaved)
        onSaved();
    co_return id;
}

QCoro::Task<std::optional<QString>> DetailSupplierPage::prefillNextCode(bool force)
{
    QPointer<DetailSupplierPage> self = this;
    // Done before the request starts, so the button is already replaced by the indicator while the
    // answer is awaited.
    setGenerating(true);
    FournisseurController* controller = m_container.notifier(fournisseurControllerProvider);
    std::optional<QString> code;
    // Only noted in the handlers and shown further down, once the page is known to be there still.
    QString failure;
    try {
        QCoro::Task<QString> pending = controller->getNextCode();
        code = co_await pending;
    } catch (const ApiError& error) {
        // The server's own detail is preferred; a missing or blank one gives way to the general
        // sentence.
        failure = error.detail() && !error.detail()->trimmed().isEmpty() ? error.detail()->trimmed()
                                                                         : kCodeFailed;
    } catch (const std::exception&) {
        failure = kCodeFailed;
    }
    if (!self)
        co_return std::nullopt;
    // Runs after success and failure alike, so the button comes back in both cases.
    setGenerating(false);
    if (!code) {
        SnackbarUtil::showError(this, failure);
        co_return std::nullopt;
    }
    CustomFormTextFieldForm* field = m_fields.value(QStringLiteral("code"));
    // The text is read after the answer, not before the request: if the user typed "A1" meanwhile
    // and "A2" arrives unforced, the field keeps "A1", yet "A2" is still returned.
    if (force || field->text().trimmed().isEmpty()) {
        field->setText(*code);
        // The form value is written beside the visible text, so that a save sends the code on
        // screen.
        m_set(QStringLiteral("code"), *code);
    }
    co_return code;
}

void DetailSupplierPage::generateCode()
{
    startTask(this, prefillNextCode(true), [this](const std::optional<QString>& code) {
        // prefillNextCode has already shown the failure, so nothing is added here.
        if (!code)
            return;
        SnackbarUtil::showInfo(this, QStringLiteral("Code généré : ") + *code);
        m_fields.value(QStringLiteral("raisonSociale"))->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
}

void DetailSupplierPage::setGenerating(bool generating)
{
    m_generating = generating;
    // Null when editing. The indicator is made in the same method as the button, so this one test
    // covers both.
    if (!m_generate)
        return;
    m_generate->setVisible(!generating);
    m_generatingIndicator->setVisible(generating);
}

} // namespace zantiro

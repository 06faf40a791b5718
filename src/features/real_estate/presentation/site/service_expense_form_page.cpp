/*
 * Collects one service expense of a project, checks it and sends it in a way that a lost answer
 * does not turn into a second creation. submit() checks the fields and freezes them in a Typed;
 * record() files that Typed under the project's slot, sends it through writeOnce and turns the
 * result into a message and a close-or-stay answer. The constructor reads the same slot, so a page
 * opened over an unsettled expense starts from what was sent. Coroutines and callbacks hold the
 * page through a QPointer and test it before touching it again, since the page can be destroyed
 * during a wait.
 */
#include "features/real_estate/presentation/site/service_expense_form_page.h"

#include "common/money/fixed_decimals.h"
#include "common/money/money3.h"
#include "common/money/parse_amount.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/number_field.h"
#include "common/widgets/picker/picker_keys.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/util/json_holds.h"
#include "features/purchase/public/fournisseur_providers.h"
#include "features/purchase/public/fournisseur_repository.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_site_cost_models.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/site/service_expense_texts.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <exception>
#include <stdexcept>

namespace zantiro {

namespace {

// The code is what goes out as serviceType, the label what the user reads. The code is read as
// Latin-1 and the label as UTF-8, so accents belong in the label only.
struct ServiceType {
    const char* code;
    const char* label;
};
// The row order becomes the combo box's index, which Typed keeps. AUTRE has to stay in the table,
// because the constructor selects it by its code.
constexpr ServiceType kServiceTypes[] = { { "ETUDE_ARCHITECTURE", "Étude / Architecture" },
    { "TRAVAUX_SPECIALISES", "Travaux spécialisés" }, { "LOCATION_MATERIEL", "Location matériel" },
    { "CONTROLE_TECHNIQUE", "Contrôle technique" }, { "AUTRE", "Autre" } };

// The stored expense holds what was sent and nothing more, both written by the request's writer;
// its number and version are the server's.
bool holdsSentExpense(
    const RealEstateProjectServiceExpense& stored, const RealEstateProjectServiceExpense& sent)
{
    // Both sides pass through the same toJson, so a field added to that writer is compared here
    // too. One that the server alters on saving must join the excluded names, or a stored expense
    // would not be recognised.
    return jsonSame(RealEstateProjectServiceExpenseModel::toJson(stored),
        RealEstateProjectServiceExpenseModel::toJson(sent),
        { QStringLiteral("id"), QStringLiteral("version") });
}

QLabel* wrappedFieldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

// All widgets are built before a kept expense is written into them. The date starts at today, so a
// new form can be sent without touching it.
RealEstateServiceExpenseFormPage::RealEstateServiceExpenseFormPage(
    ProviderContainer& container, qint64 projectId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_projectId(projectId)
    , m_date(QDate::currentDate())
    , m_writes(container.read(unconfirmedWritesProvider))
{
    setObjectName(QStringLiteral("realEstateServiceExpenseFormPage"));
    // The header's actions capture this guarded pointer rather than the page itself, so an action
    // that comes after the page is gone does nothing.
    QPointer<RealEstateServiceExpenseFormPage> self = this;
    m_header = new EntityHeader(QStringLiteral("Prestation de service chantier"),
        QStringLiteral("Dépense de service (main d'œuvre, sous-traitance...)"),
        { { QStringLiteral("Annuler"), QString(),
              [self] {
                  if (self)
                      self->close();
              } },
            { kSave, QStringLiteral("save"),
                [self] {
                    if (self)
                        fireAndForget(self->submit());
                },
                true } });

    // The first twenty suppliers at each opening, narrowed here by what is typed.
    SearchablePicker<Fournisseur>::Params params;
    params.load = [&container](QString) -> QCoro::Task<QList<Fournisseur>> {
        // The repository is read before the wait and held by the coroutine itself: it lives until
        // the answer comes, and nothing captured is used after the co_await.
        const std::shared_ptr<FournisseurRepository> repository
            = container.read(fournisseurRepositoryProvider);
        QCoro::Task<PaginatedResponse<Fournisseur>> pending = repository->getFournisseurs(0, 20);
        co_return (co_await pending).content;
    };
    params.label = [](const Fournisseur& f) { return f.shownName(); };
    // The picker needs a key for each row, so a missing id becomes 0 here. submit() sends the
    // supplier's own optional id, not this key.
    params.idOf = [](const Fournisseur& f) { return QVariant::fromValue(f.id.value_or(0)); };
    params.options = { .placeholder = QStringLiteral("Fournisseur / prestataire (optionnel)"),
        .searchHint = QStringLiteral("Rechercher un fournisseur…"),
        .maxPopupHeight = 320,
        .clearable = true,
        .filterLocally = true };
    m_supplier = new SearchablePicker<Fournisseur>(std::move(params));
    m_supplier->display()->setAccessibleName(QStringLiteral("Fournisseur / prestataire (optionnel)"));
    new PickerKeys(m_supplier, PickerKeys::Typing::opensPopup);

    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("serviceType"));
    for (const ServiceType& type : kServiceTypes)
        m_type->addItem(QString::fromUtf8(type.label), QString::fromLatin1(type.code));
    // Selected by code, so the rows can change order. A code absent from the table would give
    // index -1, no selection and an empty service type.
    m_type->setCurrentIndex(m_type->findData(QStringLiteral("AUTRE")));

    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("description"));
    // Three decimals, since a dinar has 1000 millimes; the constructor restores a kept amount with
    // the same precision.
    m_amount
        = new NumberField({ .label = QStringLiteral("Montant (TND)"), .isDecimal = true, .decimals = 3 });
    m_amount->lineEdit()->setObjectName(QStringLiteral("amount"));
    m_dateButton = new QPushButton;
    m_dateButton->setObjectName(QStringLiteral("expenseDate"));
    m_dateButton->setProperty("variant", QStringLiteral("outlined"));
    connect(m_dateButton, &QPushButton::clicked, this, [this] {
        // The day may be picked after the page is gone, hence the guarded pointer in the callback.
        QPointer<RealEstateServiceExpenseFormPage> page = this;
        pickDay(this, { .initial = m_date, .first = QDate(2000, 1, 1), .last = QDate(2100, 1, 1) },
            [page](QDate day) {
                if (page)
                    page->setExpenseDate(day);
            });
    });
    m_done = new QCheckBox(QStringLiteral("Prestation déjà réalisée"));
    m_done->setObjectName(QStringLiteral("done"));
    auto* doneHint
        = new QLabel(QStringLiteral("Laisser décoché si le prestataire n'est pas encore intervenu."));
    doneHint->setWordWrap(true);
    setRole(doneHint, Role::caption);

    auto* content = new QWidget;
    content->setMaximumWidth(720);
    auto* form = new QVBoxLayout(content);
    form->setSpacing(8);
    form->addWidget(wrappedFieldLabel(QStringLiteral("Fournisseur / prestataire (optionnel)")));
    form->addWidget(m_supplier);
    form->addWidget(wrappedFieldLabel(QStringLiteral("Type de prestation")));
    form->addWidget(m_type);
    form->addWidget(wrappedFieldLabel(QStringLiteral("Description (ex. peinture façade)")));
    form->addWidget(m_description);
    form->addWidget(m_amount);
    form->addWidget(m_dateButton, 0, Qt::AlignLeading);
    form->addWidget(m_done);
    form->addWidget(doneHint);
    form->addStretch(1);
    auto* holder = new QWidget;
    // Stretches of 1, 4 and 1 give the form about two thirds of the width until its maximum of
    // 720: some 600 out of 900, but 720 out of 1200, with the rest shared by the two sides.
    auto* centre = new QHBoxLayout(holder);
    centre->addStretch(1);
    centre->addWidget(content, 4);
    centre->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(holder);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_header);
    column->addWidget(scroll, 1);
    // Done once the layouts have put the fields under this page, because Qt chains only widgets of
    // the same window. Each call continues from the field the previous one ended on, so a new
    // field must be inserted in both neighbouring calls.
    setTabOrder(m_supplier->display(), m_type);
    setTabOrder(m_type, m_description);
    setTabOrder(m_description, m_amount->lineEdit());
    setTabOrder(m_amount->lineEdit(), m_dateButton);
    setTabOrder(m_dateButton, m_done);
    // The date is already set; this call gives the button its text.
    setExpenseDate(m_date);
    // An expense of the project left unconfirmed is what the user sent: shown as sent.
    if (const std::optional<Typed> first = m_writes.first<Typed>(slot())) {
        m_supplier->setSelected(first->supplier);
        m_type->setCurrentIndex(first->type);
        m_description->setText(first->sent.description);
        m_amount->lineEdit()->setText(fixedDecimals(first->sent.amount, 3));
        setExpenseDate(first->sent.expenseDate.date());
        m_done->setChecked(first->sent.status == u"REALISEE");
        // Left to the next turn of the event loop, because the page is still being constructed and
        // is not on screen yet.
        QTimer::singleShot(0, this, [self = QPointer<RealEstateServiceExpenseFormPage>(this)] {
            if (self)
                SnackbarUtil::showInfo(self,
                    QStringLiteral("La prestation envoyée n'est pas confirmée : la voici telle qu'elle est "
                                   "partie. Enregistrez-la, elle ne sera pas créée deux fois."));
        });
    }
}

QString RealEstateServiceExpenseFormPage::slot() const
{
    // Project 12 gives serviceExpense/12: pages of the same project share one slot, and two
    // projects do not see each other's expense.
    return QStringLiteral("serviceExpense/%1").arg(m_projectId);
}

void RealEstateServiceExpenseFormPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Typing starts with the description; the supplier is optional.
    if (!m_focused) {
        // A page can be shown more than once; the flag keeps a later showing from pulling the
        // focus away from the field in use.
        m_focused = true;
        QTimer::singleShot(
            0, m_description, [edit = m_description] { edit->setFocus(Qt::OtherFocusReason); });
    }
}

QLineEdit* RealEstateServiceExpenseFormPage::amountField() const { return m_amount->lineEdit(); }

// Relies on Save being the last action given to the header in the constructor; an action added
// after it would be returned instead.
QPushButton* RealEstateServiceExpenseFormPage::saveButton() const { return m_header->buttons().last(); }

// After construction the date changes only here, so the button's text and the date that is sent
// agree.
void RealEstateServiceExpenseFormPage::setExpenseDate(QDate date)
{
    m_date = date;
    m_dateButton->setText(QStringLiteral("Date : ") + date.toString(QStringLiteral("yyyy-MM-dd")));
}

void RealEstateServiceExpenseFormPage::setSaving(bool saving)
{
    m_saving = saving;
    // Save is found by its text, which this loop itself changes, so both words are tested. The
    // cancel button stays enabled during a write.
    for (QPushButton* button : m_header->buttons())
        if (button->text() == kSave || button->text() == kSaving) {
            button->setEnabled(!saving);
            button->setText(saving ? kSaving : kSave);
        }
}

void RealEstateServiceExpenseFormPage::close()
{
    // Without a navigator around the page there is nothing to pop, and the call does nothing.
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop();
}

QCoro::Task<> RealEstateServiceExpenseFormPage::submit()
{
    // Drops a second press while a write is out. record() raises the flag before its first wait,
    // so a quick double click is caught.
    if (m_saving)
        co_return;
    const QString description = m_description->text().trimmed();
    if (description.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Décrivez la prestation."));
        co_return;
    }
    const double amount = parseAmount(m_amount->lineEdit()->text());
    // Written as a negation so that NaN is refused along with zero and negative amounts: every
    // comparison with NaN is false.
    if (!(amount > 0)) {
        SnackbarUtil::showError(this, QStringLiteral("Montant invalide."));
        co_return;
    }
    RealEstateProjectServiceExpense expense;
    expense.projectId = m_projectId;
    if (const std::optional<Fournisseur>& supplier = m_supplier->selected())
        expense.supplierId = supplier->id;
    expense.description = description;
    expense.amount = amount;
    // A fixed midnight makes the same day give the same value, which the read-back comparison in
    // holdsSentExpense() needs.
    expense.expenseDate = QDateTime(m_date, QTime(0, 0));
    expense.status = m_done->isChecked() ? QStringLiteral("REALISEE") : QStringLiteral("PLANIFIEE");
    expense.serviceType = m_type->currentData().toString();
    // A new expense starts unpaid even when the work is done; the payment dialog records payments
    // separately.
    expense.paymentStatus = QStringLiteral("NON_PAYE");

    // The expense holds only the supplier's id and the type's code. The whole supplier and the row
    // index are kept beside it to fill the two widgets again.
    Typed typed { .sent = expense, .supplier = m_supplier->selected(), .type = m_type->currentIndex() };
    QPointer<RealEstateServiceExpenseFormPage> self = this;
    QCoro::Task<bool> recording = record(std::move(typed));
    if (co_await recording && self)
        close();
}

QCoro::Task<bool> RealEstateServiceExpenseFormPage::record(Typed typed)
{
    setSaving(true);
    QPointer<RealEstateServiceExpenseFormPage> self = this;
    // The controller can be destroyed while the write is out, so it is tested again before the
    // creation and before the reload.
    QPointer<RealEstateServiceExpenseController> controller
        = m_container.notifier(realEstateServiceExpenseControllerProvider);
    if (!controller)
        co_return false;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    const RealEstateProjectServiceExpense expense = typed.sent;
    // An expense still unconfirmed: the one this press settles first.
    const std::optional<Typed> earlier = m_writes.first<Typed>(slot());
    const WriteIntent intent = m_writes.take(slot());
    // Filed before the answer is awaited, so a page closed meanwhile leaves its expense for the
    // next opening. The earlier one is read before this line and can only come from a previous
    // press.
    m_writes.keep(slot(), typed);
    // A lost answer: the project's newest expense holding what was typed is this one.
    QCoro::Task<WriteResult<RealEstateProjectServiceExpense>> creating = writeOnce(
        intent,
        [controller, expense](IdempotencyKey key) -> QCoro::Task<RealEstateProjectServiceExpense> {
            // Ends the attempt with an exception instead of calling through a null controller.
            if (!controller)
                throw std::runtime_error("Page fermée");
            return controller->create(expense, std::move(key));
        },
        [repository, expense]() -> QCoro::Task<std::optional<RealEstateProjectServiceExpense>> {
            QCoro::Task<QList<RealEstateProjectServiceExpense>> reading
                = repository->getServiceExpensesByProject(expense.projectId);
            const QList<RealEstateProjectServiceExpense> stored = co_await reading;
            std::optional<RealEstateProjectServiceExpense> newest;
            // Identical expenses can exist: if ids 41 and 57 both match, 57 is returned. Entries
            // without an id are skipped, which makes both dereferences valid, and no match gives
            // an empty optional.
            for (const RealEstateProjectServiceExpense& e : stored)
                if (e.id && holdsSentExpense(e, expense) && (!newest || *e.id > *newest->id))
                    newest = e;
            co_return newest;
        });
    const WriteResult<RealEstateProjectServiceExpense> result = co_await creating;
    if (!self)
        co_return false;
    setSaving(false);
    if (result.isSaved() || result.earlierIsSaved()) {
        // The expense is known to be stored, but not through a plain saved answer, so the list is
        // read again to show it.
        if (result.status != WriteStatus::saved && controller)
            fireAndForget(controller->loadPage());
    }
    if (result.earlierIsSaved() && earlier) {
        // The expense first sent is stored in place of this one: a second one only when asked.
        QCoro::Task<bool> asking = askSecondWrite(this,
            QStringLiteral("La dépense de %1 est enregistrée. Enregistrer aussi %2 ?")
                .arg(moneyTnd(earlier->sent.amount), moneyTnd(expense.amount)));
        const bool again = co_await asking;
        if (!self)
            co_return false;
        // The first expense is stored, which is enough to close the page; the changed values are
        // dropped.
        if (!again) {
            SnackbarUtil::showSuccess(this, QStringLiteral("Prestation enregistrée."));
            co_return true;
        }
        // The second expense goes through the whole round again, with its own intent and its own
        // entry in the slot.
        QCoro::Task<bool> recording = record(std::move(typed));
        co_return co_await recording;
    }
    // The page stays open with its fields untouched and Save enabled, so the user can press again.
    if (!result.isSaved()) {
        SnackbarUtil::showError(this, writeFailureWords(result));
        co_return false;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("Prestation enregistrée."));
    co_return true;
}

} // namespace zantiro

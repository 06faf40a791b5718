/*
 * Shows a modal form that creates or edits a budget line or sub-line, checks it and hands back one
 * Line. The constructor copies the starting values into members and widgets; category, parent and
 * dates then live in members, whose setters end in refresh() to redraw what depends on them. Texts
 * and amounts stay in their fields until read. Saving runs firstProblem(), asks for confirmation
 * when the sub-lines would exceed their parent, then finish() gathers the Line. With m_store set,
 * the dialog waits for it to succeed before accepting; without it, the Line becomes m_result at
 * once.
 */
#include "features/real_estate/presentation/widgets/budget_line_form_dialog.h"

#include "common/money/decimal_money.h"
#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/widgets/budget/budget_figures.h"
#include "features/real_estate/presentation/widgets/employee_names.h"
#include "features/real_estate/presentation/widgets/form_helpers.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/presentation/widgets/record_form_parts.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include <utility>

namespace zantiro {

using namespace real_estate_ui;
using Line = RealEstateProjectBudgetLine;

namespace {

// Negatives are typed so that the form can say why it refuses them.
const AmountRule kAmountRule { .decimals = 3, .allowNegative = true };

// No value gives an empty field, which keeps "not entered" distinct from zero: 12.5 shows as
// "12,500", while zero shows its three decimals.
QString amountText(const std::optional<double>& value)
{
    // With the decimal comma, as the amount fields write it.
    return value ? fixedDecimals(*value, 3).replace(QLatin1Char('.'), QLatin1Char(',')) : QString();
}

QLineEdit* namedLineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    return edit;
}

QLineEdit* amountEdit(const char* name, QWidget* parent)
{
    QLineEdit* edit = namedLineEdit(name, parent);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AmountInput::attach(edit, kAmountRule);
    return edit;
}

} // namespace

BudgetLineFormDialog::BudgetLineFormDialog(ProviderContainer& container, Params params, QWidget* parent)
    : QDialog(parent)
    , m_params(std::move(params))
{
    // The order of this constructor matters: members are set before the widgets that display them,
    // and refresh() runs once all the widgets it touches exist.
    setObjectName(QStringLiteral("budget_line_form_dialog"));
    setModal(true);
    const std::optional<Line>& line = m_params.line;
    const std::optional<Line>& parentLine = m_params.parentLine;
    // An edited line keeps its own category; a new sub-line starts in its parent's, so that this
    // parent can pass the category test of eligibleParents().
    m_category = line ? line->category : parentLine ? parentLine->category : QStringLiteral("CONSTRUCTION");
    // The parent stored on the edited line wins over the one passed in. Having either makes this a
    // sub-line; a parentLine without an id counts as none.
    m_parentLineId = line && line->parentLineId ? line->parentLineId
        : parentLine && parentLine->id          ? parentLine->id
                                                : std::nullopt;
    m_isSubLine = m_parentLineId.has_value();
    // The name is kept in a member that the picker's callback updates, and finish() reads it from
    // there, not from the widget.
    m_responsibleName = line ? line->responsible.value_or(QString()) : QString();
    // The day alone is kept; finish() writes it back as midnight, so a time of day on the incoming
    // line does not survive an edit.
    if (line && line->startDate)
        m_startDate = line->startDate->date();
    if (line && line->endDate)
        m_endDate = line->endDate->date();
    // A line without a status counts as ACTIVE. The value is shown below and goes back unchanged
    // in finish().
    m_lifecycleStatus
        = line ? line->lifecycleStatus.value_or(QStringLiteral("ACTIVE")) : QStringLiteral("ACTIVE");

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("budget_line_form"));
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(20, 16, 20, 16);
    form->setSpacing(10);

    // 1. Line or sub-line.
    auto* modeRow = new QWidget(content);
    auto* modeBox = new QHBoxLayout(modeRow);
    modeBox->setContentsMargins(0, 0, 0, 0);
    modeBox->setSpacing(0);
    m_mode = new QButtonGroup(this);
    m_mode->setExclusive(true);
    int modeIndex = 0;
    for (const char* text : { "Poste", "Sous-poste" }) {
        auto* button = new QPushButton(QString::fromUtf8(text), modeRow);
        button->setObjectName(
            modeIndex == 0 ? QStringLiteral("budget_mode_line") : QStringLiteral("budget_mode_sub_line"));
        button->setCheckable(true);
        // Push buttons in a QDialog are auto-default, so without this the Enter key could press a
        // mode button.
        button->setAutoDefault(false);
        m_mode->addButton(button, modeIndex++);
        modeBox->addWidget(button, 1);
    }
    m_mode->button(m_isSubLine ? 1 : 0)->setChecked(true);
    // idClicked comes from clicks and not from setChecked(), so setSubLine() can check a button
    // without calling itself again.
    connect(m_mode, &QButtonGroup::idClicked, this, [this](int id) { setSubLine(id == 1); });
    form->addWidget(modeRow);

    // 2. Category.
    m_categoryBox = new QComboBox(content);
    m_categoryBox->setObjectName(QStringLiteral("budget_category"));
    for (const QString& code : budget::categoryCodes())
        m_categoryBox->addItem(budget::categoryLabel(code), code);
    // A category outside the known codes gets an entry of its own, so that editing such a line
    // keeps its code and the findData() below finds an index.
    if (m_categoryBox->findData(m_category) < 0)
        m_categoryBox->addItem(budget::categoryLabel(m_category), m_category);
    m_categoryBox->setCurrentIndex(m_categoryBox->findData(m_category));
    // activated is sent for a choice by the user, not for setCurrentIndex(), so setCategory() can
    // move the selection without being called back.
    connect(m_categoryBox, &QComboBox::activated, this,
        [this](int index) { setCategory(m_categoryBox->itemData(index).toString()); });
    form->addWidget(labelledField(QStringLiteral("Catégorie"), m_categoryBox, content));

    // 3. Parent, in sub-line mode.
    m_parentBox = new QComboBox(content);
    m_parentBox->setObjectName(QStringLiteral("budget_parent"));
    // The box is sized from a minimum content length and not from its longest label, so a long
    // parent name cannot widen the form; the open list cuts such names on the right.
    m_parentBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_parentBox->setMinimumContentsLength(10);
    m_parentBox->view()->setTextElideMode(Qt::ElideRight);
    // As with the category, a choice by the user sets the id, while the refill in showParents()
    // does not touch it.
    connect(m_parentBox, &QComboBox::activated, this,
        [this](int index) { setParentLineId(m_parentBox->itemData(index).toLongLong()); });
    m_parentRow = labelledField(QStringLiteral("Poste parent *"), m_parentBox, content);
    form->addWidget(m_parentRow);

    // 4 to 8. Texts and amounts.
    m_label = namedLineEdit("budget_label", content);
    m_label->setText(line ? line->label.value_or(QString()) : QString());
    form->addWidget(labelledField(QStringLiteral("Libellé *"), m_label, content));
    m_internalCode = namedLineEdit("budget_internal_code", content);
    m_internalCode->setText(line ? line->internalCode.value_or(QString()) : QString());
    form->addWidget(labelledField(QStringLiteral("Code interne (optionnel)"), m_internalCode, content));
    m_planned = amountEdit("budget_planned", content);
    m_planned->setText(line ? amountText(line->plannedAmount) : QString());
    // Connected after the first setText() because showAlert() uses the alert widgets, which are
    // created further down. From here on each edit of the amount updates the alert.
    connect(m_planned, &QLineEdit::textChanged, this, [this] { showAlert(); });
    form->addWidget(labelledField(QStringLiteral("Budget prévu (TND) *"), m_planned, content));
    m_actual = amountEdit("budget_actual", content);
    m_actual->setText(line ? amountText(line->actualAmount) : QString());
    form->addWidget(labelledField(QStringLiteral("Montant réel (optionnel)"), m_actual, content));
    m_committed = amountEdit("budget_committed", content);
    m_committed->setText(line ? amountText(line->committedAmount) : QString());
    auto* committedBox = new QWidget(content);
    auto* committedColumn = new QVBoxLayout(committedBox);
    committedColumn->setContentsMargins(0, 0, 0, 0);
    committedColumn->setSpacing(2);
    committedColumn->addWidget(
        labelledField(QStringLiteral("Montant engagé (optionnel)"), m_committed, committedBox));
    auto* help = new QLabel(
        QStringLiteral("Commandes/contrats approuvés, pas encore payés/comptabilisés."), committedBox);
    help->setWordWrap(true);
    setTextLook(help, 11, QFont::Normal, kGrey);
    committedColumn->addWidget(help);
    form->addWidget(committedBox);

    // 9. Responsible.
    m_responsible = recordFormResponsible(container, content, QStringLiteral("budget_responsible"),
        m_responsibleName, this, [this](const QString& name) { m_responsibleName = name; });
    form->addWidget(labelledField(QStringLiteral("Responsable"), m_responsible, content));

    // 10. Dates.
    form->addLayout(recordFormDateRow(
        content, QStringLiteral("budget"), m_startButton, m_endButton, this, [this](bool start) {
            // One callback serves both buttons: start selects which day the picker opens on and
            // which setter receives the answer.
            pickRecordFormDay(this, start ? m_startDate : m_endDate, [this, start](QDate day) {
                if (start)
                    setStartDate(day);
                else
                    setEndDate(day);
            });
        }));

    // 11. The status, changed from the table's menu only.
    if (line) {
        auto* status = new QHBoxLayout;
        // A temporary Line carries just the status, so that the label comes from
        // lifecycleStatusLabel() even when the edited line had none and ACTIVE stands in.
        Line shown;
        shown.lifecycleStatus = m_lifecycleStatus;
        auto* text = new QLabel(QStringLiteral("Statut : ") + shown.lifecycleStatusLabel(), content);
        text->setObjectName(QStringLiteral("budget_status_text"));
        status->addWidget(text);
        auto* info = new QLabel(content);
        info->setObjectName(QStringLiteral("budget_status_info"));
        info->setPixmap(kit::icon(QStringLiteral("info"), kGrey).pixmap(16, 16));
        info->setToolTip(
            QStringLiteral("Le statut se change via le menu ⋮ du tableau (Activer/Verrouiller/Archiver), "
                           "pas depuis ce formulaire — chaque transition applique ses propres règles "
                           "métier."));
        status->addWidget(info);
        status->addStretch(1);
        form->addLayout(status);
    }

    // 12. The live alert.
    m_alertBox = new QFrame(content);
    m_alertBox->setObjectName(QStringLiteral("budget_hierarchy_alert"));
    setRole(m_alertBox, Role::notice);
    auto* alertRow = new QHBoxLayout(m_alertBox);
    alertRow->setContentsMargins(10, 8, 10, 8);
    alertRow->setSpacing(8);
    m_alertIcon = new QLabel(m_alertBox);
    alertRow->addWidget(m_alertIcon, 0, Qt::AlignTop);
    m_alertText = new QLabel(m_alertBox);
    m_alertText->setObjectName(QStringLiteral("budget_hierarchy_alert_text"));
    m_alertText->setWordWrap(true);
    alertRow->addWidget(m_alertText, 1);
    form->addWidget(m_alertBox);

    // 13, 14.
    m_department = namedLineEdit("budget_department", content);
    m_department->setText(line ? line->department.value_or(QString()) : QString());
    form->addWidget(labelledField(QStringLiteral("Département (optionnel)"), m_department, content));
    m_notes = new QPlainTextEdit(content);
    m_notes->setObjectName(QStringLiteral("budget_notes"));
    m_notes->setTabChangesFocus(true);
    m_notes->setPlainText(line ? line->notes.value_or(QString()) : QString());
    // Room for two lines of text plus 16 pixels for the frame and margins: with a line spacing of
    // 17, the height is 50.
    m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 2 + 16);
    form->addWidget(labelledField(QStringLiteral("Notes (optionnel)"), m_notes, content));
    form->addStretch(1);

    const RecordFormFrame frame = frameRecordForm(
        this, content, QStringLiteral("budget_line"), QStringLiteral("budget_line_form_scroll"));
    QScrollArea* scroll = frame.scroll;
    m_save = frame.save;
    connect(m_save, &QPushButton::clicked, this, &BudgetLineFormDialog::save);
    // Must come before the height is measured: it hides the parent row and the alert when they do
    // not apply, which changes the content's size hint.
    refresh();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The 80 pixels kept back leave space around the dialog, and 700 serves when there is no
    // screen. With 1,080 available, room is 1,000 and the scroll area's minimum stops at 930;
    // content 850 high gets 850.
    const int room = screen ? screen->availableGeometry().height() - 80 : 700;
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), room - 70));
    m_label->setFocus();
}

// Parents are top-level lines of the current category, which keeps the choice to two levels. They
// need an id, since showParents() dereferences it, and the edited line is left out so that it
// cannot become its own parent. The result depends on m_category, so set that first.
QList<Line> BudgetLineFormDialog::eligibleParents() const
{
    QList<Line> out;
    const std::optional<qint64> own = m_params.line ? m_params.line->id : std::nullopt;
    for (const Line& candidate : m_params.allLines)
        if (!candidate.parentLineId && candidate.category == m_category && candidate.id
            && !(own && candidate.id == own))
            out.append(candidate);
    return out;
}

// Compares the parent's planned budget with the sum of its other sub-lines and the amount now
// typed. Returns "OVER", "WARNING" or nothing; nothing also covers a top-level line, no chosen
// parent, or a parent without a positive budget, for which a share has no meaning. save() and
// showAlert() both rely on it, so the notice and the confirmation follow the same rule.
std::optional<QString> BudgetLineFormDialog::liveHierarchyAlert() const
{
    if (!m_isSubLine || !m_parentLineId)
        return std::nullopt;
    std::optional<Line> parent;
    for (const Line& candidate : m_params.allLines)
        if (candidate.id == m_parentLineId) {
            parent = candidate;
            break;
        }
    // The list is searched first; the parent given by the caller serves when the list does not
    // hold it.
    if (!parent)
        parent = m_params.parentLine;
    if (!parent || !(parent->plannedAmount > 0))
        return std::nullopt;
    // An amount that cannot be parsed counts as zero, so the alert then reflects the siblings
    // alone.
    const double typed = parseAmountOrNull(m_planned->text()).value_or(0);
    const std::optional<qint64> own = m_params.line ? m_params.line->id : std::nullopt;
    QList<Line> siblings;
    // The edited line is skipped because its new amount is added from the field; counting the
    // stored one too would add it twice. A new line has no id, so nothing is skipped.
    for (const Line& candidate : m_params.allLines)
        if (candidate.parentLineId == m_parentLineId && !(own && candidate.id == own))
            siblings.append(candidate);
    // Decided in whole thousandths: 500 + 300 of 1,000 is 80 % exactly.
    const qint64 used = (Money::of(budget::plannedSum(siblings)) + Money::of(typed)).millimes();
    const qint64 planned = Money::of(parent->plannedAmount).millimes();
    // Strictly above: with a parent of 1,000, a total of 1,000 is still a warning, and 1,000.001
    // (1,000,001 against 1,000,000) is over.
    if (used > planned)
        return QStringLiteral("OVER");
    // Tests used / planned >= 4/5 by cross-multiplying, with no division to round. For 800 of
    // 1,000: 800,000 * 5 = 4,000,000 and 1,000,000 * 4 = 4,000,000, so the warning starts there;
    // 799.999 stays silent.
    if (used * 5 >= planned * 4)
        return QStringLiteral("WARNING");
    return std::nullopt;
}

// Leaving sub-line mode drops the parent, so coming back requires choosing one again. The button
// is checked here as well, for calls that do not come from a click.
void BudgetLineFormDialog::setSubLine(bool on)
{
    m_isSubLine = on;
    if (!on)
        m_parentLineId.reset();
    m_mode->button(on ? 1 : 0)->setChecked(true);
    refresh();
}

// m_category is assigned first because eligibleParents() filters on it. A parent that does not
// belong to the new category is dropped, and firstProblem() then asks for another.
void BudgetLineFormDialog::setCategory(const QString& code)
{
    m_category = code;
    m_categoryBox->setCurrentIndex(m_categoryBox->findData(code));
    if (m_isSubLine && m_parentLineId) {
        const QList<Line> parents = eligibleParents();
        if (std::ranges::none_of(parents, [this](const Line& l) { return l.id == m_parentLineId; }))
            m_parentLineId.reset();
    }
    refresh();
}

void BudgetLineFormDialog::setParentLineId(qint64 id)
{
    m_parentLineId = id;
    refresh();
}

void BudgetLineFormDialog::setStartDate(QDate date)
{
    m_startDate = date;
    refresh();
}

void BudgetLineFormDialog::setEndDate(QDate date)
{
    m_endDate = date;
    refresh();
}

// Brings the title, parent row, date buttons and alert in line with the members. It does not write
// to the text or amount fields, so what the user typed stays.
void BudgetLineFormDialog::refresh()
{
    // Editing means having an id: a line passed in without one fills the form but is titled as
    // new.
    const bool editing = m_params.line && m_params.line->id;
    setWindowTitle(editing ? QStringLiteral("Modifier le poste")
            : m_isSubLine  ? QStringLiteral("Nouveau sous-poste")
                           : QStringLiteral("Nouveau poste de budget"));
    m_parentRow->setVisible(m_isSubLine);
    showParents();
    m_startButton->setText(QStringLiteral("Début : ") + dayTextOrUndefined(m_startDate));
    m_endButton->setText(QStringLiteral("Fin : ") + dayTextOrUndefined(m_endDate));
    showAlert();
}

// Refills the list from scratch, since the category decides which parents it offers.
void BudgetLineFormDialog::showParents()
{
    const QList<Line> parents = eligibleParents();
    m_parentBox->clear();
    for (const Line& parent : parents)
        m_parentBox->addItem(parent.displayLabel(), QVariant(*parent.id));
    m_parentBox->setPlaceholderText(
        parents.isEmpty() ? QStringLiteral("Aucun poste de cette catégorie — créez-le d'abord") : QString());
    // Set explicitly because filling an empty combo box can select its first item by itself, which
    // would show a parent that m_parentLineId does not hold. Index -1 shows none.
    m_parentBox->setCurrentIndex(m_parentLineId ? m_parentBox->findData(QVariant(*m_parentLineId)) : -1);
}

// Runs on each edit of the planned amount and at the end of refresh(). The level property is set
// even when the box is hidden, and is then an empty string.
void BudgetLineFormDialog::showAlert()
{
    const std::optional<QString> level = liveHierarchyAlert();
    m_alertBox->setVisible(level.has_value());
    m_alertBox->setProperty("level", level.value_or(QString()));
    if (!level)
        return;
    const bool over = *level == u"OVER";
    const QColor color = over ? kRed : kAmber;
    setTone(m_alertBox, over ? Tone::danger : Tone::warning);
    m_alertIcon->setPixmap(
        kit::icon(over ? QStringLiteral("error_outline") : QStringLiteral("warning_amber"), color)
            .pixmap(18, 18));
    m_alertText->setText(over
            ? QStringLiteral("Ce sous-poste porte le total des sous-postes au-delà du budget du "
                             "poste parent. Autorisé, mais confirmez pour continuer.")
            : QStringLiteral("Ce sous-poste porte le total des sous-postes à 80% ou plus du "
                             "budget du poste parent."));
}

// Returns the message for the first rule broken, or nothing when the form can be saved. The
// planned amount is required and must be above zero; the actual and committed amounts may be
// absent or zero, but not negative. An end on the same day as the start is accepted.
std::optional<QString> BudgetLineFormDialog::firstProblem() const
{
    const std::optional<double> planned = parseAmountOrNull(m_planned->text());
    if (!planned || !(*planned > 0))
        return QStringLiteral("Indiquez le budget prévu pour ce poste.");
    if (m_label->text().trimmed().isEmpty())
        return QStringLiteral("Le libellé est obligatoire.");
    if (m_isSubLine && !m_parentLineId)
        return QStringLiteral("Sélectionnez un poste parent pour ce sous-poste.");
    if (const std::optional<double> actual = parseAmountOrNull(m_actual->text()); actual && *actual < 0)
        return QStringLiteral("Le montant réel ne peut pas être négatif.");
    if (const std::optional<double> committed = parseAmountOrNull(m_committed->text());
        committed && *committed < 0)
        return QStringLiteral("Le montant engagé ne peut pas être négatif.");
    if (m_startDate && m_endDate && *m_endDate < *m_startDate)
        return QStringLiteral("La date de fin ne peut pas être antérieure à la date de début.");
    return std::nullopt;
}

// Stops at the first problem with the dialog still open. A total at 80 % or more goes straight
// through; exceeding the parent is allowed too, but needs a confirmation.
void BudgetLineFormDialog::save()
{
    // Ignores a further press while a question is open or a store is running, so one form cannot
    // be submitted twice.
    if (m_asking || m_storing)
        return;
    if (const std::optional<QString> problem = firstProblem()) {
        SnackbarUtil::showError(this, *problem);
        return;
    }
    // An empty optional compares unequal to "OVER", so no alert and a mere warning both take this
    // path.
    if (liveHierarchyAlert() != u"OVER") {
        finish();
        return;
    }
    m_asking = true;
    // The answer arrives through a callback, by which time the dialog may have been deleted; the
    // guarded pointer turns null in that case.
    QPointer<BudgetLineFormDialog> self = this;
    askConfirmationAnswer(this,
        { .title = QStringLiteral("Dépassement du budget du poste parent"),
            .text = QStringLiteral(
                "Le total des sous-postes dépassera le budget prévu du poste parent. L'ERP "
                "l'autorise (mode flexible) mais ne modifiera jamais automatiquement le budget du "
                "poste parent. Confirmer malgré le dépassement ?"),
            .confirmLabel = QStringLiteral("Confirmer"),
            .objectName = QStringLiteral("budget_over_confirmation") },
        [self](bool confirmed) {
            if (!self)
                return;
            self->m_asking = false;
            // A dialog closed while the question was open must not produce a result, even if the
            // answer is yes.
            if (confirmed && self->isVisible())
                self->finish();
        });
}

// Expects save() to have run its checks. It builds a fresh Line, so a field not assigned here
// keeps the default of Line and not the edited line's value; a field added to the form must be
// added here too.
void BudgetLineFormDialog::finish()
{
    Line out;
    // The edited line's id goes along, and a new line has none, which lets the receiver tell an
    // update from a creation.
    out.id = m_params.line ? m_params.line->id : std::nullopt;
    out.projectId = m_params.projectId;
    out.category = m_category;
    out.label = m_label->text().trimmed();
    out.plannedAmount = parseAmountOrNull(m_planned->text()).value_or(0);
    out.actualAmount = parseAmountOrNull(m_actual->text());
    out.committedAmount = parseAmountOrNull(m_committed->text());
    out.parentLineId = m_isSubLine ? m_parentLineId : std::nullopt;
    out.internalCode = trimmedOrNone(m_internalCode->text());
    out.department = trimmedOrNone(m_department->text());
    out.notes = trimmedOrNone(m_notes->toPlainText());
    if (m_startDate)
        out.startDate = QDateTime(*m_startDate, QTime(0, 0));
    if (m_endDate)
        out.endDate = QDateTime(*m_endDate, QTime(0, 0));
    out.responsible = trimmedOrNone(m_responsibleName);
    // The dialog never moves the lifecycle: the table's menu does, under the server's rules.
    out.lifecycleStatus = m_lifecycleStatus;
    if (m_store) {
        fireAndForget(store(std::move(out)));
        return;
    }
    m_result = std::move(out);
    accept();
}

// Runs m_store as a coroutine and accepts the dialog only on success; on failure it stays open
// with its fields as typed, ready for another try. The line is taken by value so that it lives
// across the wait.
QCoro::Task<> BudgetLineFormDialog::store(Line line)
{
    QPointer<BudgetLineFormDialog> self = this;
    // Set before the wait begins, so that save() refuses another submission; the disabled button
    // shows it to the user.
    m_storing = true;
    m_save->setEnabled(false);
    QCoro::Task<bool> storing = m_store(line);
    const bool stored = co_await storing;
    // The dialog may be deleted during the wait, so no member may be touched before this test.
    if (!self)
        co_return;
    m_storing = false;
    m_save->setEnabled(true);
    // Closed meanwhile, the dialog gives nothing back.
    if (!stored || !isVisible())
        co_return;
    // Stored before accept(), so that code reacting to the acceptance finds the result in place.
    m_result = std::move(line);
    accept();
}

} // namespace zantiro

/*
 * Gathers all that a payroll run needs from the user and hands it over as one input when the
 * dialog is accepted. The constructor lays out the form, and from then on the buttons and boxes
 * keep the period, the manual lines and the ticked advances up to date in members. The other
 * fields are read only at the end, when the amounts are checked, half-filled lines are left out
 * and the result is stored before the dialog closes. Manual lines come and go while the dialog is
 * open, each as a row widget with a matching entry in the list; the two must be added and removed
 * together.
 */
#include "features/payroll/presentation/dialogs/generate_payroll_run_dialog.h"
#include "features/payroll/presentation/pay_amount.h"

#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/payroll/presentation/dialogs/advance_contract_dialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include <utility>

namespace zantiro {

namespace {

// The code goes into the input as the payment method, the label is only shown.
struct Method {
    const char* code;
    const char* label;
};
// The dialog preselects by position: index 1 is the bank transfer, so a new entry placed before it
// would change the default.
const Method kMethods[]
    = { { "CASH", "Espèces" }, { "BANK_TRANSFER", "Virement bancaire" }, { "CHECK", "Chèque" } };

// A plus or a minus in a circle, in the line's colour.
QIcon signIcon(bool plus, const QColor& color)
{
    // Drawn on 40 by 40 with everything centred on 20: the circle spans 3 to 37 and the strokes 12
    // to 28. The line marks take it at half that size.
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3));
    painter.drawEllipse(QRectF(3, 3, 34, 34));
    painter.drawLine(QPointF(12, 20), QPointF(28, 20));
    if (plus)
        painter.drawLine(QPointF(20, 12), QPointF(20, 28));
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    // The dialog has a fixed width and no horizontal scroll bar, so a long contract line must wrap
    // to stay readable.
    label->setWordWrap(true);
    return label;
}

// Spaces alone count as nothing typed: "  " gives none, " VIR 12 " gives "VIR 12".
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

GeneratePayrollRunDialog::GeneratePayrollRunDialog(Params params, QWidget* parent)
    : QDialog(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("payroll_generate_dialog"));
    setWindowTitle(QStringLiteral("Générer une paie"));
    setFixedWidth(480);
    // The whole current month, whatever its length: for 14 February 2025 the first is 1 February,
    // a month later is 1 March, and the day before that is 28 February.
    const QDate first(m_params.today.year(), m_params.today.month(), 1);
    m_periodStart = first;
    m_periodEnd = first.addMonths(1).addDays(-1);

    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Générer une paie"), this);
    setRole(title, Role::dialogTitle);
    outer->addWidget(title);
    // Only the fields scroll; the title above and the buttons below belong to the outer layout and
    // stay in view.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);

    auto* contract = boldLabel(QStringLiteral("Contrat : ") + m_params.contract.typeLabel()
            + QStringLiteral(" — ") + payroll_ui::leftToRight(moneyTnd(m_params.contract.baseSalary)),
        content);
    contract->setObjectName(QStringLiteral("generate_contract"));
    column->addWidget(contract);

    // The period: side by side, each picked within ten years of today.
    auto* period = new QHBoxLayout;
    // Used only while the constructor runs. The equal stretch gives both dates the same width.
    const auto dateColumn = [content, period](const QString& label, const char* name) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(label, content));
        auto* button = new QPushButton(content);
        button->setObjectName(QLatin1StringView(name));
        box->addWidget(button);
        period->addLayout(box, 1);
        return button;
    };
    m_startButton = dateColumn(QStringLiteral("Début période"), "generate_period_start");
    m_endButton = dateColumn(QStringLiteral("Fin période"), "generate_period_end");
    column->addLayout(period);
    const QDate today = m_params.today;
    // The period is read at the click, not when connecting, so the picker opens on the day chosen
    // last.
    connect(m_startButton, &QPushButton::clicked, this, [this, today] {
        pickDay(this, { m_periodStart, today.addDays(-3650), today.addDays(3650) },
            [this](QDate picked) { setPeriodStart(picked); });
    });
    connect(m_endButton, &QPushButton::clicked, this, [this, today] {
        pickDay(this, { m_periodEnd, today.addDays(-3650), today.addDays(3650) },
            [this](QDate picked) { setPeriodEnd(picked); });
    });
    // The setters write on the buttons, so they can run only once both exist.
    setPeriodStart(m_periodStart);
    setPeriodEnd(m_periodEnd);

    column->addWidget(new QLabel(QStringLiteral("Mode de paiement"), content));
    m_method = new QComboBox(content);
    m_method->setObjectName(QStringLiteral("generate_method"));
    for (const Method& method : kMethods)
        m_method->addItem(QString::fromUtf8(method.label), QString::fromLatin1(method.code));
    m_method->setCurrentIndex(1);
    column->addWidget(m_method);

    column->addWidget(new QLabel(QStringLiteral("Référence de paiement (optionnel)"), content));
    m_reference = new QLineEdit(content);
    m_reference->setObjectName(QStringLiteral("generate_reference"));
    column->addWidget(m_reference);

    // For other employees the picker is never made: m_project stays null, and generate then leaves
    // the project out.
    if (m_params.employee.isSiteWorker()) {
        column->addWidget(new QLabel(QStringLiteral("Chantier (optionnel)"), content));
        SearchablePicker<PayrollSite>::Params picker;
        // The loader takes no search text, so what is typed is ignored here; the picker narrows
        // the loaded sites itself through filterLocally.
        picker.load = [load = m_params.loadProjects](QString) { return load(); };
        picker.label = [](const PayrollSite& site) { return site.name; };
        picker.idOf = [](const PayrollSite& site) { return site.id ? QVariant(*site.id) : QVariant(); };
        picker.options = { .placeholder = QStringLiteral("Chantier (optionnel)"),
            .searchHint = QStringLiteral("Rechercher un chantier"),
            .maxPopupHeight = 350,
            .scheduler = m_params.scheduler,
            .clearable = true,
            .filterLocally = true };
        m_project = new SearchablePicker<PayrollSite>(std::move(picker), content);
        m_project->setObjectName(QStringLiteral("generate_project"));
        column->addWidget(m_project);
    }

    auto* linesHeader = new QHBoxLayout;
    linesHeader->addWidget(boldLabel(QStringLiteral("Primes / retenues"), content), 1);
    m_addGain = new QPushButton(AppIcons::icon(AppIcon::add), QStringLiteral("Prime"), content);
    m_addGain->setObjectName(QStringLiteral("generate_add_gain"));
    m_addDeduction
        = new QPushButton(signIcon(false, AppTheme::colors().onPrimary), QStringLiteral("Retenue"), content);
    m_addDeduction->setObjectName(QStringLiteral("generate_add_deduction"));
    linesHeader->addWidget(m_addGain);
    linesHeader->addWidget(m_addDeduction);
    column->addLayout(linesHeader);
    // Empty at first, it holds the place between the two add buttons and the advances, so rows
    // added later appear there and not at the end of the form.
    m_linesBox = new QVBoxLayout;
    m_linesBox->setSpacing(6);
    column->addLayout(m_linesBox);
    connect(m_addGain, &QPushButton::clicked, this, [this] { addLine(QStringLiteral("GAIN")); });
    connect(m_addDeduction, &QPushButton::clicked, this, [this] { addLine(QStringLiteral("DEDUCTION")); });

    // Without pending advances the section is left out, title included, and the box list stays
    // empty; addLine relies on that to find the next tab stop.
    if (!m_params.pendingAdvances.isEmpty()) {
        QLabel* advancesTitle = boldLabel(QStringLiteral("Avances à déduire"), content);
        advancesTitle->setObjectName(QStringLiteral("generate_advances_title"));
        column->addWidget(advancesTitle);
        for (const AdvancePayment& advance : std::as_const(m_params.pendingAdvances)) {
            auto* box = new QCheckBox(payroll_ui::leftToRight(moneyTnd(advance.amount)) + QLatin1Char('\n')
                    + advance.reason.value_or(QStringLiteral("-")),
                content);
            box->setObjectName(QStringLiteral("generate_advance"));
            const qint64 id = advance.id.value_or(0);
            connect(box, &QCheckBox::toggled, this, [this, id](bool ticked) {
                // Removing first keeps an id from being listed twice and puts a box ticked again
                // at the end: ticking 7 and 9, then unticking and ticking 7, goes from 7, 9 to 9
                // and then to 9, 7.
                m_chosenAdvances.removeAll(id);
                if (ticked)
                    m_chosenAdvances.append(id);
            });
            m_advanceBoxes.append(box);
            column->addWidget(box);
        }
    }

    column->addWidget(new QLabel(QStringLiteral("Notes (optionnel)"), content));
    m_notes = new QPlainTextEdit(content);
    m_notes->setObjectName(QStringLiteral("generate_notes"));
    // Without this the Tab key would type a tab into the notes and the keyboard could not move on
    // to the buttons.
    m_notes->setTabChangesFocus(true);
    // Room for two lines of text and 16 pixels around them: a line spacing of 17 gives 50.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    column->addWidget(m_notes);
    column->addStretch(1);

    // Done once the content has its layout, as QScrollArea requires; the scroll area then owns the
    // content.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    m_generate = payroll_ui::addDialogButtons(this, QStringLiteral("Générer"), QStringLiteral("generate"));
    connect(m_generate, &QPushButton::clicked, this, &GeneratePayrollRunDialog::generate);
    resize(480, 620);
    m_startButton->setFocus(Qt::OtherFocusReason);
}

GeneratePayrollRunDialog::~GeneratePayrollRunDialog() = default;

void GeneratePayrollRunDialog::setPeriodStart(QDate date)
{
    m_periodStart = date;
    m_startButton->setText(payroll_ui::leftToRight(DayText::slashed(date)));
}

void GeneratePayrollRunDialog::setPeriodEnd(QDate date)
{
    m_periodEnd = date;
    m_endButton->setText(payroll_ui::leftToRight(DayText::slashed(date)));
}

// Needs the finished form: it takes the parent from the start button and the tab order from the
// deduction button, the advance boxes and the notes.
void GeneratePayrollRunDialog::addLine(const QString& type)
{
    const bool gain = type == QLatin1String("GAIN");
    // The start button's parent is the scrolled content, so the row scrolls with the other fields.
    // The row in turn owns its mark, fields and button, and they go when it goes.
    auto* row = new QWidget(m_startButton->parentWidget());
    row->setObjectName(QStringLiteral("generate_line"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* mark = new QLabel(row);
    mark->setObjectName(QStringLiteral("generate_line_mark"));
    mark->setPixmap(
        signIcon(gain, gain ? AppTheme::colors().toneSuccess : AppTheme::colors().alertRed).pixmap(20, 20));
    mark->setToolTip(gain ? QStringLiteral("Prime") : QStringLiteral("Retenue"));
    auto* label = new CustomFormTextFieldForm({ .label = QStringLiteral("Libellé") }, row);
    label->setObjectName(QStringLiteral("generate_line_label"));
    CustomFormTextFieldForm* amount
        = payroll_ui::amountField(QStringLiteral("Montant"), QStringLiteral("generate_line_amount"), row);
    auto* remove = new QPushButton(AppIcons::icon(AppIcon::close), QString(), row);
    remove->setObjectName(QStringLiteral("generate_line_remove"));
    remove->setToolTip(QStringLiteral("Retirer la ligne"));
    remove->setFlat(true);
    layout->addWidget(mark);
    layout->addWidget(label, 3);
    layout->addWidget(amount, 2);
    layout->addWidget(remove, 0, Qt::AlignBottom);
    // The keyboard goes through the new line before the advances and the notes.
    QWidget* before = m_lines.isEmpty() ? static_cast<QWidget*>(m_addDeduction) : m_lines.last().remove;
    QWidget* after = m_advanceBoxes.isEmpty() ? static_cast<QWidget*>(m_notes) : m_advanceBoxes.first();
    // The new line is put into the chain between its neighbours. The first line follows the
    // deduction button, the second follows the first line's remove button, and the last one leads
    // to the first advance, or to the notes when there is none.
    QWidget::setTabOrder(before, label->lineEdit());
    QWidget::setTabOrder(label->lineEdit(), amount->lineEdit());
    QWidget::setTabOrder(amount->lineEdit(), remove);
    QWidget::setTabOrder(remove, after);
    m_linesBox->addWidget(row);
    m_lines.append(LineRow { row, label, amount, remove, type });
    // The row is captured by its pointer and not by its position, which shifts when an earlier
    // line is removed.
    connect(remove, &QPushButton::clicked, this, [this, row] { removeLine(row); });
    label->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void GeneratePayrollRunDialog::removeLine(QWidget* row)
{
    // Out of the list first, so that drafts and generate no longer read the fields of a row about
    // to be deleted.
    m_lines.removeIf([row](const LineRow& line) { return line.row == row; });
    // This runs inside the click of a button that the row owns, so deleting the row at once would
    // destroy the sender in the middle of its signal. Hiding it closes the gap in the layout
    // without waiting for the deletion.
    row->deleteLater();
    row->hide();
}

// The lines as they stand, unfinished ones included: labels are not trimmed, and an amount that is
// empty or does not read counts as 0. The filtering is left to generate.
QList<ManualLineDraft> GeneratePayrollRunDialog::drafts() const
{
    QList<ManualLineDraft> out;
    for (const LineRow& line : m_lines)
        out.append(ManualLineDraft {
            line.label->text(), line.type, payroll_ui::amountOf(line.amount).value_or(0.0) });
    return out;
}

void GeneratePayrollRunDialog::generate()
{
    // An amount that does not read is said by its field; nothing is sent.
    bool valid = true;
    for (const LineRow& line : std::as_const(m_lines))
        valid = line.amount->validate() && valid;
    if (!valid)
        return;
    GenerateRunInput input;
    // Stays empty both when there is no picker and when no site was chosen in it.
    if (m_project && m_project->selected())
        input.projectId = m_project->selected()->id;
    input.periodStart = m_periodStart;
    input.periodEnd = m_periodEnd;
    input.paymentMethod = m_method->currentData().toString();
    input.paymentReference = trimmedOrNone(m_reference->text());
    input.notes = trimmedOrNone(m_notes->toPlainText());
    for (const ManualLineDraft& draft : drafts()) {
        const QString label = draft.label.trimmed();
        // An unfinished line is passed over, not refused: a blank label with 50 is dropped, and so
        // is a label with no amount. Written as a negation, the test also drops an amount that is
        // not a number.
        if (label.isEmpty() || !(draft.amount > 0))
            continue;
        const bool gain = draft.type == QLatin1String("GAIN");
        // The amount stays positive for a deduction too; only the code and the type say which way
        // it counts. A type other than "GAIN" gets the deduction code.
        input.manualLines.append(ManualPayrollLine {
            gain ? QStringLiteral("PRIME") : QStringLiteral("RETENUE"), label, draft.type, draft.amount });
    }
    input.advanceIds = m_chosenAdvances;
    // Stored before accept, which signals the end of the dialog at once: whoever listens must
    // already find the input there.
    m_input = std::move(input);
    accept();
}

} // namespace zantiro

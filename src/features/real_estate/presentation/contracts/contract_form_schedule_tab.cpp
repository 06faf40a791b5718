/*
 * Lays out the schedule tab once and then only rewrites it. Typing raises modeChosen, and a text
 * change in one of the three fields raises changed, whether it was typed or set by code. The
 * answer comes back through showSchedule, which puts a finished ScheduleResult into the notes, the
 * title and the table. The tab does not calculate the instalments and does not write to the three
 * fields after construction; other code reaches them through the accessors.
 */
#include "features/real_estate/presentation/contracts/contract_form_schedule_tab.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/contracts/contract_form_parts.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <utility>

namespace zantiro {

ContractFormScheduleTab::ContractFormScheduleTab(QWidget* parent)
    : QWidget(parent)
{
    using namespace contract_form;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);

    // The card's heading is made by sectionCard, and everything below is added to the column that
    // cardColumn returns, from top to bottom.
    QFrame* plan = sectionCard(QStringLiteral("contract_form_plan"), QStringLiteral("calendar_today"),
        QStringLiteral("Plan de paiement"));
    cardColumn(plan)->addWidget(mutedLabel(
        QStringLiteral(
            "Renseignez l'un des trois champs ci-dessous, les deux autres se déduisent automatiquement."),
        plan, true));
    m_count = wholeField(QStringLiteral("contract_form_count"), QStringLiteral("1"));
    // Qualified because the class has its own amountField accessor, which hides the function of
    // the same name despite the using directive.
    m_amount = contract_form::amountField(QStringLiteral("contract_form_amount"), QString());
    m_duration = wholeField(QStringLiteral("contract_form_duration"), QString());
    // The notes start explicitly hidden, so they stay hidden when the tab is shown, until showNote
    // gives them a text. They have no parent yet; labelledWithNote places them in a box that takes
    // them over.
    const auto note = [](const QString& name) {
        auto* label = new QLabel;
        label->setObjectName(name);
        label->setWordWrap(true);
        label->hide();
        return label;
    };
    m_countNote = note(QStringLiteral("contract_form_count_note"));
    m_amountNote = note(QStringLiteral("contract_form_amount_note"));
    m_durationNote = note(QStringLiteral("contract_form_duration_note"));
    for (const auto& [field, mode] :
        { std::pair { m_count, ScheduleInputMode::count }, std::pair { m_amount, ScheduleInputMode::amount },
            std::pair { m_duration, ScheduleInputMode::duration } }) {
        // textEdited fires for the user's typing only, not for setText. A derived value written
        // into another field therefore does not make that field the deciding one. The mode is
        // copied into the lambda because the binding ends with the loop.
        connect(field, &QLineEdit::textEdited, this, [this, mode = mode] { emit modeChosen(mode); });
        // textChanged fires for setText as well, so changed is raised by values filled in by code;
        // a listener that writes back to these fields has to expect it.
        connect(field, &QLineEdit::textChanged, this, &ContractFormScheduleTab::changed);
    }
    auto* fields = new QHBoxLayout;
    // Top alignment keeps the three fields level when only one of them has a note, or when a note
    // wraps onto several lines.
    fields->addWidget(
        labelledWithNote(QStringLiteral("Nombre d'échéances"), m_count, m_countNote), 1, Qt::AlignTop);
    fields->addWidget(labelledWithNote(QStringLiteral("Montant par échéance (TND)"), m_amount, m_amountNote),
        1, Qt::AlignTop);
    fields->addWidget(labelledWithNote(QStringLiteral("Durée souhaitée (mois)"), m_duration, m_durationNote),
        1, Qt::AlignTop);
    cardColumn(plan)->addLayout(fields);
    m_firstDue
        = new QPushButton(kit::icon(QStringLiteral("calendar_today"), AppTheme::colors().primary), QString());
    m_firstDue->setObjectName(QStringLiteral("contract_form_first_due"));
    m_firstDue->setProperty("variant", QStringLiteral("outlined"));
    // The click only asks for a date; the button's own text changes when showSchedule runs next.
    connect(m_firstDue, &QPushButton::clicked, this, &ContractFormScheduleTab::dateAsked);
    cardColumn(plan)->addWidget(m_firstDue, 0, Qt::AlignLeft);
    column->addWidget(plan);

    // The title is left empty here because it contains the number of instalments, which
    // showSchedule writes.
    QFrame* preview
        = sectionCard(QStringLiteral("contract_form_preview"), QStringLiteral("visibility"), QString());
    m_previewTitle = preview->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // sectionCard returns only the card, so its title is found again as the label without a
    // pixmap; the other label there holds the icon. This has to run before the two muted labels
    // below are added to the card: they have no pixmap either and would be taken for the title.
    for (QLabel* label : preview->findChildren<QLabel*>())
        if (label->pixmap().isNull())
            m_previewTitle = label;
    m_previewTitle->setObjectName(QStringLiteral("contract_form_preview_title"));
    m_previewEmpty = mutedLabel(
        QStringLiteral("Ajoutez des unités et un nombre d'échéances pour voir l'aperçu."), preview);
    m_previewEmpty->setObjectName(QStringLiteral("contract_form_preview_empty"));
    m_previewEmpty->setAlignment(Qt::AlignCenter);
    m_previewNote = mutedLabel(
        QStringLiteral("Simulation indicative — rien n'est enregistré tant que le contrat n'est pas validé."),
        preview, true);
    // Starts with no rows and four fixed columns; showSchedule fills the cells in this same order.
    m_preview = new QTableWidget(0, 4, preview);
    m_preview->setObjectName(QStringLiteral("contract_form_preview_table"));
    m_preview->setHorizontalHeaderLabels({ QStringLiteral("#"), QStringLiteral("Date échéance"),
        QStringLiteral("Mode de paiement"), QStringLiteral("Montant") });
    m_preview->verticalHeader()->hide();
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionMode(QAbstractItemView::NoSelection);
    m_preview->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    // Keeps several rows in view, since the stretch at the end of the column would otherwise take
    // the spare height.
    m_preview->setMinimumHeight(260);
    cardColumn(preview)->addWidget(m_previewEmpty);
    cardColumn(preview)->addWidget(m_previewNote);
    cardColumn(preview)->addWidget(m_preview);
    column->addWidget(preview);
    column->addStretch(1);
}

QString ContractFormScheduleTab::countNote() const { return m_countNote->text(); }
QString ContractFormScheduleTab::amountNote() const { return m_amountNote->text(); }
QString ContractFormScheduleTab::durationNote() const { return m_durationNote->text(); }
QString ContractFormScheduleTab::previewTitle() const { return m_previewTitle->text(); }

// Can be called again for each new result: it replaces all the texts and reuses the table's cells.
// The caller supplies the money format and the words of the payment mode, which are the same in
// every row.
void ContractFormScheduleTab::showSchedule(const ScheduleResult& s, const QDate& contractDate,
    const QString& modeWords, const std::function<QString(double)>& money)
{
    contract_form::showNote(m_countNote, s.countError, s.countHint);
    contract_form::showNote(m_amountNote, s.amountError, s.amountHint);
    contract_form::showNote(m_durationNote, s.durationError, s.durationHint);
    // Worked out from the contract date alone, one calendar month on: a contract of 2025-01-31
    // shows 2025-03-03, since the 31st runs past the end of February.
    m_firstDue->setText(
        QStringLiteral("1ère échéance : ") + addCalendarMonths(contractDate, 1).toString(Qt::ISODate));
    m_previewTitle->setText(QStringLiteral("Aperçu de l'échéancier (%1 échéances)").arg(s.rows.size()));
    const bool empty = s.rows.isEmpty();
    // Either the invitation to fill in the form is visible, or the table with its note, never
    // both.
    m_previewEmpty->setVisible(empty);
    m_previewNote->setVisible(!empty);
    m_preview->setVisible(!empty);
    // Holds back repainting while the cells change; it must be switched on again at the end or the
    // table would stop drawing.
    m_preview->setUpdatesEnabled(false);
    // Shrinking deletes the cells of the rows cut off, while growing adds rows whose cells are
    // still null.
    m_preview->setRowCount(int(s.rows.size()));
    for (int i = 0; i < s.rows.size(); ++i) {
        const SimulatedInstallment& row = s.rows.at(i);
        // The amount isolated left to right, so that a right-to-left table keeps "TND" after it.
        const QStringList cells { QString::number(row.number), row.dueDate.toString(Qt::ISODate), modeWords,
            QChar(0x2066) + money(row.amount) + QChar(0x2069) };
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = m_preview->item(i, c);
            // Only a new row needs items. Going from 12 to 24 instalments reuses the cells of rows
            // 0 to 11 and creates those of rows 12 to 23. The table owns an item once setItem has
            // taken it.
            if (!item) {
                item = new QTableWidgetItem;
                m_preview->setItem(i, c, item);
            }
            item->setText(cells.at(c));
            if (c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    m_preview->setUpdatesEnabled(true);
}

} // namespace zantiro

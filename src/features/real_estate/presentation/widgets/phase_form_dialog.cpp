/*
 * Fills a form from an existing phase or from defaults, and on saving checks it and builds a fresh
 * phase from it. The text, status and comments stay in their widgets until then, while the dates
 * and the responsible's name live in members updated by callbacks. The constructor must create the
 * date buttons before the dates are first shown. Saving stores the result and then accepts the
 * dialog; a failed check shows a message and leaves the form open.
 */
#include "features/real_estate/presentation/widgets/phase_form_dialog.h"

#include "common/widgets/labelled_field.h"
#include "common/widgets/snackbar_util.h"
#include "core/state/provider_container.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/widgets/form_helpers.h"
#include "features/real_estate/presentation/widgets/record_form_parts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <utility>

namespace zantiro {

PhaseFormDialog::PhaseFormDialog(ProviderContainer& container, qint64 projectId,
    std::optional<RealEstateProjectPhase> phase, QWidget* parent)
    : QDialog(parent)
    , m_projectId(projectId)
    , m_phase(std::move(phase))
{
    setObjectName(QStringLiteral("phase_form_dialog"));
    setModal(true);
    setWindowTitle(m_phase ? QStringLiteral("Modifier la phase") : QStringLiteral("Nouvelle phase"));
    // An empty name stands for no responsible here; save() turns it back into none.
    m_responsibleName = m_phase ? m_phase->responsible.value_or(QString()) : QString();
    // The form works in whole days: the time of day is dropped here, and save() writes midnight.
    if (m_phase && m_phase->startDate)
        m_start = m_phase->startDate->date();
    if (m_phase && m_phase->endDate)
        m_end = m_phase->endDate->date();

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("phase_form"));
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(20, 16, 20, 16);
    form->setSpacing(10);

    m_label = new QLineEdit(content);
    m_label->setObjectName(QStringLiteral("phase_label"));
    m_label->setText(m_phase ? m_phase->label : QString());
    form->addWidget(labelledField(QStringLiteral("Nom de la phase *"), m_label, content));

    // Only a listed name, none, or the one the phase already had.
    m_responsible = recordFormResponsible(container, content, QStringLiteral("phase_responsible"),
        m_responsibleName, this, [this](const QString& name) { m_responsibleName = name; });
    form->addWidget(labelledField(QStringLiteral("Responsable"), m_responsible, content));

    // This call supplies both date buttons, which refreshDates() uses below; their captions are
    // set there.
    form->addLayout(recordFormDateRow(content, QStringLiteral("phase"), m_startButton, m_endButton, this,
        [this](bool start) { pickDate(start); }));

    m_statusBox = new QComboBox(content);
    m_statusBox->setObjectName(QStringLiteral("phase_status"));
    // The label is what the box shows and the code is kept as the item's data, which is what
    // save() reads.
    for (const auto& [code, label] : { std::pair { u"TODO", u"À faire" },
             std::pair { u"IN_PROGRESS", u"En cours" }, std::pair { u"DONE", u"Terminé" } })
        m_statusBox->addItem(QString::fromUtf16(label), QString::fromUtf16(code));
    const QString status = m_phase && !m_phase->status.isEmpty() ? m_phase->status : QStringLiteral("TODO");
    int index = m_statusBox->findData(status);
    if (index < 0) {
        // A code the form does not offer stays as it was until another is chosen.
        m_statusBox->addItem(status, status);
        index = m_statusBox->count() - 1;
    }
    m_statusBox->setCurrentIndex(index);
    form->addWidget(labelledField(QStringLiteral("Statut"), m_statusBox, content));

    m_comments = new QPlainTextEdit(content);
    m_comments->setObjectName(QStringLiteral("phase_comments"));
    m_comments->setTabChangesFocus(true);
    m_comments->setPlainText(m_phase ? m_phase->comments.value_or(QString()) : QString());
    m_comments->setFixedHeight(QFontMetrics(m_comments->font()).lineSpacing() * 2 + 16);
    form->addWidget(labelledField(QStringLiteral("Commentaires (optionnel)"), m_comments, content));
    form->addStretch(1);

    const RecordFormFrame frame = frameRecordForm(this, content, QStringLiteral("phase"));
    QScrollArea* scroll = frame.scroll;
    m_save = frame.save;
    connect(m_save, &QPushButton::clicked, this, &PhaseFormDialog::save);
    refreshDates();
    // Measured after refreshDates(), once the buttons have their text, so that the form's
    // preferred height counts the captions.
    scroll->setMinimumHeight(content->sizeHint().height());
    m_label->setFocus();
}

void PhaseFormDialog::pickDate(bool start)
{
    // The day goes through the setters, so the member and the button's caption change together.
    // The picker opens on the day already held, if there is one.
    pickRecordFormDay(this, start ? m_start : m_end, [this, start](QDate day) {
        if (start)
            setStartDate(day);
        else
            setEndDate(day);
    });
}

void PhaseFormDialog::setStartDate(QDate day)
{
    m_start = day;
    refreshDates();
}

void PhaseFormDialog::setEndDate(QDate day)
{
    m_end = day;
    refreshDates();
}

void PhaseFormDialog::refreshDates()
{
    m_startButton->setText(QStringLiteral("Début : ") + dayTextOrUndefined(m_start));
    m_endButton->setText(QStringLiteral("Fin : ") + dayTextOrUndefined(m_end));
}

void PhaseFormDialog::save()
{
    // A label of blanks alone counts as empty, and the trimmed text is what goes into the phase.
    const QString label = m_label->text().trimmed();
    if (label.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Le nom de la phase est obligatoire."));
        return;
    }
    // Checked when both days are set. The same day for both passes, since a phase may last one
    // day: 5 May to 5 May is accepted, 5 May to 4 May is refused.
    if (m_start && m_end && *m_end < *m_start) {
        SnackbarUtil::showError(
            this, QStringLiteral("La date de fin ne peut pas être antérieure à la date de début."));
        return;
    }
    // Starts from an empty phase, not a copy of the old one: from the original, just the id and
    // the position are carried over directly. A field added to the phase later has to be carried
    // over here too, or an edit will reset it.
    RealEstateProjectPhase out;
    // No id marks a phase that does not exist yet.
    out.id = m_phase ? m_phase->id : std::nullopt;
    out.projectId = m_projectId;
    out.label = label;
    out.responsible = trimmedOrNone(m_responsibleName);
    if (m_start)
        out.startDate = QDateTime(*m_start, QTime(0, 0));
    if (m_end)
        out.endDate = QDateTime(*m_end, QTime(0, 0));
    out.status = m_statusBox->currentData().toString();
    out.comments = trimmedOrNone(m_comments->toPlainText());
    out.position = m_phase ? m_phase->position : 0;
    out.late = false;
    // The result is set before accept(), so whoever reacts to the acceptance already finds it.
    m_result = std::move(out);
    accept();
}

} // namespace zantiro

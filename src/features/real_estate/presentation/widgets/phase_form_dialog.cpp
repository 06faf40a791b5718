#include "features/real_estate/presentation/widgets/phase_form_dialog.h"

#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/snackbar_util.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/widgets/employee_names.h"
#include "features/real_estate/presentation/widgets/form_helpers.h"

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
    m_responsibleName = m_phase ? m_phase->responsible.value_or(QString()) : QString();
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
    m_responsible = new EmployeePickerField(
        *container.read(schedulerProvider), [&container] { return employeeNames(container); }, content);
    m_responsible->setObjectName(QStringLiteral("phase_responsible"));
    if (!m_responsibleName.trimmed().isEmpty())
        m_responsible->setValue(m_responsibleName);
    connect(m_responsible, &EmployeePickerField::picked, this,
        [this](const QString& name) { m_responsibleName = name; });
    form->addWidget(labelledField(QStringLiteral("Responsable"), m_responsible, content));

    auto* dates = new QHBoxLayout;
    dates->setSpacing(8);
    m_startButton = new QPushButton(content);
    m_startButton->setObjectName(QStringLiteral("phase_start_date"));
    m_endButton = new QPushButton(content);
    m_endButton->setObjectName(QStringLiteral("phase_end_date"));
    for (QPushButton* b : { m_startButton, m_endButton }) {
        b->setAutoDefault(false);
        dates->addWidget(b, 1);
    }
    connect(m_startButton, &QPushButton::clicked, this, [this] { pickDate(true); });
    connect(m_endButton, &QPushButton::clicked, this, [this] { pickDate(false); });
    form->addLayout(dates);

    m_statusBox = new QComboBox(content);
    m_statusBox->setObjectName(QStringLiteral("phase_status"));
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

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);

    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("phase_cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = new QPushButton(QStringLiteral("Enregistrer"), this);
    m_save->setObjectName(QStringLiteral("phase_save"));
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &PhaseFormDialog::save);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 8, 20, 16);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scroll, 1);
    column->addLayout(buttons);
    constexpr int kWidth = 420;
    setFixedWidth(kWidth);
    refreshDates();
    scroll->setMinimumHeight(content->sizeHint().height());
    m_label->setFocus();
}

void PhaseFormDialog::pickDate(bool start)
{
    const std::optional<QDate>& current = start ? m_start : m_end;
    QPointer<PhaseFormDialog> self = this;
    pickDay(this, { .initial = current.value_or(QDate()), .first = kFirstDay, .last = kLastDay },
        [self, start](QDate day) {
            if (!self)
                return;
            if (start)
                self->setStartDate(day);
            else
                self->setEndDate(day);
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
    const QString label = m_label->text().trimmed();
    if (label.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Le nom de la phase est obligatoire."));
        return;
    }
    if (m_start && m_end && *m_end < *m_start) {
        SnackbarUtil::showError(
            this, QStringLiteral("La date de fin ne peut pas être antérieure à la date de début."));
        return;
    }
    RealEstateProjectPhase out;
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
    m_result = std::move(out);
    accept();
}

} // namespace zantiro

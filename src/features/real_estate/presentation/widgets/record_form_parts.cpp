/*
 * Builds the pieces that record dialogs have in common: the field for the responsible, the pair of
 * date buttons, the day picker and the scrolled frame with its cancel and save buttons. The
 * widgets hold no record data beyond what they show; choices go back through callbacks, so the
 * form keeps the values. A press in the date row only says which date is wanted, and the form can
 * answer it with pickRecordFormDay.
 */
#include "features/real_estate/presentation/widgets/record_form_parts.h"

#include "common/widgets/kit/day_picker_dialog.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/widgets/employee_names.h"
#include "features/real_estate/presentation/widgets/form_helpers.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <utility>

namespace zantiro {

EmployeePickerField* recordFormResponsible(ProviderContainer& container, QWidget* content,
    const QString& objectName, const QString& current, QObject* context,
    std::function<void(const QString&)> picked)
{
    // The names are looked up when the field asks for them, so `container`, captured by reference,
    // must outlive the field.
    auto* field = new EmployeePickerField(
        *container.read(schedulerProvider), [&container] { return employeeNames(container); }, content);
    field->setObjectName(objectName);
    // A blank name leaves the field as built. Setting it before the connection below keeps this
    // first value from reaching `picked`.
    if (!current.trimmed().isEmpty())
        field->setValue(current);
    QObject::connect(field, &EmployeePickerField::picked, context, std::move(picked));
    return field;
}

QHBoxLayout* recordFormDateRow(QWidget* content, const QString& prefix, QPushButton*& start,
    QPushButton*& end, QObject* context, std::function<void(bool start)> pick)
{
    // The row has no parent yet: the caller must add it to a layout, and must also give both
    // buttons their text.
    auto* dates = new QHBoxLayout;
    dates->setSpacing(8);
    start = new QPushButton(content);
    start->setObjectName(prefix + QStringLiteral("_start_date"));
    end = new QPushButton(content);
    end->setObjectName(prefix + QStringLiteral("_end_date"));
    // Push buttons in a QDialog are auto-default, so without this Enter could open a date instead
    // of saving.
    for (QPushButton* b : { start, end }) {
        b->setAutoDefault(false);
        dates->addWidget(b, 1);
    }
    QObject::connect(start, &QPushButton::clicked, context, [pick] { pick(true); });
    QObject::connect(end, &QPushButton::clicked, context, [pick] { pick(false); });
    return dates;
}

void pickRecordFormDay(QDialog* form, const std::optional<QDate>& current, std::function<void(QDate)> chosen)
{
    QPointer<QDialog> alive = form;
    pickDay(form, { .initial = current.value_or(QDate()), .first = kFirstDay, .last = kLastDay },
        [alive, chosen = std::move(chosen)](QDate day) {
            // The pointer turns null when the form is destroyed, not when it is merely hidden, so
            // a late day never reaches a deleted form.
            if (alive)
                chosen(day);
        });
}

RecordFormFrame frameRecordForm(
    QDialog* form, QWidget* content, const QString& prefix, const QString& scrollName)
{
    auto* scroll = new QScrollArea(form);
    if (!scrollName.isEmpty())
        scroll->setObjectName(scrollName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of `content`, whose layout must already be set, or it would
    // not show.
    scroll->setWidget(content);

    auto* cancel = new QPushButton(QStringLiteral("Annuler"), form);
    cancel->setObjectName(prefix + QStringLiteral("_cancel"));
    // Words on the dialog, as every dialog's refusal, so the action stands out.
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    auto* save = new QPushButton(QStringLiteral("Enregistrer"), form);
    save->setObjectName(prefix + QStringLiteral("_save"));
    save->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 8, 20, 16);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(save);

    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scroll, 1);
    column->addLayout(buttons);
    constexpr int kRecordFormWidth = 420;
    form->setFixedWidth(kRecordFormWidth);
    return { scroll, save };
}

} // namespace zantiro

/*
 * Opens two window-modal dialogs on a prospect list: the status history of one prospect, loaded
 * while the dialog is already up, and a table of counts handed in ready-made. Both are built on
 * the heap, shown with open(), which returns at once, and delete themselves on closing, so callers
 * get no pointer and no result back. The history dialog starts on a spinner page; the task's
 * success or error callback then adds a second page to the same stack and switches to it. Wording
 * of dates and moves comes from the rules and the entries, not from here.
 */
#include "features/real_estate/presentation/prospects/prospect_pipeline_dialogs.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_rules.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>

namespace zantiro {

void openProspectHistoryDialog(
    QWidget* parent, std::shared_ptr<RealEstateRepository> repository, const RealEstateProspect& prospect)
{
    // Without an id there is nothing to query, so no dialog appears; the dereference of
    // prospect.id further down relies on this check.
    if (!prospect.id)
        return;
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("prospect_history_dialog"));
    // The dialog is freed on closing, along with its child widgets; nothing may keep a pointer to
    // it past that point.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Historique des statuts — ") + prospect.shownName());
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Historique des statuts — ") + prospect.shownName(), dialog);
    title->setObjectName(QStringLiteral("prospect_history_title"));
    title->setWordWrap(true);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    auto* body = new QStackedWidget(dialog);
    body->setObjectName(QStringLiteral("prospect_history_body"));
    // The width is fixed so that swapping the spinner for the result changes the height alone.
    body->setFixedWidth(380);
    auto* spinnerBox = new QWidget(body);
    spinnerBox->setFixedHeight(80);
    auto* spinnerColumn = new QVBoxLayout(spinnerBox);
    auto* spinner = new CircularProgressIndicator(spinnerBox);
    spinnerColumn->addWidget(spinner, 0, Qt::AlignCenter);
    body->addWidget(spinnerBox);
    column->addWidget(body);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("prospect_history_close"));
    // The close button has the reject role, so clicking it emits rejected, which ends the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    close->setDefault(true);
    close->setFocus();

    // Puts a result page over the spinner and fits the stack to it, between 40 and 420 pixels: a
    // hint of 20 gives 40, one of 600 gives 420. The spinner page stays in the stack, hidden.
    const auto show = [body](QWidget* content) {
        body->addWidget(content);
        body->setCurrentWidget(content);
        body->setFixedHeight(std::min(420, std::max(40, content->sizeHint().height())));
    };
    // Both callbacks capture body, a raw pointer to a child of the dialog, so they may run only
    // while the dialog exists.
    startTask(
        dialog, repository->getProspectStatusHistory(*prospect.id),
        [body, show](const QList<RealEstateProspectStatusHistoryEntry>& entries) {
            if (entries.isEmpty()) {
                auto* none = new QLabel(QStringLiteral("Aucun historique disponible."), body);
                none->setObjectName(QStringLiteral("prospect_history_empty"));
                show(none);
                return;
            }
            auto* scroll = new QScrollArea(body);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            // Created without a parent; the scroll area takes ownership in setWidget below.
            auto* list = new QWidget;
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(0, 0, 0, 0);
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const RealEstateProspectStatusHistoryEntry& entry = entries.at(i);
                // Dividers go between entries, not before the first: three entries get two.
                if (i > 0) {
                    rows->addWidget(kit::divider(list));
                }
                auto* move = new QLabel(
                    entry.previousStatusLabel() + QStringLiteral(" → ") + entry.newStatusLabel(), list);
                move->setObjectName(QStringLiteral("prospect_history_move"));
                setRole(move, Role::strong);
                rows->addWidget(move);
                auto* when = new QLabel(prospect_pipeline::historyWhenText(entry), list);
                when->setObjectName(QStringLiteral("prospect_history_when"));
                setRole(when, Role::muted);
                rows->addWidget(when);
            }
            // Takes up spare height, so a short history stays packed at the top.
            rows->addStretch(1);
            // Comes after the layout is filled, since QScrollArea expects its widget's layout to
            // be in place by then.
            scroll->setWidget(list);
            show(scroll);
            // Replaces the height set by show, which came from the scroll area's own hint and not
            // from its content. A list of 200 pixels gives 204; one of 500 is held at 420 and
            // scrolls.
            body->setFixedHeight(std::min(420, list->sizeHint().height() + 4));
        },
        [body, show](const std::exception_ptr& error) {
            // A failed load ends up in the dialog itself, in place of the spinner, and the user
            // closes it as usual.
            auto* words = new QLabel(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(error), body);
            words->setObjectName(QStringLiteral("prospect_history_error"));
            words->setWordWrap(true);
            show(words);
        });
    // Does not block, unlike exec(): the event loop goes on and can deliver the history to the
    // open dialog.
    dialog->open();
}

// Shows the rows in the order received and does not refresh them; an empty list leaves just the
// title and the button.
void openProspectKpisDialog(QWidget* parent, const QList<std::pair<QString, int>>& rows)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("prospect_kpis_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Tous les indicateurs"));
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Tous les indicateurs"), dialog);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    auto* table = new QWidget(dialog);
    table->setFixedWidth(320);
    auto* lines = new QVBoxLayout(table);
    lines->setContentsMargins(0, 0, 0, 0);
    for (const auto& [label, count] : rows) {
        auto* line = new QWidget(table);
        line->setObjectName(QStringLiteral("prospect_kpi_detail_row"));
        // The raw label and count are also kept as dynamic properties, so a row can be read by
        // property without going through its child labels.
        line->setProperty("label", label);
        line->setProperty("count", count);
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 4, 0, 4);
        // The stretch of 1 gives spare width to the label, which lines the counts up on the right
        // edge.
        cells->addWidget(new QLabel(label, line), 1);
        auto* value = new QLabel(QString::number(count), line);
        setRole(value, Role::figure);
        cells->addWidget(value);
        lines->addWidget(line);
    }
    column->addWidget(table);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("prospect_kpis_close"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    close->setFocus();
    dialog->open();
}

} // namespace zantiro

/*
 * Builds the sheet's list cards for activities, status history and reservations, and the dialog
 * showing one reservation. Each update hands the loaded value to byState with a retry callback and
 * a builder for the list, then puts the result in the card through setParts. Activities and
 * history keep their last value, so their expand button can rebuild the card without asking the
 * sheet for data. Reservations keep nothing and are built straight from the arguments. Buttons
 * carry copies of the item they act on and pass it to callbacks supplied by the sheet.
 */
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet_sections.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro::prospect_sheet {

namespace {

// The first `collapsed` items, or all; then the flip button when there are more.
template <class T, class Row>
QWidget* preview(const QList<T>& items, int collapsed, bool& expanded, const QString& moreText,
    const std::function<void()>& rebuild, Row row)
{
    // `expanded` is kept by reference in the button's callback, so it must outlive the returned
    // widget. Both callers pass a field of their section.
    auto [w, v] = column();
    // With 7 items and a limit of 3, three rows show, then a button reading "Voir toutes (7)";
    // pressing it shows all 7 and "Voir moins". With exactly 3 items there is no button.
    const int shown = expanded ? int(items.size()) : std::min(int(items.size()), collapsed);
    for (int i = 0; i < shown; ++i)
        v->addWidget(row(items.at(i)));
    if (items.size() > collapsed)
        v->addWidget(textButton(
                         expanded ? QStringLiteral("Voir moins") : moreText.arg(items.size()),
                         QStringLiteral("preview_toggle"),
                         [&expanded, rebuild] {
                             // The flag is flipped before the rebuild, which reads it to choose
                             // the number of rows. The rebuild also replaces this very button,
                             // which works because setParts defers the deletion.
                             expanded = !expanded;
                             rebuild();
                         },
                         w),
            0, Qt::AlignLeading);
    return w;
}

} // namespace

ProspectActivitiesSection::ProspectActivitiesSection(int collapsedCount, QWidget* parent)
    : SectionCard(QStringLiteral("Activités"), QStringLiteral("section_activities"), parent)
    , m_collapsedCount(collapsedCount)
{
}

// Keeps all that a rebuild needs. m_expanded is left alone, so a list the user opened stays open
// when fresh data arrives.
void ProspectActivitiesSection::update(
    const AsyncValue<QList<RealEstateProspectActivity>>& activities, bool readOnly, ActivityActions actions)
{
    m_value = activities;
    m_readOnly = readOnly;
    m_actions = std::move(actions);
    rebuild();
}

// Makes the whole card anew from the stored fields, both after an update and when the list is
// expanded or folded.
void ProspectActivitiesSection::rebuild()
{
    QWidget* trailing = nullptr;
    // A read-only sheet gets no add button; `trailing` then stays null, which setParts accepts.
    if (!m_readOnly) {
        // Created without a parent: the card adopts it when setParts adds it to the title row. Its
        // text is a bare symbol, so the tooltip and the accessible name carry its meaning.
        auto* add
            = textButton(QStringLiteral("⊕"), QStringLiteral("activities_add"), m_actions.onAdd, nullptr);
        add->setToolTip(QStringLiteral("Ajouter une activité"));
        add->setAccessibleName(QStringLiteral("Ajouter une activité"));
        trailing = add;
    }
    // The row buttons copy these actions, so a press does not depend on what m_actions holds by
    // then.
    const ActivityActions a = m_actions;
    const bool readOnly = m_readOnly;
    QWidget* content = byState(
        m_value, a.onRetry, [&](const QList<RealEstateProspectActivity>& list) -> QWidget* {
            if (list.isEmpty())
                return emptyText(QStringLiteral("Aucune activité enregistrée pour ce prospect."));
            return preview(
                list, m_collapsedCount, m_expanded, QStringLiteral("Voir toutes (%1)"), [this] { rebuild(); },
                [&](const RealEstateProspectActivity& act) -> QWidget* {
                    // Compact: type, subject, when and status; no description, no author.
                    auto* tile = new QFrame;
                    tile->setObjectName(QStringLiteral("activity_tile"));
                    auto* v = new QVBoxLayout(tile);
                    v->setContentsMargins(0, 2, 0, 2);
                    // The scheduled time wins over the time it took place. With neither, the
                    // second line shows the status alone, without a separator.
                    const std::optional<QDateTime> when = act.scheduledAt ? act.scheduledAt : act.occurredAt;
                    QString head = act.typeLabel();
                    if (act.subject && !act.subject->isEmpty())
                        head += QStringLiteral(" · ") + *act.subject;
                    QLabel* title = wrapped(head, Role::emphasis);
                    title->setObjectName(QStringLiteral("activity_title"));
                    v->addWidget(title);
                    v->addWidget(wrapped(
                        act.statusLabel() + (when ? QStringLiteral(" · ") + fmtDateTime(*when) : QString()),
                        Role::muted));
                    // The three buttons need a writable sheet and a planned activity. The test is
                    // on the raw status code, not on the translated label shown above.
                    if (!readOnly && act.status == u"PLANNED") {
                        auto* row = new QHBoxLayout;
                        // Each callback holds its own copy of the activity, so it still has valid
                        // data after the list it came from has been replaced.
                        row->addWidget(textButton(
                            QStringLiteral("Modifier"), QStringLiteral("activity_edit"),
                            [a, act] { a.onEdit(act); }, tile));
                        row->addWidget(textButton(
                            QStringLiteral("Marquer terminée"), QStringLiteral("activity_complete"),
                            [a, act] { a.onComplete(act); }, tile));
                        row->addWidget(textButton(
                            QStringLiteral("Annuler"), QStringLiteral("activity_cancel"),
                            [a, act] { a.onCancel(act); }, tile));
                        row->addStretch(1);
                        v->addLayout(row);
                    }
                    return tile;
                });
        });
    setParts(trailing, content);
}

ProspectStatusHistorySection::ProspectStatusHistorySection(int collapsedCount, QWidget* parent)
    : SectionCard(QStringLiteral("Historique des statuts"), QStringLiteral("section_history"), parent)
    , m_collapsedCount(collapsedCount)
{
}

// Takes no read-only flag, because the history offers nothing to change; retrying a failed load is
// its one callback.
void ProspectStatusHistorySection::update(
    const AsyncValue<QList<RealEstateProspectStatusHistoryEntry>>& history, std::function<void()> onRetry)
{
    m_value = history;
    m_onRetry = std::move(onRetry);
    rebuild();
}

void ProspectStatusHistorySection::rebuild()
{
    QWidget* content = byState(
        m_value, m_onRetry, [&](const QList<RealEstateProspectStatusHistoryEntry>& list) -> QWidget* {
            if (list.isEmpty())
                return emptyText(QStringLiteral("Aucun changement de statut enregistré."));
            return preview(
                list, m_collapsedCount, m_expanded, QStringLiteral("Voir tout (%1)"), [this] { rebuild(); },
                [](const RealEstateProspectStatusHistoryEntry& e) -> QWidget* {
                    auto [w, v] = column();
                    w->setObjectName(QStringLiteral("history_entry"));
                    v->setSpacing(1);
                    // An entry with no previous status has no code to look up, so the model
                    // supplies the text before the arrow.
                    const QString from = e.previousStatus ? prospectStatusLook(*e.previousStatus).label
                                                          : e.previousStatusLabel();
                    QLabel* move = wrapped(
                        from + QStringLiteral(" → ") + prospectStatusLook(e.newStatus).label, Role::strong);
                    move->setObjectName(QStringLiteral("history_move"));
                    v->addWidget(move);
                    // The author is added after the date when known: date, then " · ", then the
                    // name.
                    QString when = fmtDateTime(e.changedAt);
                    if (e.changedBy)
                        when += QStringLiteral(" · ") + *e.changedBy;
                    v->addWidget(wrapped(when, Role::muted));
                    return w;
                });
        });
    setParts(nullptr, content);
}

// Tells whether a reservation gets the contract button. The project is required because
// openContract returns without doing anything when it is missing. A CONFIRMED reservation with a
// project qualifies on a writable sheet; the same one without a project, or with status EXPIRED,
// does not.
bool offersContract(const RealEstateReservation& r, bool readOnly)
{
    return !readOnly && (r.status == u"ACTIVE" || r.status == u"CONFIRMED") && r.projectId.has_value();
}

ProspectReservationsSection::ProspectReservationsSection(QWidget* parent)
    : SectionCard(QStringLiteral("Réservations"), QStringLiteral("section_reservations"), parent)
{
}

// Has no expand button and so no need to remember its data: a change of any argument takes another
// call.
void ProspectReservationsSection::update(const AsyncValue<QList<RealEstateReservation>>& reservations,
    bool readOnly, std::function<void()> onRetry, std::function<void()> onSeeMatchingUnits,
    std::function<void(const RealEstateReservation&)> onCreateContract)
{
    // The view button's callback runs after this method has returned, so it tests the section
    // before using it as the dialog's context.
    QPointer<ProspectReservationsSection> self = this;
    QWidget* content = byState(
        reservations, onRetry, [&](const QList<RealEstateReservation>& list) -> QWidget* {
            auto [w, v] = column();
            // Makes the button on demand, since a read-only sheet has none. `w` comes from a
            // structured binding, which not every compiler captures by default, hence the explicit
            // copy of the pointer.
            const auto seeUnits = [&, w = w] {
                return outlinedButton(QStringLiteral("Voir les unités compatibles"),
                    QStringLiteral("reservations_matching"), onSeeMatchingUnits, w);
            };
            // The empty case returns early with its own text. The hint about matching units
            // appears only where the button for them does.
            if (list.isEmpty()) {
                v->addWidget(emptyText(readOnly
                        ? QStringLiteral("Aucune réservation liée à ce prospect.")
                        : QStringLiteral("Aucune réservation liée à ce prospect. Consultez les "
                                         "unités compatibles pour en créer une.")));
                if (!readOnly)
                    v->addWidget(seeUnits(), 0, Qt::AlignLeading);
                return w;
            }
            for (const RealEstateReservation& r : list) {
                auto* block = new QFrame(w);
                block->setObjectName(QStringLiteral("reservation_row"));
                setRole(block, Role::panel);
                auto* b = new QVBoxLayout(block);
                auto* first = new QHBoxLayout;
                QLabel* unit = wrapped(r.unitDisplayLabel(), Role::strong);
                unit->setObjectName(QStringLiteral("reservation_unit"));
                // The unit label takes the spare width, which pushes the status chip to the far
                // end of the row.
                first->addWidget(unit, 1);
                const StatusLook look = reservationStatusLook(r.status);
                first->addWidget(chip(look.label, look.color, QStringLiteral("reservation_status")));
                b->addLayout(first);
                if (r.projectName && !r.projectName->isEmpty())
                    b->addWidget(wrapped(*r.projectName, Role::muted));
                b->addWidget(wrapped(QStringLiteral("Expire le ") + fmtDate(r.expirationDate)
                    + QStringLiteral(" · Acompte ") + fmtAmount(r.depositAmount) + QStringLiteral(" TND")));
                auto* buttons = new QHBoxLayout;
                buttons->addStretch(1);
                if (offersContract(r, readOnly))
                    buttons->addWidget(textButton(
                        QStringLiteral("Créer le contrat"), QStringLiteral("reservation_contract"),
                        [onCreateContract, r] { onCreateContract(r); }, block));
                // Offered on read-only sheets too, because it changes nothing.
                buttons->addWidget(textButton(
                    QStringLiteral("Voir"), QStringLiteral("reservation_view"),
                    [self, r] {
                        if (self)
                            showReservationDetail(self, r);
                    },
                    block));
                b->addLayout(buttons);
                v->addWidget(block);
            }
            if (!readOnly)
                v->addWidget(seeUnits(), 0, Qt::AlignLeading);
            // Gathers the client names in order of first appearance, leaving out blanks and
            // repeats: "A", "", "B", "A" gives A and B. Names are compared exactly as written,
            // spaces and case included.
            QStringList clients;
            for (const RealEstateReservation& r : list)
                if (r.clientLabel && !r.clientLabel->trimmed().isEmpty() && !clients.contains(*r.clientLabel))
                    clients.append(*r.clientLabel);
            // Without a single client name, the divider and the heading are left out as well.
            if (!clients.isEmpty()) {
                v->addWidget(kit::divider(w));
                QLabel* heading = wrapped(QStringLiteral("Client lié"), Role::muted);
                heading->setObjectName(QStringLiteral("reservations_clients_heading"));
                v->addWidget(heading);
                for (const QString& c : clients) {
                    QLabel* l = wrapped(c);
                    l->setObjectName(QStringLiteral("reservations_client"));
                    v->addWidget(l);
                }
            }
            return w;
        });
    setParts(nullptr, content);
}

// Shows one reservation in a dialog over the sheet's window. The values are turned into label
// texts before it opens, so `r` need not outlive this call although the dialog does.
void showReservationDetail(QWidget* context, const RealEstateReservation& r)
{
    auto* dialog = new QDialog(context->window());
    dialog->setObjectName(QStringLiteral("reservation_detail_dialog"));
    // The function returns while the dialog is still open, so the dialog has to delete itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(r.unitDisplayLabel());
    dialog->setWindowModality(Qt::WindowModal);
    auto* v = new QVBoxLayout(dialog);
    QLabel* title = wrapped(r.unitDisplayLabel(), Role::sectionTitle);
    v->addWidget(title);
    const auto kv = [v](const QString& label, const QString& value) { v->addWidget(kvLine(label, value)); };
    // A missing project or reservation date still gets its line, with "-" as the value. Payment
    // mode and notes below lose the whole line instead.
    kv(QStringLiteral("Projet"),
        r.projectName && !r.projectName->isEmpty() ? *r.projectName : QStringLiteral("-"));
    kv(QStringLiteral("Statut"), reservationStatusLook(r.status).label);
    kv(QStringLiteral("Contact"), r.contactLabel());
    kv(QStringLiteral("Date de réservation"),
        r.reservationDate ? fmtDate(*r.reservationDate) : QStringLiteral("-"));
    kv(QStringLiteral("Expire le"), fmtDate(r.expirationDate));
    kv(QStringLiteral("Acompte"), fmtAmount(r.depositAmount) + QStringLiteral(" TND"));
    if (const std::optional<QString> mode = r.depositPaymentModeLabel())
        kv(QStringLiteral("Mode acompte"), *mode);
    if (r.notes && !r.notes->isEmpty())
        kv(QStringLiteral("Notes"), *r.notes);
    auto* box = new QDialogButtonBox(dialog);
    // The reject role makes a press emit the box's rejected signal, which is what closes the
    // dialog.
    QPushButton* close = box->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("reservation_detail_close"));
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    v->addWidget(box);
    dialog->setMinimumWidth(380);
    // open() returns at once, unlike exec(), and blocks input to the parent window alone.
    dialog->open();
    close->setFocus();
}

} // namespace zantiro::prospect_sheet

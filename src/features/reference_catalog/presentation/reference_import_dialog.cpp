/*
 * Walks the user through importing reference products into the current company: confirmation,
 * waiting, then result or error. The page shown depends solely on the import controller's state,
 * which render() reads again at each change. Buttons do not switch pages themselves: they start or
 * reset the controller, whose state change comes back through the subscription, or they end the
 * dialog. The scope and ids are fixed at construction; the prices choice is the one input the user
 * can alter.
 */
#include "features/reference_catalog/presentation/reference_import_dialog.h"

#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/reference_catalog/presentation/reference_bulk_controllers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace zantiro {

namespace {

// Words one product's outcome. A failure leaves the switch and takes the text below, with the
// reason after a dash when there is one and a bare "Échec" when there is none.
QString outcomeText(const ReferenceImportItemModel& item)
{
    switch (item.result) {
    case ReferenceImportOutcome::created:
        return QStringLiteral("Créé");
    case ReferenceImportOutcome::skipped:
        return QStringLiteral("Déjà présent");
    case ReferenceImportOutcome::failed:
        break;
    }
    return item.reason ? QStringLiteral("Échec — ") + *item.reason : QStringLiteral("Échec");
}

} // namespace

ReferenceImportDialog::ReferenceImportDialog(ProviderContainer& container, ReferenceImportScope scope,
    std::optional<QList<qint64>> selectedIds, QWidget* parent)
    : ReferenceFlowDialog(container, QStringLiteral("Importer dans la société"), 440, parent)
    , m_scope(scope)
    , m_ids(std::move(selectedIds))
{
    setObjectName(QStringLiteral("reference_import_dialog"));
    m_state = m_container.listen(
        referenceImportControllerProvider, [this](const ReferenceImportState&) { render(); });
    m_controller = m_container.notifier(referenceImportControllerProvider);
    // The first page is drawn here explicitly, now that the controller is set. The class is final,
    // so this call reaches the render() below even from the constructor.
    render();
}

// The count matters only for a selection and is ignored for the whole catalogue. The plural starts
// at 2, as in French: 1 gives "Importer 1 produit sélectionné ?", 3 gives "Importer 3 produits
// sélectionnés ?", and 0 keeps the singular.
QString ReferenceImportDialog::question(ReferenceImportScope scope, qsizetype n)
{
    if (scope == ReferenceImportScope::all)
        return QStringLiteral("Importer tout le catalogue alimentaire disponible ?");
    const QString s = n >= 2 ? QStringLiteral("s") : QString();
    return QStringLiteral("Importer ") + QString::number(n) + QStringLiteral(" produit") + s
        + QStringLiteral(" sélectionné") + s + QStringLiteral(" ?");
}

// Failures are weighed first: 2 failed with 0 created reads "avec des échecs", 2 failed with 5
// created reads "partiellement terminé". Without failures, 0 created means there was nothing to
// create, which is still a normal end.
QString ReferenceImportDialog::resultHeading(qint64 failed, qint64 created)
{
    if (failed != 0)
        return created <= 0 ? QStringLiteral("Import terminé avec des échecs")
                            : QStringLiteral("Import partiellement terminé");
    return created != 0 ? QStringLiteral("Import terminé") : QStringLiteral("Import terminé — rien à créer");
}

void ReferenceImportDialog::render()
{
    // The controller is null until the constructor has fetched it, so a notification arriving
    // during listen() draws nothing.
    if (!m_controller)
        return;
    clear();
    using Kind = ReferenceImportState::Kind;
    const ReferenceImportState& state = m_controller->state();
    // Set again at each redraw, so the hold ends as soon as the state leaves running. The running
    // page has no buttons either, which leaves the user no way to close it midway.
    setHolding(state.kind == Kind::running);
    switch (state.kind) {
    case Kind::idle:
        renderConfirm();
        return;
    case Kind::running:
        loadingView(QStringLiteral("Import en cours…"));
        return;
    case Kind::done:
        renderResult();
        return;
    case Kind::failed:
        addText(writeFailureWords(state.error, QStringLiteral("L'import n'est pas confirmé")),
            QStringLiteral("reference_dialog_error"));
        addButton(QStringLiteral("Fermer"), QStringLiteral("reference_dialog_close"), false,
            [this] { done(Rejected); });
        // Only resets the controller and does not send the import again; once the state is idle
        // the confirmation is drawn and the user must press "Importer" anew. The redraw can remove
        // this very button during its click, which clear() allows for by deleting buttons later.
        addButton(QStringLiteral("Réessayer"), QStringLiteral("reference_dialog_retry"), true,
            [this] { m_controller->reset(); });
        return;
    }
}

void ReferenceImportDialog::renderConfirm()
{
    companyLine(QStringLiteral("Importer dans : "));
    addText(question(m_scope, m_ids ? m_ids->size() : 0), QStringLiteral("reference_import_question"));
    addNote(QStringLiteral(
        "Les produits déjà présents seront ignorés. Aucune donnée existante ne sera modifiée."));
    auto* prices = new QCheckBox(QStringLiteral("Importer aussi les prix de référence"), contentParent());
    prices->setObjectName(QStringLiteral("reference_import_prices"));
    // Each redraw builds a new box, for instance when the company name arrives, so the tick is
    // restored from the member that the toggled handler below keeps up to date.
    prices->setChecked(m_includeReferencePrices);
    connect(prices, &QCheckBox::toggled, this, [this](bool on) { m_includeReferencePrices = on; });
    content()->addWidget(prices);
    QLabel* detail
        = addText(QStringLiteral("Les prix disponibles seront utilisés uniquement pour les nouveaux "
                                 "produits. Les produits déjà présents ne seront jamais modifiés."),
            QStringLiteral("reference_import_prices_detail"));
    AppTheme::applyTextStyle(detail, TextStyle::subtitle);
    detail->setContentsMargins(24, 0, 0, 0);
    if (m_scope == ReferenceImportScope::all) {
        QLabel* limit = addText(
            QStringLiteral("Un import complet reste limité à 2 000 références en une seule opération."),
            QStringLiteral("reference_import_limit"));
        AppTheme::applyTextStyle(limit, TextStyle::subtitle);
    }
    addButton(QStringLiteral("Annuler"), QStringLiteral("reference_dialog_cancel"), false,
        [this] { done(Rejected); });
    addButton(QStringLiteral("Importer"), QStringLiteral("reference_import_run"), true, [this] { start(); });
    // Focus goes to the box rather than to a button, so pressing Space right away toggles the
    // prices instead of starting the import.
    prices->setFocus();
}

// Starts the run without waiting for it; progress and outcome come back through the state
// subscription and render(). The prices choice is passed as it stands at the click, and a
// selection without ids is sent as an empty list.
void ReferenceImportDialog::start()
{
    if (m_scope == ReferenceImportScope::all)
        fireAndForget(m_controller->runAll(m_includeReferencePrices));
    else
        fireAndForget(m_controller->runSelected(m_ids.value_or(QList<qint64>()), m_includeReferencePrices));
}

void ReferenceImportDialog::renderResult()
{
    // Requires a result to be present, since it is dereferenced unchecked; render() calls this
    // only in the done state.
    const ReferenceImportResultModel& r = *m_controller->state().result;
    QLabel* heading = addText(resultHeading(r.failed, r.created), QStringLiteral("reference_result_heading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    addResultLine(QStringLiteral("Créés"), r.created, Tone::success);
    addResultLine(QStringLiteral("Déjà présents"), r.skipped, Tone::neutral);
    if (r.failed > 0)
        addResultLine(QStringLiteral("Échecs"), r.failed, Tone::danger);
    if (!r.items.isEmpty()) {
        addDivider();
        // The caption follows the scope reported in the result, not the one the dialog was opened
        // with.
        QLabel* caption
            = addText(r.scope == ReferenceImportScope::all ? QStringLiteral("Détail des échecs :")
                                                           : QStringLiteral("Détail par produit :"),
                QStringLiteral("reference_import_items_caption"));
        QFont semiBold = caption->font();
        semiBold.setWeight(QFont::DemiBold);
        caption->setFont(semiBold);
        auto* scroll = new QScrollArea(contentParent());
        scroll->setObjectName(QStringLiteral("reference_import_items"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // The list scrolls by itself beyond 220 pixels, so many products do not push the counts
        // above it far out of view.
        scroll->setMaximumHeight(220);
        auto* list = new QWidget(scroll);
        auto* lines = new QVBoxLayout(list);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        for (const ReferenceImportItemModel& item : r.items) {
            auto* line = new QLabel(item.barcode + QStringLiteral(" → ") + outcomeText(item), list);
            line->setObjectName(QStringLiteral("reference_import_item"));
            line->setWordWrap(true);
            lines->addWidget(line);
        }
        scroll->setWidget(list);
        content()->addWidget(scroll);
    }
    // Copied into the handler by value, because the click comes later and the controller's state,
    // to which r refers, may have changed by then.
    const bool created = r.created > 0;
    addButton(QStringLiteral("Fermer"), QStringLiteral("reference_dialog_close"), true,
        [this, created] { done(created ? Accepted : Rejected); });
}

} // namespace zantiro

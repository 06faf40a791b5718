/*
 * Shows the one-off filling of the global catalogue from the current company: a preview of the
 * counts, then the run, then its result. What is shown comes from the controller's state: each
 * change calls render, which empties the dialog and rebuilds the view for the state's kind. The
 * buttons either close the dialog or start a controller task, whose state changes come back
 * through the same path. The controller has to be watched before it is fetched and used.
 */
#include "features/reference_catalog/presentation/reference_bootstrap_dialog.h"

#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/reference_catalog/presentation/reference_bulk_controllers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

namespace {

// Tells the user what the action reads and leaves untouched, so it has to change along with the
// bootstrap's scope.
const QString kNote = QStringLiteral(
    "Ce n'est PAS une synchronisation : cette action ponctuelle ne sera jamais rejouée automatiquement. "
    "Les références déjà connues du référentiel global (approuvées, en attente ou rejetées) ne sont "
    "jamais modifiées ni réexaminées. Seuls les produits, catégories et prix d'achat/vente de cette "
    "société sont lus — aucune donnée de stock, de PMP, de fournisseurs, d'achats, de ventes, de "
    "marges ou de caisse n'est jamais lue ni transmise.");

} // namespace

ReferenceBootstrapDialog::ReferenceBootstrapDialog(ProviderContainer& container, QWidget* parent)
    : ReferenceFlowDialog(
        container, QStringLiteral("Initialiser le référentiel depuis cette société"), 460, parent)
{
    setObjectName(QStringLiteral("reference_bootstrap_dialog"));
    // Subscribed first: the watch keeps the controller for the dialog's life.
    m_state = m_container.listen(
        referenceBootstrapControllerProvider, [this](const ReferenceBootstrapState&) { render(); });
    m_controller = m_container.notifier(referenceBootstrapControllerProvider);
    // Queued, so the load starts from the event loop once the constructor has finished. Qt drops
    // the call if the dialog is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { fireAndForget(m_controller->loadPreview()); }, Qt::QueuedConnection);
    // Draws the first view at once, without waiting for a state change.
    render();
}

QString ReferenceBootstrapDialog::headline(qint64 n)
{
    if (n < 1)
        return QStringLiteral("Aucun nouveau produit à ajouter : tous les codes-barres éligibles de cette "
                              "société sont déjà connus du référentiel global.");
    // Plural from 2 up: 1 gives "1 produit sera ajouté", 3 gives "3 produits seront ajoutés", the
    // verb being built as "ser" plus "a" or "ont".
    const QString s = n >= 2 ? QStringLiteral("s") : QString();
    const QString verb = n >= 2 ? QStringLiteral("ont") : QStringLiteral("a");
    return QString::number(n) + QStringLiteral(" produit") + s + QStringLiteral(" ser") + verb
        + QStringLiteral(" ajouté") + s + QStringLiteral(" directement au référentiel global, déjà approuvé")
        + s + QStringLiteral(".");
}

void ReferenceBootstrapDialog::render()
{
    // The subscription exists before the controller is set, so a notification arriving in between
    // has nothing to draw from; the constructor's own render covers it.
    if (!m_controller)
        return;
    clear();
    using Kind = ReferenceBootstrapState::Kind;
    const ReferenceBootstrapState& state = m_controller->state();
    setHolding(state.kind == Kind::idle || state.kind == Kind::loadingPreview || state.kind == Kind::running);
    switch (state.kind) {
    // Idle shares the loading view, so the dialog already reads as busy before the queued load
    // begins.
    case Kind::idle:
    case Kind::loadingPreview:
        loadingView(QStringLiteral("Analyse du catalogue en cours…"));
        return;
    case Kind::running:
        loadingView(QStringLiteral("Initialisation en cours… Ne fermez pas cette fenêtre."));
        return;
    case Kind::previewReady:
        renderPreview();
        return;
    case Kind::done:
        renderResult();
        return;
    case Kind::previewFailed:
    case Kind::executeFailed:
        // A failed run is a write whose outcome may be unknown, so its words say it is not
        // confirmed; a failed preview was only a read.
        addText(state.kind == Kind::executeFailed
                ? writeFailureWords(state.error, QStringLiteral("L'initialisation n'est pas confirmée"))
                : failureWords(state.error),
            QStringLiteral("reference_dialog_error"));
        addButton(QStringLiteral("Fermer"), QStringLiteral("reference_dialog_close"), false,
            [this] { done(Rejected); });
        // Retry reloads the preview after either failure and does not run again by itself: the
        // user sees fresh counts before deciding to launch a second time.
        addButton(QStringLiteral("Réessayer"), QStringLiteral("reference_dialog_retry"), true,
            [this] { fireAndForget(m_controller->loadPreview()); });
        return;
    }
}

void ReferenceBootstrapDialog::addCountRow(const QString& label, qint64 count, bool emphasised)
{
    auto* row = new QWidget(contentParent());
    row->setObjectName(QStringLiteral("reference_count_row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(label, row);
    name->setObjectName(QStringLiteral("reference_count_label"));
    name->setWordWrap(true);
    auto* value = new QLabel(QString::number(count), row);
    value->setObjectName(QStringLiteral("reference_count_value"));
    // The label takes the value's font when emphasised, so both turn bold; otherwise only the
    // number is made medium.
    QFont font = value->font();
    font.setWeight(emphasised ? QFont::Bold : QFont::Medium);
    value->setFont(font);
    if (emphasised)
        name->setFont(font);
    // The stretch of 1 gives the label the spare width and keeps the numbers at the end of the
    // row.
    line->addWidget(name, 1);
    line->addWidget(value);
    content()->addWidget(row);
}

void ReferenceBootstrapDialog::renderPreview()
{
    // Reached only in previewReady, and relies on the preview being set in that state. The
    // reference points into the controller's state, so the buttons below capture just this.
    const ReferenceBootstrapPreviewModel& p = *m_controller->state().preview;
    companyLine(QStringLiteral("Depuis : "));
    QLabel* title = addText(headline(p.unknownReferences), QStringLiteral("reference_bootstrap_headline"));
    QFont semiBold = title->font();
    semiBold.setWeight(QFont::DemiBold);
    title->setFont(semiBold);
    addCountRow(QStringLiteral("Produits analysés"), p.tenantProducts, false);
    addCountRow(QStringLiteral("Codes-barres éligibles (GTIN GS1)"), p.eligibleGtins, false);
    addCountRow(QStringLiteral("Nouveaux (seront créés, approuvés)"), p.unknownReferences, true);
    addCountRow(QStringLiteral("Déjà approuvés (ignorés)"), p.alreadyApproved, false);
    addCountRow(QStringLiteral("Déjà en attente (ignorés)"), p.alreadyPending, false);
    addCountRow(QStringLiteral("Déjà rejetés (ignorés)"), p.alreadyRejected, false);
    addCountRow(QStringLiteral("Codes-barres invalides ou locaux (ignorés)"), p.invalidOrLocalBarcode, false);
    addCountRow(QStringLiteral("Doublons dans la société (ignorés)"), p.duplicateBarcodeInTenant, false);
    addCountRow(QStringLiteral("Nouvelles catégories à créer"), p.categoriesToCreate, false);
    addCountRow(QStringLiteral("Avec prix d'achat"), p.productsWithPurchasePrice, false);
    addCountRow(QStringLiteral("Avec prix de vente"), p.productsWithSalePrice, false);
    addNote(kNote);
    addButton(QStringLiteral("Annuler"), QStringLiteral("reference_dialog_cancel"), false,
        [this] { done(Rejected); });
    QPushButton* run = addButton(QStringLiteral("Initialiser"), QStringLiteral("reference_bootstrap_run"),
        true, [this] { fireAndForget(m_controller->execute()); });
    // With 0 new products the button stays visible but disabled, in step with the headline that
    // says there is nothing to add.
    run->setEnabled(p.unknownReferences >= 1);
}

void ReferenceBootstrapDialog::renderResult()
{
    if (!m_controller->state().result) {
        // Its answer was lost; the catalogue read again holds what it added.
        QLabel* heading
            = addText(QStringLiteral("Initialisation terminée"), QStringLiteral("reference_result_heading"));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        addText(QStringLiteral("Le référentiel contient désormais les produits de cette société."),
            QStringLiteral("reference_result_found"));
        // No created count is known here, so the dialog closes as accepted, as it does after a run
        // that added products.
        addButton(QStringLiteral("Fermer"), QStringLiteral("reference_dialog_close"), true,
            [this] { done(Accepted); });
        return;
    }
    const ReferenceBootstrapResultModel& r = *m_controller->state().result;
    QLabel* heading = addText(r.created != 0 ? QStringLiteral("Initialisation terminée")
                                             : QStringLiteral("Initialisation terminée — rien à créer"),
        QStringLiteral("reference_result_heading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    addResultLine(QStringLiteral("Produits analysés"), r.analyzed, Tone::neutral);
    addResultLine(QStringLiteral("Créés (approuvés)"), r.created, Tone::success);
    // Three reasons become one line: 12 approved, 3 pending and 1 rejected show as 16.
    addResultLine(QStringLiteral("Ignorés (déjà connus)"),
        r.skippedApproved + r.skippedPending + r.skippedRejected, Tone::neutral);
    // This line, the duplicates, the failures and the products without a price appear only from 1
    // up; the other counts show even at 0.
    if (r.skippedInvalidBarcode >= 1)
        addResultLine(
            QStringLiteral("Ignorés (code-barres invalide/local)"), r.skippedInvalidBarcode, Tone::neutral);
    if (r.duplicateBarcodeInTenant > 0)
        addResultLine(
            QStringLiteral("Ignorés (doublon dans la société)"), r.duplicateBarcodeInTenant, Tone::neutral);
    if (r.failed > 0)
        addResultLine(QStringLiteral("Échecs"), r.failed, Tone::danger);
    addDivider();
    addResultLine(QStringLiteral("Catégories créées"), r.categoriesCreated, Tone::neutral);
    addResultLine(QStringLiteral("Catégories réutilisées"), r.categoriesReused, Tone::neutral);
    addResultLine(QStringLiteral("Prix ajoutés"), r.pricesCreated, Tone::neutral);
    if (r.createdWithoutPrice > 0)
        addResultLine(QStringLiteral("Créés sans prix disponible"), r.createdWithoutPrice, Tone::neutral);
    // Copied into the button's lambda as a plain bool, so that the closing code does not depend on
    // the state still holding this result at the click.
    const bool created = r.created > 0;
    addButton(QStringLiteral("Fermer"), QStringLiteral("reference_dialog_close"), true,
        [this, created] { done(created ? Accepted : Rejected); });
}

} // namespace zantiro

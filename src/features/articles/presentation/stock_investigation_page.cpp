/*
 * Walks the user through a stock discrepancy in five pages of one QStackedWidget, whose index
 * follows the Step enum. The constructor builds the pages first and then listens to the current
 * user, because showUser writes to widgets the pages create. A typed quantity goes into
 * m_countedQty and showCount derives from it, the permission, the warehouse and m_creating what
 * the count page shows. The count button starts createTargetedInventory, whose result either keeps
 * the wizard open with an error or hands over to closeOnCountSheet, which replaces the wizard by
 * the inventory's own page.
 */
#include "features/articles/presentation/stock_investigation_page.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/articles/presentation/stock_routes.h"
#include "features/inventory/public/inventory_routes.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"
#include "features/inventory/public/targeted_count.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <tuple>

namespace zantiro {

namespace {

// A physical count: never negative.
constexpr AmountRule kCountRule { .decimals = 3, .kind = AmountKind::quantity };

QLabel* text(const QString& content, double size, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(content, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    // QFont takes whole pixels, so a fractional size is rounded: 12.5 becomes 13.
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

QLabel* grey(const QString& content, double size, QWidget* parent)
{
    QLabel* label = text(content, size, QFont::Normal, parent);
    setInk(label, AppTheme::colors().mutedText);
    return label;
}

// Hands back two objects: the page as the result and its layout through `column`, which the caller
// fills from top to bottom. The layout belongs to the page, so the caller never deletes it.
QWidget* stepPage(QWidget* parent, QVBoxLayout*& column)
{
    auto* page = new QWidget(parent);
    column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    return page;
}

// Goes through StockNumber so that the counted quantity and the gap are written by the same
// shortText() as the system stock they are compared with.
QString numberText(double value) { return StockNumber { value, false }.shortText(); }

} // namespace

// The container is kept by reference and read again on later clicks, so it has to outlive the
// page.
StockInvestigationPage::StockInvestigationPage(ProviderContainer& container, Args args, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_args(std::move(args))
{
    setObjectName(QStringLiteral("stockInvestigationPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(new PageAppBar(QStringLiteral("Résoudre ce problème"), {}, true, this));
    // Created before the step builders run, since each of them takes m_steps as the parent of its
    // page. The addWidget calls below must keep the order of the Step enum: choose is 0, purchase
    // 1, initialStock 2, physicalCount 3, unknown 4.
    m_steps = new QStackedWidget(this);
    m_steps->addWidget(chooseStep());
    m_steps->addWidget(purchaseStep());
    m_steps->addWidget(initialStockStep());
    m_steps->addWidget(physicalCountStep());
    m_steps->addWidget(unknownStep());
    column->addWidget(m_steps, 1);

    // Comes after the pages: showUser dereferences m_buy, m_buyDenied and the widgets of the count
    // page, which are null until their builders have run. While the provider has no value, the
    // empty user stands in.
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) { showUser(user.valueOr(CurrentUser::empty())); }, true);
}

// Defined here because the header only forward-declares TargetedCount, and destroying the
// unique_ptr needs the complete type.
StockInvestigationPage::~StockInvestigationPage() = default;

void StockInvestigationPage::choose(Step step)
{
    m_step = step;
    // The enum value is the page index, so a new Step needs its page inserted at the same position
    // in the constructor.
    m_steps->setCurrentIndex(int(step));
}

QWidget* StockInvestigationPage::chooseStep()
{
    QVBoxLayout* column = nullptr;
    QWidget* page = stepPage(m_steps, column);
    column->addWidget(text(QStringLiteral("Qu'avez-vous constaté ?"), 18, QFont::Bold, page));
    column->addWidget(grey(m_args.productName, 13, page));
    // This order is also the order of optionCards(), as the loop appends each card to m_options in
    // turn.
    const std::tuple<AppIcon, QString, Step> options[] = {
        { AppIcon::receipt, QStringLiteral("J'ai retrouvé un achat non enregistré"), Step::purchase },
        { AppIcon::inventory,
            QStringLiteral("Cet article était déjà en stock lorsque j'ai commencé à utiliser Zantiro"),
            Step::initialStock },
        { AppIcon::check, QStringLiteral("Le stock physique est différent de celui d'Zantiro"),
            Step::physicalCount },
        { AppIcon::info, QStringLiteral("Je ne sais pas encore"), Step::unknown },
    };
    for (const auto& option : options) {
        // Copied out of the array because the click handler runs long after this function and its
        // local options are gone.
        const Step next = std::get<2>(option);
        // Starts without text: the direction callback below writes it, since the words depend on
        // the reading direction.
        auto* card = new QPushButton(AppIcons::icon(std::get<0>(option)), QString(), page);
        card->setObjectName(QStringLiteral("stock_investigation_option"));
        // The chevron ends the line and points on in the reading direction. Right to left, a mark
        // first makes the line read that way: the French words keep their order, the chevron comes
        // after them, at the left, drawn mirrored as a mirrored character is there.
        followLayoutDirection(card, [card, words = std::get<1>(option)] {
            card->setText(
                (card->isRightToLeft() ? QString(QChar(0x200F)) : QString()) + words + QStringLiteral("  ›"));
        });
        // Reads as a card, its words from the start.
        card->setProperty("variant", QStringLiteral("option"));
        connect(card, &QPushButton::clicked, this, [this, next] { choose(next); });
        m_options.append(card);
        column->addWidget(card);
    }
    column->addStretch();
    return page;
}

QWidget* StockInvestigationPage::purchaseStep()
{
    QVBoxLayout* column = nullptr;
    QWidget* page = stepPage(m_steps, column);
    column->addWidget(text(
        QStringLiteral("Cet achat peut expliquer les unités manquantes dans l'historique de ce produit."), 15,
        QFont::Normal, page));
    column->addWidget(
        grey(QStringLiteral("Vous allez enregistrer un bon d'entrée. Si cet achat date d'avant aujourd'hui, "
                            "renseignez la date réelle — cela peut affecter votre coût moyen et votre "
                            "trésorerie, vérifiez donc les informations avant de valider."),
            13, page));
    m_buy = new QPushButton(AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary),
        QStringLiteral("Enregistrer l'achat"), page);
    m_buy->setObjectName(QStringLiteral("stock_investigation_buy"));
    m_buy->setProperty("filled", true);
    connect(m_buy, &QPushButton::clicked, this, [this] { openReceiptOrder(); });
    column->addWidget(m_buy, 0, Qt::AlignLeft);
    // The denial and the button share the page, and showUser makes exactly one of them visible
    // according to m_mayBuy.
    m_buyDenied = grey(QStringLiteral("Vous n'avez pas l'autorisation d'enregistrer un achat."), 13, page);
    m_buyDenied->setObjectName(QStringLiteral("stock_investigation_buy_denied"));
    column->addWidget(m_buyDenied);
    column->addStretch();
    return page;
}

// Purely informative: it connects no signal and keeps no member, so neither the user's permissions
// nor the typed count alter it.
QWidget* StockInvestigationPage::initialStockStep()
{
    QVBoxLayout* column = nullptr;
    QWidget* page = stepPage(m_steps, column);
    auto* icon = new QLabel(page);
    icon->setPixmap(AppIcons::icon(AppIcon::info, AppTheme::colors().warning).pixmap(40, 40));
    column->addWidget(icon);
    column->addWidget(
        text(QStringLiteral("Zantiro ne dispose pas encore d'un workflow sûr pour régulariser un stock "
                            "d'ouverture historique."),
            15, QFont::DemiBold, page));
    column->addWidget(
        grey(QStringLiteral("Aucune donnée de ce produit n'a été modifiée. Cette limite est connue et sera "
                            "traitée dans une prochaine mission."),
            13, page));
    column->addStretch();
    return page;
}

QWidget* StockInvestigationPage::physicalCountStep()
{
    QVBoxLayout* column = nullptr;
    QWidget* page = stepPage(m_steps, column);
    column->addWidget(
        text(QStringLiteral("Combien d'unités avez-vous réellement comptées ?"), 15, QFont::DemiBold, page));
    column->addWidget(grey(
        QStringLiteral("Cette saisie est seulement une observation — elle ne modifie rien pour l'instant."),
        12.5, page));
    m_count = new QLineEdit(page);
    m_count->setObjectName(QStringLiteral("stock_investigation_count"));
    m_count->setPlaceholderText(QStringLiteral("Quantité physique constatée"));
    m_count->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The field and the readAmount call below share kCountRule, so typing and reading follow one
    // set of limits. Change the rule in one place, not here alone.
    AmountInput::attach(m_count, kCountRule);
    // textChanged also fires when code sets the text, unlike textEdited, so m_countedQty follows
    // the field however it is filled. An unset value makes showCount hide the comparison again.
    connect(m_count, &QLineEdit::textChanged, this, [this](const QString& typed) {
        m_countedQty = readAmount(typed, kCountRule).value;
        showCount();
    });
    column->addWidget(m_count);

    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("stock_investigation_comparison"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* lines = new QVBoxLayout(card);
    m_systemLine = new QLabel(card);
    m_countedLine = new QLabel(card);
    m_gapLine = new QLabel(card);
    setRole(m_gapLine, Role::strong);
    lines->addWidget(m_systemLine);
    lines->addWidget(m_countedLine);
    lines->addWidget(m_gapLine);
    m_comparison = card;
    column->addWidget(card);

    m_countButton = new QPushButton(AppIcons::icon(AppIcon::check, AppTheme::colors().onPrimary),
        QStringLiteral("Faire un inventaire de cet article"), page);
    m_countButton->setObjectName(QStringLiteral("stock_investigation_count_button"));
    m_countButton->setProperty("filled", true);
    connect(m_countButton, &QPushButton::clicked, this, [this] { createTargetedInventory(); });
    column->addWidget(m_countButton, 0, Qt::AlignLeft);
    m_countUnavailable = grey(
        QStringLiteral(
            "Aucun dépôt connu pour cet article — l'inventaire ne peut pas être créé automatiquement."),
        13, page);
    m_countUnavailable->setObjectName(QStringLiteral("stock_investigation_count_unavailable"));
    column->addWidget(m_countUnavailable);
    column->addStretch();
    // Nothing is counted yet, so this hides the comparison, the button and the notice. It has to
    // come after all three exist, because showCount dereferences them.
    showCount();
    return page;
}

QWidget* StockInvestigationPage::unknownStep()
{
    QVBoxLayout* column = nullptr;
    QWidget* page = stepPage(m_steps, column);
    column->addWidget(text(QStringLiteral("Aucun problème. Vérifiez d'abord :"), 15, QFont::Normal, page));
    const QString checks[]
        = { QStringLiteral("le stock physique"), QStringLiteral("les anciennes factures ou bons fournisseur"),
              QStringLiteral("si cet article était déjà présent au démarrage d'Zantiro") };
    // The bound is written by hand and must match the length of `checks`. The index is shifted by
    // one for display, so the first line reads "1."
    for (int i = 0; i < 3; ++i) {
        // The label is rich text for the bold number, so the sentence is escaped to keep its
        // characters from being read as markup.
        auto* line
            = new QLabel(QStringLiteral("<b>%1. </b>%2").arg(i + 1).arg(checks[i].toHtmlEscaped()), page);
        line->setTextFormat(Qt::RichText);
        column->addWidget(line);
    }
    m_backToMovements
        = new QPushButton(AppIcons::icon(AppIcon::back), QStringLiteral("Revenir aux mouvements"), page);
    m_backToMovements->setObjectName(QStringLiteral("stock_investigation_back"));
    connect(m_backToMovements, &QPushButton::clicked, this, [this] {
        // Looked up at click time, from wherever the page sits then; without a navigator the click
        // does nothing.
        if (Navigator* navigator = Navigator::of(this))
            navigator->pop();
    });
    column->addWidget(m_backToMovements, 0, Qt::AlignLeft);
    column->addStretch();
    return page;
}

// Runs for each value the subscription delivers, so a change of rights reaches an open page.
// m_mayCount is stored rather than applied here because the count button also depends on the typed
// quantity and the warehouse, which showCount combines.
void StockInvestigationPage::showUser(const CurrentUser& user)
{
    m_mayCount = user.hasPermission(QStringLiteral("INVENTORY_MANAGE"));
    m_mayBuy = user.hasPermission(QStringLiteral("PURCHASE_CREATE"));
    m_buy->setVisible(m_mayBuy);
    m_buyDenied->setVisible(!m_mayBuy);
    showCount();
}

// Recomputes the whole count page from the fields, so it can be called after a change to any of
// them. Without a count all three parts are hidden. With one, the comparison appears together with
// either the button or the notice: a count of 12 with permission and a warehouse gives the button,
// the same count without a warehouse gives the notice.
void StockInvestigationPage::showCount()
{
    const bool counted = m_countedQty.has_value();
    m_comparison->setVisible(counted);
    const bool canCount = m_mayCount && m_args.warehouseId.has_value();
    m_countButton->setVisible(counted && canCount);
    m_countUnavailable->setVisible(counted && !canCount);
    m_countButton->setEnabled(!m_creating);
    m_countButton->setText(
        m_creating ? QStringLiteral("…") : QStringLiteral("Faire un inventaire de cet article"));
    // The lines below dereference m_countedQty. Leaving early keeps the old texts in the card,
    // which is hidden by now.
    if (!counted)
        return;
    // Counted minus recorded, so a shortage is negative: 7 counted against 10 in the system gives
    // -3, and 12 against 10 gives +2.
    const double gap = *m_countedQty - m_args.currentStock.value;
    m_systemLine->setText(QStringLiteral("Stock Zantiro : ") + m_args.currentStock.shortText());
    m_countedLine->setText(QStringLiteral("Stock physique constaté : ") + numberText(*m_countedQty));
    // The plus is added by hand, for a gap of zero too; nothing is put before a negative gap.
    m_gapLine->setText(
        QStringLiteral("Écart : ") + (gap >= 0 ? QStringLiteral("+") : QString()) + numberText(gap));
}

// Passes no receiptOrderId, so the editor opens on a new order. Nothing about the product is
// handed over either.
void StockInvestigationPage::openReceiptOrder()
{
    m_container.read(navServiceProvider)->pushRoute(StockRoutes::kReceiptOrderDetail);
}

void StockInvestigationPage::createTargetedInventory()
{
    // Both optionals are dereferenced below, and m_creating keeps a second run from starting while
    // one is pending.
    if (!m_args.warehouseId || !m_countedQty || m_creating)
        return;
    // Built at the first attempt and reused by later ones. The warehouse and product can be fixed
    // in it because m_args does not change after construction, while the quantity is passed to
    // each run and may be corrected between attempts.
    if (!m_targetedCount)
        m_targetedCount = std::make_unique<TargetedCount>(
            m_container.read(inventoryRepositoryProvider), *m_args.warehouseId, m_args.productId);
    // Set before the task starts and shown at once, so the button is already disabled and reads
    // "…" while the write is pending.
    m_creating = true;
    showCount();
    startTask(
        this, m_targetedCount->run(*m_countedQty),
        [this](const WriteResult<qint64>& result) {
            // Cleared first, while the page surely exists: closeOnCountSheet may remove it, which
            // is also why each path ends right after that call.
            m_creating = false;
            showCount();
            if (result.isSaved() && result.record) {
                closeOnCountSheet(*result.record);
                return;
            }
            const QString words
                = writeFailureWords(result, QStringLiteral("L'inventaire n'est pas confirmé"));
            // Closed meanwhile: its sheet shows what it holds, under the server's words.
            if (result.status == WriteStatus::alreadyDone && result.record)
                closeOnCountSheet(*result.record, words);
            else
                SnackbarUtil::showError(this, words);
        },
        [this](const std::exception_ptr& error) {
            // The page stays open with its quantity and m_targetedCount, and the button works
            // again, so the user can retry from here.
            m_creating = false;
            showCount();
            SnackbarUtil::showError(this, failureWords(error));
        });
}

// The count sheet takes the wizard's place, so going back from it lands on the movements; the
// words, if any, show over it. The wizard is gone once this returns.
void StockInvestigationPage::closeOnCountSheet(qint64 inventoryId, const QString& words)
{
    Navigator* navigator = Navigator::of(this);
    std::unique_ptr<QWidget> sheet;
    // The sheet is built only if the wizard is still the page on top; otherwise replacing it would
    // pop a page the user has opened since. It is also built before the pop, as m_container is
    // reached through this page.
    if (navigator && navigator->currentPage() == this)
        sheet = m_container.read(navServiceProvider)
                    ->routes()
                    .create(InventoryRoutes::kDetail, { { InventoryRoutes::kInventoryId, inventoryId } });
    // With no sheet nothing is popped: the wizard stays, showing the words if there are any.
    if (!sheet) {
        if (!words.isEmpty())
            SnackbarUtil::showError(this, words);
        return;
    }
    // Taken before the move empties `sheet`, to have a live widget for the message once the wizard
    // is gone.
    QWidget* shown = sheet.get();
    // Pop first, then push: a stack of movements and wizard becomes movements alone, then
    // movements and sheet. From here on the code uses locals, no longer the members of this page.
    navigator->pop();
    navigator->push(std::move(sheet), InventoryRoutes::kDetail);
    if (!words.isEmpty())
        SnackbarUtil::showError(shown, words);
}

} // namespace zantiro

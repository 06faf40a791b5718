/*
 * Builds the top card of the order page and wires its inputs. Small helpers make the captions,
 * error lines and number fields, and block() stacks them into one unit per field. buildHeader()
 * stores the widgets in members for the page's other methods, and its pickers load their choices
 * through the page and the depot controller. A pick moves the focus on to the next field and, once
 * the form has been validated, checks it again.
 */
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/picker/picker_keys.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/depot_picks.h"
#include "features/depots/public/providers.h"
#include "features/manufacturing/presentation/mfg_form_parts.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

// The sheet's header card: the finished product, the warehouse and the quantity, the costs and
// the note, in the order the keyboard takes them.
namespace zantiro {

namespace {

// Shared by the labour and overhead fields: 12.345 fits, a fourth decimal or a negative amount
// does not.
const AmountRule kCostRule { .decimals = 3, .allowNegative = false, .kind = AmountKind::amount };

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setRole(label, Role::fieldLabel);
    return label;
}

// Starts hidden, and a hidden widget takes no room in its layout, so a block grows only while it
// has an error to show.
QLabel* errorLine(QWidget* parent)
{
    auto* label = new QLabel(parent);
    setRole(label, Role::errorLine);
    label->hide();
    return label;
}

QLineEdit* numberField(const QString& text, const AmountRule& rule, const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AmountInput::attach(edit, rule);
    edit->setText(text);
    return edit;
}

// Stacks title, field, hint and error from top to bottom; the last two may be null and are then
// left out. The fixed vertical policy keeps the box at the height its contents ask for, so spare
// room in the card does not stretch it.
QWidget* block(
    QWidget* parent, QLabel* title, QWidget* field, QLabel* error = nullptr, QLabel* hint = nullptr)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(title);
    title->setBuddy(field);
    column->addWidget(field);
    if (hint)
        column->addWidget(hint);
    if (error)
        column->addWidget(error);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return box;
}

} // namespace

void ManufacturingOrderDetailPage::buildHeader(QVBoxLayout* form, QWidget* content)
{
    m_headerCard = new QFrame(content);
    m_headerCard->setObjectName(QStringLiteral("mfgHeaderCard"));
    setRole(m_headerCard, Role::card);
    auto* card = new QVBoxLayout(m_headerCard);
    card->setContentsMargins(16, 14, 16, 14);
    card->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel(m_headerCard);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("factory"), AppTheme::colors().primary).pixmap(22, 22));
    titleRow->addWidget(icon);
    m_headerTitle = new QLabel(m_headerCard);
    m_headerTitle->setObjectName(QStringLiteral("mfgHeaderTitle"));
    QFont title = m_headerTitle->font();
    title.setPixelSize(16);
    title.setBold(true);
    m_headerTitle->setFont(title);
    titleRow->addWidget(m_headerTitle);
    m_statusChip = new QLabel(m_headerCard);
    m_statusChip->setObjectName(QStringLiteral("mfgHeaderStatus"));
    setRole(m_statusChip, Role::badge);
    setBordered(m_statusChip, true);
    m_statusChip->hide();
    titleRow->addWidget(m_statusChip);
    titleRow->addStretch(1);
    card->addLayout(titleRow);

    SearchablePicker<BomProductPick>::Params products;
    // The lambda captures the page, so the picker must not load after the page is gone; as a child
    // of the header card it is destroyed with its parent.
    products.load = [this](QString query) { return searchFinishedProducts(std::move(query)); };
    products.label = [](const BomProductPick& pick) { return pick.label; };
    products.idOf = [](const BomProductPick& pick) { return QVariant::fromValue(pick.id); };
    products.options = { .searchHint = QStringLiteral("Rechercher par code, référence ou nom"),
        .maxPopupHeight = 360,
        .scheduler = &m_scheduler };
    m_productPicker = new SearchablePicker<BomProductPick>(std::move(products), m_headerCard);
    m_productPicker->setObjectName(QStringLiteral("mfgProductPicker"));
    m_productPicker->display()->addAction(
        AppIcons::icon(AppIcon::inventory, AppTheme::colors().mutedText), QLineEdit::LeadingPosition);
    auto* productHint = new QLabel(QStringLiteral("Rechercher par code, référence ou nom"), m_headerCard);
    setRole(productHint, Role::caption);
    m_productError = errorLine(m_headerCard);
    m_productBlock = block(m_headerCard, caption(QStringLiteral("Produit fini à fabriquer"), m_headerCard),
        m_productPicker, m_productError, productHint);

    SearchablePicker<Depot>::Params depots;
    // Only the first page is searched, here.
    depots.load = [this](QString query) {
        return DepotPicks::firstPageMatching(m_container.notifier(depotControllerProvider), std::move(query));
    };
    depots.label = &DepotPicks::label;
    depots.idOf = [](const Depot& depot) { return QVariant::fromValue(depot.id); };
    depots.options = {
        .searchHint = QStringLiteral("Rechercher un dépôt"), .maxPopupHeight = 320, .scheduler = &m_scheduler
    };
    m_depotPicker = new SearchablePicker<Depot>(std::move(depots), m_headerCard);
    m_depotPicker->setObjectName(QStringLiteral("mfgDepotPicker"));
    m_depotPicker->display()->addAction(
        MaterialIcons::icon(QStringLiteral("store_mall_directory"), AppTheme::colors().mutedText),
        QLineEdit::LeadingPosition);
    m_depotError = errorLine(m_headerCard);
    m_depotBlock = block(m_headerCard, caption(QStringLiteral("Dépôt de fabrication"), m_headerCard),
        m_depotPicker, m_depotError);

    // A new order starts at a quantity of 1, while both costs below start at 0.
    m_quantity = numberField(QStringLiteral("1"), kMfgQuantityRule, "mfgQuantity", m_headerCard);
    m_quantityError = errorLine(m_headerCard);
    m_quantityBlock = block(m_headerCard, caption(QStringLiteral("Quantité à produire"), m_headerCard),
        m_quantity, m_quantityError);

    // The two pickers are different template instances, so they are cast to their common base to
    // share one list and the same keyboard setup.
    for (SearchablePickerBase* picker : { static_cast<SearchablePickerBase*>(m_productPicker),
             static_cast<SearchablePickerBase*>(m_depotPicker) }) {
        new PickerKeys(picker, PickerKeys::Typing::opensPopup);
        // Without this, Tab would stop on the tool buttons inside each picker between one field
        // and the next.
        for (QToolButton* arrow : picker->findChildren<QToolButton*>())
            arrow->setFocusPolicy(Qt::NoFocus);
    }
    // Errors are refreshed on a pick only once m_validated is set, so a user still filling in the
    // form is not shown errors for fields not reached yet.
    connect(m_productPicker, &SearchablePickerBase::picked, this, [this] {
        if (m_validated)
            validate();
        // Queued so that the focus moves after the picker's signal has been fully handled; a
        // direct call would run inside the emission, and whatever the picker still does there
        // could take the focus back.
        QMetaObject::invokeMethod(
            this, [this] { m_depotPicker->display()->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    });
    connect(m_depotPicker, &SearchablePickerBase::picked, this, [this] {
        if (m_validated)
            validate();
        // Queued for the same reason as above; picking thus leads from product to depot to
        // quantity.
        QMetaObject::invokeMethod(
            this, [this] { m_quantity->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    });

    // A plain QBoxLayout, unlike the row and column classes used elsewhere here by intent of
    // direction, can start as a column and be turned with setDirection(). The stretches 3, 2 and 1
    // share out width only when it runs horizontally: 624 px less two gaps of 12 leaves 600, so
    // 300, 200 and 100 if the minimum widths allow. Top alignment keeps the fields level when an
    // error line makes one block taller.
    m_fieldsRow = new QBoxLayout(QBoxLayout::TopToBottom);
    m_fieldsRow->setSpacing(12);
    m_fieldsRow->addWidget(m_productBlock, 3, Qt::AlignTop);
    m_fieldsRow->addWidget(m_depotBlock, 2, Qt::AlignTop);
    m_fieldsRow->addWidget(m_quantityBlock, 1, Qt::AlignTop);
    card->addLayout(m_fieldsRow);

    auto* costs = new QHBoxLayout;
    costs->setSpacing(12);
    m_labor = numberField(QStringLiteral("0"), kCostRule, "mfgLabor", m_headerCard);
    m_overhead = numberField(QStringLiteral("0"), kCostRule, "mfgOverhead", m_headerCard);
    // Equal stretch gives both costs the same share of the width. Neither block gets an error
    // line.
    costs->addWidget(
        block(m_headerCard, caption(QStringLiteral("Main d'oeuvre HT"), m_headerCard), m_labor), 1);
    costs->addWidget(block(m_headerCard, caption(QStringLiteral("Charges HT"), m_headerCard), m_overhead), 1);
    card->addLayout(costs);

    m_note = new QPlainTextEdit(m_headerCard);
    m_note->setObjectName(QStringLiteral("mfgNote"));
    // Tab leaves the note instead of typing a tab character, which keeps the keyboard path through
    // the form going.
    m_note->setTabChangesFocus(true);
    // Room for two lines of text plus 36 px around them: a line spacing of 17 gives 70 px. It
    // follows the font as it is now and is not recomputed here if the font changes later.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 2 + 36);
    auto* noteBlock = block(m_headerCard, caption(QStringLiteral("Note"), m_headerCard), m_note);
    card->addWidget(noteBlock);
    form->addWidget(m_headerCard);
    // The page's eventFilter() sees the card's events before the card itself handles them.
    m_headerCard->installEventFilter(this);

    // Each call places its second widget right after its first, so the chain must be built from
    // front to back. The pickers take part through their display() fields, the widgets that
    // receive the focus.
    setTabOrder(m_productPicker->display(), m_depotPicker->display());
    setTabOrder(m_depotPicker->display(), m_quantity);
    setTabOrder(m_quantity, m_labor);
    setTabOrder(m_labor, m_overhead);
    setTabOrder(m_overhead, m_note);
}

} // namespace zantiro

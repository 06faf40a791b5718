/*
 * Builds the head of a bill's form: a read-only product field, a version field, a card with the
 * active switch, a description and a status chip. Requests from the product field and the switch
 * go out through the callbacks, which may be left empty. New values come in through show(), which
 * redraws what depends on the product, the active flag and the status. The version and the
 * description stay outside that path and are reached through their accessors. arrange() runs from
 * the constructor and on each resize to place the middle fields.
 */
#include "features/manufacturing/presentation/product_bom_header_card.h"

#include "common/widgets/labelled_field.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/manufacturing/presentation/manufacturing_order_status.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace zantiro {

// A status outside the two codes, an empty one included, falls to neutral; "active" and "ACTIVE"
// both give info.
Tone ProductBomHeaderCard::statusTone(const QString& status)
{
    const QString code = status.toUpper();
    if (code == QLatin1StringView("ACTIVE"))
        return Tone::info;
    if (code == QLatin1StringView("DRAFT"))
        return Tone::warning;
    return Tone::neutral;
}

ProductBomHeaderCard::ProductBomHeaderCard(Callbacks callbacks, QWidget* parent)
    : QFrame(parent)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("bomHeaderCard"));
    setRole(this, Role::card);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto* title = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("account_tree"), AppTheme::colors().primary).pixmap(22, 22));
    title->addWidget(icon);
    auto* caption = new QLabel(QStringLiteral("Nomenclature produit"), this);
    QFont captionFont = caption->font();
    captionFont.setPixelSize(16);
    captionFont.setWeight(QFont::Black);
    caption->setFont(captionFont);
    title->addWidget(caption);
    title->addStretch(1);
    m_chip = new QLabel(this);
    m_chip->setObjectName(QStringLiteral("bomHeaderStatus"));
    setRole(m_chip, Role::badge);
    setBordered(m_chip, true);
    title->addWidget(m_chip);
    column->addLayout(title);

    m_product = new QLineEdit(this);
    m_product->setObjectName(QStringLiteral("bomProductField"));
    m_product->setReadOnly(true);
    QFont productFont = m_product->font();
    productFont.setBold(true);
    m_product->setFont(productFont);
    m_product->setAccessibleName(QStringLiteral("Produit fini à fabriquer"));
    m_product->addAction(AppIcons::icon(AppIcon::inventory), QLineEdit::LeadingPosition);
    m_productButton = m_product->addAction(AppIcons::icon(AppIcon::search), QLineEdit::TrailingPosition);
    m_productButton->setObjectName(QStringLiteral("bomProductButton"));
    // One action serves both jobs: with a product set it clears, without one it opens the picker.
    // m_hasProduct changes only in show(), so the button keeps its job until the owner calls
    // show() with the new product.
    connect(m_productButton, &QAction::triggered, this, [this] {
        if (m_hasProduct) {
            if (m_callbacks.onClearProduct)
                m_callbacks.onClearProduct();
        } else if (m_callbacks.onOpenPicker) {
            m_callbacks.onOpenPicker();
        }
    });
    m_product->installEventFilter(this);
    m_productCell = new QWidget(this);
    auto* productColumn = new QVBoxLayout(m_productCell);
    productColumn->setContentsMargins(0, 0, 0, 0);
    productColumn->setSpacing(2);
    productColumn->addWidget(
        labelledField(QStringLiteral("Produit fini à fabriquer"), m_product, m_productCell));
    auto* helper = new QLabel(QStringLiteral("Rechercher par code, référence ou nom"), m_productCell);
    setRole(helper, Role::caption);
    productColumn->addWidget(helper);

    m_version = new QLineEdit(QStringLiteral("V1"), this);
    m_version->setObjectName(QStringLiteral("bomVersionField"));
    m_version->addAction(MaterialIcons::icon(QStringLiteral("sell"), AppTheme::colors().textSecondary),
        QLineEdit::LeadingPosition);
    m_versionCell = labelledField(QStringLiteral("Version"), m_version, this);

    m_activeCard = new QFrame(this);
    m_activeCard->setObjectName(QStringLiteral("bomActiveCard"));
    auto* activeRow = new QHBoxLayout(m_activeCard);
    activeRow->setContentsMargins(12, 8, 12, 8);
    m_activeIcon = new QLabel(m_activeCard);
    activeRow->addWidget(m_activeIcon);
    auto* texts = new QVBoxLayout;
    auto* activeTitle = new QLabel(QStringLiteral("Nomenclature active"), m_activeCard);
    setRole(activeTitle, Role::strong);
    texts->addWidget(activeTitle);
    m_activeLine = new QLabel(m_activeCard);
    m_activeLine->setObjectName(QStringLiteral("bomActiveLine"));
    QFont lineFont = m_activeLine->font();
    lineFont.setPixelSize(12);
    m_activeLine->setFont(lineFont);
    m_activeLine->setWordWrap(true);
    texts->addWidget(m_activeLine);
    activeRow->addLayout(texts, 1);
    m_switch = new QCheckBox(m_activeCard);
    m_switch->setObjectName(QStringLiteral("bomActiveSwitch"));
    m_switch->setAccessibleName(QStringLiteral("Nomenclature active"));
    activeRow->addWidget(m_switch);
    // clicked fires for the user's own toggles, not for setChecked(), so show() can set the switch
    // without calling onActiveToggled back.
    connect(m_switch, &QCheckBox::clicked, this, [this](bool on) {
        if (m_callbacks.onActiveToggled)
            m_callbacks.onActiveToggled(on);
    });

    m_fieldsArea = new QWidget(this);
    column->addWidget(m_fieldsArea);

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("bomDescriptionField"));
    // Without this, Tab would type a tab character and keep the focus in the description.
    m_description->setTabChangesFocus(true);
    // Room for two text lines plus 18 pixels: a line spacing of 16 gives 16 * 2 + 18 = 50.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 2 + 18);
    column->addWidget(labelledField(QStringLiteral("Description"), m_description, this));

    setTabOrder(m_product, m_version);
    setTabOrder(m_version, m_switch);
    setTabOrder(m_switch, m_description);
    arrange();
    // Starts in the empty state, with the search icon, the switch off and a DRAFT chip; the
    // widgets it touches must exist by now.
    show(std::nullopt, false, QStringLiteral("DRAFT"));
}

// Product and version side by side, then the active card, from 700 pixels; stacked below.
void ProductBomHeaderCard::arrange()
{
    const bool wide = width() >= kWideRow;
    // m_wide starts empty, and an empty optional equals neither true nor false, so the first call
    // lays the fields out. Later ones stop here unless the width crossed kWideRow: 699 gives the
    // stacked form, 700 the wide one.
    if (m_wide == wide)
        return;
    m_wide = wide;
    // A widget holds one layout at a time, so the old one goes first. Deleting a layout leaves its
    // widgets alive, and the new grid takes the same cells again.
    delete m_fieldsArea->layout();
    auto* grid = new QGridLayout(m_fieldsArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    if (wide) {
        grid->addWidget(m_productCell, 0, 0);
        grid->addWidget(m_versionCell, 0, 1, Qt::AlignTop);
        grid->setColumnStretch(0, 4);
        grid->setColumnStretch(1, 1);
        grid->addWidget(m_activeCard, 1, 0, 1, 2);
    } else {
        grid->addWidget(m_productCell, 0, 0);
        grid->addWidget(m_versionCell, 1, 0);
        grid->addWidget(m_activeCard, 2, 0);
    }
}

void ProductBomHeaderCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    arrange();
}

bool ProductBomHeaderCard::eventFilter(QObject* watched, QEvent* event)
{
    // A release of any mouse button on the field, or Return, Enter or Space, opens the picker,
    // also when a product is already set. Returning true ends the event here, so the line edit
    // does not handle it. The trailing icon is a child button with its own events, so a click on
    // it runs the action instead.
    if (watched == m_product
        && (event->type() == QEvent::MouseButtonRelease
            || (event->type() == QEvent::KeyPress
                && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                    || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter
                    || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)))) {
        if (m_callbacks.onOpenPicker)
            m_callbacks.onOpenPicker();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// This overload hides QWidget::show() for callers holding a ProductBomHeaderCard; they make the
// card visible with setVisible(true). It writes neither the version nor the description, so text
// typed there survives a redraw.
void ProductBomHeaderCard::show(
    const std::optional<BomProductPick>& product, bool active, const QString& status)
{
    m_hasProduct = product.has_value();
    m_product->setText(product ? product->label : QString());
    m_productButton->setIcon(AppIcons::icon(m_hasProduct ? AppIcon::close : AppIcon::search));
    m_productButton->setToolTip(m_hasProduct ? QStringLiteral("Effacer") : QStringLiteral("Rechercher"));
    m_productButton->setText(m_productButton->toolTip());
    m_switch->setChecked(active);
    m_activeLine->setText(active ? QStringLiteral("Activée : utilisable en fabrication")
                                 : QStringLiteral("Désactivée : brouillon / non utilisée"));
    m_activeIcon->setPixmap(MaterialIcons::icon(
        active ? QStringLiteral("check_circle_outline") : QStringLiteral("pause_circle_outline"),
        active ? AppTheme::colors().primary : AppTheme::colors().mutedText)
                                .pixmap(22, 22));
    setRole(m_activeCard, active ? Role::selectedTile : Role::panel);
    m_chip->setText(status);
    setTone(m_chip, statusTone(status));
    // The status text changes the chip's width, so the title row is asked to measure it again.
    m_chip->updateGeometry();
}

} // namespace zantiro

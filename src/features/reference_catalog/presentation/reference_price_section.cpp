/*
 * Lists a product's reference prices as cards and opens the dialog that adds one. The section
 * subscribes to the product's ReferencePriceController, and render() rebuilds the content area
 * from its state: cards, an empty message, a spinner or a failure text. The header with its button
 * is built once and stays. The add dialog uses the provider with the same product id, so both work
 * on one controller and the section does not insert a new price itself.
 */
#include "features/reference_catalog/presentation/reference_price_section.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/generic_list/surface_card.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/reference_catalog/presentation/reference_price_add_dialog.h"
#include "features/reference_catalog/presentation/reference_review_controllers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace zantiro {

namespace {

// The currency follows the number: 3.75 with "Achat : " and TND gives "Achat : 3.750 TND".
QString amount(const QString& caption, double value, const QString& currency)
{
    return caption + fixedDecimals(value, 3) + QLatin1Char(' ') + currency;
}

// The card belongs to the given parent until a layout takes it in. Its texts come from
// ReferencePriceSection::facts(), so wording is changed there, not here.
QWidget* priceCard(const ReferenceProductPriceModel& price, QWidget* parent)
{
    auto* card = new SurfaceCard(parent);
    card->setObjectName(QStringLiteral("reference_price_card"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    auto* day = new QLabel(DayText::slashed(price.effectiveFrom), card);
    day->setObjectName(QStringLiteral("reference_price_day"));
    QFont bold = day->font();
    bold.setBold(true);
    day->setFont(bold);
    keepAlignedToLayout(day, Qt::AlignLeft);
    column->addWidget(day);
    auto* facts = new QWidget(card);
    auto* flow = new FlowLayout(facts, 14);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setLineSpacing(4);
    for (const QString& text : ReferencePriceSection::facts(price)) {
        auto* fact = new QLabel(text, facts);
        fact->setObjectName(QStringLiteral("reference_price_fact"));
        flow->addWidget(fact);
    }
    column->addWidget(facts);
    return card;
}

} // namespace

ReferencePriceSection::ReferencePriceSection(ProviderContainer& container, qint64 productId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_productId(productId)
{
    setObjectName(QStringLiteral("reference_price_section"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Prix de référence"), this);
    setRole(title, Role::sectionTitle);
    keepAlignedToLayout(title, Qt::AlignLeft | Qt::AlignVCenter);
    header->addWidget(title, 1);
    m_add = new QPushButton(MaterialIcons::icon(QStringLiteral("add"), AppTheme::colors().primary),
        QStringLiteral("Ajouter un prix"), this);
    m_add->setObjectName(QStringLiteral("reference_price_add_button"));
    m_add->setProperty("variant", QStringLiteral("outlined"));
    m_add->setIconSize(QSize(18, 18));
    connect(m_add, &QPushButton::clicked, this, &ReferencePriceSection::openAddDialog);
    header->addWidget(m_add);
    column->addLayout(header);
    m_content = new QVBoxLayout;
    m_content->setSpacing(0);
    column->addLayout(m_content);

    // The listener handles later changes. The state already present is drawn by the explicit
    // render() below, which must follow the assignment of m_controller because it reads the state
    // through it.
    m_state = container.listen(referencePriceControllerProvider(productId),
        [this](const ReferencePriceController::State&) { render(); });
    m_controller = container.notifier(referencePriceControllerProvider(productId));
    render();
}

// A missing price is left out, but the basis and the country are always given. A price with only a
// purchase amount and no country gives three texts, the last one ending in "Tous / Générique".
QStringList ReferencePriceSection::facts(const ReferenceProductPriceModel& price)
{
    QStringList out;
    if (price.purchasePrice)
        out.append(amount(QStringLiteral("Achat : "), *price.purchasePrice, price.currency));
    if (price.salePrice)
        out.append(amount(QStringLiteral("Vente : "), *price.salePrice, price.currency));
    out.append(QStringLiteral("Base : ") + wireName(price.priceBasis));
    out.append(QStringLiteral("Pays : ") + price.country.value_or(QStringLiteral("Tous / Générique")));
    return out;
}

void ReferencePriceSection::render()
{
    // takeAt() hands over the item but not its widget, so both are deleted. For a spacer widget()
    // is null, and deleting null does nothing.
    while (QLayoutItem* item = m_content->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // One of the three branches fills the emptied layout. They return 0 only to give when() a
    // common result, which is ignored.
    m_controller->state().when(
        [this](const QList<ReferenceProductPriceModel>& prices) {
            if (prices.isEmpty()) {
                auto* none = new QLabel(QStringLiteral("Aucun prix de référence pour le moment."), this);
                none->setObjectName(QStringLiteral("reference_price_empty"));
                AppTheme::applyTextStyle(none, TextStyle::subtitle);
                keepAlignedToLayout(none, Qt::AlignLeft);
                m_content->addWidget(none);
            }
            for (const ReferenceProductPriceModel& price : prices) {
                // The layout's own spacing is 0, so 4 px below one card and 4 px above the next
                // make a gap of 8.
                m_content->addSpacing(4);
                m_content->addWidget(priceCard(price, this));
                m_content->addSpacing(4);
            }
            return 0;
        },
        [this] {
            auto* spinner = new CircularProgressIndicator(this);
            spinner->setObjectName(QStringLiteral("reference_price_loading"));
            m_content->addSpacing(16);
            m_content->addWidget(spinner, 0, Qt::AlignHCenter);
            m_content->addSpacing(16);
            return 0;
        },
        [this](const std::exception_ptr& error, const QString&) {
            auto* text = new QLabel(failureWords(error), this);
            text->setObjectName(QStringLiteral("reference_price_failure"));
            text->setWordWrap(true);
            m_content->addWidget(text);
            return 0;
        });
}

void ReferencePriceSection::openAddDialog()
{
    // The parent is the window and not the section, because the detail page deletes and rebuilds
    // the section when it renders. The dialog thus survives that, and deletes itself on close.
    auto* dialog = new ReferencePriceAddDialog(m_container, m_productId, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<ReferencePriceSection> self = this;
    // Since open() returns at once, the outcome arrives through finished. With the section as
    // context the connection ends when the section is destroyed; the dialog goes on, without the
    // message. A cancelled dialog shows nothing.
    connect(dialog, &QDialog::finished, this, [self](int result) {
        if (self && result == QDialog::Accepted)
            SnackbarUtil::showSuccess(self, QStringLiteral("Prix ajouté."));
    });
    dialog->open();
}

} // namespace zantiro

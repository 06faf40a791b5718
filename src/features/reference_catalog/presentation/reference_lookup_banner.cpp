/*
 * Shows the progress and outcome of a barcode lookup in the catalogue above a product form's
 * fields or wherever it is placed. The constructor builds a progress bar, a notice and a product
 * card once, and setState() then only changes their texts and visibility. Nothing is looked up or
 * filled in here: the state comes from the caller, and the card's button hands control back
 * through the onApply callback.
 */
#include "features/reference_catalog/presentation/public/reference_lookup_banner.h"

#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace zantiro {

namespace {

const QString kNotFound = QStringLiteral(
    "Ce code-barres n'est pas encore connu d'Zantiro. Vous pouvez créer le produit normalement.");
const QString kUnavailable = QStringLiteral("Le catalogue Zantiro n'est pas disponible pour le moment. Vous "
                                            "pouvez continuer à créer le produit manuellement.");

// Joins name and brand with a middle dot, so "Lait" and "Alpha" read "Lait · Alpha". The brand is
// tested after shownField(), so a missing brand, or one that comes out empty, leaves no dangling
// dot.
QString productText(const ReferenceProductModel& product)
{
    const QString brand = shownField(product.brandName.value_or(QString()));
    return brand.isEmpty() ? shownField(product.name)
                           : shownField(product.name) + QStringLiteral(" · ") + brand;
}

} // namespace

ReferenceLookupBanner::ReferenceLookupBanner(std::function<void()> onApply, QWidget* parent)
    : QWidget(parent)
    , m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("reference_lookup_banner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("reference_lookup_progress"));
    // Equal bounds of 0 put the bar in Qt's busy mode, which moves without a percentage, as the
    // length of a lookup is not known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("reference_lookup_notice"));
    m_notice->setWordWrap(true);
    AppTheme::applyTextStyle(m_notice, TextStyle::subtitle);

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("reference_lookup_card"));
    // Makes Qt paint the style sheet's background on this plain widget.
    m_card->setAttribute(Qt::WA_StyledBackground);
    const AppColors& colors = AppTheme::colors();
    setRole(m_card, Role::panel);
    setTone(m_card, Tone::success);
    auto* cardRow = new QHBoxLayout(m_card);
    cardRow->setContentsMargins(12, 10, 12, 10);
    auto* check = new QLabel(m_card);
    check->setPixmap(AppIcons::icon(AppIcon::check, colors.success).pixmap(24, 24));
    cardRow->addWidget(check, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Produit reconnu par Zantiro"), m_card);
    setRole(title, Role::sectionTitle);
    m_product = new QLabel(m_card);
    m_product->setObjectName(QStringLiteral("reference_lookup_product"));
    m_category = new QLabel(m_card);
    m_category->setObjectName(QStringLiteral("reference_lookup_category"));
    auto* note = new QLabel(
        QStringLiteral("Informations proposées par le catalogue Zantiro — vérifiez-les avant de confirmer."),
        m_card);
    note->setWordWrap(true);
    AppTheme::applyTextStyle(note, TextStyle::subtitle);
    m_apply = new QPushButton(QStringLiteral("Utiliser ces informations"), m_card);
    m_apply->setObjectName(QStringLiteral("reference_lookup_apply"));
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // The callback may be empty; the button then does nothing, where calling an empty
        // std::function would throw.
        if (m_onApply)
            m_onApply();
    });
    texts->addWidget(title);
    texts->addWidget(m_product);
    texts->addWidget(m_category);
    texts->addWidget(note);
    texts->addWidget(m_apply, 0, Qt::AlignLeft);
    cardRow->addLayout(texts, 1);

    column->addWidget(m_progress);
    column->addWidget(m_notice);
    column->addWidget(m_card);
    // Applies a default state at once, so the parts' visibility already follows the rules of
    // setState() before the caller reports anything.
    setState({});
}

// Can be called in any order of states, since each call sets the visibility of all three parts
// afresh. Loading shows the bar, notFound and unavailable share the notice, and found shows the
// card.
void ReferenceLookupBanner::setState(const ReferenceLookupState& state)
{
    using Kind = ReferenceLookupState::Kind;
    m_progress->setVisible(state.kind == Kind::loading);
    m_notice->setVisible(state.kind == Kind::notFound || state.kind == Kind::unavailable);
    // Any state other than notFound puts the unavailable text here, which goes unseen because the
    // line above hides the notice for the rest.
    m_notice->setText(state.kind == Kind::notFound ? kNotFound : kUnavailable);
    // The kind alone is not enough: the product is dereferenced below, so the card needs both.
    const bool found = state.kind == Kind::found && state.product;
    m_card->setVisible(found);
    if (found) {
        m_product->setText(productText(*state.product));
        // A product without a category hides the row rather than leaving an empty line in the
        // card.
        m_category->setVisible(state.product->category.has_value());
        m_category->setText(state.product->category ? state.product->category->name : QString());
    }
    // Comes last, so the banner appears with its parts already set; idle and ineligible hide it
    // whole.
    setVisible(state.kind != Kind::idle && state.kind != Kind::ineligible);
}

} // namespace zantiro

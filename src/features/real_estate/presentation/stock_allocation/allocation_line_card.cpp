/*
 * Builds one material line's card and keeps its state in m_line, the chosen material and the
 * quantity text. A pick in the popup or a call from outside goes through setMaterial, while typing
 * arrives through the quantity field's textChanged. Both store into m_line first, then refresh the
 * stock line with showStock and emit changed, so a listener finds the new values in line().
 * setStock replaces only the chosen material's stock and refreshes the same line without emitting
 * changed.
 */
#include "features/real_estate/presentation/stock_allocation/allocation_line_card.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/number_field.h"
#include "common/widgets/picker/picker_keys.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/util/joined_fields.h"
#include "features/articles/public/article_controller.h" // GetArticlesUseCase
#include "features/articles/public/providers.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <chrono>

namespace zantiro {

using namespace real_estate_ui;

namespace {

constexpr int kSearchSize = 30;

// " kg" after a quantity when the material has a unit.
QString unitSuffix(const Article& article)
{
    // A unit made only of spaces counts as none, so no stray blank follows the quantity.
    const QString unit = article.productUnit.value_or(QString()).trimmed();
    return unit.isEmpty() ? QString() : QStringLiteral(" ") + unit;
}

std::optional<PickerRowNote> stockNote(const Article& article)
{
    // An unknown stock gets no note at all, which keeps it apart from a stock of 0, shown in red.
    if (!article.quantity)
        return std::nullopt;
    return PickerRowNote { QStringLiteral("Disponible : ") + realEstateQuantity(*article.quantity)
            + unitSuffix(article),
        *article.quantity > 0 ? kGreen : kRed };
}

} // namespace

AllocationLineCard::AllocationLineCard(ProviderContainer& container, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("allocationLineCard"));
    setFrameShape(QFrame::StyledPanel);

    // Asked at each opening with the box's text, then a second after the last key; a blank text
    // asks without a filter.
    SearchablePicker<Article>::Params params;
    // The closure shares ownership of the use case, so it stays alive as long as the picker can
    // still search.
    std::shared_ptr<GetArticlesUseCase> articles = container.read(getArticlesUseCaseProvider);
    params.load = [articles](QString query) -> QCoro::Task<QList<Article>> {
        std::optional<ArticleFilterRequest> filter;
        if (!query.isEmpty()) {
            filter.emplace();
            filter->name = query;
            filter->stockStatus = StockStatusFilter::all;
        }
        // The captured pointer is last used here, before the co_await: a lambda coroutine's
        // captures live in the closure, not in the coroutine's frame. Only the first kSearchSize
        // matches are asked for, so a material beyond them is reached by typing more of its name.
        QCoro::Task<PaginatedResponse<Article>> pending = articles->searchArticles(filter, 0, kSearchSize);
        co_return (co_await pending).content;
    };
    params.label = &AllocationLineCard::materialLabel;
    params.idOf = [](const Article& a) { return QVariant::fromValue(a.id.value_or(0)); };
    params.note = &stockNote;
    params.options = { .placeholder = QStringLiteral("Matériau"),
        .searchHint = QStringLiteral("Rechercher un matériau par nom..."),
        .debounce = std::chrono::seconds(1),
        .maxPopupHeight = 360,
        .scheduler = container.read(schedulerProvider) };
    m_picker = new SearchablePicker<Article>(std::move(params));
    m_picker->setObjectName(QStringLiteral("materialPicker"));
    m_picker->display()->setAccessibleName(QStringLiteral("Matériau"));
    new PickerKeys(m_picker, PickerKeys::Typing::opensPopup);
    // The pick takes the same path as an outside call to setMaterial, then the cursor moves on to
    // the quantity.
    connect(m_picker, &SearchablePickerBase::picked, this, [this] {
        setMaterial(m_picker->selected());
        quantityField()->setFocus(Qt::OtherFocusReason);
    });
    auto* materialLabel = new QLabel(QStringLiteral("Matériau"));
    materialLabel->setBuddy(m_picker->display());
    keepAlignedToLayout(materialLabel, Qt::AlignLeft);
    auto* materialColumn = new QVBoxLayout;
    materialColumn->setSpacing(4);
    materialColumn->addWidget(materialLabel);
    materialColumn->addWidget(m_picker);

    m_quantity = new NumberField({ .label = QStringLiteral("Quantité"), .isDecimal = true, .decimals = 3 });
    // quantityReading takes its rule from this input, so the field and the reading share one
    // setting.
    m_quantity->amountInput()->setRule({ .decimals = 3, .kind = AmountKind::quantity });
    m_quantity->lineEdit()->setObjectName(QStringLiteral("quantity"));
    m_quantity->lineEdit()->setAccessibleName(QStringLiteral("Quantité"));
    // Set before textChanged is connected below, so the starting "1" does not emit changed while
    // the card is being built.
    m_quantity->lineEdit()->setText(m_line.quantityText);
    // Room for a quantity and its unit on a narrow window.
    m_quantity->setMinimumWidth(130);
    connect(m_quantity->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        m_line.quantityText = text;
        showStock();
        emit changed();
    });

    m_remove = new QToolButton;
    m_remove->setObjectName(QStringLiteral("removeLine"));
    m_remove->setAutoRaise(true);
    m_remove->setIcon(kit::icon(QStringLiteral("delete_outline"), kRed));
    m_remove->setToolTip(QStringLiteral("Retirer ce matériau"));
    m_remove->setAccessibleName(QStringLiteral("Retirer ce matériau"));
    m_remove->hide();
    // The card only passes the request on; taking it out of the page is up to whoever listens.
    connect(m_remove, &QToolButton::clicked, this, &AllocationLineCard::removeRequested);

    m_stock = new QLabel;
    m_stock->setObjectName(QStringLiteral("stockLine"));
    m_stock->setWordWrap(true);
    m_stock->hide();
    keepAlignedToLayout(m_stock, Qt::AlignLeft);

    auto* row = new QHBoxLayout;
    row->addLayout(materialColumn, 3);
    row->addWidget(m_quantity, 1);
    row->addWidget(m_remove, 0, Qt::AlignBottom);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->addLayout(row);
    column->addWidget(m_stock);
    // Set after the layouts have made the fields children of this card, because Qt needs both
    // widgets of a tab pair in the same window.
    setTabOrder(m_picker->display(), m_quantity->lineEdit());
    setTabOrder(m_quantity->lineEdit(), m_remove);
}

AllocationLineCard::~AllocationLineCard() = default;

QString AllocationLineCard::materialLabel(const Article& article)
{
    return shownField(article.name) + QStringLiteral(" (") + shownField(article.code) + QStringLiteral(")");
}

QLineEdit* AllocationLineCard::quantityField() const { return m_quantity->lineEdit(); }

AmountReading AllocationLineCard::quantityReading() const
{
    return readAmount(m_line.quantityText, m_quantity->amountInput()->rule());
}

void AllocationLineCard::setRemovable(bool removable) { m_remove->setVisible(removable); }

// An empty material clears the choice: the unit suffix goes blank, the stock line hides and
// changed is still emitted.
void AllocationLineCard::setMaterial(std::optional<Article> material)
{
    // Stored first because material is moved from here; the lines below and showStock read m_line
    // instead.
    m_line.material = std::move(material);
    m_picker->setSelected(m_line.material);
    m_quantity->setSuffixText(m_line.material ? m_line.material->productUnit.value_or(QString()) : QString());
    showStock();
    emit changed();
}

void AllocationLineCard::setStock(std::optional<double> stock)
{
    // The stock is kept inside the material, so without one there is nowhere to put it.
    if (!m_line.material)
        return;
    m_line.material->quantity = stock;
    showStock();
}

void AllocationLineCard::showStock()
{
    // Unknown both when no material is chosen and when the material carries no quantity. Past the
    // check below a material is therefore certain, and m_line.material can be dereferenced for its
    // unit.
    const std::optional<double> stock = m_line.material ? m_line.material->quantity : std::nullopt;
    m_stock->setVisible(stock.has_value());
    if (!stock)
        return;
    const std::optional<double> asked = parseAmountOrNull(m_line.quantityText);
    // Strictly greater: with a stock of 5, asking for 8 warns and asking for 5 does not. Text that
    // gives no number shows the plain stock.
    const bool over = asked && *asked > *stock;
    m_stock->setProperty("warning", over);
    m_stock->setText(over ? QStringLiteral("Attention : quantité demandée supérieure au stock disponible (")
                + realEstateQuantity(*stock) + QStringLiteral(").")
                          : QStringLiteral("Stock disponible : ") + realEstateQuantity(*stock)
                + unitSuffix(*m_line.material));
    setInk(m_stock, over ? kRed : kGrey);
}

} // namespace zantiro

/*
 * Edits one return line in place and draws the headings that sit above such lines. The tile's
 * m_line is the truth: typed text is parsed into it, the total is computed from it, and changed
 * then tells the owner to read line() again. A chosen article takes a longer path, because its
 * purchase price is fetched before anything is written to the line. Switching between row and card
 * moves the same widgets, and ReturnLineColumns keeps rows and headings aligned.
 */
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_line_tile.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/snackbar_util.h"
#include "core/network/failure_words.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/product_details.h"
#include "features/purchase/domain/return_order/return_order_editing.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/article_completion_field.h"
#include "features/purchase/presentation/purchase_widgets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include <array>

namespace zantiro {

namespace {

using purchase_widgets::caption;
using purchase_widgets::money;

// The text goes in before the input rule is attached and before the constructor connects
// textChanged, so filling a field does not count as an edit.
QLineEdit* numberField(const QString& name, const QString& label, const QString& text, const AmountRule& rule,
    bool editable, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setAccessibleName(label);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setReadOnly(!editable);
    if (editable)
        AmountInput::attach(field, rule);
    return field;
}

} // namespace

// Five columns have four gaps between them: 180 + 72 + 92 + 72 + 108 + 16 = 540. The delete button
// adds its own gap and width, 4 + 40, which makes 584.
int ReturnLineColumns::rowMinimumWidth(bool editable)
{
    int width = kArticleMin + kQuantity + kPrice + kRate + kTotal + 4 * kGap;
    if (editable)
        width += kGap + kDelete;
    return width;
}

// editable is settled for the tile's whole life: it decides the input rules, whether the article
// is enabled and whether a delete button exists. A return that changes between editable and
// read-only therefore needs new tiles. The article controller is held by reference and must
// outlive the tile.
ReturnLineTile::ReturnLineTile(
    ArticleController& articles, ReturnOrderLine line, bool editable, QWidget* parent)
    : QFrame(parent)
    , m_articles(articles)
    , m_line(std::move(line))
    , m_editable(editable)
{
    setObjectName(QStringLiteral("returnLineTile"));
    m_article = new ArticleCompletionField(articles, this);
    m_article->setObjectName(QStringLiteral("returnLineArticle"));
    m_article->setPlaceholderText(QStringLiteral("Article (réf/nom/code)"));
    m_article->setAccessibleName(QStringLiteral("Article (réf/nom/code)"));
    m_article->setMinimumWidth(ReturnLineColumns::kArticleMin);
    if (m_line.product)
        m_article->setText(ArticleCompletionField::label(*m_line.product));
    // setText leaves the cursor at the end, which would show the tail of a long label; from 0 its
    // start is visible.
    m_article->setCursorPosition(0);
    m_article->setEnabled(editable);
    connect(m_article, &ArticleCompletionField::articleChosen, this, &ReturnLineTile::takeArticle);

    // Shown as held: a loaded 2.5 or 7.5 stays what is counted and sent.
    m_quantity = numberField(QStringLiteral("returnLineQuantity"), QStringLiteral("Qté"),
        ReturnLineInput::heldNumber(m_line.quantity), ReturnLineInput::quantityRule(), editable, this);
    // The three decimals are for display. m_line keeps the loaded price unrounded until the user
    // edits the field.
    m_price = numberField(QStringLiteral("returnLinePrice"), QStringLiteral("PU HT"),
        fixedDecimals(m_line.unitCostHt, 3), ReturnLineInput::priceRule(), editable, this);
    m_rate = numberField(QStringLiteral("returnLineRate"), QStringLiteral("TVA %"),
        ReturnLineInput::heldNumber(m_line.tvaRate), ReturnLineInput::rateRule(), editable, this);
    // textChanged also fires for setText, not just for typing. m_line has to be written first,
    // because showTotal and the listeners of changed read the new value from it.
    connect(m_quantity, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_line.quantity = ReturnLineInput::quantity(text);
        showTotal();
        emit changed();
    });
    connect(m_price, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_line.unitCostHt = ReturnLineInput::price(text);
        showTotal();
        emit changed();
    });
    connect(m_rate, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_line.tvaRate = ReturnLineInput::rate(text);
        showTotal();
        emit changed();
    });

    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("returnLineTotal"));
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    if (editable) {
        m_delete = new QToolButton(this);
        m_delete->setObjectName(QStringLiteral("returnLineDelete"));
        m_delete->setIcon(MaterialIcons::icon(QStringLiteral("delete_outline"), AppTheme::colors().error));
        m_delete->setToolTip(QStringLiteral("Supprimer"));
        m_delete->setAccessibleName(QStringLiteral("Supprimer"));
        m_delete->setAutoRaise(true);
        m_delete->setFixedWidth(ReturnLineColumns::kDelete);
        connect(m_delete, &QToolButton::clicked, this, &ReturnLineTile::removeRequested);
    }
    // Same order as the numbers array in layOut, which pairs captions and fields by index.
    for (auto [field, text] : { std::pair { m_quantity, QStringLiteral("Qté") },
             std::pair { m_price, QStringLiteral("PU HT") }, std::pair { m_rate, QStringLiteral("TVA %") } })
        m_captions.append(caption(text, field, this));
    setTabOrder(m_article, m_quantity);
    setTabOrder(m_quantity, m_price);
    setTabOrder(m_price, m_rate);
    if (m_delete)
        setTabOrder(m_rate, m_delete);
    layOut();
    showTotal();
}

// The total is written again too, because its "Total : " prefix depends on the mode.
void ReturnLineTile::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    layOut();
    showTotal();
}

void ReturnLineTile::layOut()
{
    // The widgets stay; only their places change.
    delete layout();
    // Deleting the layout also deletes its nested layouts but leaves the widgets as children of
    // the tile. This order must match m_captions and the widths below.
    const std::array<QLineEdit*, 3> numbers { m_quantity, m_price, m_rate };
    for (QLabel* label : m_captions)
        label->setVisible(m_compact);
    if (m_compact) {
        setRole(this, Role::card);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(6);
        column->addWidget(m_article);
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            // Lifts the fixed width left by the row mode, so the three numbers share the card's
            // width equally.
            numbers[i]->setMinimumWidth(0);
            numbers[i]->setMaximumWidth(QWIDGETSIZE_MAX);
            auto* box = new QVBoxLayout;
            box->setSpacing(2);
            box->addWidget(m_captions[i]);
            box->addWidget(numbers[i]);
            row->addLayout(box, 1);
        }
        column->addLayout(row);
        auto* foot = new QHBoxLayout;
        m_total->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        m_total->setMinimumWidth(0);
        m_total->setMaximumWidth(QWIDGETSIZE_MAX);
        foot->addWidget(m_total, 1);
        if (m_delete)
            foot->addWidget(m_delete);
        column->addLayout(foot);
    } else {
        setRole(this, Role::none);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(ReturnLineColumns::kGap);
        // The article takes the spare width and the other columns stay fixed, which keeps them
        // under their headings at any window size.
        row->addWidget(m_article, 1);
        const std::array<int, 3> widths { ReturnLineColumns::kQuantity, ReturnLineColumns::kPrice,
            ReturnLineColumns::kRate };
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            numbers[i]->setFixedWidth(widths[i]);
            row->addWidget(numbers[i]);
        }
        m_total->setFixedWidth(ReturnLineColumns::kTotal);
        m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(m_total);
        if (m_delete)
            row->addWidget(m_delete);
    }
    // Makes the style resolve this frame again after its role changed, so the card look appears or
    // goes at once.
    style()->unpolish(this);
    style()->polish(this);
}

void ReturnLineTile::showTotal()
{
    const QString amount = money(ReturnLineMath::amountTtc(m_line));
    m_total->setText(m_compact ? QStringLiteral("Total : ") + amount : amount);
}

void ReturnLineTile::takeArticle(const Article& article)
{
    // Shared by both paths below and the one place where a chosen article reaches the line. The
    // article is captured by copy, because the fetched answer can arrive after the reference has
    // ended. Quantity and VAT rate are left as they are.
    const auto apply = [this, article](double price) {
        m_line.product = article;
        m_line.productId = article.id.value_or(0);
        m_line.unitCostHt = price;
        // Without the blocker, setText would run the price handler, which would replace the full
        // price with what the three-decimal text parses to and emit changed a second time.
        const QSignalBlocker quiet(m_price);
        m_price->setText(fixedDecimals(price, 3));
        showTotal();
        emit changed();
    };
    // Without an id there are no details to fetch, so the article is taken at once with product id
    // 0 and price 0.
    if (!article.id) {
        apply(0);
        return;
    }
    // The price comes from the fetched details and is 0 when they carry none, while the line's
    // product stays the article that was chosen. Until the answer arrives, m_line still holds the
    // former product and price.
    m_details.start(
        this, m_articles.findById(*article.id),
        [apply](const ProductDetails& details) { apply(details.article.defaultPurchasePriceHt.value_or(0)); },
        [this](const std::exception_ptr& error) { SnackbarUtil::showError(this, failureWords(error)); });
}

// Uses the same gap as the rows and, like them, no side margins; a difference in either would
// shift the headings off their columns.
ReturnLinesColumnHeader::ReturnLinesColumnHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("returnLinesColumnHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ReturnLineColumns::kGap);
    // A width of 0 marks the article column, which stretches from kArticleMin instead of being
    // fixed.
    const auto heading = [this](const QString& text, int width, Qt::Alignment alignment) {
        auto* label = new QLabel(text, this);
        setRole(label, Role::fieldLabel);
        label->setAlignment(alignment | Qt::AlignVCenter);
        if (width > 0)
            label->setFixedWidth(width);
        else
            label->setMinimumWidth(ReturnLineColumns::kArticleMin);
        return label;
    };
    row->addWidget(heading(QStringLiteral("Article"), 0, Qt::AlignLeading), 1);
    row->addWidget(heading(QStringLiteral("Qté"), ReturnLineColumns::kQuantity, Qt::AlignRight));
    row->addWidget(heading(QStringLiteral("PU HT"), ReturnLineColumns::kPrice, Qt::AlignRight));
    row->addWidget(heading(QStringLiteral("TVA %"), ReturnLineColumns::kRate, Qt::AlignRight));
    row->addWidget(heading(QStringLiteral("Total"), ReturnLineColumns::kTotal, Qt::AlignRight));
    // Holds the place of the delete buttons. Once hidden, the layout drops both its width and its
    // gap, just as a row without a button has neither.
    m_deleteColumn = new QWidget(this);
    m_deleteColumn->setFixedWidth(ReturnLineColumns::kDelete);
    row->addWidget(m_deleteColumn);
}

// Has to agree with the tiles' own editable flag, or the headings sit 44 pixels (40 + 4) off the
// columns.
void ReturnLinesColumnHeader::setEditable(bool editable) { m_deleteColumn->setVisible(editable); }

} // namespace zantiro

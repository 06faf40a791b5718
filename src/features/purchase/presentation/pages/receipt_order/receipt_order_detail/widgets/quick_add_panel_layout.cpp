// The two arrangements of the quick-add panel and its keys: the desktop row and the compact form
// hold the same fields, moved from one to the other when the window crosses 1024 pixels.
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/sideways_row.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/clock.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_inline_results.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace zantiro {

namespace {

const QString kDesktopArticleLabel = QStringLiteral("Article (réf/nom/code-barres)…");
const QString kCompactArticleLabel = QStringLiteral("Article (réf / nom / code-barres)…");
constexpr int kRowPadding = 12;
// Above and below the fields: with the row's edge, the row and its scroll bar fit the pinned
// header's 92 pixels.
constexpr int kRowPaddingV = 7;
// The fixed widths must add up to kFixedCellsWidth: 24 of padding, 4 and 8 of gaps, 760 for the
// nine cells and 140 for the button make 936. At the least row width of 1156 this leaves the
// article 220. A change to one of them needs the same change to the total in the header.
constexpr int kArticleGap = 4;
constexpr int kButtonGap = 8;
constexpr int kButtonCellWidth = 140;
constexpr int kCompactGap = 10;
constexpr int kCompactButtonGap = 12;
// Stands in for the panel's height while it has no usable one.
constexpr int kUnboundedHeight = 680;
constexpr int kResultsMargin = 330;
constexpr int kResultsMin = 160;
constexpr int kResultsMax = 360;

// What the fields take: a quantity of three decimals at most, whole pieces, a price, rates in
// percent. Above 999999 the add bounds the value: the field does not refuse it.
constexpr AmountRule kQuantityRule { .decimals = 3, .kind = AmountKind::quantity };
constexpr AmountRule kPiecesRule { .decimals = 0, .kind = AmountKind::quantity };
constexpr AmountRule kPriceRule { .decimals = 3 };
constexpr AmountRule kRateRule { .decimals = 3, .maximum = 100, .kind = AmountKind::rate };

// The row's widths of the fields after the article's, in the row's order.
constexpr int kCellWidths[] = { 72, 72, 92, 72, 72, 72, 92, 108, 108 };

// The cell is what the layouts move about; the caption and the edit are kept apart so that they
// can be changed without searching the cell again.
struct Field {
    QWidget* cell;
    QLabel* caption;
    QLineEdit* edit;
};

// The object name is set on the edit, not on the cell around it.
Field labelledEdit(const QString& label, const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    edit->setFixedHeight(PurchaseQuickAddPanel::kFieldHeight);
    setRole(edit, Role::denseField);
    QWidget* cell = labelledField(label, edit, parent);
    auto* caption = cell->findChild<QLabel*>();
    // The dense row's fields stand 2 px in: the captions follow their edge.
    caption->setIndent(4);
    return { cell, caption, edit };
}

// Undoes setFixedWidth(), which sets both the minimum and the maximum; freeing only one would
// still hold the cell at or beyond its width in the desktop row.
void setLooseWidth(QWidget* widget)
{
    widget->setMinimumWidth(0);
    widget->setMaximumWidth(QWIDGETSIZE_MAX);
}

} // namespace

// Makes each field once, for both arrangements. The order in which the cells enter m_cells is a
// contract: arrange() finds them by index, with the article at 0 and the others from 1 to 9.
void PurchaseQuickAddPanel::buildFields()
{
    const Field article = labelledEdit(kDesktopArticleLabel, "quickArticle", this);
    m_articleCell = article.cell;
    m_articleCaption = article.caption;
    m_article = article.edit;
    m_article->addAction(
        AppIcons::icon(AppIcon::search, AppTheme::colors().textSecondary), QLineEdit::LeadingPosition);
    m_article->setInputMethodHints(Qt::ImhNoPredictiveText);
    keepAlignedToLayout(m_article, Qt::AlignLeft | Qt::AlignVCenter);
    m_clear = m_article->addAction(
        AppIcons::icon(AppIcon::close, AppTheme::colors().textSecondary), QLineEdit::TrailingPosition);
    m_clear->setToolTip(QStringLiteral("Effacer"));
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, [this] {
        if (!m_readOnly)
            reset();
    });
    m_cells = { m_articleCell };

    // The order of this table must match kCellWidths and the indexes used for the compact grid; a
    // row moved here would take another field's width and place. Each entry points to the member
    // that receives the edit.
    const struct {
        const char* label;
        const char* name;
        QLineEdit** edit;
    } fields[] = {
        { "Qté", "quickQuantity", &m_quantity },
        { "Pièces", "quickPieces", &m_pieces },
        { "PU HT", "quickPriceHt", &m_price },
        { "TVA %", "quickTva", &m_tva },
        { "TPF %", "quickTpf", &m_fodec },
        { "Rem %", "quickDiscount", &m_discount },
        { "PU TTC", "quickUnitTtc", &m_unitTtc },
        { "Total HT", "quickTotalHt", &m_totalHt },
        { "Total TTC", "quickTotalTtc", &m_totalTtc },
    };
    for (const auto& f : fields) {
        const Field field = labelledEdit(QString::fromUtf8(f.label), f.name, this);
        *f.edit = field.edit;
        keepAlignedToLayout(field.edit, Qt::AlignRight | Qt::AlignVCenter);
        m_cells.append(field.cell);
    }
    // The computed ones read as figures, not inputs.
    for (QLineEdit* computed : { m_unitTtc, m_totalHt, m_totalTtc }) {
        // Read-only stops typing and NoFocus keeps Tab and clicks from stopping here, so the
        // keyboard goes only through the fields that take input.
        computed->setReadOnly(true);
        computed->setFocusPolicy(Qt::NoFocus);
        setRole(computed, Role::figureField);
    }
    AmountInput::attach(m_quantity, kQuantityRule);
    AmountInput::attach(m_pieces, kPiecesRule);
    AmountInput::attach(m_price, kPriceRule);
    for (QLineEdit* rate : { m_tva, m_fodec, m_discount })
        AmountInput::attach(rate, kRateRule);
    m_quantity->setText(QStringLiteral("1"));
    m_pieces->setText(QStringLiteral("1"));
    for (QLineEdit* field : { m_price, m_tva, m_fodec, m_discount })
        field->setText(QStringLiteral("0"));

    m_buttonCell = new QWidget(this);
    auto* buttonColumn = new QVBoxLayout(m_buttonCell);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the button to the bottom of its cell, level with the edits rather than
    // with their captions.
    buttonColumn->addStretch(1);
    m_add = new QPushButton(
        AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary), QStringLiteral("Ajouter"), m_buttonCell);
    m_add->setObjectName(QStringLiteral("quickAdd"));
    m_add->setFixedHeight(kFieldHeight);
    setRole(m_add, Role::denseButton);
    buttonColumn->addWidget(m_add, 0, Qt::AlignRight);

    // textEdited fires for the operator's typing but not for setText(), so showing a chosen
    // article or resetting the fields starts no new search.
    connect(m_article, &QLineEdit::textEdited, this, &PurchaseQuickAddPanel::articleEdited);
    for (QLineEdit* edit : { m_quantity, m_pieces, m_price, m_tva, m_fodec, m_discount }) {
        connect(edit, &QLineEdit::textEdited, this, [this] { recalc(false); });
        // The filter catches Enter, which these fields handle differently from one another.
        edit->installEventFilter(this);
    }
    m_article->installEventFilter(this);
    connect(m_add, &QPushButton::clicked, this, &PurchaseQuickAddPanel::quickAdd);
}

// Builds both containers and fills the desktop one first. The real choice waits for showEvent(),
// when the window's width can be read.
void PurchaseQuickAddPanel::buildArrangements()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_row = new QFrame;
    m_row->setObjectName(QStringLiteral("quickAddRow"));
    setRole(m_row, Role::panel);
    m_rowScroll = new SidewaysRow(m_row, this);
    m_rowScroll->setObjectName(QStringLiteral("quickAddRowScroll"));
    m_rowScroll->setFocusPolicy(Qt::NoFocus);
    m_rowScroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_rowScroll);

    m_compact = new QWidget(this);
    m_compact->setObjectName(QStringLiteral("quickAddCompact"));
    m_inline = new QuickAddInlineResults(m_compact);
    connect(m_inline, &QuickAddInlineResults::rowTapped, this, &PurchaseQuickAddPanel::inlineRowTapped);
    m_compactCard = new QFrame(m_compact);
    m_compactCard->setObjectName(QStringLiteral("quickAddCompactCard"));
    setRole(m_compactCard, Role::panel);
    outer->addWidget(m_compact, 1);
    m_compact->hide();
    arrange(true);
}

// Moves the shared cells into the row or the form. Calling it again with the same arrangement does
// nothing, so each window resize may call it.
void PurchaseQuickAddPanel::arrange(bool desktop)
{
    // m_desktop starts as true, so without m_arranged the first call, arrange(true), would return
    // before laying anything out.
    if (m_arranged && desktop == m_desktop)
        return;
    m_arranged = true;
    m_desktop = desktop;
    // Cancelled with the arrangement it was typed in: a pause in one form opens nothing in the other.
    m_entry->cancelPause();
    // Layouts go, the fields stay: they change hands with their text.
    delete m_row->layout();
    // A widget holds one layout at a time, so the old one must go before a new one is set.
    // Deleting a layout leaves its widgets alive; on the first call these pointers are null and
    // the delete does nothing.
    delete m_compact->layout();
    delete m_compactCard->layout();
    m_articleCaption->setText(desktop ? kDesktopArticleLabel : kCompactArticleLabel);
    // Right-aligned, the button keeps its own width; with no alignment it fills the whole width of
    // the compact card.
    m_buttonCell->layout()->setAlignment(m_add, desktop ? Qt::AlignRight : Qt::Alignment());

    if (desktop) {
        auto* row = new QHBoxLayout(m_row);
        row->setContentsMargins(kRowPadding, kRowPaddingV, kRowPadding, kRowPaddingV);
        row->setSpacing(0);
        row->addWidget(m_articleCell);
        row->addSpacing(kArticleGap);
        // Starts at 1 because the article's cell has no entry in kCellWidths, hence i - 1; its
        // width is set by sizeDesktopRow().
        for (int i = 1; i < m_cells.size(); ++i) {
            m_cells.at(i)->setFixedWidth(kCellWidths[i - 1]);
            row->addWidget(m_cells.at(i));
        }
        row->addSpacing(kButtonGap);
        m_buttonCell->setFixedWidth(kButtonCellWidth);
        row->addWidget(m_buttonCell);
        m_compact->hide();
        m_rowScroll->show();
        sizeDesktopRow();
    } else {
        // The desktop row gave the cells fixed widths; they must be freed before the form can
        // stretch them.
        for (QWidget* cell : std::as_const(m_cells))
            setLooseWidth(cell);
        setLooseWidth(m_buttonCell);
        auto* column = new QVBoxLayout(m_compact);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kCompactGap);
        column->addWidget(m_articleCell);
        column->addWidget(m_inline);
        column->addWidget(m_compactCard);
        column->addStretch(1);
        auto* card = new QVBoxLayout(m_compactCard);
        card->setContentsMargins(12, 12, 12, 12);
        card->setSpacing(kCompactButtonGap);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(kCompactGap);
        grid->setVerticalSpacing(kCompactGap);
        // Two by two: quantity and pieces, price and discount, VAT and FODEC, the computed ones.
        const int order[] = { 1, 2, 3, 6, 4, 5, 7, 8 };
        // Fills two columns from left to right: i = 3 takes cell 6, the discount, and puts it in
        // row 1, column 1, beside the price.
        for (int i = 0; i < 8; ++i)
            grid->addWidget(m_cells.at(order[i]), i / 2, i % 2);
        // The ninth figure, the total with taxes, has no partner and spans both columns of the
        // last row.
        grid->addWidget(m_cells.at(9), 4, 0, 1, 2);
        card->addLayout(grid);
        card->addWidget(m_buttonCell);
        m_rowScroll->hide();
        m_compact->show();
        sizeInlineResults();
    }
    // The clear button belongs to the compact form alone, so a change of arrangement must show or
    // hide it.
    refreshClearAction();
    updateGeometry();
}

// The article's cell takes whatever the fixed cells leave. A panel 1400 wide gives it 464; one
// 1000 wide keeps the row at 1156 with 220 for the article, and the row is then wider than the
// space available.
void PurchaseQuickAddPanel::sizeDesktopRow()
{
    if (!m_desktop)
        return;
    const int available = width();
    const int rowWidth = std::max(available, kRowMinWidth);
    m_rowScroll->fit(m_articleCell, rowWidth - kFixedCellsWidth, rowWidth, available);
}

// The results box takes the height left by the rest of the form, within bounds: a panel 600 high
// gives 270, one 450 high gives 160 instead of 120, and one 800 high gives 360 instead of 470.
void PurchaseQuickAddPanel::sizeInlineResults()
{
    if (m_desktop)
        return;
    const int available = height() > 0 && height() < QWIDGETSIZE_MAX ? height() : kUnboundedHeight;
    m_inline->setFixedHeight(std::clamp(available - kResultsMargin, kResultsMin, kResultsMax));
}

// Not tied to a signal of the field, so code that changes the text, the arrangement or the
// read-only state must call it afterwards.
void PurchaseQuickAddPanel::refreshClearAction()
{
    m_clear->setVisible(!m_desktop && !m_readOnly && !m_article->text().isEmpty());
}

// Watches the top-level window the panel now sits in. If the panel has moved to another window,
// the filter leaves the old one first, or that window's resizes would still switch the
// arrangement. m_window is a QPointer and reads null if the old window is gone.
void PurchaseQuickAddPanel::followWindow()
{
    QWidget* window = this->window();
    if (window != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        m_window->installEventFilter(this);
    }
    // The window's width decides, not the panel's, which may be smaller inside a page with margins
    // or side panes.
    arrange(window->width() >= kDesktopFrom);
}

void PurchaseQuickAddPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    followWindow();
}

void PurchaseQuickAddPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Each of the two returns at once unless its own arrangement is the current one, so both can
    // be called here.
    sizeDesktopRow();
    sizeInlineResults();
}

bool PurchaseQuickAddPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Returns false so that the window still handles its own resize; the panel only looks on.
    if (watched == m_window && event->type() == QEvent::Resize) {
        arrange(static_cast<QResizeEvent*>(event)->size().width() >= kDesktopFrom);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Both keys count: Key_Return is the main one and Key_Enter the keypad's.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QFrame::eventFilter(watched, event);
    if (watched == m_article) {
        articleEntered();
        // Returning true consumes the key, so it does not also reach the field or a default button
        // around it.
        return true;
    }
    if (watched == m_quantity) {
        // Normalises before adding, so that request() reads the bounded quantity and pieces from
        // the fields.
        recalc(true);
        quickAdd();
        return true;
    }
    // Enter here only tidies the values and refreshes the totals; it adds no line.
    if (watched == m_pieces) {
        recalc(true);
        return true;
    }
    // In the price and rate fields Enter keeps its ordinary handling.
    return QFrame::eventFilter(watched, event);
}

} // namespace zantiro

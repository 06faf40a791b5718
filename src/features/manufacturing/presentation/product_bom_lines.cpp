/*
 * Provides the component parts of a bill editor: a quick-add panel, a row per line, the titles
 * above and a totals bar with the cancel and save buttons. In the panel, typing drops the current
 * pick and, after a delay, runs a search that fills the result list; choosing a result reports it
 * through onPick and moves on to the quantity, and adding calls onAdd. m_searching, m_messageText
 * and m_found hold the search state, and showResults() draws from them, so it has to follow a
 * change to them. The owner keeps the lines and the pick.
 */
#include "features/manufacturing/presentation/product_bom_lines.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/picker/search_results_keys.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/manufacturing/presentation/mfg_form_parts.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace zantiro {

namespace {

// Callers connect their own signals after this returns, so the starting text reaches none of their
// handlers.
QLineEdit* quantityEdit(const QString& text, const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AmountInput::attach(edit, kMfgQuantityRule);
    edit->setText(text);
    return edit;
}

QLineEdit* lockedUnit(const QString& text, const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1StringView(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    setFieldState(edit, FieldState::locked);
    edit->addAction(MaterialIcons::icon(QStringLiteral("lock"), AppTheme::colors().mutedText),
        QLineEdit::TrailingPosition);
    return edit;
}

} // namespace

// A reference "R-10" and a name "Vis" give "R-10 - Vis"; a missing part takes its separator with
// it, so a name alone gives "Vis". With nothing to show the result is empty, and showResults()
// then falls back to the id.
QString ProductBomQuickAddPanel::articleLabel(const Article& article)
{
    QStringList parts;
    const QString first = (article.reference.isEmpty() ? article.code : article.reference).trimmed();
    if (!first.isEmpty())
        parts.append(first);
    if (!article.name.trimmed().isEmpty())
        parts.append(article.name.trimmed());
    return parts.join(QStringLiteral(" - "));
}

ProductBomQuickAddPanel::ProductBomQuickAddPanel(
    ProviderContainer& container, Scheduler& scheduler, Callbacks callbacks, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_scheduler(scheduler)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("bomQuickAddPanel"));
    setRole(this, Role::card);

    m_searchColumn = new QWidget(this);
    auto* column = new QVBoxLayout(m_searchColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_search = new QLineEdit(m_searchColumn);
    m_search->setObjectName(QStringLiteral("bomQuickSearch"));
    m_search->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    column->addWidget(labelledField(QStringLiteral("Ajouter composant"), m_search, m_searchColumn));
    m_progress = new QProgressBar(m_searchColumn);
    // A minimum and maximum of 0 make the bar a busy indicator, as the length of a search is not
    // known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->hide();
    column->addWidget(m_progress);
    m_message = new QLabel(m_searchColumn);
    m_message->setObjectName(QStringLiteral("bomQuickMessage"));
    setRole(m_message, Role::muted);
    m_message->hide();
    column->addWidget(m_message);
    m_results = new QListWidget(m_searchColumn);
    m_results->setObjectName(QStringLiteral("bomQuickResults"));
    m_results->setMaximumHeight(220);
    setRole(m_results, Role::itemList); // ruled rows, the keys' highlight plain (SearchResultsKeys)
    m_results->hide();
    column->addWidget(m_results);

    m_quantity = quantityEdit(QStringLiteral("1"), "bomQuickQuantity", this);
    m_quantityCell = labelledField(QStringLiteral("Qté"), m_quantity, this);
    m_unit = lockedUnit(QStringLiteral("PIECE"), "bomQuickUnit", this);
    m_unitCell = labelledField(QStringLiteral("Unité"), m_unit, this);
    m_add = new QPushButton(
        AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary), QStringLiteral("Ajouter"), this);
    m_add->setObjectName(QStringLiteral("bomQuickAdd"));
    m_add->setFixedHeight(48);

    // textEdited fires for the user's typing only. With textChanged, the setText() in
    // selectResult() would come back here, drop the pick just made and search for its label.
    connect(m_search, &QLineEdit::textEdited, this, &ProductBomQuickAddPanel::edited);
    // Return searches at once; cancelling the waiting call keeps the same text from being searched
    // again when the delay ends.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_wait)
            m_wait->cancel();
        search(m_search->text());
    });
    SearchResultsKeys::attach(m_search, m_results, [this](int row) { selectResult(row); });
    // Keys activate a row and a click reports itemClicked, and some styles send both for one
    // click. selectResult() refuses the second, because the first has emptied m_found.
    connect(m_results, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { selectResult(m_results->row(item)); });
    connect(m_results, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { selectResult(m_results->row(item)); });
    connect(m_quantity, &QLineEdit::returnPressed, this, &ProductBomQuickAddPanel::handleAdd);
    connect(m_add, &QPushButton::clicked, this, &ProductBomQuickAddPanel::handleAdd);
    setTabOrder(m_search, m_results);
    setTabOrder(m_results, m_quantity);
    setTabOrder(m_quantity, m_add);
    arrange();
}

ProductBomQuickAddPanel::~ProductBomQuickAddPanel()
{
    // The waiting call's lambda uses this panel, so it is cancelled before the panel goes.
    if (m_wait)
        m_wait->cancel();
}

// One row from 900 pixels; narrower, the search, then quantity and unit, then the button.
void ProductBomQuickAddPanel::arrange()
{
    const bool wide = width() >= kWideRow;
    // m_wide starts true, so its value alone could skip the first layout; the layout() test makes
    // sure one is built even when the panel starts wide.
    if (layout() && wide == m_wide)
        return;
    m_wide = wide;
    delete layout();
    if (wide) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(8);
        row->addWidget(m_searchColumn, 1, Qt::AlignTop);
        // setFixedWidth() sets both the minimum and the maximum, which is why the narrow branch
        // resets the two.
        m_quantityCell->setFixedWidth(90);
        m_unitCell->setFixedWidth(110);
        row->addWidget(m_quantityCell, 0, Qt::AlignTop);
        row->addWidget(m_unitCell, 0, Qt::AlignTop);
        m_add->setMinimumWidth(120);
        row->addWidget(m_add, 0, Qt::AlignTop);
    } else {
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(12, 12, 12, 12);
        grid->setSpacing(8);
        grid->addWidget(m_searchColumn, 0, 0, 1, 2);
        m_quantityCell->setMinimumWidth(0);
        m_quantityCell->setMaximumWidth(QWIDGETSIZE_MAX);
        m_unitCell->setMinimumWidth(0);
        m_unitCell->setMaximumWidth(QWIDGETSIZE_MAX);
        grid->addWidget(m_quantityCell, 1, 0);
        grid->addWidget(m_unitCell, 1, 1);
        grid->addWidget(m_add, 2, 0, 1, 2);
    }
}

void ProductBomQuickAddPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    arrange();
}

void ProductBomQuickAddPanel::edited(const QString& text)
{
    // Edited text no longer names the chosen article, so the owner is told there is no pick.
    if (m_callbacks.onPick)
        m_callbacks.onPick(std::nullopt);
    if (m_wait)
        m_wait->cancel();
    // Each edit restarts the delay: three keys typed 100 ms apart drop the pick three times but
    // start one search, 220 ms after the last.
    m_wait = m_scheduler.schedule(kSearchDelay, this, [this, text] { search(text); });
}

void ProductBomQuickAddPanel::search(const QString& text)
{
    const QString query = text.trimmed();
    // A blank field is the resting state, not a search: the request in flight is cancelled too, so
    // that its answer does not fill the list under an empty field.
    if (query.isEmpty()) {
        m_searches.cancel();
        m_found.clear();
        m_messageText.clear();
        m_searching = false;
        showResults();
        return;
    }
    m_searching = true;
    m_messageText.clear();
    showResults();
    ArticleController* articles = m_container.notifier(articleControllerProvider);
    m_searches.start(
        this, articles->searchByReferenceOrName(query, kSearchSize),
        [this](const PaginatedResponse<Article>& page) {
            m_found = page.content;
            m_searching = false;
            m_messageText = m_found.isEmpty() ? QStringLiteral("Aucun composant trouvé") : QString();
            showResults();
        },
        [this](const std::exception_ptr&) {
            m_found.clear();
            m_searching = false;
            m_messageText = QStringLiteral("Erreur recherche composant");
            showResults();
        });
}

// Shows at most one of three things: the progress bar while searching, else the message if there
// is one, else the results. Without a search, a message or a result, all three are hidden.
void ProductBomQuickAddPanel::showResults()
{
    m_progress->setVisible(m_searching);
    m_message->setVisible(!m_searching && !m_messageText.isEmpty());
    m_message->setText(m_messageText);
    m_results->clear();
    const bool list = !m_searching && m_messageText.isEmpty() && !m_found.isEmpty();
    m_results->setVisible(list);
    if (!list)
        return;
    // One item per article, in the order of m_found: selectResult() uses the row number as an
    // index into it, so skipping or sorting here would pick the wrong article.
    for (const Article& article : std::as_const(m_found)) {
        QString title = articleLabel(article);
        if (title.isEmpty())
            title = QStringLiteral("Article #") + QString::number(article.id.value_or(0));
        // Reference "R-10", code "C1" and name "Vis" give two text lines, "R-10 - Vis" and "Code:
        // C1"; an article with nothing but the id 7 gives "Article #7".
        QString text = title;
        if (!article.code.trimmed().isEmpty())
            text += QStringLiteral("\nCode: ") + article.code;
        auto* item = new QListWidgetItem(text, m_results);
        item->setIcon(AppIcons::icon(isRightToLeft() ? AppIcon::chevronLeft : AppIcon::chevronRight,
            AppTheme::colors().textSecondary));
    }
}

void ProductBomQuickAddPanel::selectResult(int row)
{
    if (row < 0 || row >= m_found.size())
        return;
    // A copy, not a reference: m_found is cleared below while the article's unit is still needed.
    const Article article = m_found.at(row);
    BomProductPick pick;
    pick.id = article.id.value_or(0);
    pick.label = articleLabel(article);
    pick.unit = article.productUnit;
    if (m_callbacks.onPick)
        m_callbacks.onPick(pick);
    m_search->setText(pick.label);
    m_found.clear();
    m_messageText.clear();
    showResults();
    // The starting PIECE counts as not yet chosen, so an article's "KG" replaces it; another unit
    // already in the field stays, and an article without a unit changes nothing.
    const QString unit = m_unit->text().trimmed();
    if ((unit.isEmpty() || unit == QLatin1StringView("PIECE")) && article.productUnit
        && !article.productUnit->trimmed().isEmpty())
        m_unit->setText(*article.productUnit);
    m_quantity->setFocus(Qt::OtherFocusReason);
    m_quantity->selectAll();
}

// Stops both a search still waiting and one already sent, since either could refill the list
// afterwards. QLineEdit::clear() does not emit textEdited, so the owner's pick is not touched
// here.
void ProductBomQuickAddPanel::clearSearch()
{
    if (m_wait)
        m_wait->cancel();
    m_searches.cancel();
    m_search->clear();
    m_found.clear();
    m_messageText.clear();
    m_searching = false;
    showResults();
}

void ProductBomQuickAddPanel::handleAdd()
{
    // Asked before onAdd, because the owner may drop its pick while adding. onAdd runs even
    // without a pick; the search text and results then stay as they are.
    const bool chosen = m_callbacks.hasPick && m_callbacks.hasPick();
    if (m_callbacks.onAdd)
        m_callbacks.onAdd();
    if (!chosen)
        return;
    clearSearch();
    // After the rows the add rebuilt have settled.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call is queued with the panel as its context, so it is dropped if the panel is
            // destroyed first; a panel hidden in the meantime does not take the focus.
            if (isVisible())
                m_search->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

// Both callbacks are called without a test for emptiness, so the caller must supply them.
ProductBomLineRow::ProductBomLineRow(const QString& key, const QString& label, const QString& quantity,
    const QString& unit, std::function<void(const QString&)> onQuantity, std::function<void()> onRemove,
    QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("bomLineRow"));
    setProperty("lineKey", key);
    setRole(this, Role::panel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 6, 6);
    row->setSpacing(8);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("bomLineLabel"));
    setRole(m_label, Role::strong);
    m_label->setToolTip(shownField(label));
    m_label->setMinimumWidth(40);
    // Ignored lets the label shrink below its text width, down to the 40 pixels above, instead of
    // widening the row; the tooltip carries the text that is then cut.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label->setText(shownField(label));
    row->addWidget(m_label, 5);
    m_quantity = quantityEdit(quantity, "bomLineQuantity", this);
    m_quantity->setAccessibleName(QStringLiteral("Qté"));
    m_quantity->setPlaceholderText(QStringLiteral("Qté"));
    row->addWidget(m_quantity, 2);
    m_unit = lockedUnit(unit, "bomLineUnit", this);
    m_unit->setEnabled(false);
    m_unit->setAccessibleName(QStringLiteral("Unité"));
    row->addWidget(m_unit, 2);
    m_remove = new QPushButton(AppIcons::icon(AppIcon::remove, AppTheme::colors().error), QString(), this);
    m_remove->setObjectName(QStringLiteral("bomLineRemove"));
    m_remove->setToolTip(QStringLiteral("Supprimer"));
    m_remove->setAccessibleName(QStringLiteral("Supprimer"));
    m_remove->setProperty("variant", QStringLiteral("text"));
    m_remove->setFixedWidth(40);
    row->addWidget(m_remove);
    // textChanged also reports a setText() from code, not just typing. The connection comes after
    // the field got its first text, so building a row reports no change.
    connect(
        m_quantity, &QLineEdit::textChanged, this, [onQuantity](const QString& text) { onQuantity(text); });
    connect(m_remove, &QPushButton::clicked, this, [onRemove] { onRemove(); });
}

ProductBomLinesHeader::ProductBomLinesHeader(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("bomLinesHeader"));
    setRole(this, Role::band);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 6, 6);
    row->setSpacing(8);
    const std::pair<const char*, int> titles[]
        = { { "Composant", 4 }, { "Qté", 1 }, { "Unité", 1 }, { "Perte %", 1 }, { "Note", 2 } };
    for (const auto& [title, stretch] : titles) {
        // The titles are char literals with accents, so they are read as UTF-8; Latin-1 would
        // garble "Qté" and "Unité".
        auto* label = new QLabel(QString::fromUtf8(title), this);
        QFont font = label->font();
        font.setPixelSize(12);
        font.setWeight(QFont::Black);
        label->setFont(font);
        setInk(label, AppTheme::colors().menuText);
        row->addWidget(label, stretch);
    }
    row->addSpacing(44);
}

ProductBomTotalsBar::ProductBomTotalsBar(
    std::function<void()> onSave, std::function<void()> onCancel, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("bomTotalsBar"));
    setRole(this, Role::surface);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    m_lines = mfgFigurePill(
        row, this, QStringLiteral("Composants"), "bomTotalLines", true, QStringLiteral("bomTotalsPill"));
    m_quantity = mfgFigurePill(
        row, this, QStringLiteral("Qté totale"), "bomTotalQuantity", false, QStringLiteral("bomTotalsPill"));
    m_waste = mfgFigurePill(
        row, this, QStringLiteral("Perte moy."), "bomTotalWaste", false, QStringLiteral("bomTotalsPill"));
    row->addStretch(1);
    m_cancel = new QPushButton(AppIcons::icon(AppIcon::close), QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("bomCancel"));
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    row->addWidget(m_cancel);
    m_save = new QPushButton(
        AppIcons::icon(AppIcon::save, AppTheme::colors().onPrimary), QStringLiteral("Enregistrer"), this);
    m_save->setObjectName(QStringLiteral("bomSave"));
    row->addWidget(m_save);
    connect(m_cancel, &QPushButton::clicked, this, [onCancel] { onCancel(); });
    connect(m_save, &QPushButton::clicked, this, [onSave] { onSave(); });
    setFigures(0, 0, 0);
}

// averageWaste is already a percentage: 2.5 means two and a half percent and is not multiplied by
// 100. The quantity is given three decimals, the waste two.
void ProductBomTotalsBar::setFigures(int lines, double totalQuantity, double averageWaste)
{
    m_lines->setText(QString::number(lines));
    m_quantity->setText(fixedDecimals(totalQuantity, 3));
    m_waste->setText(fixedDecimals(averageWaste, 2) + QLatin1Char('%'));
}

} // namespace zantiro

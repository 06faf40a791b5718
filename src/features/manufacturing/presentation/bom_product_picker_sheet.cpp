/*
 * Lets the user search products and keep one, from a sheet at the bottom of its host. Opening the
 * sheet, editing the field and pressing Enter in it all lead to runSearch(), and both a result and
 * a failure end in show(). A chosen row goes through choose(), which stores the pick and accepts
 * the sheet. The list rows and m_found are filled together from the same picks, so one row number
 * serves for both.
 */
#include "features/manufacturing/presentation/public/bom_product_picker_sheet.h"

#include "common/widgets/labelled_field.h"
#include "common/widgets/picker/search_results_keys.h"
#include "core/platform/clock.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QStringList>

namespace zantiro {

BomProductPickerSheet::BomProductPickerSheet(
    QWidget* host, Search search, Scheduler& scheduler, const QString& initialText)
    : BottomSheet(host, 0.75)
    , m_search(std::move(search))
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("bomProductPickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->addWidget(dragHandle(this));
    m_field = new QLineEdit(initialText, this);
    m_field->setObjectName(QStringLiteral("bomProductPickerSearch"));
    m_field->setPlaceholderText(QStringLiteral("Code, référence ou nom..."));
    m_field->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    column->addWidget(labelledField(QStringLiteral("Produit fini à fabriquer"), m_field, this));
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->hide();
    column->addWidget(m_progress);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("bomProductPickerMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->hide();
    column->addWidget(m_message);
    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("bomProductPickerResults"));
    m_results->setMinimumHeight(240);
    setRole(m_results, Role::itemList); // ruled rows, the keys' highlight plain (SearchResultsKeys)
    column->addWidget(m_results, 1);

    // textEdited fires for the user's edits, not for setText(). Each edit cancels the wait before
    // it, so a burst of typing gives one search, kSearchDelay after the last key.
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        if (m_wait)
            m_wait->cancel();
        m_wait = m_scheduler.schedule(kSearchDelay, this, [this] { runSearch(); });
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        // Enter searches at once; without this cancel the delayed search would run the same text
        // again.
        if (m_wait)
            m_wait->cancel();
        if (m_results->count() > 0 && m_results->currentRow() >= 0 && m_results->hasFocus())
            return;
        runSearch();
    });
    SearchResultsKeys::attach(m_field, m_results, [this](int row) { choose(row); });
    connect(m_results, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { choose(m_results->row(item)); });
    // A single click does not activate an item on every platform, so clicks are connected as well
    // as activations.
    connect(m_results, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { choose(m_results->row(item)); });
    m_field->setFocus(Qt::OtherFocusReason);
    // The first search uses the initial text, so the list fills before anything is typed.
    runSearch();
}

BomProductPickerSheet::~BomProductPickerSheet()
{
    // A wait still pending would call runSearch() on a sheet that is being destroyed.
    if (m_wait)
        m_wait->cancel();
}

void BomProductPickerSheet::runSearch()
{
    const QString text = m_field->text().trimmed();
    m_progress->show();
    // Blank text is passed as no query at all rather than as an empty string: "  vis " searches
    // "vis", "   " searches with nullopt.
    m_searches.start(
        this, m_search(text.isEmpty() ? std::nullopt : std::optional<QString>(text)),
        [this](const QList<BomProductPick>& picks) {
            show(picks, picks.isEmpty() ? QStringLiteral("Aucun produit trouvé") : QString());
        },
        [this](const std::exception_ptr&) { show({}, QStringLiteral("Erreur pendant la recherche")); });
}

void BomProductPickerSheet::show(const QList<BomProductPick>& picks, const QString& message)
{
    m_progress->hide();
    // Replaced along with the rows on each outcome; a failure passes an empty list, so old rows
    // cannot be picked under the error message.
    m_found = picks;
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_results->clear();
    for (const BomProductPick& pick : picks) {
        QStringList details;
        // Code "A1" and unit "kg" give a second line "Code: A1  •  Unité: kg". A missing or blank
        // part is dropped with its separator, and with neither the row holds the label alone.
        if (pick.code && !pick.code->trimmed().isEmpty())
            details.append(QStringLiteral("Code: ") + *pick.code);
        if (pick.unit && !pick.unit->trimmed().isEmpty())
            details.append(QStringLiteral("Unité: ") + *pick.unit);
        QString text = pick.label;
        if (!details.isEmpty())
            text += QLatin1Char('\n') + details.join(QStringLiteral("  •  "));
        auto* item = new QListWidgetItem(AppIcons::icon(AppIcon::inventory), text, m_results);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
    }
}

void BomProductPickerSheet::choose(int row)
{
    // A row of -1, Qt's value for no row, is ignored and leaves the sheet open.
    if (row < 0 || row >= m_found.size())
        return;
    m_picked = m_found.at(row);
    accept();
}

} // namespace zantiro

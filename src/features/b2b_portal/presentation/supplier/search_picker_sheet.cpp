/*
 * Searches the server as the user types and gives back the id of the record taken. search() sends
 * the field's text, and its answer ends in showItems() or showFailure(); after any of the three,
 * just one of the spinner, the state label and the rows is shown. The list widget and m_items are
 * cleared and filled together, so a row number means the same record in both, which choose()
 * relies on. pick() holds the whole run: it opens the sheet, waits for it to close and returns the
 * id copied out at that moment.
 */
#include "features/b2b_portal/presentation/supplier/search_picker_sheet.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/picker/search_results_keys.h"
#include "core/network/dio_client.h"
#include "core/network/failure_words.h"
#include "core/theme/app_icons.h"
#include "core/theme/theme_roles.h"
#include "features/b2b_portal/data/erp_b2b.h"

#include <QBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <memory>

namespace zantiro::b2b {

// The client is kept by reference, so it must outlive the sheet. labelOf is kept too and called
// later, for the records of an answer, so what it captures must still be alive then.
SearchPickerSheet::SearchPickerSheet(
    QWidget* host, DioClient& client, const QString& title, QString path, LabelOf labelOf)
    : BottomSheet(host, kHeightFactor)
    , m_client(client)
    , m_path(std::move(path))
    , m_labelOf(std::move(labelOf))
{
    setObjectName(QStringLiteral("searchPickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);
    column->addWidget(dragHandle(this));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("searchPickerTitle"));
    heading->setWordWrap(true);
    setRole(heading, Role::dialogTitle);
    column->addWidget(heading);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("searchPickerField"));
    m_field->setPlaceholderText(QStringLiteral("Rechercher…"));
    m_field->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    column->addWidget(m_field);
    m_spinner = new CircularProgressIndicator(this);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("searchPickerState"));
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setWordWrap(true);
    m_state->hide();
    column->addWidget(m_state);
    m_rows = new QListWidget(this);
    m_rows->setObjectName(QStringLiteral("searchPickerRows"));
    column->addWidget(m_rows, 1);
    setFocusProxy(m_field);

    connect(m_field, &QLineEdit::textChanged, this, [this] { search(); });
    connect(m_rows, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { choose(m_rows->row(item)); });
    SearchResultsKeys::attach(m_field, m_rows, [this](int row) { choose(row); });
    // Ruled rows, the current one in the picker's highlight, by the theme (once the keys have
    // marked the list as a picker's results).
    setRole(m_rows, Role::itemList);
    connect(m_rows, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { choose(m_rows->row(item)); });
    // Enter in the field takes no record here: it makes row 0 current and moves the focus to the
    // list, where activating the row chooses it.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_rows->count() > 0) {
            m_rows->setCurrentRow(0);
            m_rows->setFocus(Qt::TabFocusReason);
        }
    });
    // Comes last because search() reads the field and switches the spinner, the state label and
    // the rows, which must all exist by then.
    search();
}

QCoro::Task<std::optional<qint64>> SearchPickerSheet::pick(
    QWidget* host, DioClient& client, QString title, QString path, LabelOf labelOf)
{
    // Without a host nothing is opened, and the caller gets the same answer as for a sheet closed
    // without a choice.
    if (!host)
        co_return std::nullopt;
    auto* sheet = new SearchPickerSheet(host, client, title, std::move(path), std::move(labelOf));
    // Shared between this coroutine and the lambda below, so the value can still be read once the
    // sheet is gone.
    const auto chosen = std::make_shared<std::optional<qint64>>();
    // Read before the sheet deletes itself.
    connect(sheet, &QDialog::finished, sheet, [sheet, chosen] { *chosen = sheet->chosen(); });
    co_await openUntilClosed(sheet);
    co_return *chosen;
}

void SearchPickerSheet::showEvent(QShowEvent* event)
{
    // The minimum is raised to the maximum height, so the sheet does not shrink while a search
    // hides the rows.
    setMinimumHeight(maxSheetHeight());
    BottomSheet::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
}

// An answer that is not an object reads as an empty one. The fallback depends on the type, not on
// the key being there: { "content": null, "items": [...] } gives the elements of "items".
QList<QJsonObject> SearchPickerSheet::extractItems(const QJsonValue& answer)
{
    const QJsonObject page = answer.toObject();
    const QJsonValue content = page.value(QStringLiteral("content"));
    return erp::objectsOf(content.isArray() ? content : page.value(QStringLiteral("items")));
}

void SearchPickerSheet::search()
{
    m_loading = true;
    m_spinner->show();
    m_state->hide();
    // The old rows are hidden, not removed: they and m_items stay in step until the answer
    // replaces both.
    m_rows->hide();
    // The text is sent as typed, and only page 0 is asked for: a record past the first 30 matches
    // is reached by typing more.
    QCoro::Task<QJsonValue> asking = m_client.getJson<QJsonValue>(m_path,
        { { QStringLiteral("value"), m_field->text() }, { QStringLiteral("page"), 0 },
            { QStringLiteral("size"), kPageSize } });
    // Each search goes through the same m_searches, which lets a newer one supersede the older.
    // Started apart from it, a slow answer for "a" could replace the rows already shown for "ab".
    m_searches.start(
        this, std::move(asking), [this](const QJsonValue& answer) { showItems(extractItems(answer)); },
        [this](const std::exception_ptr& error) { showFailure(error); });
}

void SearchPickerSheet::showItems(QList<QJsonObject> items)
{
    m_loading = false;
    m_spinner->hide();
    m_items.clear();
    m_rows->clear();
    // A record without a whole-number id cannot be chosen.
    for (const QJsonObject& item : items) {
        // Skipped in both lists at once, which keeps the row numbers true. Of three records whose
        // second has no such id, two rows are shown, and row 1 is the third record in m_items as
        // well.
        if (!erp::integerOf(item.value(QStringLiteral("id"))))
            continue;
        m_items.append(item);
        m_rows->addItem(m_labelOf(item));
    }
    m_state->setText(m_items.isEmpty() ? QStringLiteral("Aucun résultat.") : QString());
    m_state->setVisible(m_items.isEmpty());
    m_rows->setVisible(!m_items.isEmpty());
}

void SearchPickerSheet::showFailure(const std::exception_ptr& error)
{
    m_loading = false;
    m_spinner->hide();
    // Cleared along with the rows, so that choose() cannot take a record of the previous answer.
    m_items.clear();
    m_rows->clear();
    m_rows->hide();
    m_state->setText(QStringLiteral("Erreur : ") + failureWords(error));
    m_state->show();
}

// isHidden() looks at the label's own flag, so the text is right even before the sheet itself is
// on screen, when isVisible() would be false.
QString SearchPickerSheet::stateText() const { return m_state->isHidden() ? QString() : m_state->text(); }

QStringList SearchPickerSheet::rowLabels() const
{
    QStringList labels;
    for (int i = 0; i < m_rows->count(); ++i)
        labels.append(m_rows->item(i)->text());
    return labels;
}

void SearchPickerSheet::choose(int row)
{
    // A row outside the current records, such as -1 for no row, is ignored and the sheet stays
    // open.
    if (row < 0 || row >= m_items.size())
        return;
    // Set before accept(), which emits finished: that is when pick() copies the id.
    m_chosen = erp::integerOf(m_items.at(row).value(QStringLiteral("id")));
    accept();
}

} // namespace zantiro::b2b

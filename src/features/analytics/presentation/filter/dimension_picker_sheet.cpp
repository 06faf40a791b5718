#include "features/analytics/presentation/filter/dimension_picker_sheet.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zantiro {

namespace {

enum Page { loading, placeholder, rows };

} // namespace

DimensionPickerSheet::DimensionPickerSheet(ProviderContainer& container, const QString& title,
    const FutureProvider<QList<RefItem>>& provider, QWidget* parent)
    : QDialog(parent)
    , m_title(new QLabel(title, this))
    , m_search(new QLineEdit(this))
    , m_area(new QStackedWidget(this))
    , m_placeholder(new QLabel(m_area))
    , m_list(new QListWidget(m_area))
{
    setObjectName(QStringLiteral("analytics_picker_sheet"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    m_title->setObjectName(QStringLiteral("analytics_picker_title"));
    m_title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px;"));
    m_search->setObjectName(QStringLiteral("analytics_picker_search"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher…"));
    m_search->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);

    auto* progress = new CircularProgressIndicator(m_area);
    auto* progressBox = new QWidget(m_area);
    auto* progressLayout = new QVBoxLayout(progressBox);
    progressLayout->addWidget(progress, 0, Qt::AlignCenter);
    m_placeholder->setObjectName(QStringLiteral("analytics_picker_placeholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_list->setObjectName(QStringLiteral("analytics_picker_list"));
    m_area->addWidget(progressBox);
    m_area->addWidget(m_placeholder);
    m_area->addWidget(m_list);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(m_title);
    column->addWidget(m_search);
    column->addWidget(m_area, 1);

    // 60 % of the screen's height: the list has room, the page stays in view behind.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int height = screen ? screen->availableGeometry().height() * 6 / 10 : 460;
    resize(480, height);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text.trimmed().toLower();
        showRows();
    });
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    connect(m_list, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    m_subscription = container.listen(
        provider, [this](const AsyncValue<QList<RefItem>>& state) { render(state); }, true);
    m_search->setFocus();
}

DimensionPickerSheet::~DimensionPickerSheet() = default;

void DimensionPickerSheet::render(const AsyncValue<QList<RefItem>>& state)
{
    state.when(
        [this](const QList<RefItem>& items) {
            m_items = items;
            showRows();
            return 0;
        },
        [this] {
            m_area->setCurrentIndex(loading);
            return 0;
        },
        [this](const QString& message) {
            m_placeholder->setText(QStringLiteral("Erreur de chargement\n") + message);
            m_area->setCurrentIndex(placeholder);
            return 0;
        });
}

void DimensionPickerSheet::showRows()
{
    m_shown.clear();
    for (const RefItem& item : m_items)
        if (m_query.isEmpty() || item.label.toLower().contains(m_query))
            m_shown.append(item);
    m_list->clear();
    for (const RefItem& item : m_shown) {
        auto* row = new QListWidgetItem(item.code ? item.label + QLatin1Char('\n') + *item.code : item.label);
        row->setToolTip(item.label);
        m_list->addItem(row);
    }
    if (m_shown.isEmpty()) {
        m_placeholder->setText(QStringLiteral("Aucun élément"));
        m_area->setCurrentIndex(placeholder);
    } else {
        m_area->setCurrentIndex(rows);
    }
}

QStringList DimensionPickerSheet::shownLabels() const
{
    QStringList labels;
    if (m_area->currentIndex() != rows)
        return labels;
    for (const RefItem& item : m_shown)
        labels.append(item.label);
    return labels;
}

QString DimensionPickerSheet::placeholderText() const
{
    return m_area->currentIndex() == placeholder ? m_placeholder->text() : QString();
}

void DimensionPickerSheet::choose(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    m_chosen = m_shown.at(row);
    accept();
}

} // namespace zantiro

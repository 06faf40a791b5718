/*
 * Lays out the search field, the caller's inline filters, a button for opening the filters
 * elsewhere and a line of chips. Typing, Enter and the button leave as signals; the card itself
 * filters nothing. The caller hands in filters and chips through the replace methods, and
 * setMode() then decides where the inline filters sit and what is visible. It relies on the flag
 * set by replaceInlineFilters(), so it has to run again after the filters come or go.
 */
#include "common/widgets/generic_list/generic_list_search_card.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace zantiro {

namespace {

constexpr int kSearchWidth = 340;

// The dot on "Filtres" while the caller's filters restrict the list.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("generic_list_filters_dot"));
        setFixedSize(8, 8);
        // The dot lies over the button, so clicks on it have to pass through to the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::colors().primary);
        painter.drawEllipse(rect());
    }
};

} // namespace

GenericListSearchCard::GenericListSearchCard(QWidget* parent)
    : SurfaceCard(parent)
{
    setObjectName(QStringLiteral("generic_list_search_card"));
    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(12, 10, 12, 10);
    card->setSpacing(8);

    const QColor muted = AppTheme::colors().textSecondary;
    m_row = new QHBoxLayout;
    m_row->setSpacing(12);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("generic_search_field"));
    QFont searchFont = m_search->font();
    searchFont.setPixelSize(13);
    m_search->setFont(searchFont);
    m_search->addAction(AppIcons::icon(AppIcon::search, muted), QLineEdit::LeadingPosition);
    m_clear = m_search->addAction(AppIcons::icon(AppIcon::close, muted), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("generic_search_clear"));
    m_clear->setToolTip(QStringLiteral("Effacer"));
    m_clear->setVisible(false);
    // Clearing goes through the field's textChanged like any edit, so the handler below hides the
    // cross and tells listeners about the empty text.
    connect(m_clear, &QAction::triggered, m_search, &QLineEdit::clear);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { emit submitted(m_search->text()); });

    m_inline = new QScrollArea(this);
    m_inline->setObjectName(QStringLiteral("generic_list_inline_filters"));
    m_inline->setFrameShape(QFrame::NoFrame);
    // The area sizes the filters to its viewport, and sideways scrolling remains for filters that
    // need more width. The vertical bar can stay off because replaceInlineFilters() sets the
    // height to what the filters ask for.
    m_inline->setWidgetResizable(true);
    m_inline->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_inline->viewport()->setAutoFillBackground(false);

    m_filters = new QPushButton(QStringLiteral("Filtres"), this);
    m_filters->setObjectName(QStringLiteral("generic_list_filters"));
    m_filters->setProperty("variant", QStringLiteral("outlined"));
    m_filters->setIcon(AppIcons::icon(AppIcon::filter, AppTheme::colors().primary));
    m_filters->setCursor(Qt::PointingHandCursor);
    // The dot is in no layout; watching the button's resize events is how eventFilter() keeps it
    // in the corner.
    m_filters->installEventFilter(this);
    m_filtersDot = new Dot(m_filters);
    connect(m_filters, &QPushButton::clicked, this, &GenericListSearchCard::filtersClicked);

    m_row->addWidget(m_search);
    m_row->addWidget(m_inline, 1);
    m_row->addWidget(m_filters);
    // setMode() changes this stretch as the last item of the row, so it has to stay at the end.
    m_row->addStretch(0);
    card->addLayout(m_row);
    // Empty at first; setMode() moves the inline filters here when they need a row of their own.
    m_below = new QHBoxLayout;
    m_below->setContentsMargins(0, 0, 0, 0);
    card->addLayout(m_below);

    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("generic_list_chips"));
    m_chipsFlow = new FlowLayout(m_chips);
    card->addWidget(m_chips);
}

void GenericListSearchCard::setPlaceholder(const QString& text) { m_search->setPlaceholderText(text); }

// Swaps the inline filters; null for `filters` removes them. The same widget as before is left
// alone, so it keeps its scroll position and focus.
void GenericListSearchCard::replaceInlineFilters(QWidget* previous, QWidget* filters)
{
    if (previous == filters)
        return;
    // setWidget() would delete the old filters at once, perhaps while one of their signals is
    // still running. Taking them out first makes them ours to delete later. The comparison spares
    // filters that are already in the area.
    if (QWidget* old = m_inline->takeWidget(); old && old != filters)
        old->deleteLater();
    m_hasInline = filters != nullptr;
    if (filters) {
        m_inline->setWidget(filters);
        // setWidget() switches the background filling on, so this must come after it.
        filters->setAutoFillBackground(false); // on the card's own white
        m_inline->setFixedHeight(filters->sizeHint().height());
    }
}

void GenericListSearchCard::replaceChips(const QList<QWidget*>& previous, const QList<QWidget*>& chips)
{
    // Equal lists leave the flow untouched, but the visibility below is set either way, so an
    // empty strip is hidden from the first call on.
    if (previous != chips)
        m_chipsFlow->replaceWidgets(previous, chips);
    m_chips->setVisible(!chips.isEmpty());
}

void GenericListSearchCard::setMode(GenericListLayoutMode mode, bool canOpenFilters)
{
    const bool expanded = mode == GenericListLayoutMode::expanded;
    if (expanded) {
        // Sets the least and the greatest width together, so the other branch has to lift both
        // before the field can stretch again.
        m_search->setFixedWidth(kSearchWidth);
        m_row->setStretchFactor(m_search, 0);
    } else {
        m_search->setMinimumWidth(0);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        m_row->setStretchFactor(m_search, 1);
    }
    // A page without a filter sheet keeps its inline filters in the narrower layouts, on a row of
    // their own under the field: otherwise they could not be reached there at all.
    const bool below = !expanded && !canOpenFilters && m_hasInline;
    // Moves the area only when it is not yet where it belongs, so repeated calls with the same
    // mode change nothing. It is taken out of one layout before it enters the other.
    if (below && m_below->indexOf(m_inline) < 0) {
        m_row->removeWidget(m_inline);
        m_below->addWidget(m_inline, 1);
    } else if (!below && m_row->indexOf(m_inline) < 0) {
        m_below->removeWidget(m_inline);
        // Index 1 puts the filters back between the search field and the button.
        m_row->insertWidget(1, m_inline, 1);
    }
    // Shown in the expanded row or on the row below. In a narrower layout where the filters can be
    // opened by the button, the area stays hidden in the first row.
    m_inline->setVisible(m_hasInline && (expanded || below));
    m_filters->setVisible(!expanded && canOpenFilters);
    // Without inline filters the expanded row keeps its free space after the field.
    m_row->setStretch(m_row->count() - 1, expanded && !m_hasInline ? 1 : 0);
}

void GenericListSearchCard::setFiltersActive(bool active) { m_filtersDot->setVisible(active); }

bool GenericListSearchCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filters && event->type() == QEvent::Resize) {
        const int inset = 6;
        // In a button 100 pixels wide the 8-pixel dot sits at 100 - 6 - 8 = 86; right to left it
        // sits at 6.
        const int x = m_filters->isRightToLeft() ? inset : m_filters->width() - inset - m_filtersDot->width();
        m_filtersDot->move(x, inset);
    }
    // The event is only observed: the base class decides the result, so the button still handles
    // its own resize.
    return SurfaceCard::eventFilter(watched, event);
}

} // namespace zantiro

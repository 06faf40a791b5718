/*
 * Builds the small pieces the dashboard is put together from: wrapped labels, a titled panel
 * around given content, a key-figure card with an optional trend, and a coloured count. The pieces
 * take most of their labels from dashboardWords(), which shows text as plain text and leaves the
 * look to a role or to the caller. The key-figure card does all its drawing in its constructor
 * from the parameters it keeps; nothing here redraws it if they or the theme change.
 */
#include "features/real_estate/presentation/dashboard/dashboard_cards.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/kit/color_bar.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/ui/delayed_tool_tip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace zantiro {

QLabel* dashboardWords(const QString& text, QWidget* parent, Role role)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Role::none leaves the label unstyled, so that dashboardNote() and the trend line can set
    // their own look on it.
    if (role != Role::none)
        setRole(label, role);
    return label;
}

QLabel* dashboardNote(const QString& text, QWidget* parent)
{
    QLabel* label = dashboardWords(text, parent);
    setInk(label, AppTheme::colors().mutedText);
    label->setObjectName(QStringLiteral("dashboard_note"));
    return label;
}

QWidget* dashboardCard(const QString& title, QWidget* content, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("dashboard_card"));
    card->setProperty("cardTitle", title);
    setRole(card, Role::panel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    column->addWidget(dashboardWords(title, card, Role::strong));
    // The card becomes the owner here, so the content is deleted with it and the caller must not
    // delete it.
    content->setParent(card);
    column->addWidget(content, 1);
    return card;
}

// The body reads m_params, since `params` has already been moved from. The container is asked for
// its scheduler only when there is an explanation to show.
RealEstateKpiCard::RealEstateKpiCard(Params params, ProviderContainer& container, QWidget* parent)
    : QFrame(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("dashboard_kpi"));
    setRole(this, Role::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    QLabel* title = dashboardWords(m_params.title, this, Role::caption);
    titleRow->addWidget(title, 1);
    // Without an explanation m_info stays null, and so does what infoIcon() returns.
    if (!m_params.explanation.isEmpty()) {
        m_info = new QLabel(this);
        m_info->setObjectName(QStringLiteral("dashboard_kpi_info"));
        m_info->setPixmap(
            MaterialIcons::icon(QStringLiteral("info"), AppTheme::colors().slateLight).pixmap(14, 14));
        m_info->setToolTip(m_params.explanation);
        DelayedToolTip::install(m_info, *container.read(schedulerProvider), std::chrono::milliseconds(400));
        titleRow->addWidget(m_info, 0, Qt::AlignTop);
    }
    column->addLayout(titleRow);
    auto* value = new QLabel(this);
    value->setObjectName(QStringLiteral("dashboard_kpi_value"));
    setTextLook(value, 18, QFont::Bold, AppTheme::colors().textPrimary);
    value->setTextFormat(Qt::PlainText);
    value->setText(m_params.value);
    column->addWidget(value);
    // A missing delta leaves the whole row out, while a delta of 0 is shown as a rise, with the
    // upward arrow.
    if (m_params.delta) {
        auto* trend = new QHBoxLayout;
        trend->setSpacing(4);
        auto* arrow = new QLabel(this);
        arrow->setObjectName(QStringLiteral("dashboard_kpi_arrow"));
        arrow->setPixmap(MaterialIcons::icon(
            trendsUp() ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"), trendColour())
                             .pixmap(14, 14));
        trend->addWidget(arrow);
        QLabel* text = dashboardWords(trendText(), this);
        setTextLook(text, 11, QFont::Normal, trendColour());
        text->setObjectName(QStringLiteral("dashboard_kpi_trend"));
        trend->addWidget(text, 1);
        column->addLayout(trend);
    }
    // 200 wide at least, and never narrower than its amount: the row gives it a column of that width.
    // Measured in the fonts the style sheets give.
    ensurePolished();
    // The amount does not wrap, so the column's minimum holds it whole: a column needing 260 gives
    // 260, one needing 150 gives 200.
    setMinimumWidth(std::max(200, column->minimumSize().width()));
}

QString RealEstateKpiCard::trendText() const
{
    if (!m_params.delta)
        return {};
    // The sign is dropped because the arrow beside the text carries it: -4.8 reads "4.8 % vs mois
    // dernier" next to a downward arrow.
    return fixedDecimals(std::abs(*m_params.delta), 1) + QStringLiteral(" % vs mois dernier");
}

QColor RealEstateKpiCard::trendColour() const
{
    // Neutral is tested first, so such a figure stays grey whichever way its arrow points.
    if (m_params.neutral)
        return kDashGrey;
    return trendsUp() ? kDashGreen : kDashRed;
}

MiniCount::MiniCount(const QString& label, int count, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_count(count)
{
    setObjectName(QStringLiteral("dashboard_count"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    auto* dot = new ColorBar(colour, 5, this);
    dot->setFixedSize(10, 10);

    // Only the count has a stretch, which keeps dot, label and count packed together at the start
    // of the row.
    row->addWidget(dot, 0, Qt::AlignVCenter);
    row->addWidget(dashboardWords(label + QStringLiteral(" : "), this, Role::muted));
    row->addWidget(dashboardWords(QString::number(count), this, Role::strong), 1);
}

} // namespace zantiro

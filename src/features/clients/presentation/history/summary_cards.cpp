/*
 * Lays out a customer's figures as a wrapping row of cards that ends with the collect button. The
 * constructor makes the cards once, and addCard() records each value label in m_values;
 * setSummary() then fills those labels by position. The order of the cards in the constructor and
 * of the texts in setSummary() must therefore stay the same.
 */
#include "features/clients/presentation/history/summary_cards.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/clients/presentation/history/client_history_format.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace zantiro {

namespace F = ClientHistoryFormat;

SummaryCards::SummaryCards(QWidget* parent)
    : QWidget(parent)
    , m_collect(new QPushButton(AppIcons::icon(AppIcon::wallet), QStringLiteral("Encaisser client")))
{
    setObjectName(QStringLiteral("summaryCards"));
    auto* flow = new FlowLayout(this, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    // The labels hold accents and are read as UTF-8; the icon names are plain ASCII. The flag
    // marks the one card drawn in the danger tone.
    for (const auto& [label, icon, alert] : { std::tuple { "Total achat", "shopping_cart", false },
             std::tuple { "Total payé", "payments", false },
             std::tuple { "Crédit restant", "warning_amber", true },
             std::tuple { "Ventes", "receipt_long", false },
             std::tuple { "Dernier achat", "calendar_today", false } })
        flow->addWidget(addCard(QString::fromUtf8(label), QString::fromLatin1(icon), alert));
    m_collect->setObjectName(QStringLiteral("collectClient"));
    flow->addWidget(m_collect);
}

// An alert card takes the danger tone in three places: its edge, its icon and its figure. The
// icon's colour is painted into the pixmap here, once.
QFrame* SummaryCards::addCard(const QString& label, const QString& icon, bool alert)
{
    const QColor red = AppTheme::toneColor(Tone::danger);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("summaryCard"));
    card->setFixedWidth(185);
    // The remaining credit's card says it by its edge.
    setRole(card, Role::panel);
    if (alert)
        setTone(card, Tone::danger);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    auto* glyph = new QLabel;
    glyph->setPixmap(MaterialIcons::icon(icon, alert ? red : AppTheme::colors().topBarText).pixmap(22, 22));
    row->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(label);
    setRole(name, Role::caption);
    auto* value = new QLabel;
    value->setObjectName(QStringLiteral("summaryValue"));
    setRole(value, Role::figure);
    if (alert)
        setTone(value, Tone::danger);
    texts->addWidget(name);
    texts->addWidget(value);
    row->addLayout(texts, 1);
    // The position in this list is what ties a card to its figure.
    m_values.append({ label, value });
    return card;
}

void SummaryCards::setSummary(const ClientSummary& summary)
{
    const QStringList values
        = { F::amount(summary.totalPurchase), F::amount(summary.totalPaid), F::amount(summary.totalRemaining),
              QString::number(summary.salesCount), F::date(summary.lastPurchaseDate) };
    // Index 2, for example, puts totalRemaining on "Crédit restant". A card added without a
    // matching text would make values.at(i) read past the end.
    for (int i = 0; i < m_values.size(); ++i)
        m_values.at(i).second->setText(values.at(i));
    m_collect->setEnabled(summary.totalRemaining > 0);
}

// Returns the formatted text, not the number, for an exact match of the label. It is also empty
// before the first setSummary().
QString SummaryCards::valueOf(const QString& label) const
{
    for (const auto& [name, value] : m_values) {
        if (name == label)
            return value->text();
    }
    return {};
}

} // namespace zantiro

/*
 * Builds a titled card once, in its constructor: a header row with the icon tile beside the title
 * and optional subtitle, then the caller's widget below. Nothing is rebuilt later, so
 * hasSubtitle() keeps reporting what was decided at construction.
 */
#include "common/widgets/kit/section_card.h"

#include "common/widgets/kit/icon_tile.h"
#include "core/theme/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zantiro {

SectionCard::SectionCard(const QString& icon, const QColor& accentColor, const QString& title,
    const QString& subtitle, QWidget* child, QWidget* parent)
    : QFrame(parent)
    , m_hasSubtitle(!subtitle.trimmed().isEmpty())
{
    setObjectName(QStringLiteral("section_card"));
    setRole(this, Role::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new IconTile(icon, accentColor, 36, 20, 0.12, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("section_card_title"));
    setRole(titleLabel, Role::sectionTitle);
    texts->addWidget(titleLabel);
    // A subtitle of spaces alone counts as none: no label is made, so the title stands alone
    // beside the icon.
    if (m_hasSubtitle) {
        auto* subtitleLabel = new QLabel(subtitle, this);
        subtitleLabel->setObjectName(QStringLiteral("section_card_subtitle"));
        setRole(subtitleLabel, Role::caption);
        // A long subtitle goes on two lines rather than widen a narrow form.
        subtitleLabel->setWordWrap(true);
        texts->addWidget(subtitleLabel);
    }
    // The stretch gives the texts all the width the icon leaves, which is where the subtitle
    // wraps.
    header->addLayout(texts, 1);
    column->addLayout(header);
    if (child) {
        // The card owns the child from here and deletes it with itself; a null child leaves the
        // header alone.
        child->setParent(this);
        column->addWidget(child);
    }
}

} // namespace zantiro

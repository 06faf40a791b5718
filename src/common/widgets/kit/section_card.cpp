#include "common/widgets/kit/section_card.h"

#include "common/widgets/kit/kit_style.h"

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
    setStyleSheet(
        QStringLiteral("#section_card { background: white; border: 1px solid %1; border-radius: 12px; }")
            .arg(kit::kRule.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* square = new QLabel(this);
    square->setFixedSize(36, 36);
    square->setAlignment(Qt::AlignCenter);
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                              .arg(kit::tint(accentColor, 0.12).name(QColor::HexArgb)));
    square->setPixmap(kit::icon(icon, accentColor).pixmap(QSize(20, 20)));
    header->addWidget(square);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("section_card_title"));
    titleLabel->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    texts->addWidget(titleLabel);
    if (m_hasSubtitle) {
        auto* subtitleLabel = new QLabel(subtitle, this);
        subtitleLabel->setObjectName(QStringLiteral("section_card_subtitle"));
        subtitleLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(kit::kSlate.name()));
        // A long subtitle goes on two lines rather than widen a narrow form.
        subtitleLabel->setWordWrap(true);
        texts->addWidget(subtitleLabel);
    }
    header->addLayout(texts, 1);
    column->addLayout(header);
    if (child) {
        child->setParent(this);
        column->addWidget(child);
    }
}

} // namespace zantiro

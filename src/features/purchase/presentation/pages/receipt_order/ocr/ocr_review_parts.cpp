/*
 * Builds the small widgets of a review hint: an icon label, and a row that pairs such an icon with
 * a wrapping text tinted by the concern's severity; the parent passed in owns what is returned.
 */
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_review_parts.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro::ocr_parts {

using namespace OcrReviewRules;

QString argbName(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color.name(QColor::HexArgb);
}

QLabel* smallIcon(AppIcon glyph, const QColor& color, int side, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(AppIcons::icon(glyph, color).pixmap(side, side));
    label->setAlignment(Qt::AlignTop);
    return label;
}

AppIcon severityIcon(Severity severity)
{
    return severity == Severity::serious ? AppIcon::error : AppIcon::warning;
}

QWidget* hintRow(const Concern& hint, int maxLines, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const QColor color = colorOf(hint.severity);
    layout->addWidget(smallIcon(severityIcon(hint.severity), color, 14, row));
    auto* text = new QLabel(hint.text, row);
    text->setObjectName(QStringLiteral("ocrHintText"));
    text->setWordWrap(true);
    setRole(text, Role::caption);
    setTone(text, hint.severity == Severity::serious ? Tone::danger : Tone::warning);
    text->ensurePolished(); // the caption's font, before measuring its lines
    // With two lines and a line spacing of 15 the label stops at 32 pixels; the rest of a longer
    // text is not shown. At 0 the height stays free.
    if (maxLines > 0)
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * maxLines + 2);
    layout->addWidget(text, 1);
    return row;
}

} // namespace zantiro::ocr_parts

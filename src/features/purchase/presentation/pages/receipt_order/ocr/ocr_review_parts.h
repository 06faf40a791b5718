#pragma once

#include "core/theme/app_icons.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_review_rules.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace zantiro::ocr_parts {

// The colour with that opacity, as a style sheet writes it.
QString argbName(QColor color, double alpha);
QLabel* smallIcon(AppIcon glyph, const QColor& color, int side, QWidget* parent);
AppIcon severityIcon(OcrReviewRules::Severity severity);
// A small icon and its text in the colour of the severity; at most `maxLines` lines when above 0.
QWidget* hintRow(const OcrReviewRules::Concern& hint, int maxLines, QWidget* parent);

} // namespace zantiro::ocr_parts

#pragma once

#include "common/attachments/attachment.h"

#include <QColor>
#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QWidget;

namespace zantiro {

class StatusBadge;

namespace project_create {

// The pieces the documents step's list, cards and dialogs share.
QColor documentCategoryColor(const DocumentCategory& category);
// "Nouveau" blue, "Mis à jour" amber, else grey.
QColor documentStatusColor(const QString& status);
QLabel* documentsHeading(const QString& text, QWidget* parent);
StatusBadge* documentCategoryChip(const Attachment& document, QWidget* parent);
StatusBadge* documentStatusChip(const QString& status, QWidget* parent);
// The text, else a dash.
QString documentTextOr(const std::optional<QString>& text);
// "3.0".
QString documentVersionText(const Attachment& document);
// A framed box of the step: the empty list, the guard.
QFrame* documentsFrame(const QString& name, QWidget* parent);

} // namespace project_create

} // namespace zantiro

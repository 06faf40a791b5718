#pragma once

class QWidget;

namespace zantiro {

// Lays out an allocation page: its header, then its content in a scroll area, centred and taking
// the whole width when narrow (the content caps its own width when wide).
void layOutAllocationPage(QWidget* page, QWidget* header, QWidget* content);

} // namespace zantiro

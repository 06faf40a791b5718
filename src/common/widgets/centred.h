#pragma once

class QWidget;

namespace zantiro {

// A holder that keeps `content` in its middle, with equal room above and below.
QWidget* centred(QWidget* content);

} // namespace zantiro

/*
 * Offers Qt SVG drawing as a plugin whose root object implements SvgModule and keeps no state
 * between calls.
 */
#pragma once

#include "modules/svg/svg_module.h"

#include <QObject>

namespace zantiro {

class QtSvgRenderer : public QObject, public SvgModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZANTIRO_SVG_MODULE_IID)
    Q_INTERFACES(zantiro::SvgModule)

public:
    QImage render(const QByteArray& svg, const QSize& pixels) override;
};

} // namespace zantiro

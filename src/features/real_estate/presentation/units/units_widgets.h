#pragma once

#include "core/state/providers.h"

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QString>

#include <functional>
#include <memory>

namespace zantiro {

class PlainImageLoader;

// One key figure of the units browser: an icon on a tint of its colour, the label, the value and
// a caption. A tappable tile filters the list on its status and shows a filter mark; the active
// one is bordered in its colour.
class UnitKpiTile : public QFrame {
    Q_OBJECT

public:
    struct Params {
        QString label {};
        QString value {};
        QString caption {}; // empty: none
        QString tooltip {};
        QString icon {}; // a bundled glyph name
        QColor color {};
        std::function<void()> onTap {}; // none: not tappable
        bool active = false;
    };

    explicit UnitKpiTile(Params params, QWidget* parent = nullptr);

    const Params& params() const { return m_params; }
    bool isTappable() const { return bool(m_params.onTap); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Params m_params;
};

// The unit photos already read, by address, for the session; the loader is a plain client with
// no token or tenant header. A read in flight is shared: a panel rebuilt meanwhile waits for it
// rather than asking again, and its answer is kept even if the view that asked is gone.
struct UnitPhotoCache {
    UnitPhotoCache();
    ~UnitPhotoCache();
    QHash<QString, QImage> images;
    QHash<QString, QList<std::function<void(const QImage&)>>> waiting;
    std::unique_ptr<PlainImageLoader> loader;
};
extern const Provider<std::shared_ptr<UnitPhotoCache>> unitPhotoCacheProvider;

// A unit's photo, 140 high, cropped to cover the width; the placeholder (a grey box with a house)
// when there is no address or the picture cannot be had.
class UnitPhotoView : public QLabel {
    Q_OBJECT

public:
    UnitPhotoView(std::shared_ptr<UnitPhotoCache> cache, const QString& url, QWidget* parent = nullptr);

    bool showsPlaceholder() const { return m_image.isNull(); }
    // True once the picture arrived or failed.
    bool isSettled() const { return m_settled; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintImage();

    QImage m_image;
    bool m_settled = false;
};

} // namespace zantiro

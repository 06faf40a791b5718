#pragma once

#include <QWidget>

namespace zantiro {

// What the start-up shows while it prepares the first screen: a spinner and "Chargement en cours...".
class LoadingAnimation : public QWidget {
    Q_OBJECT

public:
    explicit LoadingAnimation(QWidget* parent = nullptr);
};

} // namespace zantiro

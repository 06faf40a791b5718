#pragma once

#include <QWidget>

namespace zantiro {

class ProviderContainer;

// The application version under the menu; a status icon alone in the rail.
class AppVersionFooter : public QWidget {
    Q_OBJECT

public:
    AppVersionFooter(ProviderContainer& container, bool collapsible, bool expanded, QWidget* parent = nullptr);
};

} // namespace zantiro

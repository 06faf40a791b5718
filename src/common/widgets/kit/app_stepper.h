#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

namespace zantiro {

enum class AppStepStatus { completed, active, upcoming };

// "AppStepStatus.completed", "AppStepStatus.active", "AppStepStatus.upcoming".
QString toString(AppStepStatus status);

struct AppStepData {
    QString title;
    QString subtitle; // shown when not blank
    AppStepStatus status = AppStepStatus::upcoming;
    std::function<void()> onTap;
};

// The numbered steps across the top of a wizard, joined by lines coloured up to and including
// the active step; the row scrolls sideways when it does not fit.
class AppStepper : public QFrame {
    Q_OBJECT

public:
    explicit AppStepper(const QList<AppStepData>& steps, QWidget* parent = nullptr);

    // The line before a step: the primary colour unless that step is upcoming.
    static QColor connectorColor(AppStepStatus stepAfter);
};

} // namespace zantiro

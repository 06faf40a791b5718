#pragma once

#include "core/theme/app_icons.h"

#include <QPushButton>

class QLabel;

namespace zantiro {

class CircularProgressIndicator;

// One button of the print actions: its icon (or a small spinner while its action runs) and, when
// labelled, its text. Its look is the "printStyle" property: filled, outlined, plain or tinted.
class PrintActionButton : public QPushButton {
    Q_OBJECT

public:
    PrintActionButton(AppIcon icon, const QString& label, bool primary, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    bool isLabelled() const { return m_labelled; }
    void setLabelled(bool labelled);
    bool isBusy() const;
    void setBusy(bool busy);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void applyStyle();

    AppIcon m_glyph;
    QString m_label;
    bool m_primary;
    bool m_labelled = true;
    QLabel* m_icon;
    CircularProgressIndicator* m_spinner;
    QLabel* m_text;
};

} // namespace zantiro

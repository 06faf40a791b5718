#pragma once

#include "features/quotation/editor/presentation/quotation_status_actions.h"

#include <QIcon>
#include <QPushButton>

namespace zantiro {

class CircularProgressIndicator;

// One control of the editor's bottom bar as its status row describes it: filled, outlined (dark
// red for the refusals) or the green chip, with a 16-pixel progress ring in place of its icon
// while its own operation runs.
class QuotationActionButton : public QPushButton {
    Q_OBJECT

public:
    explicit QuotationActionButton(const QuotationStatusControl& control, QWidget* parent = nullptr);

    const QuotationStatusControl& control() const { return m_control; }
    bool isRingShown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeRing();

    QuotationStatusControl m_control;
    QIcon m_icon;
    CircularProgressIndicator* m_ring = nullptr;
};

} // namespace zantiro

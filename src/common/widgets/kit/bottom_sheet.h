#pragma once

#include <QCoroTask>
#include <QDialog>

namespace zantiro {

// A modal sheet over the bottom of its host's window, as wide as the window, with rounded top
// corners; at most heightFactor of the window's height.
class BottomSheet : public QDialog {
    Q_OBJECT

public:
    BottomSheet(QWidget* host, double heightFactor);

    // The greatest height the sheet may take in its window.
    int maxSheetHeight() const;

    // Opens the sheet window-modal (it deletes itself once closed) and resumes once it has closed
    // or has gone with its window.
    static QCoro::Task<> openUntilClosed(BottomSheet* sheet);

    // The grip drawn at the top of a sheet: a short rounded bar, centred.
    static QWidget* dragHandle(QWidget* parent);

    // From then on the sheet keeps the height the user drags it to with `handle` (a grip as
    // above), between minFactor and the height factor of its window, whatever its content asks;
    // it opens at initialFactor.
    void setDraggable(QWidget* handle, double minFactor, double initialFactor);
    // The share of the window's height the sheet takes while draggable; 0 when it is not.
    double heightFraction() const { return m_fraction; }
    // Clamped between the two bounds.
    void setHeightFraction(double fraction);

protected:
    void showEvent(QShowEvent* event) override;
    // The content asked for another size (rows arrived): the sheet grows or shrinks with it.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Puts the sheet at the bottom of its window, as high as its content asks within the bound
    // (or as dragged).
    void place();

private:
    double m_heightFactor;
    double m_minFactor = 0;
    double m_fraction = 0;
    QWidget* m_handle = nullptr;
    int m_dragStartY = 0;
    double m_dragStartFraction = 0;
    bool m_dragging = false;
};

} // namespace zantiro

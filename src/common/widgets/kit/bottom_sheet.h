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

protected:
    void showEvent(QShowEvent* event) override;
    // The content asked for another size (rows arrived): the sheet grows or shrinks with it.
    bool event(QEvent* event) override;
    // Puts the sheet at the bottom of its window, as high as its content asks within the bound.
    void place();

private:
    double m_heightFactor;
};

} // namespace zantiro

#pragma once

#include <QWidget>

class QLabel;

namespace zantiro {

class CircularProgressIndicator;

// A list cell that shows a small progress while its figure loads, then the figure's text (or "-"
// when it failed). Features subclass it and feed it from their provider.
class LoadingTextCell : public QWidget {
    Q_OBJECT

public:
    // The cell's and its label's object names, for tests and styles.
    LoadingTextCell(const QString& name, const QString& textName, QWidget* parent = nullptr);
    ~LoadingTextCell() override;

    // Empty while loading.
    QString text() const;
    bool isLoading() const;

protected:
    void showWaiting();
    void showText(const QString& text);

private:
    CircularProgressIndicator* m_progress = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace zantiro

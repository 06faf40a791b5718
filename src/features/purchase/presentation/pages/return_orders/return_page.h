#pragma once

#include <QWidget>

#include <exception>
#include <functional>

namespace zantiro {

// The result a return page closes with: true once it changed a return on the server.
using ReturnPageClosed = std::function<void(bool saved)>;

// A page of the return flow pushed above the list: its opener hears its result when it goes,
// whichever way it is closed.
class ReturnPage : public QWidget {
    Q_OBJECT

public:
    ~ReturnPage() override;

    // Closes the page with this result (true stays true once something was saved).
    void finish(bool saved);

protected:
    ReturnPage(ReturnPageClosed onClosed, QWidget* parent);
    // Something was written: the page closes with true, however it closes.
    void markSaved() { m_saved = true; }

private:
    ReturnPageClosed m_onClosed;
    bool m_saved = false;
};

} // namespace zantiro

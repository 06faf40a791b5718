#pragma once

#include <QFrame>

#include <exception>
#include <functional>

namespace zantiro {

// Why the modules could not be loaded, with a way to try again.
class LoadErrorCard : public QFrame {
    Q_OBJECT

public:
    LoadErrorCard(const std::exception_ptr& error, std::function<void()> onRetry, QWidget* parent = nullptr);

    // The error in words: the server's detail, else what went wrong and what to do.
    static QString errorText(const std::exception_ptr& error);
};

} // namespace zantiro
